// Python's statements over Pascal-shaped ones, on the same lines: every step the translation takes shows the
// Python line it comes from, and the writes land in the same cells in the same order.
#include "python_lowering.h"

#include "languages.h"
#include "machine.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace translate {
namespace {

using tree::Pos;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;
using StmtList = std::vector<StmtPtr>;

bool Fits32(std::int64_t v) { return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max(); }

// What the run shows of one Python name.
struct Seen {
    bool truths = false, numbers = false, wide = false;
    int longest = 0;
};

// What the text shows of one list: how it is made and whether its length changes.
struct ListUse {
    std::set<long> sizes;   // the constant sizes it is made with
    bool changes = false;   // made with a size known only at run time, or grown, or shrunk
};

bool SameExpr(const Expr& a, const Expr& b) {
    if (a.kind != b.kind || a.op != b.op || a.symbol != b.symbol || a.value != b.value || a.text != b.text) return false;
    for (auto [x, y] : {std::pair{a.left.get(), b.left.get()}, std::pair{a.right.get(), b.right.get()}}) {
        if ((x == nullptr) != (y == nullptr)) return false;
        if (x && !SameExpr(*x, *y)) return false;
    }
    if (a.args.size() != b.args.size()) return false;
    for (std::size_t i = 0; i < a.args.size(); ++i)
        if (!SameExpr(*a.args[i], *b.args[i])) return false;
    return true;
}

class Lowering {
public:
    Lowering(const Program& python, const Trace& run) : py_(python), run_(run) {}

    Lowered Run() {
        Lowered out;
        Observe();
        for (const auto& s : py_.body) Survey(*s);
        FindTruths();
        Declare();
        out.program = std::make_unique<Program>();
        out.program->language = Language::Pascal;  // Pascal-shaped, as the writers and the runner take it
        out.program->endLine = py_.endLine;
        for (const auto& s : py_.body)
            for (auto& lowered : Statement(*s)) body_.push_back(std::move(lowered));
        out.refusals = std::move(refusals_);
        if (!out.refusals.empty()) {
            out.program.reset();
            return out;
        }
        out.program->symbols = std::move(symbols_);
        out.program->body = std::move(body_);
        std::vector<tree::Diagnostic> errors;
        out.layout = kumir::PlaceSymbols(*out.program, kPascalWords, 100000, errors);
        out.initialBlock = kumir::InitialBlock(*out.program);
        return out;
    }

private:
    // --- what the run and the text say ------------------------------------------------------------------------
    const tree::Symbol& Py(int symbol) const { return py_.symbols[static_cast<std::size_t>(symbol)]; }
    bool IsList(int symbol) const { return symbol >= 0 && Py(symbol).kind == SymbolKind::List; }
    bool IsListName(const Expr& e) const { return e.kind == ExprKind::Name && IsList(e.symbol); }

    void Observe() {
        const MemoryLayout& layout = run_.Layout();
        std::map<std::string, int> byName;
        for (std::size_t i = 0; i < py_.symbols.size(); ++i) byName[py_.symbols[i].name] = static_cast<int>(i);
        seen_.resize(py_.symbols.size());
        for (const ::Variable& v : layout.Variables()) {
            const auto found = byName.find(v.name);
            if (found != byName.end() && v.shape == Shape::List) seen_[static_cast<std::size_t>(found->second)].longest = v.CellCount();
        }
        for (int k = 1; k <= run_.StepCount(); ++k) {
            for (const auto& w : run_.WritesAt(k)) {
                const auto found = byName.find(layout.VariableOf(w.cell).name);
                if (found == byName.end() || w.value.absent) continue;
                Seen& s = seen_[static_cast<std::size_t>(found->second)];
                if (w.value.type == ValueType::Boolean) s.truths = true;
                else s.numbers = true;
                if (w.value.type == ValueType::BigInteger || !Fits32(w.value.value)) s.wide = true;
            }
        }
    }

    // The numbers a line read into a list held the first time it was read.
    int NumbersRead(const Stmt& read) const {
        const MemoryLayout& layout = run_.Layout();
        for (int k = 1; k <= run_.StepCount(); ++k) {
            if (run_.LineAt(k) != read.stepLine || run_.KindAt(k) != FrameKind::Step) continue;
            int count = 0;
            for (const auto& w : run_.WritesAt(k))
                if (layout.VariableOf(w.cell).name == read.targets[0]->text && !w.value.absent) ++count;
            return count;
        }
        return 0;
    }

    ListUse& ShapeOf(int symbol) { return shapes_[symbol]; }

