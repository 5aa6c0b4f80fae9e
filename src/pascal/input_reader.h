// Reading integers from the input text exactly as a Free Pascal program's read and readln read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pascal {

struct InputNumber {
    std::int64_t value = 0;  // 0 when the input has ended
    bool malformed = false;  // text is not a number: the compiled program stops with runtime error 106
    std::string text;        // the characters taken
};

// The input is given whole before the run, so reading never waits: past its end every number reads as 0.
class InputReader {
public:
    explicit InputReader(std::string_view input) : input_(input) {}

    // Skips blanks, tabs and line ends, then takes up to 255 characters up to the next one and converts them as
    // Free Pascal's Val does: a sign, then decimal digits, or $hex, 0x hex, %binary, &octal.
    InputNumber ReadInteger();
    // Moves past the next line end (\n, \r\n or \r), or to the end of the input.
    void SkipLine();

    std::size_t Position() const { return at_; }
    std::string_view ConsumedSince(std::size_t from) const { return input_.substr(from, at_ - from); }

private:
    std::string_view input_;
    std::size_t at_ = 0;
};

}  // namespace pascal
