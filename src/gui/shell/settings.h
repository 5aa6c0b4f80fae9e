// The view settings a teacher's choices leave behind: full-screen and the contrast scheme.
#pragma once

#include <QString>
#include <optional>

class QWidget;

struct ViewSettings {
    bool fullScreen = false;
    std::optional<bool> contrast;  // none: follow the desktop's wish
    friend bool operator==(const ViewSettings&, const ViewSettings&) = default;
};

// What is stored; a missing, unreadable or damaged file gives the defaults (and a damaged one is removed).
ViewSettings LoadViewSettings();
// Stores the settings.
void SaveViewSettings(const ViewSettings& settings);
// Forgets every stored setting.
void ClearViewSettings();
// Where they are stored (under the application's own name in the user's configuration directory).
QString ViewSettingsFile();

// A settings file that cannot be read or written (no rights, a folder in its place) is said once per run in a
// status line at the top right of window, instead of the choices being dropped without a word.
void ReportSettingsProblemsOn(QWidget& window);
// The status line's text, empty while nothing was reported.
QString SettingsProblem();