    // Which names hold truths: every value given them is one (a comparison, not, and/or of truths, True/False, or
    // another such name), found by narrowing until nothing changes; Python's own types stop at the names.
    bool IsTruth(const Expr& e) const {
        switch (e.kind) {
        case ExprKind::Boolean: case ExprKind::Compare: return true;
        case ExprKind::Name: return e.symbol >= 0 && truths_.count(e.symbol) > 0;
        case ExprKind::Unary: return e.op == Op::Not;
        case ExprKind::Binary: return (e.op == Op::AndThen || e.op == Op::OrElse) && IsTruth(*e.left) && IsTruth(*e.right);
        default: return false;
        }
    }
    void FindTruths() {
        for (const auto& [symbol, value] : given_)
            if (value && !IsList(symbol)) truths_.insert(symbol);
        for (bool changed = true; changed;) {
            changed = false;
            for (const auto& [symbol, value] : given_) {
                if (truths_.count(symbol) && (!value || !IsTruth(*value))) {
                    truths_.erase(symbol);
                    changed = true;
                }
            }
        }
    }
    void Given(const Expr& target, const Expr* value) {
        const Expr* name = target.kind == ExprKind::Index ? target.left.get() : &target;
        if (name && value && Wide(*value) && name->symbol >= 0) wide_.insert(name->symbol);
        if (target.kind == ExprKind::Name && target.symbol >= 0) given_.emplace_back(target.symbol, value);
    }
    // A value the text shows to need 64 bits: a number past 32 bits in it, or a product of numbers that is.
    static bool Wide(const Expr& e) {
        if (e.kind == ExprKind::Number) return !e.text.empty() || !Fits32(e.value);
        if (const auto v = Constant(e)) return *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max();
        for (const Expr* part : {e.left.get(), e.right.get()})
            if (part && Wide(*part)) return true;
        for (const auto& a : e.args)
            if (Wide(*a)) return true;
        return false;
    }
    static std::optional<long double> Constant(const Expr& e) {
        if (e.kind == ExprKind::Number) return static_cast<long double>(e.value);
        if (e.kind == ExprKind::Unary && e.op == Op::Neg && e.left) {
            const auto v = Constant(*e.left);
            return v ? std::optional<long double>(-*v) : std::nullopt;
        }
        if (e.kind != ExprKind::Binary || !e.left || !e.right) return std::nullopt;
        const auto l = Constant(*e.left), r = Constant(*e.right);
        if (!l || !r) return std::nullopt;
        if (e.op == Op::Add) return *l + *r;
        if (e.op == Op::Sub) return *l - *r;
        if (e.op == Op::Mul) return *l * *r;
        return std::nullopt;
    }

    void Survey(const Stmt& s) {
        if (s.kind == StmtKind::Assign) {
            if (s.target) Given(*s.target, s.augment == Op::None ? s.expr.get() : nullptr);
            if (s.target && s.augment != Op::None && s.expr && Wide(*s.expr) && s.target->kind == ExprKind::Name) wide_.insert(s.target->symbol);
            for (std::size_t i = 0; i < s.targets.size(); ++i)
                Given(*s.targets[i], s.chained ? s.expr.get() : i < s.values.size() ? s.values[i].get() : nullptr);
        }
        if (s.kind == StmtKind::Read)
            for (const auto& t : s.targets) Given(*t, nullptr);
        if (s.kind == StmtKind::ForEach && s.variable) Given(*s.variable, nullptr);
        auto made = [&](const Expr& target, long size) {
            if (!IsListName(target)) return;
            if (size < 0) ShapeOf(target.symbol).changes = true;
            else ShapeOf(target.symbol).sizes.insert(size);
        };
        if (s.kind == StmtKind::Assign && s.target && s.expr && s.augment == Op::None) made(*s.target, CreatedSize(*s.expr));
        if (s.kind == StmtKind::Read && s.name == "list" && s.targets.size() == 1) made(*s.targets[0], NumbersRead(s));
        if (s.kind == StmtKind::Call && !s.callArgs.empty() && IsListName(*s.callArgs[0])) ShapeOf(s.callArgs[0]->symbol).changes = true;
        if (s.kind == StmtKind::Assign && s.expr && s.expr->kind == ExprKind::Call && s.expr->text == "pop" && !s.expr->args.empty() &&
            IsListName(*s.expr->args[0]))
            ShapeOf(s.expr->args[0]->symbol).changes = true;
        for (const Stmt* inner : {s.body.get(), s.elseBody.get()})
            if (inner) Survey(*inner);
        for (const auto& inner : s.list) Survey(*inner);
    }

    // The size a list is made with: its literal's length, [v] * n with a constant n; -1 when known only at run time.
    static long CreatedSize(const Expr& e) {
        if (e.kind == ExprKind::ListLiteral) return static_cast<long>(e.args.size());
        if (e.kind == ExprKind::Binary && e.op == Op::Repeat) {
            const Expr& count = e.left->kind == ExprKind::ListLiteral ? *e.right : *e.left;
            const Expr& list = e.left->kind == ExprKind::ListLiteral ? *e.left : *e.right;
            if (count.kind == ExprKind::Number && list.kind == ExprKind::ListLiteral)
                return std::max<long>(0, static_cast<long>(count.value) * static_cast<long>(list.args.size()));
        }
        return -1;
    }

    bool Fixed(int symbol) const {
        const auto found = shapes_.find(symbol);
        return found != shapes_.end() && !found->second.changes && found->second.sizes.size() == 1;
    }

