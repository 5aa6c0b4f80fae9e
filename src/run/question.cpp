// Reading and writing what a question asks.
#include "question.h"

#include <algorithm>
#include <cctype>
#include <charconv>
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

Asked ParseOne(std::string_view item) {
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
        }
    }
    return text;
}
