// The compact trace against a plain recording of the same steps, on random runs long enough to cross every group,
// full state, page and text block boundary: every frame, every question about a step, every cell's history, the
// screen at every step. ARRAYDEMO_TRACE_RUNS sets how many runs (default 4), ARRAYDEMO_TRACE_SEED the first seed.
#include "trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <thread>

namespace {

using Lines = std::vector<std::string>;

// The steps as given, kept in plain vectors; frames are played forward, histories found by scanning.
class Reference {
public:
    explicit Reference(const MemoryLayout& layout, std::vector<int> initialBlock)
        : cells_(layout.CellCount()), unassigned_(layout.Unassigned()) {
        std::sort(initialBlock.begin(), initialBlock.end());
        initial_.values.assign(static_cast<std::size_t>(cells_), unassigned_);
        initial_.marks.assign(static_cast<std::size_t>(cells_), Mark::Idle);
        initial_.block = std::move(initialBlock);
    }

    void Add(StepRecord step, FrameKind kind) {
        std::sort(step.block.begin(), step.block.end());
        std::erase_if(step.marks, [](const StepRecord::CellMark& m) { return m.mark == Mark::Idle; });
        if (kind == FrameKind::Ended) step = StepRecord{};
        kinds_.push_back(kind);
        steps_.push_back(std::move(step));
    }

    int Count() const { return static_cast<int>(steps_.size()); }
    const StepRecord& Step(int k) const { return steps_[static_cast<std::size_t>(k - 1)]; }
    FrameKind Kind(int k) const { return kinds_[static_cast<std::size_t>(k - 1)]; }
    const Frame& Initial() const { return initial_; }

    // Turns frame k-1 into frame k, as the old recorder's frames were.
    void Play(Frame& f, int k) const {
        const StepRecord& s = Step(k);
        if (Kind(k) == FrameKind::Ended) {
            f = StoppedAt(f, unassigned_);
        } else {
            for (const auto& w : s.writes) f.values[static_cast<std::size_t>(w.cell)] = w.value;
            AppendOutput(f.screen, s.printed);
            f.kind = Kind(k);
            f.line = s.line;
            f.block = s.block;
            f.nextLabel = s.nextLabel;
            std::fill(f.marks.begin(), f.marks.end(), Mark::Idle);
            for (const auto& m : s.marks) f.marks[static_cast<std::size_t>(m.cell)] = m.mark;
        }
        f.step = k;
    }

    std::string Output() const {
        std::string out;
        for (const auto& s : steps_) out += s.printed;
        return out;
    }

