// Runs a checked program step by step, recording each step's line, block, writes, marks, input and output.
#include "input_reader.h"
#include "pascal.h"

#include <limits>
#include <stdexcept>

namespace pascal {
namespace {

// Widths beyond this would let one write fill memory; real exam programs stay far below it.
constexpr std::int64_t kMaxWidth = 1000;

struct Fault {
    Pos pos;
    std::string message;
};
struct OutOfSteps {};

// How a statement ends: on to the next one, or out of the loop, to the loop's next pass, out of the program.
enum class Flow : std::uint8_t { Next, Break, Continue, Exit };

bool FitsInteger(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// 64-bit arithmetic wraps, as the compiled program's does; a 32-bit result (abs, sqr of a 32-bit value) wraps at 32.
std::int64_t Wrap(std::uint64_t v) { return static_cast<std::int64_t>(v); }
std::uint64_t U(std::int64_t v) { return static_cast<std::uint64_t>(v); }
std::int64_t Wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(U(v))); }

std::string OutOfRange(std::int64_t v) { return "значение " + std::to_string(v) + " вне диапазона integer"; }

bool StartsBlock(StmtKind kind) {
    switch (kind) {
    case StmtKind::If:
    case StmtKind::For:
    case StmtKind::While:
    case StmtKind::Repeat:
    case StmtKind::Compound:
    case StmtKind::Case: return true;
    default: return false;
    }
}

class Machine {
public:
    Machine(const Compilation& c, const RunOptions& options)
        : program_(*c.program),
          limit_(options.stepLimit),
          cells_(static_cast<std::size_t>(c.layout.CellCount()), 0),
          input_(options.input),
          builder_(c.listing, c.layout, c.initialBlock),
          keepOutput_(options.keepOutput) {}

    RunResult Run() {
        RunResult result;
        try {
            for (const auto& s : program_.body) {
                EnterTopLevel(*s);
                if (Execute(*s) == Flow::Exit) break;
            }
            builder_.EndRun();
        } catch (const Fault& f) {
            EndWithMessage(f.message);
            result.end = RunEnd::RuntimeError;
            result.error = {f.pos, f.message};
        } catch (const OutOfSteps&) {
            const std::string message = StepLimitMessage(limit_);
            EndWithMessage(message);
            result.end = RunEnd::StepLimit;
            result.error = {{step_.line, 1}, message};
        }
        result.output = std::move(output_);
        result.trace = builder_.Finish();
        return result;
    }

private:
    // A top-level loop, if, case or compound statement is the active block while it runs; a simple one has none.
    void EnterTopLevel(const Stmt& s) {
        block_.clear();
        if (!StartsBlock(s.kind)) return;
        for (int l = s.pos.line; l <= s.lastLine; ++l) block_.push_back(l);
    }

    // --- steps --------------------------------------------------------------------------------------

    void BeginStep(int line) {
        step_.Clear();
        step_.line = line;
        step_.block = block_;
        if (steps_ >= limit_) throw OutOfSteps{};
    }

    void EndStep() {
        builder_.Add(step_);
        ++steps_;
    }

    void MarkRead(int cell) {
        for (const auto& m : step_.marks)
            if (m.cell == cell) return;
        step_.marks.push_back({cell, Mark::Read});
    }

    // The value a variable of the given type may hold: 32-bit ones are range-checked, as -Cr compiles them.
    static void Fit(std::int64_t value, Type type, Pos pos) {
        if (type == Type::Integer && !FitsInteger(value)) OutOfIntegerRange(value, pos);
    }

    [[noreturn]] static void OutOfIntegerRange(std::int64_t value, Pos pos) { throw Fault{pos, OutOfRange(value)}; }

    // A cell both read and written in one step shows as written; a boolean variable's cell shows TRUE or FALSE.
    void Store(int cell, std::int64_t value, Type type) {
        cells_[static_cast<std::size_t>(cell)] = value;
        step_.writes.push_back({cell, type == Type::Boolean ? CellValue::Bool(value != 0) : CellValue::Int(value)});
        for (auto& m : step_.marks) {
            if (m.cell == cell) {
                m.mark = Mark::Written;
                return;
            }
        }
        step_.marks.push_back({cell, Mark::Written});
    }

