// Turning a program's source in any language the window plays into a run.
#pragma once

#include "run.h"
#include "tree.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BuildOptions {
    tree::Language language = tree::Language::Pascal;
    tree::RunOptions run;
};

struct BuiltProgram {
    std::shared_ptr<const Trace> trace;       // null when the source does not compile
    std::vector<tree::Diagnostic> errors;     // compile errors, by position
    tree::RunEnd end = tree::RunEnd::Finished;
    tree::Diagnostic error;                   // where and why a run did not finish
    std::string output;                       // what the program printed
    bool readsInput = false;                  // it has a read, readln or input() anywhere
    bool Ok() const { return trace != nullptr; }
    // The first compile error as one line: "строка 3, позиция 5: ..."
    std::string FirstError() const;
};

// Compiles and runs a source text. A run that fails at some step still gives a trace that ends there.
BuiltProgram BuildProgram(std::string_view source, const BuildOptions& options = {});
// Compiles only: the errors, by position (none when the source compiles).
std::vector<tree::Diagnostic> CompileErrors(std::string_view source, tree::Language language);

// The language a text without a file name is in, as a pasted program: Pascal when it has ":=", "begin" or
// "writeln", otherwise Python when it compiles as Python, otherwise Pascal.
tree::Language LanguageOfText(std::string_view text);

// Whether a program's statements read input anywhere.
bool ReadsInput(const tree::Program& program);

// A program compiled once and run as many times as needed, each run with its own options (the runs of a task over
// many inputs). Running it is what BuildProgram does after compiling.
class CompiledProgram {
public:
    CompiledProgram(std::string_view source, tree::Language language);
    ~CompiledProgram();
    CompiledProgram(CompiledProgram&&) noexcept;
    CompiledProgram& operator=(CompiledProgram&&) noexcept;

    bool Ok() const { return errors_.empty(); }
    const std::vector<tree::Diagnostic>& Errors() const { return errors_; }
    tree::Language Language() const { return language_; }
    // The checked program tree; null when it does not compile.
    const tree::Program* Tree() const;
    // A run (Ok() must hold): its trace, output and how it ended.
    BuiltProgram Run(const tree::RunOptions& options) const;

private:
    struct Front;
    tree::Language language_;
    std::unique_ptr<Front> front_;
    std::vector<tree::Diagnostic> errors_;
};

// The language a file's name says its program is in (.pas, .pp, .py, .kum); none for a name no front end takes.
std::optional<tree::Language> LanguageOfPath(const std::filesystem::path& path);
