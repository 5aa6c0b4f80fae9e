// Reading and writing what a question asks.
#include "question.h"

#include "check_answer.h"
#include "input_list.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>

namespace {

std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool IsName(std::string_view s) {
    return !s.empty() && !std::isdigit(static_cast<unsigned char>(s.front())) &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string_view::npos; from = at + 1)
        parts.push_back(Trimmed(text.substr(from, at - from)));
    parts.push_back(Trimmed(text.substr(from)));
    return parts;
}

// "4/11" as "4\n11": every line has something on it.
std::optional<std::string> PrintedOf(std::string_view text) {
    std::string printed;
    for (std::string_view line : Split(text, '/')) {
        if (line.empty()) return std::nullopt;
        if (!printed.empty()) printed += '\n';
        printed += line;
    }
    return printed;
}

std::optional<int> Positive(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

// The forms over runs: runs-count:TEXT, runs-which:TEXT, smallest|largest:NAME:RANGE:TEXT:N,
// smallest-input|largest-input:RANGE:TEXT.
std::optional<Asked> ParseOverRuns(std::string_view item) {
    const std::vector<std::string_view> f = Split(item, ':');
    Asked asked;
    std::size_t printedAt = 0, rangeAt = 0;
    if ((f[0] == "runs-count" || f[0] == "runs-which") && f.size() == 2) {
        asked.kind = f[0] == "runs-count" ? Asked::Kind::RunsCount : Asked::Kind::RunsWhich;
        printedAt = 1;
    } else if ((f[0] == "smallest" || f[0] == "largest") && f.size() == 5 && IsName(f[1])) {
        asked.kind = f[0] == "smallest" ? Asked::Kind::SmallestParameter : Asked::Kind::LargestParameter;
        asked.name = std::string(f[1]);
        rangeAt = 2;
        printedAt = 3;
        const auto times = Positive(f[4]);
        if (!times) return std::nullopt;
        asked.times = *times;
    } else if ((f[0] == "smallest-input" || f[0] == "largest-input") && f.size() == 3) {
        asked.kind = f[0] == "smallest-input" ? Asked::Kind::SmallestInput : Asked::Kind::LargestInput;
        rangeAt = 1;
        printedAt = 2;
    } else {
        return std::nullopt;
    }
    const auto printed = PrintedOf(f[printedAt]);
    if (!printed) return std::nullopt;
    asked.printed = *printed;
    if (rangeAt > 0) {
        const auto range = ParseRange(f[rangeAt]);
        if (!range || range->high - range->low >= kMaxSearchedValues) return std::nullopt;
        asked.low = range->low;
        asked.high = range->high;
    }
    return asked;
}

std::string PrintedText(const std::string& printed) {
    std::string text = printed;
    std::replace(text.begin(), text.end(), '\n', '/');
    return text;
}

std::string RangeText(const Asked& a) { return std::to_string(a.low) + ".." + std::to_string(a.high); }

Asked ParseOne(std::string_view item) {
    if (auto overRuns = ParseOverRuns(item)) return *overRuns;
    const auto colon = item.find(':');
    const std::string_view kind = Trimmed(item.substr(0, colon));
    const std::string_view what = colon == std::string_view::npos ? std::string_view() : Trimmed(item.substr(colon + 1));
    const bool named = colon != std::string_view::npos;
    if (kind == "array" && !named) return {Asked::Kind::Arrays, {}, 0};
    if (kind == "array" && IsName(what)) return {Asked::Kind::Array, std::string(what), 0};
    if (kind == "variable" && IsName(what)) return {Asked::Kind::Variable, std::string(what), 0};
    if (kind == "output" && !named) return {Asked::Kind::Output, {}, 0};
    if (kind == "count" && named) {
        int line = 0;
        const auto [end, error] = std::from_chars(what.data(), what.data() + what.size(), line);
        if (error == std::errc() && end == what.data() + what.size() && line >= 1) return {Asked::Kind::Count, {}, line};
    }
    throw std::invalid_argument("unknown answer kind: " + std::string(item));
}

}  // namespace

bool Question::AsksOutput() const {
    return AsksEverything() || std::any_of(asks.begin(), asks.end(), [](const Asked& a) { return a.kind == Asked::Kind::Output; });
}