    // Per cell, the steps that wrote it and the steps that read it, ascending and once each.
    void Histories(std::vector<std::vector<int>>& writes, std::vector<std::vector<int>>& reads) const {
        writes.assign(static_cast<std::size_t>(cells_), {});
        reads.assign(static_cast<std::size_t>(cells_), {});
        for (int k = 1; k <= Count(); ++k) {
            for (const auto& w : Step(k).writes) {
                auto& list = writes[static_cast<std::size_t>(w.cell)];
                if (list.empty() || list.back() != k) list.push_back(k);
            }
            for (const auto& m : Step(k).marks) {
                auto& list = reads[static_cast<std::size_t>(m.cell)];
                if (m.mark == Mark::Read && (list.empty() || list.back() != k)) list.push_back(k);
            }
        }
    }

private:
    int cells_;
    CellValue unassigned_;
    Frame initial_;
    std::vector<StepRecord> steps_;
    std::vector<FrameKind> kinds_;
};

// --- random runs ---------------------------------------------------------------------------------------

struct RecordedRun {
    std::shared_ptr<const Trace> trace;
    std::unique_ptr<Reference> reference;
};

MemoryLayout RandomLayout(std::mt19937_64& rng) {
    MemoryLayout layout;
    layout.AddScalar("i");
    layout.AddArray("A", -3, 8);
    layout.AddGrid("M", 1, 2, 1, 3);
    if (rng() % 2 == 0) layout.AddList("L", static_cast<int>(rng() % 5));
    layout.AddScalar("s");
    if (rng() % 3 == 0) layout.AddArray("B", 1, 200 + static_cast<std::int32_t>(rng() % 200));  // full states further apart
    layout.SetCellsStartAbsent(rng() % 4 == 0);  // as in a language without declarations
    return layout;
}

CellValue RandomValue(std::mt19937_64& rng) {
    switch (rng() % 16) {
    case 0: return CellValue{};
    case 1: return CellValue::Absent();
    case 2: return CellValue::Bool(rng() % 2 == 0);
    case 3: return CellValue::Big((rng() % 2 == 0 ? "-" : "") + std::to_string(rng()) + std::to_string(rng()));
    case 4: return CellValue::Int(rng() % 2 == 0 ? std::numeric_limits<std::int64_t>::min()
                                                 : std::numeric_limits<std::int64_t>::max());
    case 5: return CellValue::Int(static_cast<std::int64_t>(rng()));
    case 6: {  // fields no constructor makes: kept exactly all the same
        CellValue odd = CellValue::Bool(true);
        odd.value = static_cast<std::int64_t>(rng() % 100) - 50;
        if (rng() % 2 == 0) odd.known = false;
        return odd;
    }
    default: return CellValue::Int(static_cast<std::int64_t>(rng() % 2000) - 1000);
    }
}

std::string RandomText(std::mt19937_64& rng, bool heavy) {
    static const char* const pieces[] = {"7", " 12", "\n", "ab\ncd", "\n\n", "Привет", " ", "x\n"};
    std::string text;
    for (int n = 1 + static_cast<int>(rng() % (heavy ? 10 : 2)); n > 0; --n) text += pieces[rng() % std::size(pieces)];
    return text;
}

// Steps that follow a little program's shapes (a loop over A with reads and writes), mixed with random ones.
StepRecord RandomStep(std::mt19937_64& rng, const MemoryLayout& layout, int k, bool heavyOutput) {
    StepRecord step;
    const int cells = layout.CellCount();
    const std::vector<int> blocks[] = {{}, {2, 3, 4}, {5, 4, 6}, {1}};
    if (rng() % 5 != 0) {
        const int j = k % 12;
        step.line = 2 + k % 3;
        step.block = blocks[1];
        step.nextLabel = 10 * (1 + k % 3);
        if (k % 3 == 0) {
            step.writes.push_back({0, CellValue::Int(j)});
            step.marks.push_back({0, Mark::Written});
        } else {
            const int from = 1 + (j + 1) % 12, to = 1 + j;
            step.marks.push_back({from, Mark::Read});
            step.marks.push_back({0, Mark::Read});
            if (k % 3 == 2) {
                step.writes.push_back({to, CellValue::Int(k / 7 + j)});
                step.marks.push_back({to, Mark::Written});
            }
        }
    } else {
        step.line = static_cast<int>(rng() % 9);
        step.block = blocks[rng() % std::size(blocks)];
        step.nextLabel = static_cast<std::int32_t>(rng() % 3 == 0 ? rng() : rng() % 4);
        if (cells > 0) {
            for (int w = static_cast<int>(rng() % 4); w > 0; --w)
                step.writes.push_back({static_cast<int>(rng() % static_cast<unsigned>(cells)), RandomValue(rng)});
            for (int m = static_cast<int>(rng() % 5); m > 0; --m) {
                const int cell = rng() % 3 == 0 && !step.writes.empty() ? step.writes[rng() % step.writes.size()].cell
                                                                        : static_cast<int>(rng() % static_cast<unsigned>(cells));
                step.marks.push_back({cell, static_cast<Mark>(static_cast<int>(rng() % 3) - 1)});
            }
        }
    }
    if (rng() % (heavyOutput ? 2 : 9) == 0) step.printed = RandomText(rng, heavyOutput);
    if (rng() % 40 == 0) step.input = rng() % 2 == 0 ? "5\n" : "12 -3";
    return step;
}

RecordedRun RandomRun(std::uint64_t seed, int steps, bool heavyOutput) {
    std::mt19937_64 rng(seed);
    const MemoryLayout layout = RandomLayout(rng);
    const std::vector<int> initialBlock{6, 2, 4};
    TraceBuilder builder({"one", "two", "three"}, layout, initialBlock);
    RecordedRun run{nullptr, std::make_unique<Reference>(layout, initialBlock)};
    const int ending = static_cast<int>(rng() % 3);  // the end, a fault, or neither
    for (int k = 1; k <= steps; ++k) {
        StepRecord step = RandomStep(rng, layout, k, heavyOutput);
        if (heavyOutput && k == steps / 2) step.printed += std::string(70'000, 'w') + "\n";  // more than a block holds
        // A line across several of the output's 64 KiB marks, printed in pieces, with letters of two bytes.
        if (heavyOutput && k > steps / 3 && k <= steps / 3 + 40) step.printed = "яx" + std::string(5'000, 'z');
        if (k == steps && ending == 1) {
            step.fault = true;
            step.printed += "\nделение на ноль";
        }
        builder.Add(step);
        run.reference->Add(step, step.fault ? FrameKind::Fault : FrameKind::Step);
    }
    if (ending == 0) {
        builder.EndRun();
        run.reference->Add({}, FrameKind::Ended);
    }
    run.trace = builder.Finish();
    return run;
}

std::uint64_t FirstSeed() {
    if (const char* s = std::getenv("ARRAYDEMO_TRACE_SEED")) return std::stoull(s);
    return std::random_device{}();
}

int RunCount() {
    if (const char* n = std::getenv("ARRAYDEMO_TRACE_RUNS")) return std::max(1, std::atoi(n));
    return 4;
}

}  // namespace

void PrintTo(const ScreenLinePart& line, std::ostream* os) { *os << '"' << line.text << '"' << (line.cut ? " cut" : ""); }

namespace {

Frame WithoutScreen(const Frame& f) {
    Frame without = f;
    without.screen.clear();
    return without;
}

// Line counts, single lines, windows and tails of frame k's screen, against the whole screen (with the closing
// message added as Stop adds it when closed).
void ExpectScreen(const Trace& trace, int k, bool closed, const Lines& screen, std::mt19937_64& rng) {
    const bool takesOver = !screen.empty() && screen.back().empty();
    const int n = static_cast<int>(screen.size()) + (closed && !takesOver ? 1 : 0);
    const auto line = [&](int i) {
        return closed && i == n - 1 ? std::string(kClosingMessage) : screen[static_cast<std::size_t>(i)];
    };
    const auto lines = [&](int from, int to) {
        Lines out;
        for (int i = from; i < to; ++i) out.push_back(line(i));
        return out;
    };
    ASSERT_EQ(trace.ScreenLineCount(k, closed), n) << "step " << k << " closed " << closed;
    if (n > 0) {
        const int i = static_cast<int>(rng() % static_cast<unsigned>(n));
        ASSERT_EQ(trace.ScreenLine(k, i, closed), line(i)) << "step " << k << " line " << i;
        ASSERT_EQ(trace.ScreenLine(k, n - 1, closed), line(n - 1)) << "step " << k;
    }
    EXPECT_THROW(trace.ScreenLine(k, n, closed), std::out_of_range);
    const int first = static_cast<int>(rng() % static_cast<unsigned>(n + 2)) - 1, count = static_cast<int>(rng() % 5);
    const int from = std::clamp(first, 0, n), to = std::clamp(first + count, 0, n);
    ASSERT_EQ(trace.ScreenLinesAt(k, first, count, closed), lines(from, std::max(from, to)))
        << "step " << k << " lines " << first << "+" << count;
    ASSERT_EQ(trace.ScreenTail(k, 3, closed), lines(std::max(0, n - 3), n)) << "step " << k;
    // The same window with each line cut, before a character, after at most a few bytes.
    const std::size_t maxBytes = rng() % 3 == 0 ? rng() % 8 : rng() % 70'000;
    std::vector<ScreenLinePart> cut;
    for (std::string& whole : lines(from, std::max(from, to))) {
        std::size_t end = std::min(maxBytes, whole.size());
        while (end < whole.size() && end > 0 && (static_cast<unsigned char>(whole[end]) & 0xC0) == 0x80) --end;
        cut.push_back({whole.substr(0, end), end < whole.size()});
    }
    ASSERT_EQ(trace.ScreenLinesCut(k, first, count, maxBytes, closed), cut)
        << "step " << k << " lines " << first << "+" << count << " cut at " << maxBytes;
}

void ExpectSameRun(const RecordedRun& run, std::uint64_t seed, bool wholeScreens) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Trace& trace = *run.trace;
    const Reference& ref = *run.reference;
    const int n = ref.Count();
    ASSERT_EQ(trace.StepCount(), n);
    std::mt19937_64 rng(seed);
    const int last = n > 0 && ref.Kind(n) == FrameKind::Ended ? std::max(n - 1, 1) : n;
    std::vector<CellValue> finals = ref.Initial().values;

    // Frames built, played forward, and without their screens; the values of every cell; the screen.
    Frame played = trace.Initial(), playedBare = trace.Initial();
    ASSERT_EQ(played, ref.Initial());
    Frame expected = ref.Initial();
    for (int k = 1; k <= n; ++k) {
        ref.Play(expected, k);
        trace.Advance(played);
        trace.Advance(playedBare, WithScreen::No);
        ASSERT_EQ(playedBare, WithoutScreen(expected)) << "step " << k;
        // Played forward, and rebuilt from the full state before it: in turn with its screen, without it and as
        // values alone.
        if (wholeScreens || k % 97 == 0 || k == n) {
            ASSERT_EQ(played, expected) << "step " << k;
        } else {
            ASSERT_EQ(WithoutScreen(played), WithoutScreen(expected)) << "step " << k;
            ASSERT_EQ(played.screen.size(), expected.screen.size()) << "step " << k;
        }
        if (k % 3 == 0 && (wholeScreens || k % 97 == 0)) {
            ASSERT_EQ(trace.FrameAt(k), expected) << "step " << k;
        } else if (k % 3 != 2) {
            ASSERT_EQ(trace.FrameAt(k, WithScreen::No), WithoutScreen(expected)) << "step " << k;
        } else {
            ASSERT_EQ(trace.ValuesAt(k), expected.values) << "step " << k;
        }
        // Each cell's value alone: a few cells at each step, every cell at every 64th.
        const int stride = k % 64 == 0 ? 1 : std::max(8, trace.Layout().CellCount() / 8);
        for (int c = k % stride; c < trace.Layout().CellCount(); c += stride) {
            ASSERT_EQ(trace.ValueAt(c, k), expected.values[static_cast<std::size_t>(c)])
                << "step " << k << " cell " << c;
        }
        ExpectScreen(trace, k, false, expected.screen, rng);
        ExpectScreen(trace, k, expected.kind != FrameKind::Ended, expected.screen, rng);
        if (k == last) finals = expected.values;
    }
    ASSERT_EQ(trace.ValuesAt(0), ref.Initial().values);
    ExpectScreen(trace, 0, true, {}, rng);
    EXPECT_EQ(trace.ScreenLineCount(0), 0);

    // Questions about single steps, in order and in a random order (each decodes from its group then).
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) order[static_cast<std::size_t>(k - 1)] = k;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) std::shuffle(order.begin(), order.end(), rng);
        for (const int k : order) {
            const StepRecord& s = ref.Step(k);
            ASSERT_EQ(trace.KindAt(k), ref.Kind(k)) << "step " << k;
            ASSERT_EQ(trace.LineAt(k), s.line) << "step " << k;
            const StepWrites writes = trace.WritesAt(k);
            ASSERT_EQ(writes.size(), s.writes.size()) << "step " << k;
            for (std::size_t w = 0; w < writes.size(); ++w) {
                ASSERT_EQ(writes[w].cell, s.writes[w].cell) << "step " << k;
                ASSERT_EQ(writes[w].value, s.writes[w].value) << "step " << k;
                ASSERT_EQ(writes[w].value.value, s.writes[w].value.value) << "step " << k;
            }
            const auto marks = trace.MarksAt(k);
            ASSERT_EQ(marks.size(), s.marks.size()) << "step " << k;
            for (std::size_t m = 0; m < marks.size(); ++m) {
                ASSERT_EQ(marks[m].cell, s.marks[m].cell) << "step " << k;
                ASSERT_EQ(marks[m].mark, s.marks[m].mark) << "step " << k;
            }
            ASSERT_EQ(trace.PrintedAt(k), s.printed) << "step " << k;
            ASSERT_EQ(trace.InputAt(k), s.input) << "step " << k;
        }
    }
    for (int line = -1; line <= 9; ++line) {
        int steps = 0;
        for (int k = 1; k <= n; ++k) steps += ref.Kind(k) != FrameKind::Ended && ref.Step(k).line == line ? 1 : 0;
        EXPECT_EQ(trace.StepsOnLine(line), steps) << "line " << line;
    }
    EXPECT_THROW(trace.LineAt(0), std::out_of_range);
    EXPECT_THROW(trace.WritesAt(n + 1), std::out_of_range);
    EXPECT_THROW(trace.FrameAt(n + 1), std::out_of_range);
    EXPECT_EQ(trace.Output(), ref.Output());
    bool input = false;
    for (int k = 1; k <= n; ++k) input = input || !ref.Step(k).input.empty();
    EXPECT_EQ(trace.ConsumedInput(), input);
    EXPECT_EQ(trace.FinalValues(), finals);

    // Every cell's history at every step (every few steps in a large memory): the last write, and the reads since
    // it; then random ranges.
    std::vector<std::vector<int>> writes, reads;
    ref.Histories(writes, reads);
    const int every = 1 + trace.Layout().CellCount() / 64;
    for (int c = 0; c < trace.Layout().CellCount(); ++c) {
        const auto& w = writes[static_cast<std::size_t>(c)];
        const auto& r = reads[static_cast<std::size_t>(c)];
        for (int k = -1 - c % every; k <= n + 1; k += every) {
            const auto after = std::upper_bound(w.begin(), w.end(), k);
            const int written = after == w.begin() ? 0 : *(after - 1);
            ASSERT_EQ(trace.LastWriteBefore(c, k), written) << "cell " << c << " step " << k;
            const std::vector<int> since(std::upper_bound(r.begin(), r.end(), written),
                                         std::upper_bound(r.begin(), r.end(), k));
            ASSERT_EQ(trace.ReadsBetween(c, written, k), since) << "cell " << c << " step " << k;
        }
        for (int q = 0; q < 50; ++q) {
            const int from = static_cast<int>(rng() % static_cast<unsigned>(n + 4)) - 2;
            const int to = static_cast<int>(rng() % static_cast<unsigned>(n + 4)) - 2;
            const std::vector<int> between(std::upper_bound(r.begin(), r.end(), from),
                                           std::upper_bound(r.begin(), r.end(), std::max(from, to)));
            ASSERT_EQ(trace.ReadsBetween(c, from, to), between) << "cell " << c << " (" << from << ", " << to << "]";
        }
    }
    EXPECT_EQ(trace.LastWriteBefore(-1, n), 0);
    EXPECT_EQ(trace.LastWriteBefore(trace.Layout().CellCount(), n), 0);
    EXPECT_TRUE(trace.ReadsBetween(trace.Layout().CellCount(), 0, n).empty());
}

