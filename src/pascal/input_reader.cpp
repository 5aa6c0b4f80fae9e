// The rules are Free Pascal's run-time library's (text.inc ReadNumeric, sstrings.inc Val for int64), checked
// against compiled programs.
#include "input_reader.h"

#include <optional>

namespace pascal {
namespace {

constexpr std::size_t kLongestNumber = 255;  // a shortstring: the rest is the next number

// Ctrl-Z separates numbers as a blank does.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\x1a'; }

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 16;
}

// Val's conversion: decimal numbers must fit int64; other bases take any 64 bits.
std::optional<std::int64_t> Convert(std::string_view s) {
    std::size_t at = 0;
    bool negative = false;
    if (at < s.size() && (s[at] == '-' || s[at] == '+')) negative = s[at++] == '-';
    unsigned base = 10;
    if (at < s.size()) {
        const char c = s[at];
        if (c == '$' || c == 'x' || c == 'X') {
            base = 16;
            ++at;
        } else if (c == '%') {
            base = 2;
            ++at;
        } else if (c == '&') {
            base = 8;
            ++at;
        } else if (c == '0' && at + 1 < s.size() && (s[at + 1] == 'x' || s[at + 1] == 'X')) {
            base = 16;
            at += 2;
        }
    }
    while (at + 1 < s.size() && s[at] == '0') ++at;
    if (at >= s.size()) return std::nullopt;
    if (s[at] == '\0') {
        if (at > 0 && s[at - 1] == '0') return 0;
        return std::nullopt;
    }
    const std::uint64_t maxPrevious = UINT64_MAX / base;
    const std::uint64_t maxNew = base == 10 ? static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1 : 0) : UINT64_MAX;
    std::uint64_t value = 0;
    for (; at < s.size() && s[at] != '\0'; ++at) {
        const auto digit = static_cast<unsigned>(DigitValue(s[at]));
        const std::uint64_t previous = value;
        value *= base;
        if (digit >= base || maxNew - digit < value || previous > maxPrevious) return std::nullopt;
        value += digit;
    }
    return static_cast<std::int64_t>(negative ? 0 - value : value);
}

}  // namespace

InputNumber InputReader::ReadInteger() {
    InputNumber number;
    while (at_ < input_.size() && IsSeparator(input_[at_])) ++at_;
    const std::size_t from = at_;
    while (at_ < input_.size() && !IsSeparator(input_[at_]) && at_ - from < kLongestNumber) ++at_;
    number.text = std::string(input_.substr(from, at_ - from));
    if (number.text.empty()) return number;
    const auto value = Convert(number.text);
    number.malformed = !value;
    number.value = value.value_or(0);
    return number;
}

void InputReader::SkipLine() {
    while (at_ < input_.size()) {
        const char c = input_[at_++];
        if (c == '\n') return;
        if (c == '\r') {
            if (at_ < input_.size() && input_[at_] == '\n') ++at_;
            return;
        }
    }
}

}  // namespace pascal
