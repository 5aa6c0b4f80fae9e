// Runs a Pascal file without a window: its output or its trace, errors as FILE:LINE:COL: message.
#include "command_line.h"

#include "pascal.h"
#include "trace_export.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

bool EndsWithPas(std::string_view name) {
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".pas";
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

void Report(const std::string& file, const pascal::Diagnostic& d) {
    std::cerr << file << ':' << d.pos.line << ':' << d.pos.column << ": " << d.message << '\n';
}

struct Mode {
    bool trace = false;
    std::string file;
    std::string out;  // the trace's file; empty for standard output
};

int Execute(const Mode& mode) {
    const auto source = ReadFile(mode.file);
    if (!source) {
        std::cerr << "array-demo: не удалось прочитать файл " << mode.file << '\n';
        return 1;
    }
    const pascal::Compilation compiled = pascal::Compile(*source);
    if (!compiled.Ok()) {
        for (const auto& d : compiled.errors) Report(mode.file, d);
        return 1;
    }
    const pascal::RunResult run = pascal::Run(compiled);
    if (mode.trace) {
        if (mode.out.empty()) {
            WriteTraceCsv(*run.trace, std::cout);
        } else {
            std::ofstream out(mode.out, std::ios::binary);
            WriteTraceCsv(*run.trace, out);
            if (!out) {
                std::cerr << "array-demo: не удалось записать файл " << mode.out << '\n';
                return 1;
            }
        }
    } else {
        std::cout.write(run.output.data(), static_cast<std::streamsize>(run.output.size()));
    }
    std::cout.flush();
    if (run.end == pascal::RunEnd::Finished) return 0;
    Report(mode.file, run.error);
    return 2;
}

}  // namespace

int RunPascalCommandLine(int argc, char** argv, bool& handled) {
    handled = false;
    if (argc < 2) return 0;
    const std::string_view mode = argv[1];
    // A --trace without a .pas file belongs to the built-in program's export.
    if (mode == "--trace" && (argc == 3 || argc == 4) && EndsWithPas(argv[argc - 1])) {
        handled = true;
        return Execute({true, argv[argc - 1], argc == 4 && std::string_view(argv[2]) != "-" ? argv[2] : ""});
    }
    if (mode == "--run") {
        handled = true;
        if (argc != 3) {
            std::cerr << "array-demo: использование: array-demo --run ФАЙЛ.pas\n";
            return 1;
        }
        return Execute({false, argv[2], ""});
    }
    return 0;
}