// Lengths that cross every group of steps, full state, page of a cell's list and block of bytes; one run prints
// enough to cross the output's blocks and line samples many times.
TEST(CompactTrace, AnswersEveryQuestionAsThePlainRecordingDoes) {
    const std::uint64_t first = FirstSeed();
    std::cout << "compact trace seeds from " << first << " (ARRAYDEMO_TRACE_SEED)\n";
    for (int r = 0; r < RunCount(); ++r) {
        const std::uint64_t seed = first + static_cast<std::uint64_t>(r);
        const int steps = r == 0 ? 5000 + static_cast<int>(seed % 500) : 1 + static_cast<int>(seed * 7919 % 4000);
        const bool heavy = r == 1;
        ExpectSameRun(RandomRun(seed, heavy ? 9000 : steps, heavy), seed, !heavy);
        if (HasFatalFailure()) return;
    }
}

TEST(CompactTrace, RunsOfOneStepAndOfNoCells) {
    {
        TraceBuilder builder({"x"}, MemoryLayout{});
        builder.EndRun();
        const auto trace = builder.Finish();
        ASSERT_EQ(trace->StepCount(), 1);
        EXPECT_EQ(trace->FrameAt(1).screen, Lines{std::string(kClosingMessage)});
        EXPECT_EQ(trace->ScreenTail(1, 5), Lines{std::string(kClosingMessage)});
        EXPECT_TRUE(trace->FinalValues().empty());
        EXPECT_EQ(trace->Output(), "");
    }
    {
        // Long enough for full states of no cells.
        TraceBuilder builder({"x"}, MemoryLayout{});
        StepRecord step;
        step.line = 1;
        step.printed = "*";
        for (int k = 0; k < 1000; ++k) builder.Add(step);
        const auto trace = builder.Finish();
        EXPECT_EQ(trace->FrameAt(999).screen, Lines{std::string(999, '*')});
        EXPECT_TRUE(trace->ValuesAt(1000).empty());
    }
    MemoryLayout layout;
    layout.AddScalar("i");
    TraceBuilder builder({"x"}, layout);
    StepRecord step;
    step.printed = "1\n";
    step.writes = {{0, CellValue::Int(5)}, {0, CellValue::Int(6)}};  // the later write wins
    builder.Add(step);
    const auto trace = builder.Finish();
    EXPECT_EQ(trace->FrameAt(1).values, std::vector<CellValue>{CellValue::Int(6)});
    EXPECT_EQ(trace->ValueAt(0, 1), CellValue::Int(6));
    EXPECT_EQ(trace->FrameAt(1).screen, (Lines{"1", ""}));
    EXPECT_EQ(trace->ScreenLinesAt(1, 0, 9, true), (Lines{"1", std::string(kClosingMessage)}));
}