    void Print(std::string_view text) {
        if (keepOutput_) output_ += text;
        step_.printed += text;
    }

    // The failing step ends the run; its message goes with it, apart from what the program printed.
    void EndWithMessage(const std::string& message) {
        step_.fault = true;
        step_.writes.clear();
        step_.message = message;
        builder_.Add(step_);
    }

    // --- expressions ----------------------------------------------------------------------------------

    const Symbol& SymbolOf(const Expr& e) const { return program_.symbols[static_cast<std::size_t>(e.symbol)]; }

    std::int64_t CheckedIndex(const Expr& index, std::int32_t low, std::int32_t high, const Symbol& s, const char* which) {
        const std::int64_t i = Eval(index, true);
        if (i < low || i > high) OutsideTheArray(index, i, s, which);
        return i - low;
    }

    [[noreturn]] static void OutsideTheArray(const Expr& index, std::int64_t i, const Symbol& s, const char* which) {
        std::string bounds = "[" + std::to_string(s.low) + ".." + std::to_string(s.high);
        if (s.kind == SymbolKind::Grid) bounds += ", " + std::to_string(s.low2) + ".." + std::to_string(s.high2);
        throw Fault{index.pos, "индекс " + std::string(which) + std::to_string(i) + " вне границ массива " + s.name + bounds + "]"};
    }

    // The cell of a variable or element; what is read to compute an index is not marked.
    int CellOf(const Expr& e) {
        const Symbol& s = SymbolOf(e);
        if (e.kind == ExprKind::Name) return s.firstCell;
        if (s.kind == SymbolKind::Array) return s.firstCell + static_cast<int>(CheckedIndex(*e.right, s.low, s.high, s, ""));
        const std::int64_t row = CheckedIndex(*e.right, s.low, s.high, s, "строки ");
        const std::int64_t column = CheckedIndex(*e.args[0], s.low2, s.high2, s, "столбца ");
        return s.firstCell + static_cast<int>(row * (static_cast<std::int64_t>(s.high2) - s.low2 + 1) + column);
    }

    std::int64_t Eval(const Expr& e, bool forIndex) {
        if (e.constant) return e.value;
        switch (e.kind) {
        case ExprKind::Name:
        case ExprKind::Index: {
            const int cell = CellOf(e);
            if (!forIndex) MarkRead(cell);
            return cells_[static_cast<std::size_t>(cell)];
        }
        case ExprKind::Unary: {
            const std::int64_t v = Eval(*e.left, forIndex);
            if (e.op == Op::Neg) return Wrap(0 - U(v));
            if (e.op == Op::Not) return e.type == Type::Boolean ? !v : ~v;
            return v;
        }
        case ExprKind::Binary: return Binary(e, forIndex);
        case ExprKind::Call: return Call(e, forIndex);
        default: return e.value;
        }
    }

    std::int64_t Call(const Expr& e, bool forIndex) {
        const std::int64_t v = Eval(*e.args[0], forIndex);
        if (e.text == "odd") return (v & 1) != 0;
        const std::int64_t r = e.text == "abs" ? (v < 0 ? Wrap(0 - U(v)) : v) : Wrap(U(v) * U(v));
        return e.type == Type::Integer ? Wrap32(r) : r;
    }

    std::int64_t Binary(const Expr& e, bool forIndex) {
        if (e.type == Type::Boolean && (e.op == Op::And || e.op == Op::Or)) {  // short-circuit, as compiled
            const bool l = Eval(*e.left, forIndex) != 0;
            if (e.op == Op::And ? !l : l) return l;
            return Eval(*e.right, forIndex) != 0;
        }
        std::int64_t a = 0;
        std::int64_t b = 0;
        if (e.rightFirst) {
            b = Eval(*e.right, forIndex);
            a = Eval(*e.left, forIndex);
        } else {
            a = Eval(*e.left, forIndex);
            b = Eval(*e.right, forIndex);
        }
        switch (e.op) {
        case Op::Add: return Wrap(U(a) + U(b));
        case Op::Sub: return Wrap(U(a) - U(b));
        case Op::Mul: return Wrap(U(a) * U(b));
        case Op::Div:
        case Op::Mod:
            if (b == 0) throw Fault{e.pos, "деление на ноль"};
            if (b == -1) {
                // The processor's division traps on the one quotient that does not fit; x div -1 written with the
                // constant is compiled as -x and wraps.
                if (a == std::numeric_limits<std::int64_t>::min() && !(e.op == Op::Div && e.right->constant))
                    throw Fault{e.pos, "переполнение при делении"};
                return e.op == Op::Div ? Wrap(0 - U(a)) : 0;
            }
            return e.op == Op::Div ? a / b : a % b;
        default: return CompareOrCombine(e.op, a, b).value_or(0);
        }
    }

