// What a pupil may type into a cell: whole numbers of any length, the language's TRUE/FALSE, a dash for a cell
// that is not there; and values compared by their digits.
#include "typed_answer.h"

#include <gtest/gtest.h>

namespace {

struct TypedCase {
    std::string text;
    ValueWords words;
    TypedKind kind;
    CellValue value;
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const TypedCase& c) { return out << '"' << c.text << '"'; }

const std::string kPascalRefusal = "нужно целое число, TRUE или FALSE";
const std::string kPythonRefusal = "нужно целое число, True или False";

const TypedCase kTyped[] = {
    {"", kPascalWords, TypedKind::Empty, {}, ""},
    {" \t ", kPascalWords, TypedKind::Empty, {}, ""},
    {"  42 ", kPascalWords, TypedKind::Value, CellValue::Int(42), ""},
    {"-0", kPascalWords, TypedKind::Value, CellValue::Int(0), ""},
    {"007", kPascalWords, TypedKind::Value, CellValue::Int(7), ""},
    {"-000", kPascalWords, TypedKind::Value, CellValue::Int(0), ""},
    {"9223372036854775807", kPascalWords, TypedKind::Value, CellValue::Int(INT64_MAX), ""},
    {"-9223372036854775808", kPascalWords, TypedKind::Value, CellValue::Int(INT64_MIN), ""},
    {"9223372036854775808", kPascalWords, TypedKind::Value, CellValue::Big("9223372036854775808"), ""},
    {"-00012345678901234567890", kPythonWords, TypedKind::Value, CellValue::Big("-12345678901234567890"), ""},
    {"TRUE", kPascalWords, TypedKind::Value, CellValue::Bool(true), ""},
    {"true", kPascalWords, TypedKind::Value, CellValue::Bool(true), ""},  // Pascal ignores letter case
    {"False", kPascalWords, TypedKind::Value, CellValue::Bool(false), ""},
    {"True", kPythonWords, TypedKind::Value, CellValue::Bool(true), ""},
    {"False", kPythonWords, TypedKind::Value, CellValue::Bool(false), ""},
    {"true", kPythonWords, TypedKind::Refused, {}, kPythonRefusal},  // Python does not
    {"TRUE", kPythonWords, TypedKind::Refused, {}, kPythonRefusal},
    {"-", kPascalWords, TypedKind::Value, CellValue::Absent(), ""},
    {" — ", kPythonWords, TypedKind::Value, CellValue::Absent(), ""},
    {"–", kPythonWords, TypedKind::Value, CellValue::Absent(), ""},
    {"1.5", kPascalWords, TypedKind::Refused, {}, kPascalRefusal},
    {"1 2", kPascalWords, TypedKind::Refused, {}, kPascalRefusal},
    {"+5", kPascalWords, TypedKind::Refused, {}, kPascalRefusal},
    {"--5", kPascalWords, TypedKind::Refused, {}, kPascalRefusal},
    {"?!", kPascalWords, TypedKind::Refused, {}, kPascalRefusal},
    {std::string(401, '5'), kPascalWords, TypedKind::Refused, {}, "слишком длинное число"},
};

class Typing : public testing::TestWithParam<TypedCase> {};

TEST_P(Typing, ReadsTheTextAsTheLanguagesValueOrSaysWhyNot) {
    const TypedCase& c = GetParam();
    const TypedAnswer a = ParseTypedAnswer(c.text, c.words);
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.message, c.message);
    if (c.kind == TypedKind::Value) {
        EXPECT_EQ(a.value, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Typing, testing::ValuesIn(kTyped));

TEST(SameValue, IntegersCompareByDigitsAndKindsStayApart) {
    EXPECT_TRUE(SameValue(CellValue::Int(5), CellValue::Big("5")));
    EXPECT_TRUE(SameValue(CellValue::Big("-123456789012345678901"), CellValue::Big("-123456789012345678901")));
    EXPECT_FALSE(SameValue(CellValue::Big("123456789012345678901"), CellValue::Big("123456789012345678902")));
    EXPECT_FALSE(SameValue(CellValue::Int(5), CellValue::Int(6)));
    EXPECT_FALSE(SameValue(CellValue::Bool(true), CellValue::Int(1)));
    EXPECT_FALSE(SameValue(CellValue::Absent(), CellValue::Int(0)));
    EXPECT_TRUE(SameValue(CellValue::Absent(), CellValue::Absent()));
    EXPECT_TRUE(SameValue(CellValue::Bool(false), CellValue::Bool(false)));
}

}  // namespace
