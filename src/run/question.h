// What a program's question asks the pupil to work out: named arrays or variables, the printed lines, or a count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Asked {
    enum class Kind : std::uint8_t {
        Arrays,    // every element of every array
        Array,     // every element of the array `name`
        Variable,  // the final value of the scalar `name`
        Output,    // the lines the program prints
        Count,     // how many times listing line `line` is executed
    };
    Kind kind = Kind::Arrays;
    std::string name;
    int line = 0;
    friend bool operator==(const Asked&, const Asked&) = default;
};

struct Question {
    std::string text;         // as the task bar shows it
    std::vector<Asked> asks;  // none: the program brings no question, and every array and the printed lines are asked
    bool AsksEverything() const { return asks.empty(); }
    // Whether the question asks for the printed lines, and for this variable's value.
    bool AsksOutput() const;
    bool NamesVariable(std::string_view name) const;
    friend bool operator==(const Question&, const Question&) = default;
};

// What is asked, as the practice set's index writes it: "array", "array:B", "variable:s", "output", "count:7",
// several separated by commas. Throws std::invalid_argument for anything else.
std::vector<Asked> ParseAsks(std::string_view text);
std::string AsksText(const std::vector<Asked>& asks);
