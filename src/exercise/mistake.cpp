// The kinds of mistakes, tried in order on one step of the run.
#include "mistake.h"

#include "typed_answer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <sstream>

namespace {

__extension__ using Int128 = __int128;

constexpr std::array<std::string_view, kMistakeKindCount> kKindNames = {
    "старое значение",
    "соседний элемент",
    "прошлый проход цикла",
    "следующий проход цикла",
    "выход за границу цикла не учтён",
    "лишний шаг за границу цикла",
    "деление отрицательного числа",
    "переполнение не учтено",
    "не та ветвь",
    "другая ошибка",
};

// Beyond 37 digits a difference of two numbers could leave 128 bits; no mistake is named that far out.
std::optional<Int128> NumberOfText(std::string_view s) {
    const bool negative = !s.empty() && s.front() == '-';
    const std::string_view digits = s.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 37) return std::nullopt;
    Int128 v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

std::optional<Int128> NumberOf(const CellValue& value) {
    const std::string decimal = DecimalText(value);
    if (decimal.empty()) return std::nullopt;
    return NumberOfText(decimal);
}

bool FitsIn(Int128 v, Int128 low, Int128 high) { return v >= low && v <= high; }
bool Fits32(Int128 v) { return FitsIn(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()); }
bool Fits64(Int128 v) { return FitsIn(v, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()); }

std::vector<std::string> WordsOf(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

// What a line is made of, as far as division goes: lower-cased names, whole-number literals and the
// operators // and %. Quoted text is skipped.
struct LineTokens {
    std::vector<std::string> names;
    std::vector<Int128> literals;
    bool floorDivision = false;  // "//"
    bool percent = false;        // "%"
};

LineTokens TokensOf(std::string_view line) {
    LineTokens t;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (c == '\'' || c == '"') {
            const auto close = line.find(c, i + 1);
            i = close == std::string_view::npos ? line.size() : close + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_') {
            std::size_t end = i;
            std::string name;
            while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) != 0 || line[end] == '_'))
                name += static_cast<char>(std::tolower(static_cast<unsigned char>(line[end++])));
            t.names.push_back(std::move(name));
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            std::size_t end = i;
            while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])) != 0) ++end;
            if (auto v = NumberOfText(line.substr(i, end - i))) t.literals.push_back(*v);
            i = end;
        } else {
            if (line.substr(i, 2) == "//") {
                t.floorDivision = true;
                ++i;
            } else if (c == '%') {
                t.percent = true;
            }
            ++i;
        }
    }
    return t;
}

// A division operator of a language, the way it rounds, and what the pupil is told.
struct Division {
    bool floors;
    bool remainder;
    std::string_view lead;
};
constexpr Division kDiv{false, false, "div отбрасывает дробную часть, а не округляет вниз"};
constexpr Division kMod{false, true, "Остаток mod берёт знак делимого"};
constexpr Division kFloorDiv{true, false, "// округляет вниз, а не к нулю"};
constexpr Division kPercent{true, true, "Остаток % берёт знак делителя"};

std::vector<Division> DivisionsIn(const LineTokens& t) {
    std::vector<Division> found;
    const auto named = [&](std::string_view n) { return std::find(t.names.begin(), t.names.end(), n) != t.names.end(); };
    if (named("div")) found.push_back(kDiv);
    if (named("mod")) found.push_back(kMod);
    if (t.floorDivision) found.push_back(kFloorDiv);
    if (t.percent) found.push_back(kPercent);
    return found;
}

Int128 Divide(Int128 a, Int128 b, bool floors, bool remainder) {
    Int128 q = a / b;
    if (floors && a % b != 0 && ((a < 0) != (b < 0))) --q;
    return remainder ? a - b * q : q;
}