    // --- the Pascal-shaped program's names --------------------------------------------------------------------
    std::string Unique(const std::string& wanted) {
        for (int n = 0;; ++n) {
            const std::string name = n == 0 ? wanted : wanted + std::to_string(n + 1);
            if (std::none_of(py_.symbols.begin(), py_.symbols.end(), [&](const auto& s) { return s.name == name; }) && !hidden_.count(name)) {
                hidden_.insert(name);
                return name;
            }
        }
    }

    int AddScalar(const std::string& name, Type type) {
        Symbol s;
        s.kind = SymbolKind::Scalar;
        s.name = name;
        s.type = type;
        symbols_.push_back(std::move(s));
        return static_cast<int>(symbols_.size()) - 1;
    }

    void Declare() {
        map_.assign(py_.symbols.size(), -1);
        for (std::size_t i = 0; i < py_.symbols.size(); ++i) {
            const tree::Symbol& p = py_.symbols[i];
            const Seen& seen = seen_[i];
            const bool wide = seen.wide || wide_.count(static_cast<int>(i)) > 0;
            const Type type = seen.truths && !seen.numbers ? Type::Boolean : wide ? Type::Int64 : Type::Integer;
            if (p.kind != SymbolKind::List) {
                const bool truth = truths_.count(static_cast<int>(i)) > 0 && !seen.numbers;
                map_[i] = AddScalar(p.name, truth ? Type::Boolean : type == Type::Boolean ? Type::Integer : type);
                continue;
            }
            Symbol s;
            s.kind = SymbolKind::Array;
            s.name = p.name;
            s.type = type;
            s.firstLine = s.lastLine = 0;
            const int size = Fixed(static_cast<int>(i)) ? static_cast<int>(*shapes_[static_cast<int>(i)].sizes.begin()) : seen.longest;
            s.low = 0;
            s.high = std::max(1, std::max(size, seen.longest)) - 1;
            symbols_.push_back(std::move(s));
            map_[i] = static_cast<int>(symbols_.size()) - 1;
        }
        for (std::size_t i = 0; i < py_.symbols.size(); ++i)
            if (py_.symbols[i].kind == SymbolKind::List && !Fixed(static_cast<int>(i)))
                length_[static_cast<int>(i)] = AddScalar(Unique("n" + py_.symbols[i].name), Type::Integer);
    }

    // A hidden counter for each depth of nested loops that need one.
    int Counter() {
        if (const auto found = counters_.find(depth_); found != counters_.end()) return found->second;
        return counters_[depth_] = AddScalar(Unique("k"), Type::Integer);
    }

    int Spare(Type type, std::size_t index) {
        auto& list = spares_[type];
        while (list.size() <= index) list.push_back(AddScalar(Unique(type == Type::Boolean ? "f" : "t"), type));
        return list[index];
    }

    // --- expressions ------------------------------------------------------------------------------------------
    void Refuse(const std::string& message) {
        for (const auto& r : refusals_)
            if (r.pos.line == line_) return;
        refusals_.push_back({{line_, 1}, message});
    }

    static ExprPtr New(ExprKind kind, Pos pos, Type type) {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->pos = pos;
        e->type = type;
        return e;
    }
    static ExprPtr Number(std::int64_t v, Pos pos = {}) {
        auto e = New(ExprKind::Number, pos, Fits32(v) ? Type::Integer : Type::Int64);
        e->value = v;
        e->constant = true;
        return e;
    }
    ExprPtr Var(int symbol, Pos pos = {}) const {
        const Symbol& s = symbols_[static_cast<std::size_t>(symbol)];
        auto e = New(ExprKind::Name, pos, s.type);
        e->text = s.name;
        e->symbol = symbol;
        return e;
    }
    static ExprPtr Binary(Op op, ExprPtr l, ExprPtr r, Type type) {
        auto e = New(ExprKind::Binary, l->pos, type);
        e->op = op;
        e->left = std::move(l);
        e->right = std::move(r);
        return e;
    }
    static Type Wider(const Expr& a, const Expr& b) { return a.type == Type::Int64 || b.type == Type::Int64 ? Type::Int64 : Type::Integer; }

    ExprPtr Element(int list, ExprPtr index, Pos pos) const {
        const int array = map_[static_cast<std::size_t>(list)];
        const Symbol& s = symbols_[static_cast<std::size_t>(array)];
        auto e = New(ExprKind::Index, pos, s.type);
        e->text = s.name;
        e->symbol = array;
        e->left = Var(array, pos);
        e->right = std::move(index);
        return e;
    }

    // len(a): its length variable, or the constant length of a list that never changes.
    ExprPtr Length(int list, Pos pos) {
        if (const auto found = length_.find(list); found != length_.end()) return Var(found->second, pos);
        return Number(*shapes_[list].sizes.begin(), pos);
    }

