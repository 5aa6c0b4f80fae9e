// The checker: one walk over declarations, then one over statements.
#include "checker.h"

#include "evaluation_order.h"
#include "parser.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>

namespace pascal {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return s;
}

bool FitsInteger(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

bool IsInteger(Type t) { return t == Type::Integer || t == Type::Int64; }

// A constant's type follows its value, as Free Pascal types its constants: 32 bits when it fits.
Type ConstantType(std::int64_t v) { return FitsInteger(v) ? Type::Integer : Type::Int64; }

std::string Quoted(const std::string& name) { return "«" + name + "»"; }

// Constant arithmetic with a compiler's care: overflow is an error, not a wrap.
std::optional<std::int64_t> FoldArithmetic(Op op, std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    switch (op) {
    case Op::Add: return __builtin_add_overflow(a, b, &r) ? std::nullopt : std::optional(r);
    case Op::Sub: return __builtin_sub_overflow(a, b, &r) ? std::nullopt : std::optional(r);
    case Op::Mul: return __builtin_mul_overflow(a, b, &r) ? std::nullopt : std::optional(r);
    case Op::Div:
        if (a == std::numeric_limits<std::int64_t>::min() && b == -1) return std::nullopt;
        return a / b;
    case Op::Mod:
        if (b == -1) return 0;
        return a % b;
    default: return CompareOrCombine(op, a, b);
    }
}

// abs keeps a 32-bit argument's width: abs(-2147483648) is -2147483648, as Free Pascal folds it.
std::int64_t AbsOf(std::int64_t v, Type width) {
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return width == Type::Integer ? static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude))
                                  : static_cast<std::int64_t>(magnitude);
}

class Checker {
public:
    Checker(Program& program, std::vector<Diagnostic>& errors) : program_(program), errors_(errors) {}

    void Run() {
        for (std::size_t i = 0; i < program_.symbols.size(); ++i) Declare(static_cast<int>(i));
        PlaceInMemory();
        for (auto& s : program_.body) Statement(*s);
    }

private:
    void Error(Pos pos, std::string message) { errors_.push_back({pos, std::move(message)}); }

    const Symbol& SymbolAt(int index) const { return program_.symbols[static_cast<std::size_t>(index)]; }

    void Declare(int index) {
        Symbol& s = program_.symbols[static_cast<std::size_t>(index)];
        const std::string key = Lower(s.name);
        if (IsBuiltinWord(key)) {
            Error(s.pos, "имя " + Quoted(s.name) + " занято");
        } else if (!names_.emplace(key, index).second) {
            Error(s.pos, "имя " + Quoted(s.name) + " уже объявлено");
        }
        if (s.kind == SymbolKind::Constant && s.valueExpr) {
            s.value = ConstantValue(*s.valueExpr, "значение константы должно быть целым числом");
        } else if (s.kind == SymbolKind::Array || s.kind == SymbolKind::Grid) {
            Bounds(s.lowExpr.get(), s.highExpr.get(), s.low, s.high);
            if (s.kind == SymbolKind::Grid) Bounds(s.low2Expr.get(), s.high2Expr.get(), s.low2, s.high2);
        }
    }

    void Bounds(Expr* lowExpr, Expr* highExpr, std::int32_t& low, std::int32_t& high) {
        if (!lowExpr || !highExpr) return;
        low = Bound(*lowExpr);
        high = Bound(*highExpr);
        if (low > high) {
            Error(lowExpr->pos, "нижняя граница массива больше верхней");
            high = low;
        }
    }

    std::int64_t ConstantValue(Expr& e, const char* notInteger) {
        const Type t = Expression(e);
        if (t == Type::Unknown) return 0;
        if (!IsInteger(t)) {
            Error(e.pos, notInteger);
            return 0;
        }
        if (!e.constant) {
            Error(e.pos, "здесь нужна константа");
            return 0;
        }
        return e.value;
    }

    std::int32_t Bound(Expr& e) {
        const std::int64_t v = ConstantValue(e, "граница массива должна быть целым числом");
        if (!FitsInteger(v)) {
            Error(e.pos, "граница массива вне диапазона integer");
            return 0;
        }
        return static_cast<std::int32_t>(v);
    }

    static std::int64_t CellsOf(const Symbol& s) {
        const std::int64_t rows = static_cast<std::int64_t>(s.high) - s.low + 1;
        return s.kind == SymbolKind::Grid ? rows * (static_cast<std::int64_t>(s.high2) - s.low2 + 1) : rows;
    }

