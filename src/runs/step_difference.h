// Where two runs of one program part: the first step at which they show different lines or print different text.
#pragma once

#include "trace.h"

#include <optional>
#include <string>

struct StepDifference {
    int step = 0;        // the first step that differs
    int lineBefore = 0;  // the line each run shows at that step; 0 when that run is already over
    int lineAfter = 0;
    std::string printedBefore;  // what each run prints at that step
    std::string printedAfter;
    // When the runs go on to different lines, the step before, where a check came out differently (0 for none).
    int decidingStep = 0;
    int decidingLine = 0;
    friend bool operator==(const StepDifference&, const StepDifference&) = default;
};

// None when the two runs take the same lines and print the same text at every step. Values alone do not count:
// a run with another parameter computes other numbers at every step, and the pupil looks for where it goes elsewhere.
std::optional<StepDifference> FirstDifference(const Trace& before, const Trace& after);

// "шаг 4: при A = 4 — строка 7 (writeln('YES')), при A = 5 — строка 9 (writeln('NO')); решила проверка на шаге 3,
// строка 6 (if (s > A) or (t > A) then)". The listing is the runs' (they differ in one number at most).
std::string DifferenceText(const StepDifference& d, const Trace& listing, const std::string& before, const std::string& after);
