// The window's side of a program change: the views of the new program's listing and memory.
#pragma once

class DemonstrationForm;
class QObject;

// Gives the form the window's text widths and builds the views of each program it loads (the views of the one
// before went with its controls). Install it before any other listener that reads the new program's views.
void InstallProgramViews(DemonstrationForm& form, QObject& owner);
