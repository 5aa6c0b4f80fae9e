// Checking a pupil's predicted array and printed lines against a recorded run.
#pragma once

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

// The cells a pupil predicts: every element of every array, in layout order.
std::vector<int> AskedCells(const MemoryLayout& layout);
// The lines the program printed, as the screen shows them (the closing message is not among them).
std::vector<std::string> PrintedLines(const Trace& trace);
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
};

struct CheckResult {
    std::vector<CellCheck> cells;  // in AskedCells order
    std::vector<LineCheck> lines;
    int RightCells() const;
    int JudgedCells() const;  // all but those with no value
    int RightLines() const;
    // "Верно 9 из 11", and the printed lines after it when there are any.
    std::string Summary() const;
};

// A pupil's answer: one optional number per asked cell, one text per printed line (missing ones are empty).
struct PupilAnswer {
    std::vector<std::optional<std::int32_t>> cells;
    std::vector<std::string> lines;
};

CheckResult CheckAnswer(const Trace& trace, const PupilAnswer& answer);

// The step that last wrote each cell during the whole run (0 for none), found in one pass.
std::vector<int> LastWrites(const Trace& trace);
