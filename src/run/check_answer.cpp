// Parsing entries, and comparing an answer with the run's final values and output.
#include "check_answer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <sstream>

namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> WordsOf(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

Verdict CellVerdict(const CellValue& expected, const PupilAnswer& answer, std::size_t index) {
    if (!expected.known) return Verdict::NoValue;
    if (index >= answer.cells.size() || !answer.cells[index].has_value()) return Verdict::NotAnswered;
    return answer.cells[index]->value == expected ? Verdict::Right : Verdict::Wrong;
}

const Variable* VariableNamed(const MemoryLayout& layout, std::string_view name) {
    for (const Variable& v : layout.Variables())
        if (v.name == name) return &v;
    return nullptr;
}

AskedRow RowOf(const Variable& v) {
    AskedRow row{v.name, v.IsArray(), v.IsArray() ? v.low : 0, {}};
    for (int c = 0; c < v.CellCount(); ++c) row.cells.push_back(v.firstCell + c);
    return row;
}

void AddRow(AnswerSheet& sheet, const Variable& v) {
    const auto same = [&v](const AskedRow& r) { return r.name == v.name; };
    if (std::none_of(sheet.rows.begin(), sheet.rows.end(), same)) sheet.rows.push_back(RowOf(v));
}

}  // namespace

Entry ParseEntry(std::string_view text) {
    const std::string_view t = Trim(text);
    if (t.empty()) return {};
    const bool negative = t.front() == '-';
    const std::string_view digits = t.substr(negative ? 1 : 0);
    if (digits.empty()) return {EntryKind::Incomplete, 0, "после минуса нужны цифры"};
    for (char c : digits) {
        if (c < '0' || c > '9') return {EntryKind::Refused, 0, "только целое число"};
    }
    std::int64_t magnitude = 0;
    for (char c : digits) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return {EntryKind::Refused, 0, "слишком большое число"};
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) return {EntryKind::Refused, 0, "слишком большое число"};
    return {EntryKind::Number, static_cast<std::int32_t>(value), {}};
}

std::vector<int> AnswerSheet::Cells() const {
    std::vector<int> cells;
    for (const AskedRow& row : rows) cells.insert(cells.end(), row.cells.begin(), row.cells.end());
    return cells;
}

AnswerSheet SheetFor(const Question& question, const MemoryLayout& layout) {
    AnswerSheet sheet;
    const auto everyArray = [&] {
        for (const Variable& v : layout.Variables())
            if (v.IsArray()) AddRow(sheet, v);
    };
    if (question.AsksEverything()) {
        everyArray();
        sheet.lines = true;
        return sheet;
    }
    for (const Asked& asked : question.asks) {
        switch (asked.kind) {
        case Asked::Kind::Arrays: everyArray(); break;
        case Asked::Kind::Array:
        case Asked::Kind::Variable:
            if (const Variable* v = VariableNamed(layout, asked.name)) AddRow(sheet, *v);
            break;
        case Asked::Kind::Output: sheet.lines = true; break;
        case Asked::Kind::Count:
            if (std::find(sheet.counts.begin(), sheet.counts.end(), asked.line) == sheet.counts.end())
                sheet.counts.push_back(asked.line);
            break;
        }
    }
    return sheet;
}

AnswerSheet SheetFor(const Question& question, const Trace& trace) {
    AnswerSheet sheet = SheetFor(question, trace.Layout());
    const std::vector<CellValue> finals = trace.FinalValues();
    for (AskedRow& row : sheet.rows)
        std::erase_if(row.cells, [&](int cell) { return finals[static_cast<std::size_t>(cell)].absent; });
    std::erase_if(sheet.rows, [](const AskedRow& row) { return row.cells.empty(); });
    return sheet;
}

std::vector<int> AskedCells(const MemoryLayout& layout) { return SheetFor(Question{}, layout).Cells(); }

int TimesRun(const Trace& trace, int line) {
    int times = 0;
    for (int k = 1; k <= trace.StepCount(); ++k) times += trace.KindAt(k) != FrameKind::Ended && trace.LineAt(k) == line ? 1 : 0;
    return times;
}

std::vector<std::string> PrintedLines(const Trace& trace) {
    std::vector<std::string> lines = ScreenLines(trace.Output());
    // A final newline starts a line the program never printed on.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

bool SamePrintedLine(std::string_view expected, std::string_view answer) { return WordsOf(expected) == WordsOf(answer); }

std::vector<int> LastWrites(const Trace& trace) {
    std::vector<int> last(static_cast<std::size_t>(trace.Layout().CellCount()), 0);
    for (int k = 1; k <= trace.StepCount(); ++k) {
        for (const auto& w : trace.WritesAt(k)) last[static_cast<std::size_t>(w.cell)] = k;
    }
    return last;
}

CheckResult CheckAnswer(const Trace& trace, const PupilAnswer& answer) {
    return CheckAnswer(trace, SheetFor(Question{}, trace.Layout()), answer);
}

CheckResult CheckAnswer(const Trace& trace, const AnswerSheet& sheet, const PupilAnswer& answer) {
    const std::vector<CellValue> finals = trace.FinalValues();
    const std::vector<int> lastWrites = LastWrites(trace);
    CheckResult result;
    const std::vector<int> cells = sheet.Cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto cell = static_cast<std::size_t>(cells[i]);
        const int step = lastWrites[cell];
        result.cells.push_back({cells[i], CellVerdict(finals[cell], answer, i), finals[cell], step,
                                step == 0 ? 0 : trace.LineAt(step)});
    }
    for (std::size_t i = 0; i < sheet.counts.size(); ++i) {
        const int expected = TimesRun(trace, sheet.counts[i]);
        const bool given = i < answer.counts.size() && answer.counts[i].has_value();
        const Verdict verdict = !given ? Verdict::NotAnswered : *answer.counts[i] == expected ? Verdict::Right : Verdict::Wrong;
        result.counts.push_back({sheet.counts[i], verdict, expected});
    }
    const std::vector<std::string> printed = sheet.lines ? PrintedLines(trace) : std::vector<std::string>();
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const std::string_view given = i < answer.lines.size() ? std::string_view(answer.lines[i]) : std::string_view();
        Verdict verdict = Verdict::NotAnswered;
        if (!Trim(given).empty()) verdict = SamePrintedLine(printed[i], given) ? Verdict::Right : Verdict::Wrong;
        result.lines.push_back({verdict, printed[i]});
    }
    return result;
}

int CheckResult::RightCells() const {
    int right = 0;
    for (const CellCheck& c : cells) right += c.verdict == Verdict::Right ? 1 : 0;
    for (const CountCheck& c : counts) right += c.verdict == Verdict::Right ? 1 : 0;
    return right;
}

int CheckResult::JudgedCells() const {
    int judged = static_cast<int>(counts.size());
    for (const CellCheck& c : cells) judged += c.verdict == Verdict::NoValue ? 0 : 1;
    return judged;
}

int CheckResult::RightLines() const {
    int right = 0;
    for (const LineCheck& l : lines) right += l.verdict == Verdict::Right ? 1 : 0;
    return right;
}

std::string CheckResult::Summary() const {
    const bool values = !cells.empty() || !counts.empty();
    std::string text = values || lines.empty() ? "Верно " + std::to_string(RightCells()) + " из " + std::to_string(JudgedCells()) : "";
    if (!lines.empty()) {
        text += values ? "; напечатано" : "Напечатано";
        text += " верно строк: " + std::to_string(RightLines()) + " из " + std::to_string(lines.size());
    }
    return text;
}
