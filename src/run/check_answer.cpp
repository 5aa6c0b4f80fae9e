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
        // A question over many runs is answered beside the list of runs; for the one run shown, its output is asked.
        case Asked::Kind::RunsCount:
        case Asked::Kind::RunsWhich:
        case Asked::Kind::SmallestParameter:
        case Asked::Kind::LargestParameter:
        case Asked::Kind::SmallestInput:
        case Asked::Kind::LargestInput: sheet.lines = true; break;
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

int TimesRun(const Trace& trace, int line) { return trace.StepsOnLine(line); }

namespace {
// The run's last step that prints: the end prints nothing.
int LastPrintingStep(const Trace& trace) {
    const int n = trace.StepCount();
    return n > 0 && trace.KindAt(n) == FrameKind::Ended ? n - 1 : n;
}
}  // namespace

int PrintedLineCount(const Trace& trace) {
    const int last = LastPrintingStep(trace);
    const int count = trace.ScreenLineCount(last);
    // A final newline starts a line the program never printed on.
    if (count == 0) return 0;
    const ScreenLinePart lastLine = trace.ScreenLinesCut(last, count - 1, 1, 0).front();
    return lastLine.text.empty() && !lastLine.cut ? count - 1 : count;
}

std::vector<std::string> PrintedLines(const Trace& trace) {
    std::vector<std::string> lines;
    for (ScreenLinePart& line :
         trace.ScreenLinesCut(LastPrintingStep(trace), 0, std::min(PrintedLineCount(trace), kAskedLines), kAskedLineBytes))
        lines.push_back(std::move(line.text));
    return lines;
}

bool AsksError(const Trace& trace) { return !trace.FaultMessage().empty() && PrintedLineCount(trace) <= kAskedLines; }

std::vector<std::string> AskedLines(const Trace& trace) {
    std::vector<std::string> lines = PrintedLines(trace);
    if (AsksError(trace)) lines.emplace_back(kErrorAnswer);
    return lines;
}

// Cyrillic and Latin capitals in UTF-8 made small; other bytes kept.
std::string SmallLetters(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c + 32);
        } else if (c == 0xD0 && i + 1 < text.size()) {
            const auto d = static_cast<unsigned char>(text[++i]);
            if (d >= 0x90 && d <= 0x9F) {  // А..П -> а..п
                out += {static_cast<char>(0xD0), static_cast<char>(d + 0x20)};
            } else if (d >= 0xA0 && d <= 0xAF) {  // Р..Я -> р..я
                out += {static_cast<char>(0xD1), static_cast<char>(d - 0x20)};
            } else if (d == 0x81) {  // Ё -> ё
                out += {static_cast<char>(0xD1), static_cast<char>(0x91)};
            } else {
                out += {static_cast<char>(c), static_cast<char>(d)};
            }
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool SaysError(std::string_view answer) {
    const std::vector<std::string> words = WordsOf(answer);
    if (words.empty()) return false;
    std::string_view first = words.front();
    while (!first.empty() && std::string_view(".,!:;").find(first.back()) != std::string_view::npos) first.remove_suffix(1);
    return SmallLetters(first) == kErrorAnswer;
}

bool SamePrintedLine(std::string_view expected, std::string_view answer) { return WordsOf(expected) == WordsOf(answer); }

std::vector<int> LastWrites(const Trace& trace) {
    std::vector<int> last(static_cast<std::size_t>(trace.Layout().CellCount()), 0);
    for (int cell = 0; cell < trace.Layout().CellCount(); ++cell)
        last[static_cast<std::size_t>(cell)] = trace.LastWriteBefore(cell, trace.StepCount());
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
    const std::vector<std::string> asked = sheet.lines ? AskedLines(trace) : std::vector<std::string>();
    const std::size_t printed = sheet.lines ? PrintedLines(trace).size() : 0;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const std::string_view given = i < answer.lines.size() ? std::string_view(answer.lines[i]) : std::string_view();
        const bool error = i >= printed;
        Verdict verdict = Verdict::NotAnswered;
        if (!Trim(given).empty())
            verdict = (error ? SaysError(given) : SamePrintedLine(asked[i], given)) ? Verdict::Right : Verdict::Wrong;
        result.lines.push_back({verdict, asked[i], error});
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

namespace {
// "1 строка", "2 строки", "5 строк".
std::string LinesWord(int n) {
    const int last = n % 10;
    const int lastTwo = n % 100;
    if (last == 1 && lastTwo != 11) return "строка";
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return "строки";
    return "строк";
}
}  // namespace

std::string CheckResult::Summary() const {
    const bool values = !cells.empty() || !counts.empty();
    const std::string right = "верно " + std::to_string(RightCells()) + " из " + std::to_string(JudgedCells());
    if (lines.empty()) return "В" + right.substr(std::string("в").size());
    const int rightLines = RightLines();
    const std::string output =
        "вывод: верно " + std::to_string(rightLines) + " " + LinesWord(rightLines) + " из " + std::to_string(lines.size());
    if (!values) return "В" + output.substr(std::string("в").size());
    return "Значения: " + right + "; " + output;
}
