// Keys for the run control: each acts exactly like a click on the button it stands for.
#pragma once

class QWidget;
class DemonstrationForm;

// Puts the keys on page (the demonstration tab, so they stay off the copy tab) and names them in the
// buttons' tooltips. The page's buttons must already be built.
void InstallShortcuts(DemonstrationForm& form, QWidget& page);
// The same keys, without the tooltips, on another page that shows the run (the trace table): the keys step the run
// wherever it is shown. They take precedence over the page's own use of the arrows and Page Up/Down.
void InstallRunKeys(DemonstrationForm& form, QWidget& page);
