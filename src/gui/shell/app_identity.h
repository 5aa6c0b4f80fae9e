// Who the program is to the desktop: its icon and the menu entry that launches it.
#pragma once

#include "app_name.h"

#include <QIcon>

inline constexpr const char* kDesktopId = "io.github.arraydemo.ArrayDemo";

// The application icon, drawn at any size.
QIcon AppIcon();
// Sets the desktop entry name and the name the data folder is found by, for the whole application.
void ApplyAppIdentity();
// Sets the application's window icon once the event loop runs, after the first window has been asked to show.
void GiveWindowsTheAppIconOnceShown();
