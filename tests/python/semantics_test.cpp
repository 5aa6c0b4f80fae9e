// The run's results where a table says more than CPython can: our Russian messages, our own limits, and the memory
// left behind. Everything else CPython defines is checked against CPython itself in python_cpython_tests.
#include "run_helpers.h"

namespace {

struct RunCase {
    const char* name;
    const char* source;
    const char* input;
    const char* output;
    const char* error;  // the run's message, empty when it finishes
    int line;
};

class PythonRuns : public testing::TestWithParam<RunCase> {};

TEST_P(PythonRuns, PrintAndFailAsExpected) {
    const RunCase& c = GetParam();
    const PyRan r = PyCompileAndRun(c.source, c.input);
    ASSERT_TRUE(r.compiled.Ok()) << PyFirstError(r.compiled);
    EXPECT_EQ(r.run.output, c.output);
    EXPECT_EQ(r.run.error.message, c.error);
    if (*c.error) {
        EXPECT_EQ(r.run.error.pos.line, c.line);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PythonRuns,
    testing::Values(
        RunCase{"IndexErrorNamesTheListAndItsLength", "a = [0] * 10\nx = a[10]\n", "", "",
                "IndexError: индекс 10 вне списка a длины 10", 2},
        RunCase{"NegativeIndexOutside", "a = [1]\na[-2] = 0\n", "", "", "IndexError: индекс -2 вне списка a длины 1", 2},
        RunCase{"PopFromEmpty", "a = []\na.pop()\n", "", "", "IndexError: pop из пустого списка a", 2},
        RunCase{"PopIndexOutside", "a = [1, 2]\na.pop(5)\n", "", "", "IndexError: индекс 5 вне списка a длины 2 (pop)", 2},
        RunCase{"ZeroDivision", "x = 0\nprint(7 % x)\n", "", "", "ZeroDivisionError: деление на ноль", 2},
        RunCase{"NameBeforeAssignment", "if False:\n    y = 1\nprint(y)\n", "", "", "NameError: имя y не определено", 3},
        RunCase{"BadInput", "n = int(input())\n", "12a\n", "", "ValueError: int() не может превратить '12a' в целое число", 1},
        RunCase{"InputRunsOut", "n = int(input())\nm = int(input())\n", "5", "",
                "EOFError: ввод закончился, а программа ждёт ещё строку", 2},
        RunCase{"IntAcceptsBlanksSignsAndUnderscores", "print(int(input()) + int(input()))\n", " -1_000 \n+7\n", "-993\n", "", 0},
        RunCase{"NotEnoughToUnpack", "a, b = map(int, input().split())\n", "1\n", "",
                "ValueError: не хватает значений для распаковки (нужно 2, получено 1)", 1},
        RunCase{"NegativePowerIsRefusedAtRunTime", "x = -1\nprint(2 ** x)\n", "", "",
                "отрицательная степень даёт дробное число, а дробные числа не поддерживаются", 2},
        RunCase{"NumbersLongerThanCPythonPrints", "x = 10 ** 4299\ny = x * 10\n", "", "",
                "число длиннее 4300 цифр: такие числа не поддерживаются", 2},
        RunCase{"ListsLongerThanThePanelShows", "a = [0] * 1001\n", "", "",
                "список длиннее 1000 элементов: такие списки не показываются", 1},
        RunCase{"TooManyCells", "a = [0] * 600\nb = [0] * 600\n", "", "",
                "слишком много ячеек памяти: всех переменных и элементов списков вместе больше 1000", 2},
        RunCase{"AugmentedElementReadsBeforeTheOperand", "a = [1]\na[3] += 1 // 0\n", "", "",
                "IndexError: индекс 3 вне списка a длины 1", 2},
        RunCase{"PromptAndMessageOnTheirOwnLine", "x = int(input('Число: '))\n", "", "Число: ",
                "EOFError: ввод закончился, а программа ждёт ещё строку", 1}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST(PythonRuns, TheFaultMessageStandsApartFromTheOutput) {
    const PyRan r = PyCompileAndRun("print(1, end='')\nx = 1 // 0\n");
    const Frame last = r.run.trace->FrameAt(r.run.trace->StepCount());
    EXPECT_EQ(last.screen, (std::vector<std::string>{"1"}));
    EXPECT_EQ(last.faultMessage, "ZeroDivisionError: деление на ноль");
}

TEST(PythonRuns, TheSameSourceAndInputGiveTheSameTrace) {
    const char* source = "n = int(input())\na = []\nfor i in range(n):\n    a.append(i * i)\nprint(a)\n";
    const PyRan one = PyCompileAndRun(source, "5\n");
    const PyRan two = PyCompileAndRun(source, "5\n");
    ASSERT_EQ(one.run.trace->StepCount(), two.run.trace->StepCount());
    for (int k = 1; k <= one.run.trace->StepCount(); ++k) EXPECT_EQ(one.run.trace->FrameAt(k), two.run.trace->FrameAt(k));
}

}  // namespace
