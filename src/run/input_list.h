// The inputs of many runs as a task prints them: "(1, 2); (8, 4); (6, −12)", one run a line, or a range "1..100".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One run's input: the numbers the program reads, in ASCII ("-12"), in the order it reads them.
struct RunInput {
    std::vector<std::string> numbers;
    friend bool operator==(const RunInput&, const RunInput&) = default;
};

// Where a list cannot be read, and why (Russian). Columns count characters, from 1.
struct InputListError {
    int line = 0;
    int column = 0;
    std::string message;
    // "строка 1, позиция 9: ожидалось число, а встретилось «x»"
    std::string Text() const;
};

struct InputList {
    std::vector<RunInput> runs;
    std::optional<InputListError> error;
    bool Ok() const { return !error.has_value(); }
};

// A whole-number range, both ends included.
struct NumberRange {
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::int64_t Size() const { return high - low + 1; }
    friend bool operator==(const NumberRange&, const NumberRange&) = default;
};

// The most runs one list may hold: a range longer than this is refused.
inline constexpr std::int64_t kMaxListedRuns = 100'000;

// Reads a pasted list. With parentheses, each pair of them holds one run: "(1, 2); (8, 4)", the runs separated by
// ";", "," or blanks, the numbers inside by ",", ";" or blanks. Without them, ";" and line ends separate runs and
// "," or blanks the numbers of one run ("5; 7" is two runs, "1 2" one run of two numbers). A list that is one range
// "1..100" is a run for each number. Parentheses may be ASCII or full-width; minus signs "-", "−" (U+2212) or "–"
// (U+2013); non-breaking and thin spaces are blanks.
InputList ParseInputList(std::string_view text);

// "1..100", "-5 .. 5", "1…100"; empty when the text is not one range (or its ends are out of order or too long).
std::optional<NumberRange> ParseRange(std::string_view text);

// As the exam prints it, with "−" for minus: "(1, 2)" for several numbers, "7" for one.
std::string ExamText(const RunInput& run);
// "(1, 2); (8, 4); (6, −12)"; "5; 7; −1" when every run is one number.
std::string ExamText(const std::vector<RunInput>& runs);
// "−12" for -12.
std::string ExamNumber(std::int64_t value);
std::string ExamNumber(std::string_view ascii);

// What the program reads in one run: each number on a line of its own, or all on one line separated by blanks
// (for a program that reads several numbers from one line: Python's map(int, input().split())).
enum class InputLayout { LinePerNumber, OneLine };
std::string StandardInput(const RunInput& run, InputLayout layout = InputLayout::LinePerNumber);