    // --- statements -----------------------------------------------------------------------------------

    Flow Execute(const Stmt& s) {
        switch (s.kind) {
        case StmtKind::Empty: return Flow::Next;
        case StmtKind::Assign: Assign(s); return Flow::Next;
        case StmtKind::Write: Write(s); return Flow::Next;
        case StmtKind::Read: Read(s); return Flow::Next;
        case StmtKind::Call: IncDec(s); return Flow::Next;
        case StmtKind::Compound: return List(s.list);
        case StmtKind::If:
            if (Test(s)) return Execute(*s.body);
            return s.elseBody ? Execute(*s.elseBody) : Flow::Next;
        case StmtKind::Case: return Case(s);
        case StmtKind::While:
            while (Test(s)) {
                const Flow f = Execute(*s.body);
                if (f == Flow::Break) break;
                if (f == Flow::Exit) return f;
            }
            return Flow::Next;
        case StmtKind::Repeat:
            do {
                const Flow f = List(s.list);
                if (f == Flow::Break) break;
                if (f == Flow::Exit) return f;
            } while (!Test(s));
            return Flow::Next;
        case StmtKind::For: return For(s);
        case StmtKind::Break: return Jump(s, Flow::Break);
        case StmtKind::Continue: return Jump(s, Flow::Continue);
        case StmtKind::Exit: return Jump(s, Flow::Exit);
        case StmtKind::ForEach:
        case StmtKind::Pass: break;
        }
        throw std::logic_error("the Pascal parser made a statement it cannot run");
    }

    // Statements in order until one leaves the list.
    Flow List(const std::vector<std::unique_ptr<Stmt>>& list) {
        for (const auto& inner : list) {
            const Flow f = Execute(*inner);
            if (f != Flow::Next) return f;
        }
        return Flow::Next;
    }

    // break, continue and exit are a step each on their own line: the jump is seen before it happens.
    Flow Jump(const Stmt& s, Flow flow) {
        BeginStep(s.stepLine);
        EndStep();
        return flow;
    }

    // One step: the condition's line, its cells read.
    bool Test(const Stmt& s) {
        BeginStep(s.stepLine);
        const bool result = Eval(*s.expr, false) != 0;
        EndStep();
        return result;
    }

    // The compiled program computes the more complex side first: the value, or the target's index.
    void Assign(const Stmt& s) {
        BeginStep(s.stepLine);
        const Type type = s.target->type;
        int cell = -1;
        if (!s.valueFirst) cell = CellOf(*s.target);
        const std::int64_t value = Eval(*s.expr, false);
        Fit(value, type, s.target->pos);
        if (s.valueFirst) cell = CellOf(*s.target);
        Store(cell, value, type);
        EndStep();
    }

    // inc(x, n) is x := x + n, range-checked as an assignment; the amount or the variable's index first.
    void IncDec(const Stmt& s) {
        BeginStep(s.stepLine);
        const Expr& target = *s.callArgs[0];
        auto amount = [&] { return s.callArgs.size() > 1 ? Eval(*s.callArgs[1], false) : 1; };
        const std::int64_t first = s.valueFirst ? amount() : 0;
        const int cell = CellOf(target);
        const std::int64_t by = s.valueFirst ? first : amount();
        const std::int64_t old = cells_[static_cast<std::size_t>(cell)];
        const std::int64_t value = s.name == "inc" ? Wrap(U(old) + U(by)) : Wrap(U(old) - U(by));
        Fit(value, target.type, target.pos);
        Store(cell, value, target.type);
        EndStep();
    }