    ExprPtr Value(const Expr& e) {
        switch (e.kind) {
        case ExprKind::Number:
            if (!e.text.empty()) {
                Refuse("число больше 64 бит в других языках не записать");
                return nullptr;
            }
            return Number(e.value, e.pos);
        case ExprKind::Boolean: {
            auto b = New(ExprKind::Boolean, e.pos, Type::Boolean);
            b->value = e.value;
            b->constant = true;
            return b;
        }
        case ExprKind::String: {
            auto s = New(ExprKind::String, e.pos, Type::String);
            s->text = e.text;
            s->constant = true;
            return s;
        }
        case ExprKind::Name:
            if (e.symbol < 0) return nullptr;
            if (IsList(e.symbol)) {
                Refuse("список целиком как значение в других языках не записать: берите его элементы");
                return nullptr;
            }
            return Var(map_[static_cast<std::size_t>(e.symbol)], e.pos);
        case ExprKind::Index: return Index(e);
        case ExprKind::Unary: return Unary(e);
        case ExprKind::Binary: return BinaryOf(e);
        case ExprKind::Compare: return Comparison(e);
        case ExprKind::Call: return Call(e);
        default:
            Refuse("список как значение в других языках не записать");
            return nullptr;
        }
    }

    ExprPtr Index(const Expr& e) {
        if (!e.left || !IsListName(*e.left)) {
            Refuse("индекс берётся только у списка по имени");
            return nullptr;
        }
        const int list = e.left->symbol;
        ExprPtr index;
        if (e.right->kind == ExprKind::Unary && e.right->op == Op::Neg && e.right->left->kind == ExprKind::Number) {
            // a[-1]: counted from the end, as len(a) - 1
            index = Binary(Op::Sub, Length(list, e.pos), Number(e.right->left->value), Type::Integer);
        } else if (e.right->kind == ExprKind::Number && e.right->value < 0) {
            index = Binary(Op::Sub, Length(list, e.pos), Number(-e.right->value), Type::Integer);
        } else {
            index = Integer(Value(*e.right));
        }
        if (!index) return nullptr;
        const Symbol& array = symbols_[static_cast<std::size_t>(map_[static_cast<std::size_t>(list)])];
        if (index->kind == ExprKind::Number && (index->value < array.low || index->value > array.high)) {
            Refuse("индекс " + std::to_string(index->value) + " за пределами списка " + e.left->text +
                   ": в других языках такая программа даже не компилируется");
            return nullptr;
        }
        return Element(list, std::move(index), e.pos);
    }

    ExprPtr Integer(ExprPtr e) {
        if (e && e->type != Type::Integer && e->type != Type::Int64) {
            Refuse("здесь Python считает с логическими значениями как с числами: в других языках так нельзя");
            return nullptr;
        }
        return e;
    }

    // A condition as the other languages write it: a number is true when it is not 0, a list when it is not empty.
    ExprPtr Truth(const Expr& e) {
        if (IsListName(e)) return Binary(Op::Gt, Length(e.symbol, e.pos), Number(0), Type::Boolean);
        ExprPtr v = Value(e);
        if (!v || v->type == Type::Boolean) return v;
        return Binary(Op::Ne, std::move(v), Number(0), Type::Boolean);
    }

    ExprPtr Unary(const Expr& e) {
        if (e.op == Op::Not) {
            ExprPtr operand = Truth(*e.left);
            if (!operand) return nullptr;
            auto n = New(ExprKind::Unary, e.pos, Type::Boolean);
            n->op = Op::Not;
            n->left = std::move(operand);
            return n;
        }
        ExprPtr operand = Integer(Value(*e.left));
        if (!operand || e.op == Op::Plus) return operand;
        auto n = New(ExprKind::Unary, e.pos, operand->type);
        n->op = Op::Neg;
        n->left = std::move(operand);
        return n;
    }

    ExprPtr BinaryOf(const Expr& e) {
        if (e.op == Op::AndThen || e.op == Op::OrElse) {
            ExprPtr l = Value(*e.left), r = Value(*e.right);
            if (!l || !r) return nullptr;
            if (l->type != Type::Boolean || r->type != Type::Boolean) {
                Refuse("and и or между числами дают в Python число: в других языках так нельзя");
                return nullptr;
            }
            return Binary(e.op == Op::AndThen ? Op::And : Op::Or, std::move(l), std::move(r), Type::Boolean);
        }
        if (e.op == Op::Pow) {
            if (e.right->kind != ExprKind::Number || e.right->value != 2) {
                Refuse("возведение в степень в других языках записывается умножением: переводится только x ** 2");
                return nullptr;
            }
            ExprPtr base = Integer(Value(*e.left));
            if (!base) return nullptr;
            auto call = New(ExprKind::Call, e.pos, base->type);
            call->text = "sqr";
            call->args.push_back(std::move(base));
            return call;
        }
        if (e.op == Op::Repeat) {
            Refuse("список как значение в других языках не записать");
            return nullptr;
        }
        ExprPtr l = Integer(Value(*e.left)), r = Integer(Value(*e.right));
        if (!l || !r) return nullptr;
        const Type type = Wider(*l, *r);
        auto b = Binary(e.op, std::move(l), std::move(r), type);
        b->pos = e.pos;
        return b;
    }