// The cells next to an element: one index either way, and for a grid one column either way.
std::vector<int> Neighbours(const MemoryLayout& layout, int cell) {
    const Variable& v = layout.VariableOf(cell);
    std::vector<int> cells;
    if (!v.IsArray()) return cells;
    const int offset = cell - v.firstCell;
    const int columns = v.Columns();
    const int row = offset / columns;
    const int column = offset % columns;
    if (row > 0) cells.push_back(cell - columns);
    if (row + 1 < v.Rows()) cells.push_back(cell + columns);
    if (column > 0) cells.push_back(cell - 1);
    if (column + 1 < columns) cells.push_back(cell + 1);
    return cells;
}

// "<lead>: на шаге 14 <rest>", with "шаге 14" linking to the step.
Mistake Say(MistakeKind kind, const std::string& lead, int step, const std::string& rest) {
    return {kind, {{lead + ": на ", 0}, {"шаге " + std::to_string(step), step}, {" " + rest, 0}}};
}

Mistake Wrong() { return {MistakeKind::Unknown, {{"неверно", 0}}}; }

}  // namespace

std::string_view KindName(MistakeKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::optional<MistakeKind> KindOfName(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (kKindNames[i] == name) return static_cast<MistakeKind>(i);
    }
    return std::nullopt;
}

// One step of the run and the values around it, asked about one answer.
class MistakeClassifier::Case {
public:
    Case(const Trace& trace, const RunIndex& index, int k)
        : trace_(trace), index_(index), layout_(trace.Layout()), k_(k),
          previous_(k <= 1 ? trace.Initial() : trace.FrameAt(k - 1, WithScreen::No)), before_(previous_.values),
          after_(trace.ValuesAt(k)) {}

    Mistake Value(int cell, const CellValue& p) const {
        const CellValue& r = after_[static_cast<std::size_t>(cell)];
        const std::string name = layout_.CellName(cell);
        const std::string rest = r.absent ? "элемента " + name + " не стало" : "в " + name + " записано " + Text(r);
        if (!Writes(k_, cell)) {
            if (auto m = StepPastBound(cell, p)) return *m;
            if (auto m = NeighbourValue(cell, p, rest)) return *m;
            return Wrong();
        }
        if (auto exit = ExitWrite(k_, cell); exit && SameValue(p, WrittenAt(exit->previous, cell)))
            return Say(MistakeKind::BoundNotPassed, "На последней проверке цикла " + name + " выходит за границу", k_, rest);
        const CellValue& old = before_[static_cast<std::size_t>(cell)];
        if (old.known && SameValue(p, old))
            return Say(MistakeKind::OldValue, "Ты оставил старое значение " + name, k_, r.absent ? rest : "оно стало " + Text(r));
        if (r.type == ValueType::Integer || r.type == ValueType::BigInteger) {
            const auto rn = NumberOf(r), pn = NumberOf(p);
            if (rn && pn) {
                if (auto m = Arithmetic(*rn, *pn, r.type == ValueType::Integer, rest)) return *m;
            }
        }
        if (auto m = NeighbourValue(cell, p, rest)) return *m;
        if (auto m = NeighbourRead(NumberOf(r), NumberOf(p), rest)) return *m;
        const Variable& variable = layout_.VariableOf(cell);
        if (auto v = WrittenToVariable(index_.PreviousPass(k_), variable); !SameValue(v, r) && SameValue(p, v))
            return Say(MistakeKind::EarlierPass, "Это значение с прошлого прохода цикла", k_, rest);
        if (auto v = WrittenToVariable(index_.NextPass(k_), variable); !SameValue(v, r) && SameValue(p, v))
            return Say(MistakeKind::LaterPass, "Это значение со следующего прохода цикла", k_, rest);
        return Wrong();
    }

