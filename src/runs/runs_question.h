// Questions over many runs: the right answer from the runs (or the search), the pupil's answer checked against
// it, and "Почему?" as data: the runs that decide the answer.
#pragma once

#include "check_answer.h"
#include "parameter_search.h"
#include "question.h"
#include "runs_program.h"
#include "step_difference.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RunsAnswer {
    Asked asked;
    std::vector<int> printing;          // runs-count and runs-which: the runs (numbered from 1) that print the lines
    std::optional<std::int64_t> value;  // a searched value; none when no value in the range does what is asked
    // "4"; "1, 3, 5"; "17"; "такого значения нет".
    std::string Text() const;
};

// The answer to a count or a choice of runs, from the table of the task's runs.
RunsAnswer AnswerFromRows(const Asked& asked, const std::vector<RunRow>& rows);
// The answer to a searched value, from a search that is over.
RunsAnswer AnswerFromSearch(const Asked& asked, const ParameterSearch& search);

// What the pupil gave: the one field's text ("3", "1, 4, 5", "−17"), or the runs ticked in the table.
struct PupilRunsAnswer {
    std::string text;
    std::vector<int> ticked;  // numbered from 1; used when the text is empty
};

struct RunsCheck {
    Verdict verdict = Verdict::NotAnswered;
    std::string message;  // "Верно", or what is wrong without giving the answer away
};

// Checks an answer. A searched value the pupil names is run too, so a wrong one is told what it makes the program do.
RunsCheck CheckRunsAnswer(const RunsAnswer& right, const PupilRunsAnswer& answer, const RunsProgram& program,
                          const std::vector<RunInput>& runs);

// The same run at two values side by side, and where they part when their outputs differ.
struct RunPair {
    RunRow before;  // at the neighbouring value, on the side the search came from
    RunRow after;   // at the answer
    std::optional<StepDifference> difference;
    std::string differenceText;
};

struct Deciding {
    std::vector<int> printing;                // runs-count and runs-which: the runs that print the lines
    std::optional<std::int64_t> neighbour;    // a searched value: the one before the answer (after it for the largest)
    std::vector<RunPair> pairs;               // each run at the neighbour and at the answer
    std::string summary;                      // one Russian sentence saying why
};

// The runs that decide an answer. For a searched value, both values are run again with their traces to find where
// the runs that print differently part; a value at the range's edge has no neighbour and is compared with nothing.
Deciding DecidingRuns(const RunsAnswer& right, const RunsProgram& program, const std::vector<RunInput>& runs);