    // a < b <= c: each pair compared, joined by and.
    ExprPtr Comparison(const Expr& e) {
        ExprPtr whole;
        for (std::size_t i = 0; i + 1 < e.args.size(); ++i) {
            if (i > 0 && !IsSimple(*e.args[i])) {
                Refuse("цепочку сравнений с выражением в середине в других языках не записать");
                return nullptr;
            }
            ExprPtr l = Value(*e.args[i]), r = Value(*e.args[i + 1]);
            if (!l || !r) return nullptr;
            if ((l->type == Type::Boolean) != (r->type == Type::Boolean)) {
                Refuse("Python сравнивает логическое значение с числом: в других языках так нельзя");
                return nullptr;
            }
            auto pair = Binary(e.ops[i], std::move(l), std::move(r), Type::Boolean);
            whole = whole ? Binary(Op::And, std::move(whole), std::move(pair), Type::Boolean) : std::move(pair);
        }
        return whole;
    }

    ExprPtr Call(const Expr& e) {
        if (e.text == "abs" && e.args.size() == 1) {
            ExprPtr a = Integer(Value(*e.args[0]));
            if (!a) return nullptr;
            auto call = New(ExprKind::Call, e.pos, a->type);
            call->text = "abs";
            call->args.push_back(std::move(a));
            return call;
        }
        if (e.text == "len" && e.args.size() == 1 && IsListName(*e.args[0])) return Length(e.args[0]->symbol, e.pos);
        Refuse(e.text == "pop" ? "pop() внутри выражения не переводится: присвойте его результат отдельно"
                               : "функции " + e.text + "() в других языках нет: её нужно расписать циклом");
        return nullptr;
    }

    // --- statements -------------------------------------------------------------------------------------------
    StmtPtr NewStmt(StmtKind kind, const Stmt& from) const {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->pos = from.pos;
        s->stepLine = from.stepLine;
        s->lastLine = from.lastLine;
        return s;
    }
    StmtPtr Assign(const Stmt& from, ExprPtr target, ExprPtr value) {
        if (!target || !value) return nullptr;
        if ((target->type == Type::Boolean) != (value->type == Type::Boolean)) {
            Refuse("здесь " + target->text + " получает " + (value->type == Type::Boolean ? "логическое значение" : "число") +
                   ", а в других местах — " + (value->type == Type::Boolean ? "числа" : "логические значения") + ": в других языках так нельзя");
            return nullptr;
        }
        auto s = NewStmt(StmtKind::Assign, from);
        s->target = std::move(target);
        s->expr = std::move(value);
        return s;
    }
    StmtPtr Compound(StmtList list, const Stmt& from) const {
        auto c = NewStmt(StmtKind::Compound, from);
        c->list = std::move(list);
        return c;
    }
    static void Add(StmtList& list, StmtPtr s) {
        if (s) list.push_back(std::move(s));
    }
    // A statement that is part of the Python step before it.
    static StmtPtr Joined(StmtPtr s) {
        if (s) s->sameStep = true;
        return s;
    }

    // A for loop over a hidden counter, from 0 while below count: a list filled or walked.
    StmtPtr CountingLoop(const Stmt& from, int counter, ExprPtr count, StmtList body) {
        auto loop = NewStmt(StmtKind::For, from);
        loop->variable = Var(counter, from.pos);
        loop->from = Number(0);
        if (count->kind == ExprKind::Number) loop->to = Number(count->value - 1);
        else loop->to = Binary(Op::Sub, std::move(count), Number(1), Type::Integer);
        loop->body = Compound(std::move(body), from);
        loop->lastPassJoins = true;  // as Python's for, which takes no step when the values run out
        return loop;
    }

    StmtList Statement(const Stmt& s) {
        line_ = s.stepLine;
        StmtList out;
        switch (s.kind) {
        case StmtKind::Empty: case StmtKind::Pass: break;
        case StmtKind::Assign: AssignStatement(s, out); break;
        case StmtKind::Write: Add(out, Print(s)); break;
        case StmtKind::Read: ReadStatement(s, out); break;
        case StmtKind::Call: ListCall(s, out); break;
        case StmtKind::If: Add(out, If(s)); break;
        case StmtKind::While: {
            auto w = NewStmt(StmtKind::While, s);
            w->expr = Truth(*s.expr);
            w->body = Compound(Block(s.body.get()), s);
            Add(out, std::move(w));
            break;
        }
        case StmtKind::ForEach: Add(out, ForEach(s)); break;
        case StmtKind::Break: case StmtKind::Continue: out.push_back(NewStmt(s.kind, s)); break;
        case StmtKind::Compound:
            for (const auto& inner : s.list)
                for (auto& l : Statement(*inner)) out.push_back(std::move(l));
            break;
        default: Refuse("этот оператор Python в других языках не записать"); break;
        }
        return out;
    }

