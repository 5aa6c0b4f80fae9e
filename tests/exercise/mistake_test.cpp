// Wrong answers against the classifier: each kind where it applies, the sentence the pupil reads, its step link,
// and answers that fit no kind.
#include "cell_name.h"
#include "exercise_support.h"
#include "mistake.h"
#include "typed_answer.h"

#include <gtest/gtest.h>

namespace {

enum class Run { Builtin, Signs, Pairs, Range };

std::shared_ptr<const Trace> TraceOf(Run run) {
    switch (run) {
    case Run::Builtin: return RecordBuiltinTrace();
    case Run::Signs: return PascalTrace(kSignsProgram);
    case Run::Pairs: return PascalTrace(kPairsProgram);
    case Run::Range: return RangeLoopTrace();
    }
    return nullptr;
}

struct WrongCase {
    Run run;
    int step;
    std::string what;    // a cell's name, "вывод" or "строка"
    std::string answer;  // as typed
    MistakeKind kind;
    std::string message;  // empty: "неверно"
    int link = 0;         // the step the sentence links to, when not the asked step
};

std::ostream& operator<<(std::ostream& out, const WrongCase& c) {
    return out << "run " << static_cast<int>(c.run) << ", step " << c.step << ", " << c.what << " = " << c.answer;
}

Mistake Classify(const MistakeClassifier& classifier, const WrongCase& c) {
    const Trace& trace = classifier.GetTrace();
    if (c.what == "вывод") return classifier.ForOutput(c.step, c.answer);
    if (c.what == "строка") return classifier.ForLine(c.step, std::stoi(c.answer));
    const int cell = CellNamed(trace.Layout(), c.what);
    if (cell < 0) throw std::invalid_argument("no cell " + c.what);
    const TypedAnswer typed = ParseTypedAnswer(c.answer, trace.Layout().Words());
    if (typed.kind != TypedKind::Value) throw std::invalid_argument("not a value: " + c.answer);
    return classifier.ForValue(c.step, cell, typed.value);
}

using MK = MistakeKind;

const WrongCase kCases[] = {
    // The built-in run: A[i] := 2 + i, then A[i] := A[10-i] - 1 and A[10-i] := A[i] + 3, printed twice.
    {Run::Builtin, 3, "i", "0", MK::OldValue, "Ты оставил старое значение i: на шаге 3 оно стало 1"},
    {Run::Builtin, 49, "A[0]", "2", MK::OldValue, "Ты оставил старое значение A[0]: на шаге 49 оно стало 11"},
    {Run::Builtin, 65, "вывод", "2", MK::OldValue, "Ты взял старое значение A[0]: на шаге 49 оно стало 11", 49},
    {Run::Builtin, 23, "i", "10", MK::BoundNotPassed,
     "На последней проверке цикла i выходит за границу: на шаге 23 в i записано 11"},
    {Run::Builtin, 4, "A[1]", "2", MK::NeighbourElement, "Это значение соседнего элемента A[0]: на шаге 4 в A[1] записано 3"},
    {Run::Builtin, 49, "A[0]", "10", MK::NeighbourElement,
     "Ты взял соседний элемент A[9] вместо A[10]: на шаге 49 в A[0] записано 11"},
    {Run::Builtin, 65, "вывод", "10", MK::NeighbourElement, "Ты взял соседний элемент A[1] вместо A[0]: на шаге 65 напечатано 11"},
    {Run::Builtin, 2, "A[0]", "3", MK::LaterPass, "Это значение со следующего прохода цикла: на шаге 2 в A[0] записано 2"},
    {Run::Builtin, 24, "строка", "7", MK::WrongBranch, "Не та ветвь: на шаге 24 выполняется строка 8"},
    {Run::Builtin, 2, "строка", "8", MK::WrongBranch, "Не та ветвь: на шаге 2 выполняется строка 7"},
    {Run::Builtin, 2, "A[0]", "1", MK::Unknown, ""},
    {Run::Builtin, 23, "i", "12", MK::Unknown, ""},  // no pass of the loop after its end
    {Run::Builtin, 49, "A[0]", "12", MK::Unknown, ""},
    {Run::Builtin, 27, "вывод", "33", MK::Unknown, ""},
    {Run::Builtin, 24, "строка", "3", MK::Unknown, ""},  // not a line that follows the loop's header
    // Division, the loop variable after the loop, an if, a wrapping product.
    {Run::Signs, 2, "q", "-4", MK::NegativeDivision, "div отбрасывает дробную часть, а не округляет вниз: на шаге 2 в q записано -3"},
    {Run::Signs, 3, "r", "1", MK::NegativeDivision, "Остаток mod берёт знак делимого: на шаге 3 в r записано -1"},
    // A Pascal for leaves its variable at the bound, as Free Pascal does; a pupil who moves it one past is told so.
    {Run::Signs, 12, "i", "5", MK::StepPastBound, "Переменная цикла i остаётся на последнем значении: на шаге 12 в i осталось 4"},
    {Run::Signs, 15, "s", "5", MK::StepPastBound, "После цикла i остаётся на последнем значении: на шаге 12 в i осталось 4", 12},
    {Run::Signs, 9, "вывод", "4", MK::EarlierPass, "Это значение с прошлого прохода цикла: на шаге 9 напечатано 9"},
    {Run::Signs, 9, "вывод", "16", MK::LaterPass, "Это значение со следующего прохода цикла: на шаге 9 напечатано 9"},
    {Run::Signs, 16, "вывод", "-70000000000000000000", MK::OverflowIgnored,
     "Ты не учёл переполнение: на шаге 16 напечатано 3786976294838206464"},
    {Run::Signs, 15, "строка", "13", MK::WrongBranch, "Не та ветвь: на шаге 15 выполняется строка 11"},  // never taken
    {Run::Signs, 3, "r", "-3", MK::Unknown, ""},
    {Run::Signs, 15, "s", "0", MK::Unknown, ""},
    {Run::Signs, 9, "вывод", "6", MK::Unknown, ""},
    {Run::Signs, 16, "вывод", "-7000000000000000000", MK::Unknown, ""},  // not a whole turn of 64 bits away
    {Run::Signs, 15, "строка", "14", MK::Unknown, ""},                    // outside the if
    // Every other element from its neighbour, an if both ways, a negative number divided in the output.
    {Run::Pairs, 19, "A[3]", "9", MK::OldValue, "Ты оставил старое значение A[3]: на шаге 19 оно стало 7"},
    {Run::Pairs, 19, "A[3]", "16", MK::NeighbourElement, "Это значение соседнего элемента A[4]: на шаге 19 в A[3] записано 7"},
    {Run::Pairs, 19, "A[3]", "3", MK::EarlierPass, "Это значение с прошлого прохода цикла: на шаге 19 в A[3] записано 7"},
    {Run::Pairs, 19, "A[3]", "11", MK::LaterPass, "Это значение со следующего прохода цикла: на шаге 19 в A[3] записано 7"},
    {Run::Pairs, 13, "i", "7", MK::StepPastBound, "Переменная цикла i остаётся на последнем значении: на шаге 13 в i осталось 6"},
    {Run::Pairs, 35, "вывод", "-2", MK::NegativeDivision, "div отбрасывает дробную часть, а не округляет вниз: на шаге 35 напечатано -1"},
    {Run::Pairs, 27, "строка", "15", MK::WrongBranch, "Не та ветвь: на шаге 27 выполняется строка 17"},
    {Run::Pairs, 19, "A[3]", "-7", MK::Unknown, ""},
    {Run::Pairs, 35, "вывод", "1", MK::Unknown, ""},
    // A loop over a range leaves its variable at the last value; a boolean and a big integer.
    {Run::Range, 9, "i", "3", MK::StepPastBound, "Переменная цикла i остаётся на последнем значении: на шаге 9 в i осталось 2"},
    {Run::Range, 9, "i", "1", MK::Unknown, ""},
    {Run::Range, 10, "ok", "False", MK::Unknown, ""},
    {Run::Range, 2, "big", "1180591620717411303423", MK::Unknown, ""},
    {Run::Range, 11, "вывод", "3 False", MK::Unknown, ""},
};

class Classifying : public testing::TestWithParam<WrongCase> {};

TEST_P(Classifying, NamesTheKindInOneSentenceLinkingTheStep) {
    const WrongCase& c = GetParam();
    const MistakeClassifier classifier(TraceOf(c.run));
    const Mistake m = Classify(classifier, c);
    EXPECT_EQ(m.kind, c.kind);
    if (c.kind == MK::Unknown) {
        EXPECT_EQ(m.Text(), "неверно");
        return;
    }
    EXPECT_EQ(m.Text(), c.message);
    const int link = c.link != 0 ? c.link : c.step;
    ASSERT_EQ(m.message.size(), 3u);
    EXPECT_EQ(m.message[1], (TextPiece{"шаге " + std::to_string(link), link}));
}

INSTANTIATE_TEST_SUITE_P(WrongValues, Classifying, testing::ValuesIn(kCases));

TEST(MistakeKinds, EveryKindHasANameThatReadsBack) {
    std::set<std::string_view> names;
    for (int k = 0; k < kMistakeKindCount; ++k) {
        const auto kind = static_cast<MistakeKind>(k);
        names.insert(KindName(kind));
        EXPECT_EQ(KindOfName(KindName(kind)), kind);
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kMistakeKindCount));
    EXPECT_EQ(KindOfName("опечатка"), std::nullopt);
}

}  // namespace
