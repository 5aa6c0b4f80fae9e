// What a program's question asks the pupil to work out: named arrays or variables, the printed lines, a count, or
// something about many runs of the program (how many print a text, which do, the smallest parameter for which ...).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The longest range a question may search.
inline constexpr std::int64_t kMaxSearchedValues = 10'000'000;

struct Asked {
    enum class Kind : std::uint8_t {
        Arrays,    // every element of every array
        Array,     // every element of the array `name`
        Variable,  // the final value of the scalar `name`
        Output,    // the lines the program prints
        Count,     // how many times listing line `line` is executed
        // Over the task's list of runs:
        RunsCount,         // how many runs print `printed`
        RunsWhich,         // which runs print `printed` (their numbers, from 1)
        SmallestParameter, // the smallest value of the parameter `name` in low..high for which exactly `times` runs
        LargestParameter,  //   print `printed`; the largest one
        SmallestInput,     // the smallest number in low..high that, read as the input, makes the program print
        LargestInput,      //   `printed`; the largest one
    };
    Kind kind = Kind::Arrays;
    std::string name;
    int line = 0;
    // Questions over runs:
    std::string printed;    // the lines a run prints, '\n' between them
    int times = 0;
    std::int64_t low = 0;   // the range searched
    std::int64_t high = 0;

    Asked() = default;
    Asked(Kind k, std::string n = {}, int l = 0) : kind(k), name(std::move(n)), line(l) {}
    // Whether this is asked about many runs rather than about one run's memory and output.
    bool OverRuns() const { return kind >= Kind::RunsCount; }
    // Whether the answer is a value searched for in low..high.
    bool Searched() const { return kind >= Kind::SmallestParameter; }
    bool Smallest() const { return kind == Kind::SmallestParameter || kind == Kind::SmallestInput; }
    bool SearchesParameter() const { return kind == Kind::SmallestParameter || kind == Kind::LargestParameter; }
    friend bool operator==(const Asked&, const Asked&) = default;
};

struct Question {
    std::string text;         // as the task bar shows it
    std::vector<Asked> asks;  // none: the program brings no question, and every array and the printed lines are asked
    bool AsksEverything() const { return asks.empty(); }
    // Whether the question asks for the printed lines, and for this variable's value.
    bool AsksOutput() const;
    bool NamesVariable(std::string_view name) const;
    // The first thing asked about many runs, or null.
    const Asked* OverRuns() const;
    friend bool operator==(const Question&, const Question&) = default;
};

// What is asked, as the practice set's index writes it: "array", "array:B", "variable:s", "output", "count:7",
// several separated by commas; over runs "runs-count:YES", "runs-which:YES", "smallest:A:1..100:NO:3" (the smallest
// A in 1..100 for which exactly 3 runs print NO), "largest:...", "smallest-input:1..1000:4/11" (the smallest number
// read that makes the program print 4, then 11), "largest-input:...". Printed lines are separated by "/".
// Throws std::invalid_argument for anything else.
std::vector<Asked> ParseAsks(std::string_view text);
std::string AsksText(const std::vector<Asked>& asks);

// The lines a run's output shows, without the line end of the last one: "4\n11\n" is {"4", "11"}.
std::vector<std::string> OutputLines(std::string_view output);
// Whether an output prints exactly these lines ('\n' between them), the same words on each line.
bool PrintsLines(std::string_view output, std::string_view printed);

// A task's question text with its runs filled in: {runs} the list as the exam prints it, {n} how many runs ({ntimes}
// "9 раз"), {low}
// and {high} the range searched, {times} "3 раза", {printed} "«YES»" or "сначала 4, а потом 11".
std::string FillQuestionText(std::string_view text, const std::vector<Asked>& asks, std::string_view runsExamText,
                             int runCount);