    StmtList Block(const Stmt* body) {
        StmtList list;
        if (!body) return list;
        if (body->kind != StmtKind::Compound) return Statement(*body);
        for (const auto& inner : body->list)
            for (auto& l : Statement(*inner)) list.push_back(std::move(l));
        return list;
    }

    StmtPtr If(const Stmt& s) {
        auto i = NewStmt(StmtKind::If, s);
        i->expr = Truth(*s.expr);
        i->body = Compound(Block(s.body.get()), s);
        if (s.elseBody) {
            line_ = s.elseBody->stepLine;
            if (s.elseBody->kind == StmtKind::If) i->elseBody = If(*s.elseBody);
            else i->elseBody = Compound(Block(s.elseBody.get()), *s.elseBody);
        }
        return i;
    }

    ExprPtr Target(const Expr& e) {
        if (e.kind == ExprKind::Name && IsList(e.symbol)) {
            Refuse("второе имя у того же списка в других языках не записать");
            return nullptr;
        }
        if (e.kind == ExprKind::Name && std::find(loopVariables_.begin(), loopVariables_.end(), e.symbol) != loopVariables_.end()) {
            Refuse("переменная цикла for меняется в его теле: в других языках так нельзя");
            return nullptr;
        }
        return Value(e);
    }

    void AssignStatement(const Stmt& s, StmtList& out) {
        if (s.chained) {
            for (const auto& t : s.targets) {
                if (IsListName(*t) || s.expr->type == Type::List) {
                    Refuse("один список под двумя именами в других языках не записать");
                    return;
                }
                Add(out, Assign(s, Target(*t), Value(*s.expr)));
            }
            return;
        }
        if (!s.targets.empty()) {
            Tuple(s, out);
            return;
        }
        const Expr& target = *s.target;
        if (s.augment != Op::None) {
            if (IsListName(target)) {
                Refuse("список, изменённый через +=, в других языках не записать: пишите append");
                return;
            }
            ExprPtr old = Value(target);
            ExprPtr by = Value(*s.expr);
            if (!old || !by) return;
            if (s.augment == Op::Pow) {
                Refuse("**= в других языках не записать");
                return;
            }
            ExprPtr l = Integer(std::move(old)), r = Integer(std::move(by));
            if (!l || !r) return;
            const Type type = Wider(*l, *r);
            Add(out, Assign(s, Target(target), Binary(s.augment, std::move(l), std::move(r), type)));
            return;
        }
        if (IsListName(target)) {
            MakeList(s, target.symbol, *s.expr, out);
            return;
        }
        if (s.expr->kind == ExprKind::Call && s.expr->text == "pop") {
            // x = a.pop(): the length goes down and the element it leaves is taken
            const Expr& call = *s.expr;
            if (call.args.size() != 1 || !IsListName(*call.args[0])) {
                Refuse("pop с индексом сдвигает элементы списка: в других языках это цикл, здесь он не записан");
                return;
            }
            const int list = call.args[0]->symbol;
            Add(out, Shorten(s, list));
            Add(out, Joined(Assign(s, Target(target), Element(list, Length(list, s.pos), s.pos))));
            return;
        }
        Add(out, Assign(s, Target(target), Value(*s.expr)));
    }

    StmtPtr Shorten(const Stmt& s, int list) {
        const int length = length_.at(list);
        return Assign(s, Var(length, s.pos), Binary(Op::Sub, Var(length, s.pos), Number(1), Type::Integer));
    }

    // a = [0] * n, a = [2, 7], a = []: the elements set one by one; the length, where it changes, set too.
    void MakeList(const Stmt& s, int list, const Expr& value, StmtList& out) {
        if (walked_.count(list)) {
            Refuse("список меняется внутри цикла for по нему самому: в других языках этот цикл так не записать");
            return;
        }
        const auto length = length_.find(list);
        if (value.kind == ExprKind::ListLiteral) {
            for (std::size_t i = 0; i < value.args.size(); ++i) {
                StmtPtr a = Assign(s, Element(list, Number(static_cast<std::int64_t>(i)), s.pos), Value(*value.args[i]));
                Add(out, i == 0 ? std::move(a) : Joined(std::move(a)));
            }
            if (length != length_.end()) {
                StmtPtr a = Assign(s, Var(length->second, s.pos), Number(static_cast<std::int64_t>(value.args.size())));
                Add(out, value.args.empty() ? std::move(a) : Joined(std::move(a)));
            }
            return;
        }
        if (value.kind == ExprKind::Binary && value.op == Op::Repeat) {
            const bool listLeft = value.left->kind == ExprKind::ListLiteral;
            const Expr& literal = listLeft ? *value.left : *value.right;
            const Expr& count = listLeft ? *value.right : *value.left;
            if (literal.kind != ExprKind::ListLiteral || literal.args.size() != 1) {
                Refuse("список из повторённого списка в других языках не записать");
                return;
            }
            // one Python step: the loop's passes and the length after it are part of its first step
            ExprPtr size = Integer(Value(count));
            ExprPtr again = Integer(Value(count));
            if (!size || !again) return;
            const int counter = Counter();
            StmtList fill;
            Add(fill, Joined(Assign(s, Element(list, Var(counter, s.pos), s.pos), Value(*literal.args[0]))));
            out.push_back(Joined(CountingLoop(s, counter, std::move(size), std::move(fill))));
            if (length != length_.end()) Add(out, Joined(Assign(s, Var(length->second, s.pos), std::move(again))));
            return;
        }
        Refuse("так список в других языках не создать: пишите [0] * n, [a, b] или append");
    }