    void PlaceInMemory() {
        int cell = 0;
        for (auto& s : program_.symbols)
            if (s.kind == SymbolKind::Scalar) s.firstCell = cell++;
        for (auto& s : program_.symbols) {
            if (s.kind != SymbolKind::Array && s.kind != SymbolKind::Grid) continue;
            s.firstCell = cell;
            if (cell + CellsOf(s) > kMaxCells) {
                // No cells, but the declared bounds stay for the messages about its indexes.
                Error(s.pos, "слишком много ячеек памяти: всех переменных вместе не больше " + std::to_string(kMaxCells));
                continue;
            }
            cell += static_cast<int>(CellsOf(s));
        }
    }

    const Symbol* Lookup(Expr& e) {
        auto it = names_.find(Lower(e.text));
        if (it == names_.end()) {
            Error(e.pos, "неизвестное имя " + Quoted(e.text));
            return nullptr;
        }
        e.symbol = it->second;
        return &SymbolAt(it->second);
    }

    // --- expressions ------------------------------------------------------------------------------

    // The expression's type; Unknown after an error already reported. Integer expressions are Integer when
    // Free Pascal computes them in 32 bits, Int64 when in 64 (any arithmetic, an int64 variable).
    Type Expression(Expr& e) {
        e.type = Infer(e);
        return e.type;
    }

    Type Infer(Expr& e) {
        switch (e.kind) {
        case ExprKind::Number: e.constant = true; return ConstantType(e.value);
        case ExprKind::Boolean: e.constant = true; return Type::Boolean;
        case ExprKind::String: return Type::String;
        case ExprKind::Name: return NameType(e);
        case ExprKind::Index: return ElementType(e);
        case ExprKind::Unary: return UnaryType(e);
        case ExprKind::Binary: return BinaryType(e);
        case ExprKind::Call: return CallType(e);
        case ExprKind::ListLiteral:
        case ExprKind::Compare: break;  // other languages' nodes: the Pascal parser makes none
        }
        return Type::Unknown;
    }

    std::string ExampleElement(const Symbol& s) const {
        const std::string first = s.name + "[" + std::to_string(s.low);
        return s.kind == SymbolKind::Grid ? first + ", " + std::to_string(s.low2) + "]" : first + "]";
    }

    Type NameType(Expr& e) {
        const Symbol* s = Lookup(e);
        if (!s) return Type::Unknown;
        if (s->kind == SymbolKind::Array || s->kind == SymbolKind::Grid) {
            Error(e.pos, "массив " + Quoted(s->name) + " без индекса: нужен элемент, например " + ExampleElement(*s));
            return Type::Unknown;
        }
        if (s->kind == SymbolKind::Constant) {
            e.constant = true;
            e.value = s->value;
            return ConstantType(s->value);
        }
        return s->type;
    }

    Type ElementType(Expr& e) {
        const Symbol* s = Lookup(*e.left);
        e.symbol = e.left->symbol;
        const bool grid = s && s->kind == SymbolKind::Grid;
        const bool second = !e.args.empty();
        const Type row = IndexType(*e.right, s, grid ? "строки " : "", s ? s->low : 0, s ? s->high : 0);
        const Type column = second ? IndexType(*e.args[0], grid ? s : nullptr, "столбца ", s ? s->low2 : 0, s ? s->high2 : 0) : row;
        if (!s) return Type::Unknown;
        if (s->kind != SymbolKind::Array && s->kind != SymbolKind::Grid) {
            Error(e.pos, Quoted(s->name) + " не массив");
            return Type::Unknown;
        }
        if (grid && !second) {
            Error(e.pos, "у двумерного массива " + Quoted(s->name) + " два индекса, например " + ExampleElement(*s));
            return Type::Unknown;
        }
        if (!grid && second) {
            Error(e.args[0]->pos, "у массива " + Quoted(s->name) + " один индекс");
            return Type::Unknown;
        }
        if (row == Type::Unknown || column == Type::Unknown) return s->type;
        return s->type;
    }

    // One index: an integer, and when constant inside its bounds.
    Type IndexType(Expr& index, const Symbol* s, const char* which, std::int32_t low, std::int32_t high) {
        const Type t = Expression(index);
        if (t == Type::Unknown || !s || (s->kind != SymbolKind::Array && s->kind != SymbolKind::Grid)) return t;
        if (!IsInteger(t)) {
            Error(index.pos, "индекс должен быть целым");
            return Type::Unknown;
        }
        if (index.constant && (index.value < low || index.value > high)) {
            Error(index.pos, "индекс " + std::string(which) + std::to_string(index.value) + " вне границ массива " +
                                 s->name + Dimensions(*s));
        }
        return t;
    }

