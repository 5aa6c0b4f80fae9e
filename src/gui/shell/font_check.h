// Warns before the window opens when no installed font can draw Russian letters.
#pragma once

#include <optional>
#include <string>

// A one-line explanation when fontconfig knows no font with Cyrillic letters, or nothing. Needs the application.
std::optional<std::string> MissingCyrillicFont();