    Mistake Output(std::string_view answer) const {
        const std::vector<std::string> expected = WordsOf(trace_.PrintedAt(k_));
        const std::vector<std::string> given = WordsOf(answer);
        const std::string rest = "напечатано " + Joined(expected);
        if (expected.size() == 1 && given.size() == 1) {
            const auto rn = NumberOfText(expected.front()), pn = NumberOfText(given.front());
            if (rn && pn) {
                if (auto m = Arithmetic(*rn, *pn, Fits64(*rn), rest)) return *m;
                if (auto m = OldSource(*rn, *pn)) return *m;
                if (auto m = NeighbourRead(rn, pn, rest)) return *m;
            }
        }
        const auto printedAt = [&](int step) { return step == 0 ? expected : WordsOf(trace_.PrintedAt(step)); };
        if (const auto words = printedAt(index_.PreviousPass(k_)); words != expected && words == given)
            return Say(MistakeKind::EarlierPass, "Это значение с прошлого прохода цикла", k_, rest);
        if (const auto words = printedAt(index_.NextPass(k_)); words != expected && words == given)
            return Say(MistakeKind::LaterPass, "Это значение со следующего прохода цикла", k_, rest);
        return Wrong();
    }

    // After a condition the other way is a line that followed the same condition elsewhere in the run, or, for
    // a way this run never took, any other line of the statement being run when the step only checked.
    Mistake Line(int line) const {
        const int actual = trace_.LineAt(k_);
        if (k_ < 2 || line == actual) return Wrong();
        const int checked = trace_.LineAt(k_ - 1);
        const bool onlyChecks = trace_.WritesAt(k_ - 1).empty() && trace_.PrintedAt(k_ - 1).empty();
        const bool otherWay = index_.LinesAfter(checked).count(line) > 0 ||
                              (onlyChecks && line != checked && previous_.InBlock(line));
        if (otherWay) return Say(MistakeKind::WrongBranch, "Не та ветвь", k_, "выполняется строка " + std::to_string(actual));
        return Wrong();
    }

private:
    struct LoopPass {
        int previous;  // the step of the variable's write before
        Int128 delta;  // +1 or -1
    };

    std::string Text(const CellValue& v) const { return layout_.Text(v); }

    bool Writes(int k, int cell) const {
        const auto writes = trace_.WritesAt(k);
        return std::any_of(writes.begin(), writes.end(), [&](const auto& w) { return w.cell == cell; });
    }

    CellValue WrittenAt(int k, int cell) const {
        CellValue v;
        for (const auto& w : trace_.WritesAt(k))
            if (w.cell == cell) v = w.value;
        return v;
    }

    // What step k (0: none) wrote last into some cell of variable; unknown when it wrote none.
    CellValue WrittenToVariable(int k, const Variable& variable) const {
        CellValue v;
        if (k == 0) return v;
        for (const auto& w : trace_.WritesAt(k))
            if (w.cell >= variable.firstCell && w.cell < variable.firstCell + variable.CellCount()) v = w.value;
        return v;
    }

    // Step k moves a scalar on, one up or down, on the line that wrote it last: a loop's header at work.
    std::optional<LoopPass> LoopPassAt(int k, int cell) const {
        if (layout_.VariableOf(cell).IsArray() || !Writes(k, cell)) return std::nullopt;
        const int previous = trace_.LastWriteBefore(cell, k - 1);
        if (previous == 0 || trace_.LineAt(previous) != trace_.LineAt(k)) return std::nullopt;
        const auto from = NumberOf(WrittenAt(previous, cell)), to = NumberOf(WrittenAt(k, cell));
        if (!from || !to || (*to - *from != 1 && *to - *from != -1)) return std::nullopt;
        return LoopPass{previous, *to - *from};
    }

    // The loop is left after step k when the next line is not the one that followed its header the pass before.
    bool LeavesLoop(int k, int previous) const {
        const int n = trace_.StepCount();
        return k < n && previous < n && trace_.LineAt(k + 1) != trace_.LineAt(previous + 1);
    }

    // Step k is the loop's last check and moves the variable past the bound (the value it had before).
    std::optional<LoopPass> ExitWrite(int k, int cell) const {
        const auto pass = LoopPassAt(k, cell);
        if (pass && LeavesLoop(k, pass->previous)) return pass;
        return std::nullopt;
    }

