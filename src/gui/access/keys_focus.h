// Keeps the keyboard focus on the demonstration page when a click disables the focused button.
#pragma once

class QWidget;

// Qt moves the focus off a button the moment it is disabled, before the click has enabled the buttons that
// follow, so it can land outside the page (on the tab bar) where the run keys do not work. Once the click is
// over, the focus goes instead to the next enabled button after the one that had it, as Tab would take it.
void KeepFocusOnPage(QWidget& page);
