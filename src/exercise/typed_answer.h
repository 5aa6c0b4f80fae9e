// What a pupil types into a cell of the trace table, read as a value of the program's language.
#pragma once

#include "trace.h"

#include <string>
#include <string_view>

enum class TypedKind { Empty, Value, Refused };

struct TypedAnswer {
    TypedKind kind = TypedKind::Empty;
    CellValue value;
    std::string message;  // why the text is not a value; empty otherwise
};

// A whole number of any length (an optional minus, digits; 64-bit ones become integers, longer ones big integers),
// the language's TRUE/FALSE (any letter case for Pascal, which ignores case), or a dash ("-", "–", "—") for a cell
// that is not there. Blanks around are ignored.
TypedAnswer ParseTypedAnswer(std::string_view text, const ValueWords& words);

// Whether two values are the same for the pupil: integers compare by their digits whether or not they fit 64 bits.
bool SameValue(const CellValue& a, const CellValue& b);

// A value's exact decimal text when it is a whole number (an integer or a big integer); empty otherwise.
std::string DecimalText(const CellValue& value);

// The blanks and tabs around a text removed.
std::string_view TrimBlanks(std::string_view text);
