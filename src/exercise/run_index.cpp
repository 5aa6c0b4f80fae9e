// One pass over the run's lines.
#include "run_index.h"

#include <algorithm>

RunIndex::RunIndex(const Trace& trace) : trace_(trace), steps_(trace.Listing().size() + 1) {
    for (int k = 1; k <= trace.StepCount(); ++k) {
        const int line = trace.LineAt(k);
        if (line >= 0 && static_cast<std::size_t>(line) < steps_.size()) steps_[static_cast<std::size_t>(line)].push_back(k);
    }
}

const std::vector<int>& RunIndex::StepsOnLine(int line) const {
    static const std::vector<int> none;
    if (line < 0 || static_cast<std::size_t>(line) >= steps_.size()) return none;
    return steps_[static_cast<std::size_t>(line)];
}

int RunIndex::PreviousPass(int k) const {
    const auto& steps = StepsOnLine(trace_.LineAt(k));
    const auto it = std::lower_bound(steps.begin(), steps.end(), k);
    return it == steps.begin() ? 0 : *(it - 1);
}

int RunIndex::NextPass(int k) const {
    const auto& steps = StepsOnLine(trace_.LineAt(k));
    const auto it = std::upper_bound(steps.begin(), steps.end(), k);
    return it == steps.end() ? 0 : *it;
}

std::set<int> RunIndex::LinesAfter(int line) const {
    std::set<int> after;
    for (int k : StepsOnLine(line)) {
        if (k < trace_.StepCount()) after.insert(trace_.LineAt(k + 1));
    }
    return after;
}
