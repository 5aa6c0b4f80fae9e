// Checks made before the window system is touched, so a bad start ends with one clear line.
#pragma once

#include <functional>
#include <optional>
#include <string>

// Why no window can be opened in this environment, or nothing when one can be tried.
std::optional<std::string> MissingDisplay(const char* platform, const char* display, const char* waylandDisplay);

// Reads an environment variable: nullptr when it is not set.
using EnvLookup = std::function<const char*(const char*)>;
// Why a scale setting (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, QT_FONT_DPI) is refused, or nothing when all
// are unset or within range. Out of range, Qt makes no window, a window of one colour, or grows without bound.
std::optional<std::string> RefusedScaleSetting(const EnvLookup& env);

// Turns Qt's fatal start-up messages into one line and a non-zero exit instead of an abort.
void InstallStartupMessageHandler();
void RemoveStartupMessageHandler();

class QApplication;
// What every start does once the application exists: Qt's texts in Russian, and a left-to-right layout
// whatever the locale or -reverse says, since the stored layout is left to right.
void PrepareRussianApplication(QApplication& app);
