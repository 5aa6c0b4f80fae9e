// Who the program is to the desktop: its icon and the menu entry that launches it.
#pragma once

#include "app_name.h"

#include <QIcon>

inline constexpr const char* kDesktopId = "io.github.arraydemo.ArrayDemo";

// The application icon, drawn at any size.
QIcon AppIcon();
// Sets the window icon, the desktop entry name and the name the data folder is found by, for the whole application.
void ApplyAppIdentity();