// Lines as long as the output's 64 KiB marks, with a break just before, on and just after a mark, printed in one
// piece or in two: every screen's lines counted and read as the whole screen has them.
TEST(CompactTrace, LinesCountedAndReadAroundTheLongLineMarks) {
    for (const std::size_t before : {65'535u, 65'536u, 65'537u, 131'072u}) {
        for (const bool split : {false, true}) {
            TraceBuilder builder({"x"}, MemoryLayout{});
            StepRecord step;
            step.line = 1;
            const std::string text = std::string(before, 'a') + "\nb\n" + std::string(before, 'c') + "\nd";
            const std::size_t cutAt = split ? before : text.size();
            for (const std::string& piece : {text.substr(0, cutAt), text.substr(cutAt), std::string("\n")}) {
                step.printed = piece;
                builder.Add(step);
            }
            builder.EndRun();
            const auto trace = builder.Finish();
            for (int k = 0; k <= trace->StepCount(); ++k) {
                const Lines screen = k == 0 ? Lines{} : trace->FrameAt(k).screen;
                SCOPED_TRACE("break after " + std::to_string(before) + (split ? " in two pieces" : "") + ", step " +
                             std::to_string(k));
                ASSERT_EQ(trace->ScreenLineCount(k), static_cast<int>(screen.size()));
                ASSERT_EQ(trace->ScreenLinesAt(k, 0, 9), screen);
                for (int i = 0; i < static_cast<int>(screen.size()); ++i) {
                    const std::vector<ScreenLinePart> cut = trace->ScreenLinesCut(k, i, 1, 100);
                    ASSERT_EQ(cut.size(), 1u);
                    EXPECT_EQ(cut[0].text, screen[static_cast<std::size_t>(i)].substr(0, 100));
                    EXPECT_EQ(cut[0].cut, screen[static_cast<std::size_t>(i)].size() > 100);
                }
            }
        }
    }
}

