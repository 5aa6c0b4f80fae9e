// A program run over many inputs: compiled once, each run reduced to what a table of runs shows (output, steps,
// how it ended), and its parameter, whose value a question searches, found where the source writes it.
#pragma once

#include "build.h"
#include "input_list.h"
#include "program_description.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A search runs each candidate's runs at most this many steps: a program that loops forever at some value of its
// parameter costs a fraction of a second there, not the window's million steps.
inline constexpr int kSearchStepLimit = 100'000;

// What a table of runs keeps of one run; the trace is dropped (it is rebuilt for the run that is opened).
struct RunOutcome {
    std::string output;
    int steps = 0;  // the trace's steps, its last frame (the end, or the failing step) included
    tree::RunEnd end = tree::RunEnd::Finished;
    tree::Diagnostic error;  // where and why a run that did not finish stopped
    bool Finished() const { return end == tree::RunEnd::Finished; }
    friend bool operator==(const RunOutcome& a, const RunOutcome& b) {
        return a.output == b.output && a.steps == b.steps && a.end == b.end;
    }
};

// Where the source writes the parameter's value: a constant's declaration or the one assignment to a variable.
struct ParameterSite {
    std::string name;
    std::size_t offset = 0;  // the literal in the source text, its sign included
    std::size_t length = 0;
    std::int64_t value = 0;
};

class RunsProgram {
public:
    RunsProgram(std::string source, tree::Language language);

    bool Ok() const { return compiled_.Ok(); }
    const CompiledProgram& Compiled() const { return compiled_; }
    const std::string& Source() const { return source_; }
    tree::Language Language() const { return compiled_.Language(); }
    // How a run's numbers are laid out in its input, as the program reads them.
    InputLayout Layout() const { return layout_; }
    // Whether the program reads its input anywhere: only then do different inputs give different runs.
    bool ReadsInput() const;

    // The parameter a question names; the reason in Russian when the program has no such constant or variable
    // assigned exactly once, with a number.
    std::optional<std::string> FindParameter(const std::string& name);
    const std::optional<ParameterSite>& Parameter() const { return parameter_; }
    // The source with the parameter's value changed (FindParameter must have succeeded).
    std::string SourceWith(std::int64_t value) const;

    // One run of the program as compiled.
    RunOutcome Run(const RunInput& input, int stepLimit = tree::kDefaultStepLimit) const;
    // One run of a compiled program: the search compiles each candidate once and runs it over every input.
    static RunOutcome Run(const CompiledProgram& program, const std::string& input, int stepLimit);
    std::string InputOf(const RunInput& input) const { return StandardInput(input, layout_); }

private:
    std::string source_;
    CompiledProgram compiled_;
    InputLayout layout_ = InputLayout::LinePerNumber;
    std::optional<ParameterSite> parameter_;
};

// One row of a table of runs: its input, the parameter's value when the runs vary it, and what the run did.
struct RunRow {
    RunInput input;
    std::optional<std::int64_t> parameter;
    RunOutcome outcome;
};

// Every run of a list, in order; with a parameter value, the program with that value.
std::vector<RunRow> RunAll(const RunsProgram& program, const std::vector<RunInput>& inputs,
                           std::optional<std::int64_t> parameter = std::nullopt, int stepLimit = tree::kDefaultStepLimit);

// The program as one row's run shows it on the demonstration: the row's input, and the parameter's value written in.
ProgramDescription DescriptionOfRun(const ProgramDescription& base, const RunsProgram& program, const RunRow& row);

// "(1, 2)", "A = 5", "A = 5; (1, 2)".
std::string RunLabel(const RunsProgram& program, const RunRow& row);
// "YES", "4 / 11": an output's lines on one line.
std::string OutputOnOneLine(const std::string& output);
