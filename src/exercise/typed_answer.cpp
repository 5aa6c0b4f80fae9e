// Reading typed answers and comparing them with the run's values.
#include "typed_answer.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// Longer numbers are not an answer anyone means; the limit keeps a pasted page from becoming a value.
constexpr std::size_t kMaxDigits = 400;

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsDash(std::string_view t) { return t == "-" || t == "\u2013" || t == "\u2014"; }

TypedAnswer Refused(std::string message) { return {TypedKind::Refused, {}, std::move(message)}; }

}  // namespace

std::string_view TrimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

TypedAnswer ParseTypedAnswer(std::string_view text, const ValueWords& words) {
    const std::string_view t = TrimBlanks(text);
    if (t.empty()) return {};
    if (IsDash(t)) return {TypedKind::Value, CellValue::Absent(), {}};
    const bool anyCase = words == kPascalWords;
    for (const bool b : {true, false}) {
        const std::string_view word = b ? words.trueWord : words.falseWord;
        if (t == word || (anyCase && SameLetters(t, word))) return {TypedKind::Value, CellValue::Bool(b), {}};
    }
    const bool negative = t.front() == '-';
    std::string_view digits = t.substr(negative ? 1 : 0);
    const bool allDigits =
        !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!allDigits)
        return Refused("нужно целое число, " + std::string(words.trueWord) + " или " + std::string(words.falseWord));
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));  // "007" is 7, "000" is 0
    if (digits.size() > kMaxDigits) return Refused("слишком длинное число");
    const std::string decimal = (negative && digits != "0" ? "-" : "") + std::string(digits);
    std::int64_t v = 0;
    const auto [end, error] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), v);
    if (error == std::errc() && end == decimal.data() + decimal.size()) return {TypedKind::Value, CellValue::Int(v), {}};
    return {TypedKind::Value, CellValue::Big(decimal), {}};
}

std::string DecimalText(const CellValue& value) {
    if (!value.known) return {};
    if (value.type == ValueType::Integer) return std::to_string(value.value);
    if (value.type == ValueType::BigInteger && value.digits) return *value.digits;
    return {};
}

bool SameValue(const CellValue& a, const CellValue& b) {
    const std::string da = DecimalText(a);
    const std::string db = DecimalText(b);
    if (!da.empty() || !db.empty()) return da == db;
    return a == b;
}
