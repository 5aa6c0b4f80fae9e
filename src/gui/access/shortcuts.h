// Keys for the run control: each acts exactly like a click on the button it stands for.
#pragma once

class QWidget;
class DemonstrationForm;

// Puts the keys on page (the demonstration tab, so they stay off the copy tab) and names them in the
// buttons' tooltips. The page's buttons must already be built.
void InstallShortcuts(DemonstrationForm& form, QWidget& page);
