// The steps of a run grouped by listing line, built once: the passes of a line and what followed it.
#pragma once

#include "trace.h"

#include <set>
#include <vector>

class RunIndex {
public:
    explicit RunIndex(const Trace& trace);

    // The steps that show line, ascending (none for a line no step shows).
    const std::vector<int>& StepsOnLine(int line) const;
    // The step on the same line just before k, or just after it; 0 when there is none.
    int PreviousPass(int k) const;
    int NextPass(int k) const;
    // The lines that ran right after some step on line, in this run (0 stands for the run's end frame).
    std::set<int> LinesAfter(int line) const;

private:
    const Trace& trace_;
    std::vector<std::vector<int>> steps_;  // by line
};
