// Checking a pupil's answer to a program's question (arrays, variables, printed lines, counts) against a recorded run.
#pragma once

#include "question.h"
#include "trace.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a typed entry is: nothing yet, a whole number, the start of one ("-"), or not a number at all.
enum class EntryKind { Empty, Number, Incomplete, Refused };

struct Entry {
    EntryKind kind = EntryKind::Empty;
    std::int32_t value = 0;
    std::string message;  // why it is not a number; empty for Empty and Number
};

// Whole numbers only: an optional minus, digits, within 32 bits; blanks around are ignored.
Entry ParseEntry(std::string_view text);

// NoValue: the run never assigned the cell, so there is nothing to predict and nothing is judged.
enum class Verdict { Right, Wrong, NotAnswered, NoValue };

// One row of fields: a scalar's one cell, or an array's elements from its first index to its last.
struct AskedRow {
    std::string name;
    bool array = false;
    std::int32_t low = 0;  // an array's first index
    std::vector<int> cells;
    friend bool operator==(const AskedRow&, const AskedRow&) = default;
};

// The fields a question asks the pupil to fill in, in the order it names them.
struct AnswerSheet {
    std::vector<AskedRow> rows;
    bool lines = false;       // the printed lines
    std::vector<int> counts;  // listing lines: how many times each runs
    // Every asked cell, row after row: the order of PupilAnswer::cells and CheckResult::cells.
    std::vector<int> Cells() const;
    friend bool operator==(const AnswerSheet&, const AnswerSheet&) = default;
};

// The sheet for a question over a program's memory. A question that asks nothing in particular asks for every
// array and the printed lines; names the program lacks ask nothing.
AnswerSheet SheetFor(const Question& question, const MemoryLayout& layout);
// The sheet for a question over a whole run: cells absent when it ends (a list's places past its final length) are
// not part of memory then, so nothing is asked of them.
AnswerSheet SheetFor(const Question& question, const Trace& trace);
// The cells a pupil predicts when nothing in particular is asked: every element of every array, in layout order.
std::vector<int> AskedCells(const MemoryLayout& layout);
// The lines the program printed, as the screen shows them (the closing message and a fault's are not among them).
// No pupil predicts more by hand than the first kAskedLines lines, nor more than kAskedLineBytes of a line: only so
// much is asked.
inline constexpr int kAskedLines = 100;
inline constexpr std::size_t kAskedLineBytes = 64 * 1024;
std::vector<std::string> PrintedLines(const Trace& trace);
// How many lines the program printed in all.
int PrintedLineCount(const Trace& trace);
// What a pupil writes, as the last line of what the program prints, for a run that stops with an error.
inline constexpr std::string_view kErrorAnswer = "ошибка";
// Whether the error is asked as the last line: the run stops with one and every printed line is asked (after the first
// kAskedLines the next line is printed text, not the error).
bool AsksError(const Trace& trace);
// The lines asked for what the program prints: the printed lines, then kErrorAnswer when AsksError.
std::vector<std::string> AskedLines(const Trace& trace);
// Whether a typed line says that the program stops with an error: its first word is "ошибка" in any case, with or
// without a stop or a colon after it ("Ошибка!", "ошибка: индекс вне границ").
bool SaysError(std::string_view answer);
// Two printed lines match when they hold the same words: the pupil need not count spaces.
bool SamePrintedLine(std::string_view expected, std::string_view answer);

struct CellCheck {
    int cell = 0;
    Verdict verdict = Verdict::NotAnswered;
    CellValue expected;
    int lastWrite = 0;  // the step that wrote the final value, 0 when none did
    int line = 0;       // that step's listing line
};

struct LineCheck {
    Verdict verdict = Verdict::NotAnswered;
    std::string expected;
    bool error = false;  // the line standing for the stop with an error, after the printed ones
};

struct CountCheck {
    int line = 0;
    Verdict verdict = Verdict::NotAnswered;
    int expected = 0;  // how many steps of the run executed the line
};

struct CheckResult {
    std::vector<CellCheck> cells;  // in AnswerSheet::Cells order
    std::vector<LineCheck> lines;
    std::vector<CountCheck> counts;
    int RightCells() const;   // right values: cells and counts
    int JudgedCells() const;  // all but cells with no value
    int RightLines() const;
    // "Верно 9 из 11" for values only, "Вывод: верно 2 строки из 2" for lines only, both parts named when both are
    // asked: "Значения: верно 9 из 11; вывод: верно 2 строки из 2".
    std::string Summary() const;
};

// One cell's answer: the value typed, as the cell would hold it (a whole number, a big integer or a boolean).
struct CellAnswer {
    CellValue value;
    CellAnswer(std::int64_t number) : value(CellValue::Int(number)) {}  // a plain number is the usual answer
    CellAnswer(CellValue typed) : value(std::move(typed)) {}
};

// A pupil's answer: one optional value per asked cell, one optional number per count, one text per printed line
// (missing ones are empty).
struct PupilAnswer {
    std::vector<std::optional<CellAnswer>> cells;
    std::vector<std::string> lines;
    std::vector<std::optional<std::int32_t>> counts;
};

CheckResult CheckAnswer(const Trace& trace, const AnswerSheet& sheet, const PupilAnswer& answer);
// Checks every array and the printed lines, as for a program without a question.
CheckResult CheckAnswer(const Trace& trace, const PupilAnswer& answer);
// How many steps of the run executed a listing line.
int TimesRun(const Trace& trace, int line);

// The step that last wrote each cell during the whole run (0 for none), found in one pass.
std::vector<int> LastWrites(const Trace& trace);
