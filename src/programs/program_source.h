// Programs from outside the built-in one: reading a program file with clear refusals.
#pragma once

#include "build.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Bigger files are not exam programs; reading them would only stall the window.
inline constexpr std::uintmax_t kMaxProgramBytes = 1 << 20;

struct SourceFile {
    std::string text;
    std::string error;  // in Russian; empty when the text was read
    bool Ok() const { return error.empty(); }
};

// Reads a program's text; refuses a missing, unreadable, binary or oversized file with a message.
SourceFile ReadProgramFile(const std::filesystem::path& path);

// The title of the window for a program file.
std::string TitleFor(const std::filesystem::path& path);