    static std::string Dimensions(const Symbol& s) {
        std::string text = "[" + std::to_string(s.low) + ".." + std::to_string(s.high);
        if (s.kind == SymbolKind::Grid) text += ", " + std::to_string(s.low2) + ".." + std::to_string(s.high2);
        return text + "]";
    }

    Type UnaryType(Expr& e) {
        const Type t = Expression(*e.left);
        if (t == Type::Unknown) return t;
        if (e.op == Op::Not ? (!IsInteger(t) && t != Type::Boolean) : !IsInteger(t)) {
            Error(e.pos, e.op == Op::Not ? "«not» применим к условию или к целому" : "знак применим только к целому");
            return Type::Unknown;
        }
        if (!e.left->constant) return e.op == Op::Not ? t : Type::Int64;  // a sign computes in 64 bits
        e.constant = true;
        const std::int64_t v = e.left->value;
        if (e.op == Op::Neg && v == std::numeric_limits<std::int64_t>::min()) {
            Error(e.pos, "переполнение при вычислении константы");
            e.constant = false;
        }
        e.value = e.op == Op::Neg ? -v : e.op == Op::Plus ? v : (t == Type::Boolean ? !v : ~v);
        return t == Type::Boolean ? t : ConstantType(e.value);
    }

    static bool IsRelation(Op op) { return op >= Op::Eq && op <= Op::Ge; }

    Type BinaryType(Expr& e) {
        const Type l = Expression(*e.left);
        const Type r = Expression(*e.right);
        if (l == Type::Unknown || r == Type::Unknown) return Type::Unknown;
        Type result = Type::Int64;
        if (IsRelation(e.op)) {
            if (!(IsInteger(l) && IsInteger(r)) && !(l == Type::Boolean && r == Type::Boolean))
                return Mismatch(e, "сравнивать можно два целых или два условия");
            result = Type::Boolean;
        } else if (e.op == Op::And || e.op == Op::Or) {
            if (IsInteger(l) && IsInteger(r)) {
                result = l == Type::Int64 || r == Type::Int64 ? Type::Int64 : Type::Integer;
            } else if (l == Type::Boolean && r == Type::Boolean) {
                result = Type::Boolean;
            } else {
                return Mismatch(e, "«and» и «or» соединяют два условия (в скобках) или два целых");
            }
        } else if (!IsInteger(l) || !IsInteger(r)) {
            return Mismatch(e, "арифметика только над целыми");
        }
        if ((e.op == Op::Div || e.op == Op::Mod) && e.right->constant && e.right->value == 0) {
            Error(e.pos, "деление на ноль");
            return result;
        }
        if (e.left->constant && e.right->constant) {
            auto v = FoldArithmetic(e.op, e.left->value, e.right->value);
            if (!v) {
                Error(e.pos, "переполнение при вычислении константы");
                return result;
            }
            e.constant = true;
            e.value = *v;
            if (result != Type::Boolean) result = ConstantType(e.value);
        } else if (auto known = DroppedOperand(e)) {
            e.constant = true;
            e.value = *known;
        } else if (e.op == Op::Div && e.right->constant && e.right->value == 1) {
            result = l;  // x div 1 is x itself, of x's width
        }
        return result;
    }

    // Free Pascal folds x * 0, x and 0, x mod 1, x and false and x or true to a constant without computing x
    // (unless x calls a routine), so an error inside x never happens.
    static std::optional<std::int64_t> DroppedOperand(const Expr& e) {
        const Expr& l = *e.left;
        const Expr& r = *e.right;
        auto is = [](const Expr& x, std::int64_t v) { return x.constant && x.value == v; };
        if (e.op == Op::Mod && is(r, 1)) return 0;
        if (l.type == Type::Boolean) {
            if (e.op == Op::And && is(r, 0) && !HasCall(l)) return 0;
            if (e.op == Op::Or && is(r, 1) && !HasCall(l)) return 1;
            if (e.op == Op::And && is(l, 0) && !HasCall(r)) return 0;
            if (e.op == Op::Or && is(l, 1) && !HasCall(r)) return 1;
            return std::nullopt;
        }
        if (e.op != Op::Mul && e.op != Op::And) return std::nullopt;
        if ((is(r, 0) && !HasCall(l)) || (is(l, 0) && !HasCall(r))) return 0;
        return std::nullopt;
    }