bool Question::NamesVariable(std::string_view name) const {
    return std::any_of(asks.begin(), asks.end(),
                       [name](const Asked& a) { return a.kind == Asked::Kind::Variable && a.name == name; });
}

const Asked* Question::OverRuns() const {
    const auto found = std::find_if(asks.begin(), asks.end(), [](const Asked& a) { return a.OverRuns(); });
    return found == asks.end() ? nullptr : &*found;
}

std::vector<Asked> ParseAsks(std::string_view text) {
    std::vector<Asked> asks;
    std::size_t from = 0;
    while (true) {
        const auto comma = text.find(',', from);
        asks.push_back(ParseOne(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from)));
        if (comma == std::string_view::npos) return asks;
        from = comma + 1;
    }
}

std::string AsksText(const std::vector<Asked>& asks) {
    std::string text;
    for (const Asked& a : asks) {
        if (!text.empty()) text += ',';
        switch (a.kind) {
        case Asked::Kind::Arrays: text += "array"; break;
        case Asked::Kind::Array: text += "array:" + a.name; break;
        case Asked::Kind::Variable: text += "variable:" + a.name; break;
        case Asked::Kind::Output: text += "output"; break;
        case Asked::Kind::Count: text += "count:" + std::to_string(a.line); break;
        case Asked::Kind::RunsCount: text += "runs-count:" + PrintedText(a.printed); break;
        case Asked::Kind::RunsWhich: text += "runs-which:" + PrintedText(a.printed); break;
        case Asked::Kind::SmallestParameter:
        case Asked::Kind::LargestParameter:
            text += std::string(a.Smallest() ? "smallest:" : "largest:") + a.name + ':' + RangeText(a) + ':' +
                    PrintedText(a.printed) + ':' + std::to_string(a.times);
            break;
        case Asked::Kind::SmallestInput:
        case Asked::Kind::LargestInput:
            text += std::string(a.Smallest() ? "smallest-input:" : "largest-input:") + RangeText(a) + ':' + PrintedText(a.printed);
            break;
        }
    }
    return text;
}

std::vector<std::string> OutputLines(std::string_view output) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < output.size()) {
        const auto nl = output.find('\n', from);
        lines.emplace_back(output.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from));
        if (nl == std::string_view::npos) break;
        from = nl + 1;
    }
    return lines;
}

bool PrintsLines(std::string_view output, std::string_view printed) {
    const std::vector<std::string> got = OutputLines(output);
    const std::vector<std::string> want = OutputLines(printed);
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (!SamePrintedLine(want[i], got[i])) return false;
    return true;
}

namespace {

// "1 раз", "3 раза", "5 раз".
std::string Times(int n) {
    const int tens = n % 100, ones = n % 10;
    const bool few = ones >= 2 && ones <= 4 && !(tens >= 12 && tens <= 14);
    return std::to_string(n) + (few ? " раза" : " раз");
}

// "«YES»"; "сначала 4, а потом 11"; "сначала 1, потом 2, а потом 3".
std::string PrintedWords(const std::string& printed) {
    const std::vector<std::string> lines = OutputLines(printed);
    if (lines.size() == 1) return "«" + lines.front() + "»";
    std::string text = "сначала " + (lines.empty() ? std::string() : lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i) text += (i + 1 == lines.size() ? ", а потом " : ", потом ") + lines[i];
    return text;
}

void Replace(std::string& text, std::string_view key, const std::string& value) {
    for (std::size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
}

}  // namespace

std::string FillQuestionText(std::string_view text, const std::vector<Asked>& asks, std::string_view runsExamText,
                             int runCount) {
    std::string filled(text);
    Replace(filled, "{runs}", std::string(runsExamText));
    Replace(filled, "{ntimes}", Times(runCount));
    Replace(filled, "{n}", std::to_string(runCount));
    for (const Asked& a : asks) {
        if (!a.OverRuns()) continue;
        Replace(filled, "{printed}", PrintedWords(a.printed));
        if (!a.Searched()) continue;
        Replace(filled, "{low}", ExamNumber(a.low));
        Replace(filled, "{high}", ExamNumber(a.high));
        if (a.SearchesParameter()) Replace(filled, "{times}", Times(a.times));
    }
    return filled;
}
