// Drawing variants of tasks over runs and judging each by running it.
#include "runs_variant.h"

#include "parameter_search.h"

#include <algorithm>
#include <random>

namespace {

struct Spread {
    std::int64_t low = 0;
    std::int64_t high = 0;
};

// For each place in a run, the smallest and largest number the original list has there.
std::vector<Spread> SpreadOf(const std::vector<RunInput>& runs) {
    std::vector<Spread> spread;
    for (const RunInput& run : runs) {
        for (std::size_t j = 0; j < run.numbers.size(); ++j) {
            const std::int64_t v = std::stoll(run.numbers[j]);
            if (j >= spread.size()) spread.push_back({v, v});
            spread[j].low = std::min(spread[j].low, v);
            spread[j].high = std::max(spread[j].high, v);
        }
    }
    return spread;
}

std::vector<RunInput> DrawList(const std::vector<RunInput>& original, const std::vector<Spread>& spread, std::mt19937_64& random) {
    std::vector<RunInput> runs;
    for (const RunInput& run : original) {
        RunInput drawn;
        for (std::size_t j = 0; j < run.numbers.size(); ++j)
            drawn.numbers.push_back(std::to_string(std::uniform_int_distribution<std::int64_t>(spread[j].low, spread[j].high)(random)));
        runs.push_back(std::move(drawn));
    }
    return runs;
}

bool AllFinish(const std::vector<RunRow>& rows) {
    return std::all_of(rows.begin(), rows.end(), [](const RunRow& r) { return r.outcome.Finished(); });
}

// The search's answer when it has a neighbour on the side the search starts from.
std::optional<std::int64_t> InnerAnswer(const RunsProgram& program, const Asked& asked, const std::vector<RunInput>& runs) {
    ParameterSearch search(program, asked, runs);
    search.Advance(asked.high - asked.low + 1);
    if (!search.Found() || search.UnfinishedCount() > 0) return std::nullopt;
    if (*search.Found() == (asked.Smallest() ? asked.low : asked.high)) return std::nullopt;
    return search.Found();
}

std::string WithoutFinalLineEnd(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

std::optional<RunsVariant> MakeRunsVariant(const RunsProgram& program, const Asked& asked, std::string_view runs,
                                           std::uint64_t seed, int maxAttempts) {
    if (!program.Ok() || !asked.OverRuns()) return std::nullopt;
    if (asked.SearchesParameter() && !program.Parameter()) return std::nullopt;
    std::mt19937_64 random(seed);
    const std::vector<RunInput> original = runs.empty() ? std::vector<RunInput>{} : ParseInputList(runs).runs;
    const std::vector<Spread> spread = SpreadOf(original);
    const int count = static_cast<int>(original.size());
    if (!asked.Searched() || asked.SearchesParameter()) {
        if (count < 2) return std::nullopt;
    }
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        RunsVariant variant;
        variant.asked = asked;
        variant.attempts = attempt;
        if (!asked.Searched() || asked.SearchesParameter()) {
            const std::vector<RunInput> drawn = DrawList(original, spread, random);
            if (drawn == original) continue;
            variant.runs = ExamText(drawn);
            if (!asked.Searched()) {
                const std::vector<RunRow> rows = RunAll(program, drawn, std::nullopt, kSearchStepLimit);
                if (!AllFinish(rows)) continue;
                const long printing = std::count_if(rows.begin(), rows.end(), [&](const RunRow& r) {
                    return PrintsLines(r.outcome.output, asked.printed);
                });
                if (printing == 0 || printing == count) continue;
                return variant;
            }
            variant.asked.times = std::uniform_int_distribution<int>(1, count - 1)(random);
            if (InnerAnswer(program, variant.asked, drawn)) return variant;
            continue;
        }
        const std::int64_t value = std::uniform_int_distribution<std::int64_t>(asked.low, asked.high)(random);
        const RunOutcome run = program.Run(RunInput{{std::to_string(value)}}, kSearchStepLimit);
        if (!run.Finished() || run.output.empty()) continue;
        variant.asked.printed = WithoutFinalLineEnd(run.output);
        if (PrintsLines(run.output, asked.printed)) continue;
        if (InnerAnswer(program, variant.asked, {})) return variant;
    }
    return std::nullopt;
}

ProgramDescription RunsVariantOf(const ProgramDescription& program, std::string_view questionTemplate, const RunsVariant& variant) {
    ProgramDescription changed = VariantOf(program, program.source);
    changed.runs = variant.runs;
    for (Asked& a : changed.question.asks)
        if (a.OverRuns()) a = variant.asked;
    const std::vector<RunInput> listed = variant.runs.empty() ? std::vector<RunInput>{} : ParseInputList(variant.runs).runs;
    changed.question.text =
        FillQuestionText(questionTemplate, changed.question.asks, ExamText(listed), static_cast<int>(listed.size()));
    if (!listed.empty()) changed.input = StandardInput(listed.front());
    return changed;
}