    // abs and sqr keep their argument's width (a 32-bit argument's result wraps at 32 bits); odd is a condition.
    Type CallType(Expr& e) {
        const Type t = Expression(*e.args[0]);
        if (t == Type::Unknown) return t;
        if (!IsInteger(t)) {
            Error(e.args[0]->pos, Quoted(e.text) + " применим только к целому");
            return Type::Unknown;
        }
        const Expr& arg = *e.args[0];
        if (!arg.constant) return e.text == "odd" ? Type::Boolean : t;
        e.constant = true;
        if (e.text == "odd") {
            e.value = arg.value % 2 != 0;
            return Type::Boolean;
        }
        if (e.text == "abs") {
            e.value = AbsOf(arg.value, ConstantType(arg.value));
            return ConstantType(e.value);
        }
        if (__builtin_mul_overflow(arg.value, arg.value, &e.value)) {
            Error(e.pos, "переполнение при вычислении константы");
            e.constant = false;
            return Type::Int64;
        }
        return ConstantType(e.value);
    }

    Type Mismatch(Expr& e, const char* message) {
        Error(e.pos, message);
        return Type::Unknown;
    }

    // A value to be stored in a variable of type target: the types must agree and a constant must fit.
    void ValueFor(Type target, Expr& e) {
        const Type t = Expression(e);
        if (t == Type::Unknown || target == Type::Unknown) return;
        if (target == Type::Boolean) {
            if (t != Type::Boolean) Error(e.pos, "ожидалось условие (true или false), а не " + Described(t));
        } else if (!IsInteger(t)) {
            Error(e.pos, "ожидалось целое выражение");
        } else if (target == Type::Integer && e.constant && !FitsInteger(e.value)) {
            Error(e.pos, "значение " + std::to_string(e.value) + " вне диапазона integer");
        }
    }

    static std::string Described(Type t) { return t == Type::String ? "строка" : "целое"; }

    void Condition(Expr& e) {
        const Type t = Expression(e);
        if (t != Type::Unknown && t != Type::Boolean) Error(e.pos, "ожидалось условие (сравнение), а не " + Described(t));
    }

    // --- statements -------------------------------------------------------------------------------

    void Statement(Stmt& s) {
        switch (s.kind) {
        case StmtKind::Empty: break;
        case StmtKind::Assign: Assignment(s); break;
        case StmtKind::If:
            Condition(*s.expr);
            Statement(*s.body);
            if (s.elseBody) Statement(*s.elseBody);
            break;
        case StmtKind::While:
            Condition(*s.expr);
            Loop(*s.body);
            break;
        case StmtKind::Repeat:
            ++loops_;
            for (auto& inner : s.list) Statement(*inner);
            --loops_;
            Condition(*s.expr);
            break;
        case StmtKind::Compound:
            for (auto& inner : s.list) Statement(*inner);
            break;
        case StmtKind::For: ForLoop(s); break;
        case StmtKind::Write: Write(s); break;
        case StmtKind::Case: Case(s); break;
        case StmtKind::Call: IncDec(s); break;
        case StmtKind::Read: Read(s); break;
        case StmtKind::Break:
        case StmtKind::Continue:
            if (loops_ == 0) Error(s.pos, Quoted(s.kind == StmtKind::Break ? "break" : "continue") + " можно писать только внутри цикла");
            break;
        case StmtKind::Exit: break;
        case StmtKind::ForEach:
        case StmtKind::Pass: throw std::logic_error("the Pascal parser made a statement it cannot check");
        }
    }

    void Loop(Stmt& body) {
        ++loops_;
        Statement(body);
        --loops_;
    }

    // The target must be a variable; a running loop's variable may not be changed. Gives the target's type.
    Type Target(Expr& target) {
        const Type t = Expression(target);
        if (target.symbol < 0 || t == Type::Unknown) return Type::Unknown;
        const Symbol& s = SymbolAt(target.symbol);
        if (s.kind == SymbolKind::Constant) {
            Error(target.pos, "нельзя присвоить значение константе " + Quoted(s.name));
            return Type::Unknown;
        }
        if (target.kind == ExprKind::Name &&
            std::find(loopVariables_.begin(), loopVariables_.end(), target.symbol) != loopVariables_.end()) {
            Error(target.pos, "нельзя менять переменную цикла " + Quoted(s.name) + " внутри цикла");
        }
        return t;
    }

    void Assignment(Stmt& s) { ValueFor(Target(*s.target), *s.expr); }