// The per-thread decoding cache: two traces asked in turn, a trace replaced by another at the same address,
// and several threads asking one trace at once.
TEST(CompactTrace, QuestionsInTurnAndFromSeveralThreadsGetTheirOwnAnswers) {
    const RecordedRun a = RandomRun(11, 3000, false), b = RandomRun(12, 3000, true);
    for (int k = 1; k <= 3000; k += 7) {
        ASSERT_EQ(a.trace->PrintedAt(k), a.reference->Step(k).printed) << k;
        ASSERT_EQ(b.trace->PrintedAt(k), b.reference->Step(k).printed) << k;
        ASSERT_EQ(a.trace->LineAt(k), a.reference->Step(k).line) << k;
    }
    for (std::uint64_t seed = 20; seed < 24; ++seed) {
        const RecordedRun run = RandomRun(seed, 200, false);
        for (int k = 1; k <= run.reference->Count(); ++k)
            ASSERT_EQ(run.trace->LineAt(k), run.reference->Step(k).line) << "seed " << seed << " step " << k;
    }
    std::vector<std::thread> threads;
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&b, &mismatches, t] {
            std::mt19937 rng(static_cast<unsigned>(t));
            for (int q = 0; q < 5000; ++q) {
                const int k = 1 + static_cast<int>(rng() % 3000);
                const StepRecord& s = b.reference->Step(k);
                if (b.trace->PrintedAt(k) != s.printed || b.trace->WritesAt(k).size() != s.writes.size())
                    ++mismatches[t];
                // Every thread's first history question finds the cells' index built once.
                if (!s.writes.empty() && b.trace->LastWriteBefore(s.writes.back().cell, k) != k) ++mismatches[t];
            }
            if (b.trace->Output() != b.reference->Output()) ++mismatches[t];
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