    // Step k is the loop's last check and leaves the variable at its last value, as a loop over a range does.
    std::optional<Mistake> StepPastBound(int cell, const CellValue& p) const {
        const int last = trace_.LastWriteBefore(cell, k_ - 1);
        if (last == 0 || trace_.LineAt(last) != trace_.LineAt(k_)) return std::nullopt;
        const auto pass = LoopPassAt(last, cell);
        const auto stays = NumberOf(WrittenAt(last, cell)), pn = NumberOf(p);
        if (!pass || !LeavesLoop(k_, last) || !stays || !pn || *pn != *stays + pass->delta) return std::nullopt;
        const std::string name = layout_.CellName(cell);
        return Say(MistakeKind::StepPastBound, "Переменная цикла " + name + " остаётся на последнем значении", k_,
                   "в " + name + " осталось " + Text(WrittenAt(last, cell)));
    }

    // Kinds that need the numbers: a loop variable read after its loop, division, overflow.
    std::optional<Mistake> Arithmetic(Int128 r, Int128 p, bool wraps, const std::string& rest) const {
        if (auto m = LoopVariableRead(r, p)) return m;
        if (auto m = NegativeDivision(r, p, rest)) return m;
        if (wraps && p != r) {
            const Int128 d = p - r;
            const Int128 word32 = Int128{1} << 32, word64 = Int128{1} << 64;
            if ((Fits32(r) && !Fits32(p) && d % word32 == 0) || (!Fits64(p) && d % word64 == 0))
                return Say(MistakeKind::OverflowIgnored, "Ты не учёл переполнение", k_, rest);
        }
        return std::nullopt;
    }

    std::vector<int> ReadCells() const {
        std::vector<int> cells;
        for (const auto& m : trace_.MarksAt(k_))
            if (m.mark == Mark::Read) cells.push_back(m.cell);
        return cells;
    }

    // The step used a loop variable after its loop, and the pupil took the bound for its value.
    std::optional<Mistake> LoopVariableRead(Int128 r, Int128 p) const {
        for (int s : ReadCells()) {
            const int write = trace_.LastWriteBefore(s, k_ - 1);
            const auto exit = write == 0 ? std::nullopt : ExitWrite(write, s);
            if (!exit) continue;
            const auto now = NumberOf(before_[static_cast<std::size_t>(s)]);
            const auto bound = NumberOf(WrittenAt(exit->previous, s));
            if (!now || !bound || p - r != *bound - *now) continue;
            const std::string name = layout_.CellName(s);
            return Say(MistakeKind::BoundNotPassed, "После цикла " + name + " на шаг дальше границы", write,
                       "в " + name + " записано " + Text(before_[static_cast<std::size_t>(s)]));
        }
        return LoopVariableLeftRead(r, p);
    }

    // The step used a loop variable after a loop that left it at its last value (a Pascal for, a Python range),
    // and the pupil moved it one step further.
    std::optional<Mistake> LoopVariableLeftRead(Int128 r, Int128 p) const {
        for (int s : ReadCells()) {
            const int write = trace_.LastWriteBefore(s, k_ - 1);
            const auto pass = write == 0 ? std::nullopt : LoopPassAt(write, s);
            if (!pass || p - r != pass->delta) continue;
            int check = 0;  // the header's last step: it ends the loop without writing
            for (int k = write + 1; k < k_; ++k)
                if (trace_.LineAt(k) == trace_.LineAt(write)) check = k;
            if (check == 0 || Writes(check, s) || !LeavesLoop(check, write)) continue;
            const std::string name = layout_.CellName(s);
            return Say(MistakeKind::StepPastBound, "После цикла " + name + " остаётся на последнем значении", check,
                       "в " + name + " осталось " + Text(before_[static_cast<std::size_t>(s)]));
        }
        return std::nullopt;
    }