    void Tuple(const Stmt& s, StmtList& out) {
        if (s.expr || s.values.size() != s.targets.size()) {
            Refuse("распаковку списка в переменные в других языках не записать");
            return;
        }
        // a, b = b, a: through one spare variable
        if (s.targets.size() == 2 && SameExpr(*s.values[0], *s.targets[1]) && SameExpr(*s.values[1], *s.targets[0])) {
            ExprPtr first = Value(*s.targets[0]);
            if (!first) return;
            const int spare = Spare(first->type == Type::Boolean ? Type::Boolean : Wide(first->type), 0);
            Add(out, Assign(s, Var(spare, s.pos), std::move(first)));
            Add(out, Joined(Assign(s, Target(*s.targets[0]), Value(*s.values[0]))));
            Add(out, Joined(Assign(s, Target(*s.targets[1]), Var(spare, s.pos))));
            return;
        }
        // otherwise every value first, each into a spare variable, then the targets in order
        std::vector<int> spares;
        for (std::size_t i = 0; i < s.values.size(); ++i) {
            ExprPtr v = Value(*s.values[i]);
            if (!v) return;
            spares.push_back(Spare(v->type == Type::Boolean ? Type::Boolean : Wide(v->type), i));
            Add(out, i == 0 ? Assign(s, Var(spares.back(), s.pos), std::move(v)) : Joined(Assign(s, Var(spares.back(), s.pos), std::move(v))));
        }
        for (std::size_t i = 0; i < s.targets.size(); ++i) Add(out, Joined(Assign(s, Target(*s.targets[i]), Var(spares[i], s.pos))));
    }
    static Type Wide(Type t) { return t == Type::Int64 ? Type::Int64 : Type::Integer; }

    // print(a, b, sep=..., end=...): the separator between the values, the ending after them.
    StmtPtr Print(const Stmt& s) {
        auto w = NewStmt(StmtKind::Write, s);
        auto literal = [&](const Expr* e, const std::string& otherwise, std::string& text) {
            if (!e) {
                text = otherwise;
                return true;
            }
            if (e->kind != ExprKind::String) {
                Refuse("sep= и end= переводятся, только когда это строки в кавычках");
                return false;
            }
            text = e->text;
            return true;
        };
        std::string separator, ending;
        if (!literal(s.separator.get(), " ", separator) || !literal(s.ending.get(), "\n", ending)) return nullptr;
        // an ending that ends the line is the other languages' writeln
        const bool newline = ending.ends_with("\n");
        if (newline) ending.pop_back();
        const auto breaks = [](const Expr* e) { return e && e->kind == ExprKind::String && e->text.find('\n') != std::string::npos; };
        bool inside = separator.find('\n') != std::string::npos || ending.find('\n') != std::string::npos;
        for (const auto& a : s.args) inside = inside || breaks(a.value.get());
        if (inside) {
            Refuse("перевод строки внутри строки другие языки пишут отдельной командой: здесь он не переведён");
            return nullptr;
        }
        auto text = [&](const std::string& t) {
            auto e = New(ExprKind::String, s.pos, Type::String);
            e->text = t;
            e->constant = true;
            return tree::WriteArg{std::move(e), nullptr};
        };
        for (std::size_t i = 0; i < s.args.size(); ++i) {
            if (i > 0 && !separator.empty()) w->args.push_back(text(separator));
            ExprPtr v = Value(*s.args[i].value);
            if (!v) return nullptr;
            w->args.push_back({std::move(v), nullptr});
        }
        if (!ending.empty()) w->args.push_back(text(ending));
        w->newline = newline;
        return w;
    }

    void ReadStatement(const Stmt& s, StmtList& out) {
        if (s.expr) {
            Refuse("подсказку в input(...) другие языки печатают отдельной командой: здесь она не переведена");
            return;
        }
        auto r = NewStmt(StmtKind::Read, s);
        r->newline = true;
        if (s.name == "list") {
            const int list = s.targets[0]->symbol;
            const int count = NumbersRead(s);
            if (count == 0) {
                Refuse("строка чисел в список: в этом запуске она не прочитана, и длина неизвестна");
                return;
            }
            if (walked_.count(list)) {
                Refuse("список меняется внутри цикла for по нему самому: в других языках этот цикл так не записать");
                return;
            }
            for (int i = 0; i < count; ++i) r->targets.push_back(Element(list, Number(i), s.pos));
            out.push_back(std::move(r));
            if (const auto length = length_.find(list); length != length_.end())
                Add(out, Joined(Assign(s, Var(length->second, s.pos), Number(count))));
            return;
        }
        for (const auto& t : s.targets) {
            ExprPtr target = Target(*t);
            if (!target) return;
            r->targets.push_back(std::move(target));
        }
        out.push_back(std::move(r));
    }

