// Refusals: every construct outside the subset is named, in Russian, on its line; CPython's syntax errors come
// alone, with the error's name.
#include "run_helpers.h"

namespace {

struct ErrorCase {
    const char* name;
    const char* source;
    int line;
    const char* message;  // the first error's message
};

class PythonErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(PythonErrors, AreReportedOnTheirLineNamingTheConstruct) {
    const ErrorCase& c = GetParam();
    const python::Compilation compiled = python::Compile(c.source);
    ASSERT_FALSE(compiled.Ok()) << c.source;
    EXPECT_EQ(compiled.errors.front().pos.line, c.line) << PyFirstError(compiled);
    EXPECT_EQ(compiled.errors.front().message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PythonErrors,
    testing::Values(
        ErrorCase{"Def", "x = 1\ndef f():\n    pass\n", 2, "функции (def) не поддерживаются"},
        ErrorCase{"Class", "class A:\n    pass\n", 1, "классы (class) не поддерживаются"},
        ErrorCase{"TrueDivision", "x = 7 / 2\n", 1, "деление / даёт дробное число и не поддерживается: для целых пишут //"},
        ErrorCase{"Float", "x = 1\ny = 2.5\n", 2, "дробные числа (2.5) не поддерживаются"},
        ErrorCase{"Slice", "a = [1, 2]\nb = a[:1]\n", 2, "срезы списков ([a:b]) не поддерживаются"},
        ErrorCase{"FString", "x = 1\nprint(f'{x}')\n", 2, "f-строки не поддерживаются"},
        ErrorCase{"Import", "import math\n", 1, "импорт модулей (import) не поддерживается"},
        ErrorCase{"StringValue", "s = 'abc'\n", 1, "строки как значения не поддерживаются: строку можно только напечатать"},
        ErrorCase{"InputWithoutInt", "s = input()\n", 1, "input() без int(...) даёт строку, а строки как значения не поддерживаются"},
        ErrorCase{"UnknownFunction", "a = sorted([3, 1])\n", 1, "функция sorted() не поддерживается"},
        ErrorCase{"UnknownMethod", "a = [3, 1]\na.sort()\n", 2, "метод .sort() не поддерживается"},
        ErrorCase{"NestedLists", "a = [[1], [2]]\n", 1, "списки списков не поддерживаются"},
        ErrorCase{"NameBothListAndNumber", "a = [1]\na = 5\n", 2, "переменной a присваивается то список, то число: так нельзя"},
        ErrorCase{"BuiltinShadowedAndCalled", "sum = 0\nprint(sum([1]))\n", 1,
                  "имя sum здесь и переменная, и встроенная функция: дайте переменной другое имя"},
        ErrorCase{"ConditionalExpression", "x = 1 if True else 2\n", 1, "условное выражение (… if … else …) не поддерживается"},
        ErrorCase{"InOperator", "a = [1]\nprint(1 in a)\n", 2, "оператор in не поддерживается"},
        ErrorCase{"LoopElse", "for i in range(2):\n    pass\nelse:\n    pass\n", 3, "else после цикла не поддерживается"},
        ErrorCase{"Star", "a = [1, 2]\nprint(*a)\n", 2, "распаковка «*» в аргументах не поддерживается"},
        ErrorCase{"OtherEncoding", "# -*- coding: cp1251 -*-\nx = 1\n", 1,
                  "кодировка cp1251 не поддерживается: сохраните программу в UTF-8"},
        ErrorCase{"SyntaxErrorWinsOverARefusal", "def f():\n    pass\nx = = 1\n", 3, "SyntaxError: неверный синтаксис"},
        ErrorCase{"MissingBlock", "if 1:\nx = 2\n", 2, "IndentationError: ожидался блок с отступом после «if» в строке 1"},
        ErrorCase{"UnclosedBracketOnItsLine", "x = (1,\ny = 2\n", 1, "SyntaxError: скобка «(» не закрыта"},
        ErrorCase{"LeadingZero", "x = 012\n", 1, "SyntaxError: десятичное число не может начинаться с нуля (для восьмеричных пишут 0o)"},
        ErrorCase{"NotUtf8", "x = 1\n# \xff\n", 2, "SyntaxError: текст программы не в кодировке UTF-8"},
        ErrorCase{"AssignToCall", "len(a) = 3\n", 1, "SyntaxError: нельзя присвоить значение вызову функции"},
        ErrorCase{"ContinueOutsideLoop", "x = 1\ncontinue\n", 2, "SyntaxError: «continue» вне цикла"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(PythonErrors, EveryRefusalIsReportedNotOnlyTheFirst) {
    const python::Compilation c = python::Compile("x = 1 / 2\nimport os\ny = 2.0\n");
    ASSERT_EQ(c.errors.size(), 3u);
    EXPECT_EQ(c.errors[0].pos.line, 1);
    EXPECT_EQ(c.errors[1].pos.line, 2);
    EXPECT_EQ(c.errors[2].pos.line, 3);
}

TEST(PythonErrors, ASyntaxErrorComesAlone) {
    const python::Compilation c = python::Compile("import os\nx = (\n");
    ASSERT_EQ(c.errors.size(), 1u);
    EXPECT_EQ(c.errors[0].message, "SyntaxError: скобка «(» не закрыта");
}

}  // namespace
