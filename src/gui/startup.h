// Checks made before the window system is touched, so a bad start ends with one clear line.
#pragma once

#include <optional>
#include <string>

// Why no window can be opened in this environment, or nothing when one can be tried.
std::optional<std::string> MissingDisplay(const char* platform, const char* display, const char* waylandDisplay);
// Turns Qt's fatal start-up messages into one line and a non-zero exit instead of an abort.
void InstallStartupMessageHandler();
void RemoveStartupMessageHandler();
