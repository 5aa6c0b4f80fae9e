// The search, one candidate value at a time; a candidate's runs share one compilation.
#include "parameter_search.h"

#include <algorithm>

const RunRow* CandidateRuns::FirstUnfinished() const {
    const auto found = std::find_if(runs.begin(), runs.end(), [](const RunRow& r) { return !r.outcome.Finished(); });
    return found == runs.end() ? nullptr : &*found;
}

CandidateRuns RunCandidate(const RunsProgram& program, const Asked& asked, const std::vector<RunInput>& runs,
                           std::int64_t value, int stepLimit) {
    CandidateRuns candidate;
    candidate.value = value;
    if (asked.SearchesParameter()) {
        candidate.runs = RunAll(program, runs.empty() ? std::vector<RunInput>{RunInput{}} : runs, value, stepLimit);
    } else {
        candidate.runs = RunAll(program, {RunInput{{std::to_string(value)}}}, std::nullopt, stepLimit);
    }
    for (const RunRow& row : candidate.runs) {
        candidate.unfinished = candidate.unfinished || !row.outcome.Finished();
        if (row.outcome.Finished() && PrintsLines(row.outcome.output, asked.printed)) ++candidate.printing;
    }
    const int wanted = asked.SearchesParameter() ? asked.times : 1;
    candidate.holds = !candidate.unfinished && candidate.printing == wanted;
    return candidate;
}

ParameterSearch::ParameterSearch(const RunsProgram& program, Asked asked, std::vector<RunInput> runs, int stepLimit)
    : program_(program), asked_(std::move(asked)), runs_(std::move(runs)), stepLimit_(stepLimit) {}

bool ParameterSearch::Advance(std::int64_t count) {
    for (std::int64_t n = 0; n < count && !Over(); ++n) {
        const std::int64_t value = asked_.Smallest() ? asked_.low + tried_ : asked_.high - tried_;
        CandidateRuns candidate = RunCandidate(program_, asked_, runs_, value, stepLimit_);
        ++tried_;
        if (candidate.holds) found_ = value;
        if (!candidate.unfinished) continue;
        ++unfinished_;
        if (!firstUnfinished_) firstUnfinished_ = std::move(candidate);
    }
    return Over();
}

bool ParameterSearch::Run(const std::function<bool(std::int64_t, std::int64_t)>& progress, std::int64_t slice) {
    while (!Advance(slice))
        if (progress && !progress(tried_, Total())) return false;
    if (progress) progress(tried_, Total());
    return true;
}

std::string ValueName(const RunsProgram& program, const Asked& asked, std::int64_t value) {
    if (asked.SearchesParameter() && program.Parameter()) return program.Parameter()->name + " = " + ExamNumber(value);
    return ExamNumber(value);
}

std::string AtValue(const RunsProgram& program, const Asked& asked, std::int64_t value) {
    return asked.SearchesParameter() ? ValueName(program, asked, value) : "вводе " + ExamNumber(value);
}

std::string UnfinishedText(const RunsProgram& program, const Asked& asked, const ParameterSearch& search) {
    const auto& first = search.FirstUnfinished();
    if (!first) return {};
    const RunRow* row = first->FirstUnfinished();
    std::string text = "пропущено значений, при которых программа не доработала до конца: " +
                       std::to_string(search.UnfinishedCount()) + " (первое — при " + AtValue(program, asked, first->value);
    if (row && !row->input.numbers.empty() && asked.SearchesParameter()) text += ", запуск " + ExamText(row->input);
    if (row) text += ": " + row->outcome.error.message;
    return text + ")";
}
