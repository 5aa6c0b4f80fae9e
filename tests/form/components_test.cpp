// The component layer: sets, memo lines, change notification, buttons and the clock.
#include "form.h"
#include "components.h"
#include "byte_set.h"

#include <gtest/gtest.h>

namespace {

struct Recorder : ChangeListener {
    std::vector<Prop> props;
    void PropertyChanged(TComponent&, Prop p) override { props.push_back(p); }
};

TEST(ByteSet, HoldsExactlyItsMembersAcrossByteBoundaries) {
    const LineSet set{0, 7, 8, 15, 16, 255};
    for (int n = -3; n <= 258; ++n) {
        const bool member = n == 0 || n == 7 || n == 8 || n == 15 || n == 16 || n == 255;
        EXPECT_EQ(set.Contains(n), member) << n;
    }
    IndexSet single;
    single.Include(300);  // outside 0..255: not a member of anything
    EXPECT_EQ(single, IndexSet{});
}

struct LinesCase {
    const char* name;
    std::vector<std::string> before;
    std::function<void(TMemoLines&)> op;
    std::vector<std::string> after;
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class MemoLines : public testing::TestWithParam<LinesCase> {};

TEST_P(MemoLines, Operation) {
    TMemo memo("m");
    for (const auto& line : GetParam().before) memo.Lines.Add(line);
    ASSERT_EQ(memo.Lines.All(), GetParam().before);
    GetParam().op(memo.Lines);
    EXPECT_EQ(memo.Lines.All(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MemoLines,
    testing::Values(
        LinesCase{"PutMinusOneOnEmptyMakesFirstLine", {}, [](TMemoLines& l) { l.Put(-1, "x"); }, {"x"}},
        LinesCase{"PutReplacesLine", {"a", "b"}, [](TMemoLines& l) { l.Put(1, "c"); }, {"a", "c"}},
        LinesCase{"AddOnEmptyIsFirstLine", {}, [](TMemoLines& l) { l.Add("m"); }, {"m"}},
        LinesCase{"AddTakesOverEmptyLastLine", {"a", ""}, [](TMemoLines& l) { l.Add("m"); }, {"a", "m"}},
        LinesCase{"AddAppendsAfterText", {"a"}, [](TMemoLines& l) { l.Add("m"); }, {"a", "m"}},
        LinesCase{"AddEmptyStartsNewLine", {"a"}, [](TMemoLines& l) { l.Add(""); }, {"a", ""}},
        LinesCase{"ClearEmpties", {"a", "b"}, [](TMemoLines& l) { l.Clear(); }, {}}),
    [](const testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

TEST(MemoLines, EmptyMemoReadsItsOnlyLineAsMinusOne) {
    TMemo memo("m");
    EXPECT_EQ(memo.Lines.Count(), 0);
    EXPECT_EQ(memo.Lines[-1], "");
    EXPECT_THROW((void)memo.Lines[0], std::out_of_range);
    memo.Lines.Add("a");
    EXPECT_THROW((void)memo.Lines[-1], std::out_of_range);
    EXPECT_THROW(memo.Lines.Put(1, "b"), std::out_of_range);
}

TEST(ChangeNotification, OnlyRealChangesNotify) {
    TPanel panel("p");
    TMemo memo("m");
    Recorder rec;
    panel.AddListener(&rec);
    memo.AddListener(&rec);
    panel.SetCaption("?!");
    panel.SetCaption("?!");
    panel.SetColor(clInfoBk);
    panel.SetColor(clInfoBk);
    panel.SetFontColor(clBlue);
    panel.SetFontColor(clBlue);
    panel.SetEnabled(false);
    panel.SetEnabled(false);
    memo.Lines.Put(-1, "x");
    memo.Lines.Put(0, "x");
    memo.Lines.Clear();
    memo.Lines.Clear();
    EXPECT_EQ(rec.props, (std::vector<Prop>{Prop::Caption, Prop::Color, Prop::FontColor, Prop::Enabled, Prop::Lines,
                                            Prop::Lines}));
}

// Destroying a control tells its listeners and its children's, children first, before any of them is gone; a
// listener may detach itself while told. Controls beside it hear nothing.
TEST(ChangeNotification, DestroyTellsEveryListenerChildrenFirst) {
    struct Leaving : ChangeListener {
        explicit Leaving(std::vector<std::string>& t) : told(&t) {}
        std::vector<std::string>* told;
        void PropertyChanged(TComponent&, Prop) override {}
        void Released(TComponent& sender) override {
            told->push_back(sender.Name());
            sender.RemoveListener(this);
        }
    };
    std::vector<std::string> told;
    Leaving first(told), second(told);
    TForm form("f");
    TPanel& box = form.Create<TPanel>("box");
    TLabel& inside = form.Create<TLabel>("inside", &box);
    TLabel& beside = form.Create<TLabel>("beside");
    for (TComponent* c : std::initializer_list<TComponent*>{&box, &inside, &beside}) {
        c->AddListener(&first);
        c->AddListener(&second);
    }
    form.Destroy(box);
    EXPECT_EQ(told, (std::vector<std::string>{"inside", "inside", "box", "box"}));
    EXPECT_EQ(form.FindComponent("inside"), nullptr);
    EXPECT_EQ(beside.Listeners().size(), 2u);
}

TEST(Timer, TicksReachHandlerOnlyWhileEnabledAndReenablingDoesNotRestart) {
    TTimer timer("t");
    Recorder rec;
    timer.AddListener(&rec);
    int fired = 0;
    timer.OnTimer = [&] { ++fired; };
    EXPECT_EQ(timer.Interval, 1000);
    timer.Tick();
    EXPECT_EQ(fired, 0);
    timer.SetEnabled(true);
    timer.SetEnabled(true);
    timer.Tick();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(rec.props.size(), 1u);  // one start: the second enable did not restart the interval
}

TEST(BitBtn, DisabledButtonIgnoresClicks) {
    TBitBtn button("b");
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    button.Click();
    button.SetEnabled(false);
    button.Click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