    void ForLoop(Stmt& s) {
        Expr& v = *s.variable;
        Type type = Type::Unknown;
        if (v.kind == ExprKind::Index) {
            Expression(v);
            Error(v.pos, "переменная цикла должна быть простой переменной, не элементом массива");
        } else {
            type = Target(v);
            if (type == Type::Boolean) {
                Error(v.pos, "переменная цикла должна быть целой");
                type = Type::Unknown;
            }
        }
        ValueFor(type == Type::Unknown ? Type::Integer : type, *s.from);
        ValueFor(type == Type::Unknown ? Type::Integer : type, *s.to);
        const bool scalar = v.symbol >= 0 && v.kind == ExprKind::Name && SymbolAt(v.symbol).kind == SymbolKind::Scalar;
        if (scalar) loopVariables_.push_back(v.symbol);
        Loop(*s.body);
        if (scalar) loopVariables_.pop_back();
    }

    // Integers, conditions (printed TRUE/FALSE) and strings can all be written.
    void Write(Stmt& s) {
        for (auto& arg : s.args) {
            Expression(*arg.value);
            if (!arg.width) continue;
            const Type w = Expression(*arg.width);
            if (w != Type::Unknown && !IsInteger(w)) Error(arg.width->pos, "ширина должна быть целой");
        }
    }

    // The selector is an integer or a condition; every label a constant of its type, no value chosen twice.
    void Case(Stmt& s) {
        const Type selector = Expression(*s.expr);
        if (selector != Type::Unknown && !IsInteger(selector) && selector != Type::Boolean) {
            Error(s.expr->pos, "в «case» выбирают по целому значению или по условию");
        }
        std::vector<std::pair<std::int64_t, std::int64_t>> chosen;
        for (auto& arm : s.arms) {
            for (auto& label : arm.labels) {
                const auto low = Label(*label.low, selector);
                const auto high = label.high ? Label(*label.high, selector) : low;
                if (!low || !high) continue;
                if (*high < *low) {
                    Error(label.low->pos, "в диапазоне варианта начало больше конца");
                    continue;
                }
                const bool taken = std::any_of(chosen.begin(), chosen.end(), [&](const auto& range) {
                    return *low <= range.second && range.first <= *high;
                });
                if (taken) Error(label.low->pos, "значение варианта уже встречалось выше");
                chosen.emplace_back(*low, *high);
            }
            Statement(*arm.body);
        }
        if (s.elseBody) Statement(*s.elseBody);
        // One arm for both true and false: Free Pascal runs it without computing the condition at all.
        if (selector == Type::Boolean && s.arms.size() == 1 && CoversBoth(chosen)) {
            s.expr->constant = true;
            s.expr->value = 1;
        }
    }

    static bool CoversBoth(const std::vector<std::pair<std::int64_t, std::int64_t>>& ranges) {
        auto covers = [&](std::int64_t v) {
            return std::any_of(ranges.begin(), ranges.end(), [v](const auto& r) { return r.first <= v && v <= r.second; });
        };
        return covers(0) && covers(1);
    }

    std::optional<std::int64_t> Label(Expr& e, Type selector) {
        const Type t = Expression(e);
        if (t == Type::Unknown || selector == Type::Unknown) return std::nullopt;
        if ((selector == Type::Boolean) != (t == Type::Boolean)) {
            Error(e.pos, "тип значения варианта не совпадает с типом выражения в «case»");
            return std::nullopt;
        }
        if (!e.constant) {
            Error(e.pos, "значение варианта должно быть константой");
            return std::nullopt;
        }
        if (selector == Type::Integer && !FitsInteger(e.value)) {
            Error(e.pos, "значение " + std::to_string(e.value) + " вне диапазона integer");
            return std::nullopt;
        }
        return e.value;
    }

    // inc(x[, n]) and dec(x[, n]): x an integer variable, n an integer.
    void IncDec(Stmt& s) {
        Expr& target = *s.callArgs[0];
        const Type t = Target(target);
        if (t == Type::Boolean) Error(target.pos, Quoted(s.name) + " меняет только целую переменную");
        if (s.callArgs.size() > 1) ValueFor(Type::Int64, *s.callArgs[1]);
    }

    void Read(Stmt& s) {
        for (auto& target : s.targets) {
            const Type t = Target(*target);
            if (t == Type::Boolean) Error(target->pos, "ввести можно только целое число, а не значение типа boolean");
        }
    }

    Program& program_;
    std::vector<Diagnostic>& errors_;
    std::map<std::string, int> names_;
    std::vector<int> loopVariables_;
    int loops_ = 0;
};

}  // namespace

void Check(Program& program, std::vector<Diagnostic>& errors) { Checker(program, errors).Run(); }

}  // namespace pascal
