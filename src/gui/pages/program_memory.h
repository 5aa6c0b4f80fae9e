// What the window remembers of programs between sessions: the input typed for each program, and the language the
// pupil chose for the practice set. Kept apart from the view settings, which "Сбросить настройки вида" forgets.
#pragma once

#include "tree.h"

#include <optional>
#include <string>
#include <string_view>

// The input last typed for a program, by its text (line ends aside); none when nothing was typed for it.
std::optional<std::string> RememberedInput(std::string_view source);
void RememberInput(std::string_view source, const std::string& input);

// The practice set's language: Pascal until the pupil chooses Python.
tree::Language PracticeLanguage();
void SetPracticeLanguage(tree::Language language);
