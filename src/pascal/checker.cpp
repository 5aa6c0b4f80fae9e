// The checker: one walk over declarations, then one over statements.
#include "checker.h"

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

    void Declare(int index) {
        Symbol& s = program_.symbols[static_cast<std::size_t>(index)];
        const std::string key = Lower(s.name);
        if (key == "integer" || key == "write" || key == "writeln") {
            Error(s.pos, "имя " + Quoted(s.name) + " занято");
        } else if (!names_.emplace(key, index).second) {
            Error(s.pos, "имя " + Quoted(s.name) + " уже объявлено");
        }
        if (s.kind == SymbolKind::Constant && s.valueExpr) {
            s.value = ConstantValue(*s.valueExpr, "значение константы должно быть целым числом");
        } else if (s.kind == SymbolKind::Array && s.lowExpr && s.highExpr) {
            s.low = Bound(*s.lowExpr);
            s.high = Bound(*s.highExpr);
            if (s.low > s.high) {
                Error(s.lowExpr->pos, "нижняя граница массива больше верхней");
                s.high = s.low;
            }
        }
    }

    std::int64_t ConstantValue(Expr& e, const char* notInteger) {
        const Type t = Expression(e);
        if (t == Type::Unknown) return 0;
        if (t != Type::Integer) {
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

    void PlaceInMemory() {
        int cell = 0;
        for (auto& s : program_.symbols)
            if (s.kind == SymbolKind::Scalar) s.firstCell = cell++;
        for (auto& s : program_.symbols) {
            if (s.kind != SymbolKind::Array) continue;
            s.firstCell = cell;
            const std::int64_t size = static_cast<std::int64_t>(s.high) - s.low + 1;
            if (cell + size > kMaxCells) {
                // No cells, but the declared bounds stay for the messages about its indexes.
                Error(s.pos, "слишком много ячеек памяти: всех переменных вместе не больше " + std::to_string(kMaxCells));
                continue;
            }
            cell += static_cast<int>(size);
        }
    }

    const Symbol* Lookup(Expr& e) {
        auto it = names_.find(Lower(e.text));
        if (it == names_.end()) {
            Error(e.pos, "неизвестное имя " + Quoted(e.text));
            return nullptr;
        }
        e.symbol = it->second;
        return &program_.symbols[static_cast<std::size_t>(it->second)];
    }

    // --- expressions ------------------------------------------------------------------------------

    // The expression's type; Unknown after an error already reported.
    Type Expression(Expr& e) {
        e.type = Infer(e);
        return e.type;
    }

    Type Infer(Expr& e) {
        switch (e.kind) {
        case ExprKind::Number: e.constant = true; return Type::Integer;
        case ExprKind::Boolean: e.constant = true; return Type::Boolean;
        case ExprKind::String: return Type::String;
        case ExprKind::Name: return NameType(e);
        case ExprKind::Index: return ElementType(e);
        case ExprKind::Unary: return UnaryType(e);
        case ExprKind::Binary: return BinaryType(e);
        case ExprKind::Call:
        case ExprKind::ListLiteral:
        case ExprKind::Compare: break;  // other languages' nodes: the Pascal parser makes none
        }
        return Type::Unknown;
    }

    Type NameType(Expr& e) {
        const Symbol* s = Lookup(e);
        if (!s) return Type::Unknown;
        if (s->kind == SymbolKind::Array) {
            Error(e.pos, "массив " + Quoted(s->name) + " без индекса: нужен элемент, например " + s->name + "[" +
                             std::to_string(s->low) + "]");
            return Type::Unknown;
        }
        if (s->kind == SymbolKind::Constant) {
            e.constant = true;
            e.value = s->value;
        }
        return Type::Integer;
    }

    Type ElementType(Expr& e) {
        const Symbol* s = Lookup(e);
        const Type index = Expression(*e.left);
        if (!s) return Type::Unknown;
        if (s->kind != SymbolKind::Array) {
            Error(e.pos, Quoted(s->name) + " не массив");
            return Type::Unknown;
        }
        if (index == Type::Unknown) return Type::Integer;
        if (index != Type::Integer) {
            Error(e.left->pos, "индекс должен быть целым");
        } else if (e.left->constant && (e.left->value < s->low || e.left->value > s->high)) {
            Error(e.left->pos, "индекс " + std::to_string(e.left->value) + " вне границ массива " + s->name + "[" +
                                   std::to_string(s->low) + ".." + std::to_string(s->high) + "]");
        }
        return Type::Integer;
    }

    Type UnaryType(Expr& e) {
        const Type t = Expression(*e.left);
        if (t == Type::Unknown) return t;
        if (e.op == Op::Not ? (t != Type::Integer && t != Type::Boolean) : t != Type::Integer) {
            Error(e.pos, e.op == Op::Not ? "«not» применим к условию или к целому" : "знак применим только к целому");
            return Type::Unknown;
        }
        if (e.left->constant) {
            e.constant = true;
            const std::int64_t v = e.left->value;
            if (e.op == Op::Neg && v == std::numeric_limits<std::int64_t>::min()) {
                Error(e.pos, "переполнение при вычислении константы");
                e.constant = false;
            }
            e.value = e.op == Op::Neg ? -v : e.op == Op::Plus ? v : (t == Type::Boolean ? !v : ~v);
        }
        return t;
    }

    static bool IsRelation(Op op) { return op >= Op::Eq; }

    Type BinaryType(Expr& e) {
        const Type l = Expression(*e.left);
        const Type r = Expression(*e.right);
        if (l == Type::Unknown || r == Type::Unknown) return Type::Unknown;
        Type result = Type::Integer;
        if (IsRelation(e.op)) {
            if (l != r || l == Type::String) return Mismatch(e, "сравнивать можно два целых или два условия");
            result = Type::Boolean;
        } else if (e.op == Op::And || e.op == Op::Or) {
            if (l != r || l == Type::String)
                return Mismatch(e, "«and» и «or» соединяют два условия (в скобках) или два целых");
            result = l;
        } else if (l != Type::Integer || r != Type::Integer) {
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
        }
        return result;
    }

    Type Mismatch(Expr& e, const char* message) {
        Error(e.pos, message);
        return Type::Unknown;
    }

    // An integer expression to be stored in an integer: a constant must already fit.
    void IntegerValue(Expr& e) {
        const Type t = Expression(e);
        if (t == Type::Unknown) return;
        if (t != Type::Integer) {
            Error(e.pos, "ожидалось целое выражение");
        } else if (e.constant && !FitsInteger(e.value)) {
            Error(e.pos, "значение " + std::to_string(e.value) + " вне диапазона integer");
        }
    }

    void Condition(Expr& e) {
        const Type t = Expression(e);
        if (t != Type::Unknown && t != Type::Boolean) Error(e.pos, "ожидалось условие (сравнение), а не целое");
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
            Statement(*s.body);
            break;
        case StmtKind::Repeat:
            for (auto& inner : s.list) Statement(*inner);
            Condition(*s.expr);
            break;
        case StmtKind::Compound:
            for (auto& inner : s.list) Statement(*inner);
            break;
        case StmtKind::For: ForLoop(s); break;
        case StmtKind::Write: Write(s); break;
        case StmtKind::ForEach:
        case StmtKind::Case:
        case StmtKind::Call:
        case StmtKind::Read:
        case StmtKind::Break:
        case StmtKind::Continue:
        case StmtKind::Exit:
        case StmtKind::Pass: throw std::logic_error("the Pascal parser made a statement it cannot check");
        }
    }

    // The target must be a variable; a running loop's variable may not be changed.
    void Target(Expr& target) {
        const Type t = Expression(target);
        if (target.symbol < 0 || t == Type::Unknown) return;
        const Symbol& s = program_.symbols[static_cast<std::size_t>(target.symbol)];
        if (s.kind == SymbolKind::Constant) {
            Error(target.pos, "нельзя присвоить значение константе " + Quoted(s.name));
        } else if (std::find(loopVariables_.begin(), loopVariables_.end(), target.symbol) != loopVariables_.end()) {
            Error(target.pos, "нельзя менять переменную цикла " + Quoted(s.name) + " внутри цикла");
        }
    }

    void Assignment(Stmt& s) {
        Target(*s.target);
        IntegerValue(*s.expr);
    }

    void ForLoop(Stmt& s) {
        Expr& v = *s.variable;
        if (v.kind == ExprKind::Index) {
            Expression(v);
            Error(v.pos, "переменная цикла должна быть простой переменной, не элементом массива");
        } else {
            Target(v);
        }
        IntegerValue(*s.from);
        IntegerValue(*s.to);
        const bool scalar = v.symbol >= 0 && v.kind == ExprKind::Name &&
                            program_.symbols[static_cast<std::size_t>(v.symbol)].kind == SymbolKind::Scalar;
        if (scalar) loopVariables_.push_back(v.symbol);
        Statement(*s.body);
        if (scalar) loopVariables_.pop_back();
    }

    // Integers, conditions (printed TRUE/FALSE) and strings can all be written.
    void Write(Stmt& s) {
        for (auto& arg : s.args) {
            Expression(*arg.value);
            if (!arg.width) continue;
            const Type w = Expression(*arg.width);
            if (w != Type::Unknown && w != Type::Integer) Error(arg.width->pos, "ширина должна быть целой");
        }
    }

    Program& program_;
    std::vector<Diagnostic>& errors_;
    std::map<std::string, int> names_;
    std::vector<int> loopVariables_;
};

}  // namespace

void Check(Program& program, std::vector<Diagnostic>& errors) { Checker(program, errors).Run(); }

}  // namespace pascal