    // The line divides, some pair of the step's numbers has a negative one, and rounding the other way
    // explains the difference.
    std::optional<Mistake> NegativeDivision(Int128 r, Int128 p, const std::string& rest) const {
        const int line = trace_.LineAt(k_);
        if (line < 1 || line > static_cast<int>(trace_.Listing().size())) return std::nullopt;
        const LineTokens tokens = TokensOf(trace_.Listing()[static_cast<std::size_t>(line - 1)]);
        const std::vector<Division> divisions = DivisionsIn(tokens);
        if (divisions.empty()) return std::nullopt;
        std::vector<Int128> numbers;
        for (Int128 v : tokens.literals) numbers.insert(numbers.end(), {v, -v});
        for (int cell : ReadCells()) {
            if (auto v = NumberOf(before_[static_cast<std::size_t>(cell)])) numbers.push_back(*v);
        }
        for (const auto& w : trace_.WritesAt(k_)) {
            if (auto v = NumberOf(before_[static_cast<std::size_t>(w.cell)])) numbers.push_back(*v);
        }
        for (const Division& d : divisions) {
            for (Int128 a : numbers) {
                for (Int128 b : numbers) {
                    if (b == 0 || (a >= 0 && b >= 0)) continue;
                    const Int128 run = Divide(a, b, d.floors, d.remainder);
                    const Int128 other = Divide(a, b, !d.floors, d.remainder);
                    if (run != other && p - r == other - run) return Say(MistakeKind::NegativeDivision, std::string(d.lead), k_, rest);
                }
            }
        }
        return std::nullopt;
    }

    std::optional<Mistake> NeighbourValue(int cell, const CellValue& p, const std::string& rest) const {
        const CellValue& r = after_[static_cast<std::size_t>(cell)];
        for (int n : Neighbours(layout_, cell)) {
            const CellValue& v = after_[static_cast<std::size_t>(n)];
            if (v.known && !SameValue(v, r) && SameValue(p, v))
                return Say(MistakeKind::NeighbourElement, "Это значение соседнего элемента " + layout_.CellName(n), k_, rest);
        }
        return std::nullopt;
    }

    // Reading the element next to one the step read changes the result by the difference of the two.
    std::optional<Mistake> NeighbourRead(std::optional<Int128> r, std::optional<Int128> p, const std::string& rest) const {
        if (!r || !p) return std::nullopt;
        for (int s : ReadCells()) {
            const auto read = NumberOf(before_[static_cast<std::size_t>(s)]);
            for (int n : Neighbours(layout_, s)) {
                const auto other = NumberOf(before_[static_cast<std::size_t>(n)]);
                if (read && other && *other != *read && *p - *r == *other - *read)
                    return Say(MistakeKind::NeighbourElement,
                               "Ты взял соседний элемент " + layout_.CellName(n) + " вместо " + layout_.CellName(s), k_, rest);
            }
        }
        return std::nullopt;
    }

    // The printed value came from a cell; the pupil printed what that cell held before its last write.
    std::optional<Mistake> OldSource(Int128 r, Int128 p) const {
        for (int s : ReadCells()) {
            const CellValue& now = before_[static_cast<std::size_t>(s)];
            if (NumberOf(now) != r) continue;
            const int write = trace_.LastWriteBefore(s, k_ - 1);
            const int earlier = write == 0 ? 0 : trace_.LastWriteBefore(s, write - 1);
            if (earlier == 0 || NumberOf(WrittenAt(earlier, s)) != p) continue;
            const std::string name = layout_.CellName(s);
            return Say(MistakeKind::OldValue, "Ты взял старое значение " + name, write, "оно стало " + Text(now));
        }
        return std::nullopt;
    }

    const Trace& trace_;
    const RunIndex& index_;
    const MemoryLayout& layout_;
    int k_;
    Frame previous_;
    const std::vector<CellValue>& before_;
    std::vector<CellValue> after_;
};

MistakeClassifier::MistakeClassifier(std::shared_ptr<const Trace> trace) : trace_(std::move(trace)), index_(*trace_) {}

Mistake MistakeClassifier::ForValue(int k, int cell, const CellValue& answer) const {
    return Case(*trace_, index_, k).Value(cell, answer);
}

Mistake MistakeClassifier::ForOutput(int k, std::string_view answer) const { return Case(*trace_, index_, k).Output(answer); }

Mistake MistakeClassifier::ForLine(int k, int line) const { return Case(*trace_, index_, k).Line(line); }
