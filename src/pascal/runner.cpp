// Runs a checked program step by step, recording each step's line, block, writes, marks and output.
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

bool FitsInteger(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// 64-bit arithmetic wraps, as the compiled program's does.
std::int64_t Wrap(std::uint64_t v) { return static_cast<std::int64_t>(v); }
std::uint64_t U(std::int64_t v) { return static_cast<std::uint64_t>(v); }

class Machine {
public:
    Machine(const Compilation& c, const RunOptions& options)
        : program_(*c.program),
          limit_(options.stepLimit),
          cells_(static_cast<std::size_t>(c.layout.CellCount()), 0),
          builder_(c.listing, c.layout, c.initialBlock) {}

    RunResult Run() {
        RunResult result;
        try {
            for (const auto& s : program_.body) {
                EnterTopLevel(*s);
                Execute(*s);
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
    // A top-level loop or compound statement is the active block while it runs; a simple statement has none.
    void EnterTopLevel(const Stmt& s) {
        block_.clear();
        if (s.kind == StmtKind::Assign || s.kind == StmtKind::Write) return;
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

    // A cell both read and written in one step shows as written.
    void Store(int cell, std::int64_t value, Pos pos) {
        if (!FitsInteger(value)) throw Fault{pos, "значение " + std::to_string(value) + " вне диапазона integer"};
        cells_[static_cast<std::size_t>(cell)] = static_cast<std::int32_t>(value);
        step_.writes.push_back({cell, CellValue::Int(value)});
        for (auto& m : step_.marks) {
            if (m.cell == cell) {
                m.mark = Mark::Written;
                return;
            }
        }
        step_.marks.push_back({cell, Mark::Written});
    }

    void Print(std::string_view text) {
        output_ += text;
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

    // The cell of a variable or element; what is read to compute an index is not marked.
    int CellOf(const Expr& e) {
        const Symbol& s = SymbolOf(e);
        if (e.kind == ExprKind::Name) return s.firstCell;
        const std::int64_t index = Eval(*e.left, true);
        if (index < s.low || index > s.high)
            throw Fault{e.left->pos, "индекс " + std::to_string(index) + " вне границ массива " + s.name + "[" +
                                         std::to_string(s.low) + ".." + std::to_string(s.high) + "]"};
        return s.firstCell + static_cast<int>(index - s.low);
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
        default: return e.value;
        }
    }

    std::int64_t Binary(const Expr& e, bool forIndex) {
        if (e.type == Type::Boolean && (e.op == Op::And || e.op == Op::Or)) {  // short-circuit, as compiled
            const bool l = Eval(*e.left, forIndex) != 0;
            if (e.op == Op::And ? !l : l) return l;
            return Eval(*e.right, forIndex) != 0;
        }
        const std::int64_t a = Eval(*e.left, forIndex);
        const std::int64_t b = Eval(*e.right, forIndex);
        switch (e.op) {
        case Op::Add: return Wrap(U(a) + U(b));
        case Op::Sub: return Wrap(U(a) - U(b));
        case Op::Mul: return Wrap(U(a) * U(b));
        case Op::Div:
        case Op::Mod:
            if (b == 0) throw Fault{e.pos, "деление на ноль"};
            if (b == -1) return e.op == Op::Div ? Wrap(0 - U(a)) : 0;
            return e.op == Op::Div ? a / b : a % b;
        default: return CompareOrCombine(e.op, a, b).value_or(0);
        }
    }

    // --- statements -----------------------------------------------------------------------------------

    void Execute(const Stmt& s) {
        switch (s.kind) {
        case StmtKind::Empty: break;
        case StmtKind::Assign: Assign(s); break;
        case StmtKind::Write: Write(s); break;
        case StmtKind::Compound:
            for (const auto& inner : s.list) Execute(*inner);
            break;
        case StmtKind::If:
            if (Test(s)) {
                Execute(*s.body);
            } else if (s.elseBody) {
                Execute(*s.elseBody);
            }
            break;
        case StmtKind::While:
            while (Test(s)) Execute(*s.body);
            break;
        case StmtKind::Repeat:
            do {
                for (const auto& inner : s.list) Execute(*inner);
            } while (!Test(s));
            break;
        case StmtKind::For: For(s); break;
        case StmtKind::ForEach:
        case StmtKind::Case:
        case StmtKind::Call:
        case StmtKind::Read:
        case StmtKind::Break:
        case StmtKind::Continue:
        case StmtKind::Exit:
        case StmtKind::Pass: throw std::logic_error("the Pascal parser made a statement it cannot run");
        }
    }

    // One step: the condition's line, its cells read.
    bool Test(const Stmt& s) {
        BeginStep(s.stepLine);
        const bool result = Eval(*s.expr, false) != 0;
        EndStep();
        return result;
    }

    void Assign(const Stmt& s) {
        BeginStep(s.stepLine);
        const int cell = CellOf(*s.target);
        Store(cell, Eval(*s.expr, false), s.target->pos);
        EndStep();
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

    // The header line is a step when the variable is set and at every increment and test. The last
    // test leaves the value that ended the loop in the variable (one past the bound).
    void For(const Stmt& s) {
        BeginStep(s.stepLine);
        const std::int64_t from = Eval(*s.from, false);
        const std::int64_t to = Eval(*s.to, false);
        if (!FitsInteger(from)) throw Fault{s.from->pos, "значение " + std::to_string(from) + " вне диапазона integer"};
        if (!FitsInteger(to)) throw Fault{s.to->pos, "значение " + std::to_string(to) + " вне диапазона integer"};
        const int cell = CellOf(*s.variable);
        if (s.downto ? from < to : from > to) {  // no pass
            EndStep();
            return;
        }
        Store(cell, from, s.variable->pos);
        EndStep();
        for (std::int64_t value = from;;) {
            Execute(*s.body);
            BeginStep(s.stepLine);
            const std::int64_t next = s.downto ? value - 1 : value + 1;
            if (FitsInteger(next)) Store(cell, next, s.variable->pos);
            EndStep();
            if (value == to) break;
            value = next;
        }
    }

    const Program& program_;
    const int limit_;
    std::vector<std::int32_t> cells_;
    TraceBuilder builder_;
    StepRecord step_;
    std::vector<int> block_;
    std::string output_;
    int steps_ = 0;
};

}  // namespace

RunResult Run(const Compilation& compilation, const RunOptions& options) {
    return Machine(compilation, options).Run();
}

}  // namespace pascal
