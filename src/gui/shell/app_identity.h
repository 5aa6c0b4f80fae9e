// Who the program is to the desktop: its icon and the menu entry that launches it.
#pragma once

#include <QIcon>

inline constexpr const char* kDesktopId = "io.github.arraydemo.ArrayDemo";
// The name its settings are stored under.
inline constexpr const char* kAppName = "array-demo";

// The application icon, drawn at any size.
QIcon AppIcon();
// Sets the window icon and desktop entry name for the whole application.
void ApplyAppIdentity();