    // One step for the whole statement: every target read in order, then for readln the rest of the line.
    void Read(const Stmt& s) {
        BeginStep(s.stepLine);
        const std::size_t from = input_.Position();
        try {
            for (const auto& target : s.targets) {
                // An int64 is read in place, its element's index found first; others through a temporary.
                const int early = target->type == Type::Int64 ? CellOf(*target) : -1;
                const InputNumber number = input_.ReadInteger();
                step_.input = input_.ConsumedSince(from);
                if (number.malformed) throw Fault{target->pos, "во вводе «" + number.text + "» — не целое число"};
                const int cell = early >= 0 ? early : CellOf(*target);
                Fit(number.value, target->type, target->pos);
                Store(cell, number.value, target->type);
            }
        } catch (const Fault&) {
            step_.input = input_.ConsumedSince(from);
            throw;
        }
        if (s.newline) input_.SkipLine();
        step_.input = input_.ConsumedSince(from);
        EndStep();
    }

    Flow Case(const Stmt& s) {
        BeginStep(s.stepLine);
        const std::int64_t v = Eval(*s.expr, false);
        EndStep();
        for (const auto& arm : s.arms) {
            for (const auto& label : arm.labels) {
                const std::int64_t low = label.low->value;
                const std::int64_t high = label.high ? label.high->value : low;
                if (v >= low && v <= high) return Execute(*arm.body);
            }
        }
        return s.elseBody ? Execute(*s.elseBody) : Flow::Next;
    }

    void Write(const Stmt& s) {
        BeginStep(s.stepLine);
        for (const auto& arg : s.args) {
            std::string text;
            if (arg.value->type == Type::String) {
                text = arg.value->text;
            } else if (arg.value->type == Type::Boolean) {
                text = Eval(*arg.value, false) ? "TRUE" : "FALSE";
            } else {
                text = std::to_string(Eval(*arg.value, false));
            }
            if (arg.width) {
                const std::int64_t width = Eval(*arg.width, false);
                if (width > kMaxWidth)
                    throw Fault{arg.width->pos, "ширина " + std::to_string(width) + " больше " + std::to_string(kMaxWidth)};
                // Widths count bytes, as the compiled program counts them; a value is never cut.
                if (width > static_cast<std::int64_t>(text.size()))
                    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
            }
            Print(text);
        }
        if (s.newline) Print("\n");
        EndStep();
    }

    // The header line is a step when the variable is set and after every pass (the test, and the next value
    // when there is one). As in Free Pascal, the variable keeps the last value it took; the last test only reads it.
    Flow For(const Stmt& s) {
        BeginStep(s.stepLine);
        const Type type = s.variable->type;
        const std::int64_t from = Eval(*s.from, false);
        Fit(from, type, s.from->pos);
        const std::int64_t to = Eval(*s.to, false);
        Fit(to, type, s.to->pos);
        const int cell = CellOf(*s.variable);
        if (s.downto ? from < to : from > to) {  // no pass
            EndStep();
            return Flow::Next;
        }
        Store(cell, from, type);
        EndStep();
        for (std::int64_t value = from;;) {
            const Flow f = Execute(*s.body);
            if (f == Flow::Break) return Flow::Next;
            if (f == Flow::Exit) return f;
            BeginStep(s.stepLine);
            if (value == to) {
                MarkRead(cell);
                EndStep();
                return Flow::Next;
            }
            value = s.downto ? value - 1 : value + 1;
            Store(cell, value, type);
            EndStep();
        }
    }

    const Program& program_;
    const int limit_;
    std::vector<std::int64_t> cells_;
    InputReader input_;
    TraceBuilder builder_;
    StepRecord step_;
    std::vector<int> block_;
    bool keepOutput_;
    std::string output_;
    int steps_ = 0;
};

}  // namespace

RunResult Run(const Compilation& compilation, const RunOptions& options) {
    return Machine(compilation, options).Run();
}

}  // namespace pascal
