// The view settings a teacher's choices leave behind: full-screen and the contrast scheme.
#pragma once

#include <QString>
#include <optional>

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