    // a.append(x): the element after the last, then the length one more; a.pop(): the length one less.
    void ListCall(const Stmt& s, StmtList& out) {
        const int list = s.callArgs[0]->symbol;
        if (walked_.count(list)) {
            Refuse("список меняется внутри цикла for по нему самому: в других языках этот цикл так не записать");
            return;
        }
        if (s.name == "append" && s.callArgs.size() == 2) {
            const int length = length_.at(list);
            Add(out, Assign(s, Element(list, Var(length, s.pos), s.pos), Value(*s.callArgs[1])));
            Add(out, Joined(Assign(s, Var(length, s.pos), Binary(Op::Add, Var(length, s.pos), Number(1), Type::Integer))));
            return;
        }
        if (s.name == "pop" && s.callArgs.size() == 1) {
            Add(out, Shorten(s, list));
            return;
        }
        Refuse("pop с индексом сдвигает элементы списка: в других языках это цикл, здесь он не записан");
    }

    StmtPtr ForEach(const Stmt& s) {
        const Expr& over = *s.expr;
        if (!s.variable || s.variable->kind != ExprKind::Name || IsList(s.variable->symbol)) {
            Refuse("цикл for переводится только по одной переменной");
            return nullptr;
        }
        const int variable = map_[static_cast<std::size_t>(s.variable->symbol)];
        if (over.kind == ExprKind::Call && over.text == "range") return Range(s, variable);
        if (!IsListName(over)) {
            Refuse("цикл for переводится по range(...) или по списку");
            return nullptr;
        }
        // for x in a: an index walks the list, and x takes each element on the for line
        const int list = over.symbol;
        const int counter = Counter();
        ++depth_;
        walked_.insert(list);
        StmtList body;
        Add(body, Joined(Assign(s, Var(variable, s.pos), Element(list, Var(counter, s.pos), s.pos))));
        for (auto& inner : Block(s.body.get())) body.push_back(std::move(inner));
        walked_.erase(list);
        --depth_;
        line_ = s.stepLine;
        return CountingLoop(s, counter, Length(list, s.pos), std::move(body));
    }

    StmtPtr Range(const Stmt& s, int variable) {
        const Expr& range = *s.expr;
        std::int64_t by = 1;
        if (range.args.size() == 3) {
            const Expr& step = *range.args[2];
            const bool negative = step.kind == ExprKind::Unary && step.op == Op::Neg && step.left->kind == ExprKind::Number;
            if (step.kind != ExprKind::Number && !negative) {
                Refuse("шаг range(...) переводится, только когда это число");
                return nullptr;
            }
            by = negative ? -step.left->value : step.value;
            if (by == 0) return nullptr;
        }
        auto loop = NewStmt(StmtKind::For, s);
        loop->variable = Var(variable, s.pos);
        loop->from = range.args.size() == 1 ? Number(0) : Integer(Value(*range.args[0]));
        ExprPtr end = Integer(Value(*range.args[range.args.size() == 1 ? 0 : 1]));
        if (!loop->from || !end) return nullptr;
        // range stops before its end: the last value is one step short of it
        const std::int64_t shift = by > 0 ? -1 : 1;
        if (end->kind == ExprKind::Number) loop->to = Number(end->value + shift);
        else loop->to = Binary(shift < 0 ? Op::Sub : Op::Add, std::move(end), Number(1), Type::Integer);
        if (by == -1) loop->downto = true;
        else if (by != 1) loop->step = Number(by);
        loopVariables_.push_back(s.variable->symbol);
        ++depth_;
        loop->body = Compound(Block(s.body.get()), s);
        --depth_;
        loopVariables_.pop_back();
        line_ = s.stepLine;
        loop->lastPassJoins = true;
        return loop;
    }

    const Program& py_;
    const Trace& run_;
    std::vector<Seen> seen_;
    std::map<int, ListUse> shapes_;
    std::vector<std::pair<int, const Expr*>> given_;  // every value given a name (null: a number read or counted)
    std::set<int> truths_;
    std::set<int> wide_;  // names the text gives a value past 32 bits
    std::vector<Symbol> symbols_;
    std::vector<int> map_;          // [python symbol] its symbol here
    std::map<int, int> length_;     // [python list] its length variable
    std::set<std::string> hidden_;
    std::map<int, int> counters_;  // [loop depth] its counter
    std::map<Type, std::vector<int>> spares_;
    std::vector<int> loopVariables_;  // python symbols of the range loops around
    std::set<int> walked_;            // python lists a for … in walks around here
    int depth_ = 0;
    int line_ = 0;
    StmtList body_;
    std::vector<tree::Diagnostic> refusals_;
};

}  // namespace

Lowered LowerPython(const Program& python, const Trace& run) { return Lowering(python, run).Run(); }

}  // namespace translate
