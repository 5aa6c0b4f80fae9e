// Reading a program's source file for the window and the command line alike: regular files only, a size limit,
// and the encodings Russian schools' editors save in, with clear refusals in Russian.
#pragma once

#include "build.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Bigger files are not exam programs; reading them would only stall the window.
inline constexpr std::uintmax_t kMaxProgramBytes = 1 << 20;

// How the file's bytes were read. Windows-1251 is a guess (the bytes are not UTF-8 but read as Russian text);
// the others are certain.
enum class SourceEncoding { Utf8, Utf8WithBom, Utf16LE, Utf16BE, Windows1251 };
// "UTF-8", "UTF-8 с меткой BOM", "UTF-16 LE", "UTF-16 BE", "Windows-1251"
std::string_view EncodingName(SourceEncoding encoding);

struct SourceFile {
    std::string text;  // UTF-8, every line ending (CR LF, CR, LF) made LF
    SourceEncoding encoding = SourceEncoding::Utf8;
    std::string error;  // in Russian; empty when the text was read
    bool Ok() const { return error.empty(); }
    bool EncodingGuessed() const { return encoding == SourceEncoding::Windows1251; }
};

// Reads a program's text; refuses at once, saying what the path is, anything that is not a readable regular
// file of at most kMaxProgramBytes holding text (a FIFO never blocks), and bytes in no encoding it reads.
SourceFile ReadProgramFile(const std::filesystem::path& path);
// The same for bytes already read, named by name in messages.
SourceFile DecodeProgramText(std::string bytes, const std::string& name);

// The title of the window for a program file in that language.
std::string TitleFor(const std::filesystem::path& path, tree::Language language);
