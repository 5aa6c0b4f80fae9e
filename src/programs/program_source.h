// Programs from outside the built-in one: reading a .pas file with clear refusals, and turning source into a run.
#pragma once

#include "pascal.h"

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

struct BuiltProgram {
    std::shared_ptr<const Trace> trace;          // null when the source does not compile
    std::vector<pascal::Diagnostic> errors;      // compile errors, by position
    pascal::RunEnd end = pascal::RunEnd::Finished;
    std::string output;                          // what the program printed
    bool Ok() const { return trace != nullptr; }
    // The first compile error as one line: "строка 3, позиция 5: ..."
    std::string FirstError() const;
};

// Compiles and runs a source text. A run that fails at some step still gives a trace that ends there.
BuiltProgram BuildProgram(std::string_view source, int stepLimit = pascal::kDefaultStepLimit);

// The title of the window for a program file.
std::string TitleFor(const std::filesystem::path& path);
