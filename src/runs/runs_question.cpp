// Answers over runs: counted from the table or taken from the search, checked, and explained by the deciding runs.
#include "runs_question.h"

#include <algorithm>
#include <set>

namespace {

std::string JoinNumbers(const std::vector<int>& numbers) {
    std::string text;
    for (int n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text;
}

// Minus signs as the exam prints them read as ASCII.
std::string AsciiMinus(std::string text) {
    for (const std::string_view minus : {std::string_view("−"), std::string_view("–")})
        for (std::size_t at; (at = text.find(minus)) != std::string::npos;) text.replace(at, minus.size(), "-");
    return text;
}

// "1, 4, 5", "1 4 5", "1; 4": run numbers; none when something else is typed.
std::optional<std::set<int>> RunNumbers(const std::string& text, int runCount) {
    std::set<int> numbers;
    std::string word;
    const auto flush = [&]() -> bool {
        if (word.empty()) return true;
        const Entry e = ParseEntry(word);
        word.clear();
        if (e.kind != EntryKind::Number || e.value < 1 || e.value > runCount) return false;
        numbers.insert(e.value);
        return true;
    };
    for (char c : text) {
        if (c == ',' || c == ';' || c == ' ' || c == '\t') {
            if (!flush()) return std::nullopt;
        } else {
            word += c;
        }
    }
    if (!flush()) return std::nullopt;
    return numbers;
}

std::string Printed(const Asked& asked) {
    std::string text;
    for (const std::string& line : OutputLines(asked.printed)) text += (text.empty() ? "" : ", ") + line;
    return "«" + text + "»";
}

// "1 запуск", "2 запуска", "5 запусков".
std::string Runs(int n) {
    const int tens = n % 100, ones = n % 10;
    const char* noun = (tens >= 11 && tens <= 14) ? "запусков" : ones == 1 ? "запуск" : (ones >= 2 && ones <= 4) ? "запуска" : "запусков";
    return std::to_string(n) + " " + noun;
}

// What the program does at a value the pupil named, for a wrong answer.
std::string WhatItDoes(const RunsProgram& program, const Asked& asked, const CandidateRuns& c) {
    const std::string at = "при " + AtValue(program, asked, c.value);
    if (c.unfinished) return at + " программа не доработала до конца: " + c.FirstUnfinished()->outcome.error.message;
    if (asked.SearchesParameter())
        return at + " " + Printed(asked) + " печатают " + Runs(c.printing) + ", а нужно ровно " + std::to_string(asked.times);
    return at + " программа печатает «" + OutputOnOneLine(c.runs.front().outcome.output) + "»";
}

BuiltProgram Recorded(const RunsProgram& program, const Asked& asked, const RunRow& row) {
    if (asked.SearchesParameter())
        return CompiledProgram(program.SourceWith(*row.parameter), program.Language()).Run({.stepLimit = kSearchStepLimit, .input = program.InputOf(row.input)});
    return program.Compiled().Run({.stepLimit = kSearchStepLimit, .input = program.InputOf(row.input)});
}

bool PrintsAsked(const Asked& asked, const RunRow& row) {
    return row.outcome.Finished() && PrintsLines(row.outcome.output, asked.printed);
}

std::string SearchSummary(const RunsProgram& program, const Asked& asked, const CandidateRuns& before, const CandidateRuns& after) {
    const std::string b = AtValue(program, asked, before.value), a = AtValue(program, asked, after.value);
    if (asked.SearchesParameter())
        return "При " + b + " " + Printed(asked) + " печатают " + Runs(before.printing) + ", при " + a + " — " +
               Runs(after.printing) + ", сколько и нужно.";
    return "При " + b + " программа печатает «" + OutputOnOneLine(before.runs.front().outcome.output) + "», при " + a +
           " — «" + OutputOnOneLine(after.runs.front().outcome.output) + "».";
}

}  // namespace

std::string RunsAnswer::Text() const {
    switch (asked.kind) {
    case Asked::Kind::RunsCount: return std::to_string(printing.size());
    case Asked::Kind::RunsWhich: return printing.empty() ? "ни одного" : JoinNumbers(printing);
    default: return value ? ExamNumber(*value) : "такого значения нет";
    }
}

RunsAnswer AnswerFromRows(const Asked& asked, const std::vector<RunRow>& rows) {
    RunsAnswer answer{asked, {}, std::nullopt};
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (PrintsAsked(asked, rows[i])) answer.printing.push_back(static_cast<int>(i) + 1);
    return answer;
}

RunsAnswer AnswerFromSearch(const Asked& asked, const ParameterSearch& search) { return {asked, {}, search.Found()}; }

RunsCheck CheckRunsAnswer(const RunsAnswer& right, const PupilRunsAnswer& answer, const RunsProgram& program,
                          const std::vector<RunInput>& runs) {
    const Asked& asked = right.asked;
    const std::string text = AsciiMinus(answer.text);
    if (asked.kind == Asked::Kind::RunsWhich) {
        std::optional<std::set<int>> named = RunNumbers(text, static_cast<int>(runs.size()));
        if (!named) return {Verdict::NotAnswered, "Номера запусков — целые числа от 1 до " + std::to_string(runs.size()) + " через запятую"};
        if (named->empty()) named = std::set<int>(answer.ticked.begin(), answer.ticked.end());
        if (named->empty()) return {Verdict::NotAnswered, "Отметьте запуски или введите их номера"};
        const std::set<int> want(right.printing.begin(), right.printing.end());
        if (*named == want) return {Verdict::Right, "Верно"};
        const bool extra = std::any_of(named->begin(), named->end(), [&](int n) { return !want.contains(n); });
        return {Verdict::Wrong, extra ? "Неверно: среди названных есть запуски, которые не печатают " + Printed(asked)
                                      : "Неверно: названы не все запуски, которые печатают " + Printed(asked)};
    }
    const Entry entry = ParseEntry(text);
    if (entry.kind == EntryKind::Empty) return {Verdict::NotAnswered, "Введите ответ"};
    if (entry.kind != EntryKind::Number) return {Verdict::NotAnswered, "Ответ — целое число"};
    if (asked.kind == Asked::Kind::RunsCount) {
        if (entry.value == static_cast<int>(right.printing.size())) return {Verdict::Right, "Верно"};
        return {Verdict::Wrong, "Неверно"};
    }
    if (right.value && entry.value == *right.value) return {Verdict::Right, "Верно"};
    if (entry.value < asked.low || entry.value > asked.high)
        return {Verdict::Wrong, "Неверно: ответ ищется среди чисел от " + ExamNumber(asked.low) + " до " + ExamNumber(asked.high)};
    const CandidateRuns pupil = RunCandidate(program, asked, runs, entry.value);
    if (pupil.holds)
        return {Verdict::Wrong, "Неверно: при " + AtValue(program, asked, entry.value) + " программа делает то, что нужно, но это не " +
                                    (asked.Smallest() ? "наименьшее" : "наибольшее") + " такое значение"};
    return {Verdict::Wrong, "Неверно: " + WhatItDoes(program, asked, pupil)};
}

Deciding DecidingRuns(const RunsAnswer& right, const RunsProgram& program, const std::vector<RunInput>& runs) {
    Deciding deciding;
    const Asked& asked = right.asked;
    if (!asked.Searched()) {
        deciding.printing = right.printing;
        deciding.summary = right.printing.empty() ? "Ни один запуск не печатает " + Printed(asked) + "."
                                                  : Printed(asked) + " печатают запуски " + JoinNumbers(right.printing) +
                                                        " — всего " + Runs(static_cast<int>(right.printing.size())) + ".";
        return deciding;
    }
    if (!right.value) {
        deciding.summary = "Ни при одном значении от " + ExamNumber(asked.low) + " до " + ExamNumber(asked.high) +
                           " программа не делает того, что нужно.";
        return deciding;
    }
    const std::int64_t value = *right.value;
    const CandidateRuns after = RunCandidate(program, asked, runs, value);
    const bool edge = asked.Smallest() ? value == asked.low : value == asked.high;
    if (edge) {
        for (const RunRow& row : after.runs) deciding.pairs.push_back({{}, row, std::nullopt, {}});
        deciding.summary = ValueName(program, asked, value) + " — " + (asked.Smallest() ? "начало" : "конец") +
                           " диапазона: других значений с той стороны задача не рассматривает.";
        return deciding;
    }
    const std::int64_t neighbour = asked.Smallest() ? value - 1 : value + 1;
    deciding.neighbour = neighbour;
    const CandidateRuns before = RunCandidate(program, asked, runs, neighbour);
    for (std::size_t i = 0; i < after.runs.size(); ++i) {
        RunPair pair{before.runs[i], after.runs[i], std::nullopt, {}};
        if (pair.before.outcome.output != pair.after.outcome.output || pair.before.outcome.end != pair.after.outcome.end) {
            const BuiltProgram b = Recorded(program, asked, pair.before);
            const BuiltProgram a = Recorded(program, asked, pair.after);
            if (b.trace && a.trace) {
                pair.difference = FirstDifference(*b.trace, *a.trace);
                if (pair.difference)
                    pair.differenceText = DifferenceText(*pair.difference, *a.trace, AtValue(program, asked, neighbour),
                                                         AtValue(program, asked, value));
            }
        }
        deciding.pairs.push_back(std::move(pair));
    }
    deciding.summary = SearchSummary(program, asked, before, after);
    return deciding;
}
