// What an attempt leaves behind: every answered cell, and the summary counted from them.
#pragma once

#include "explain.h"
#include "mistake.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a cell to fill asks for: the line that runs next, a memory cell's value, or what the step prints.
enum class FillWhat : std::uint8_t { Line, Value, Output };
inline constexpr std::string_view kLineName = "строка";
inline constexpr std::string_view kOutputName = "вывод";

// How a cell ended: right at once, right after a wrong try, shown after a wrong try, or left wrong when
// the pupil stopped.
enum class Outcome : std::uint8_t { Right, Corrected, Revealed, Unsettled };
std::string_view OutcomeName(Outcome outcome);
std::optional<Outcome> OutcomeOfName(std::string_view name);

struct AnswerRecord {
    int step = 0;
    int line = 0;           // the step's listing line
    FillWhat what = FillWhat::Value;
    std::string name;       // "A[3]", "вывод", "строка"
    std::string answer;     // the first answer, as typed: it is the one scored
    std::string expected;   // the right answer
    Outcome outcome = Outcome::Right;
    MistakeKind kind = MistakeKind::Unknown;  // the first answer's mistake, when it was wrong
    std::string message;    // and its sentence
    bool WasWrong() const { return outcome != Outcome::Right; }
    friend bool operator==(const AnswerRecord&, const AnswerRecord&) = default;
};

struct AttemptRecord {
    std::string pupil;
    std::string task;
    std::chrono::system_clock::time_point started;  // whole seconds
    std::chrono::seconds duration{0};
    bool finished = false;  // filled to the run's end, not stopped
    std::vector<AnswerRecord> answers;  // by step, each step's line first, then cells in layout order, then output
    friend bool operator==(const AttemptRecord&, const AttemptRecord&) = default;
};

struct AttemptSummary {
    int answered = 0;  // cells the pupil answered at least once
    int right = 0;     // right at the first try
    int corrected = 0;
    int revealed = 0;
    int unsettled = 0;
    int linesAnswered = 0;  // of them, next-line questions
    int linesRight = 0;
    std::array<int, kMistakeKindCount> byKind{};  // wrong first answers by kind
    std::vector<int> wrongSteps;                  // ascending, each once
    std::chrono::seconds duration{0};
    bool finished = false;
    int Wrong() const { return corrected + revealed + unsettled; }
    friend bool operator==(const AttemptSummary&, const AttemptSummary&) = default;
};

AttemptSummary Summarize(const AttemptRecord& record);

// "12 мин 05 с", "45 с".
std::string DurationText(std::chrono::seconds duration);

// The summary as the end of an attempt shows it, each step with a mistake a link:
// "Верно с первого раза 57 из 70. Исправлено 8, показано 5.\nОшибки: старое значение — 3, ...\n
//  Шаги с ошибками: 14, 23.\nВремя: 12 мин 05 с."
std::vector<TextPiece> SummaryPieces(const AttemptSummary& summary);
