// Two walks over the tree: first which names are lists, then types and the subset's limits, statement by statement.
#include "checker.h"

#include <algorithm>
#include <array>
#include <map>

namespace python {
namespace {

enum class Kind : std::uint8_t { Unknown, Scalar, List };

bool IntLike(Type t) { return t == Type::Integer || t == Type::Boolean; }
bool IsPlaceholder(const Expr& e) { return e.kind == ExprKind::Name && e.text.empty(); }
bool IsCall(const Expr& e, std::string_view name) { return e.kind == ExprKind::Call && e.text == name; }

const std::array<std::string_view, 14> kBuiltins = {"print", "len", "abs", "min", "max", "sum", "int", "input",
                                                     "range", "list", "map", "append", "pop", "split"};
bool IsBuiltin(std::string_view name) { return std::find(kBuiltins.begin(), kBuiltins.end(), name) != kBuiltins.end(); }

class Checker {
public:
    Checker(Program& program, std::vector<Diagnostic>& errors) : program_(program), errors_(errors) {}

    void Run() {
        for (auto& s : program_.body) Collect(*s);
        for (std::size_t i = 0; i < assigned_.size(); ++i) AddSymbol(assigned_[i]);
        for (const std::string& name : readOnly_) AddSymbol(name);
        InferKinds();
        for (std::size_t i = 0; i < program_.symbols.size(); ++i) {
            Symbol& s = program_.symbols[i];
            s.kind = kinds_[i] == Kind::List ? SymbolKind::List : SymbolKind::Scalar;
            s.type = Type::Integer;
            s.firstCell = -1;
        }
        for (auto& s : program_.body) Statement(*s);
        for (std::size_t i = 0; i < program_.symbols.size(); ++i) {
            Symbol& s = program_.symbols[i];
            if (s.kind == SymbolKind::Scalar && onlyBooleans_[i] && everAssigned_[i]) s.type = Type::Boolean;
        }
    }

private:
    void Error(Pos pos, std::string message) { errors_.push_back({pos, std::move(message)}); }

    // --- names -----------------------------------------------------------------------------------

    void NoteAssigned(const Expr& target) {
        if (target.kind != ExprKind::Name || target.text.empty()) return;
        if (std::find(assigned_.begin(), assigned_.end(), target.text) == assigned_.end()) assigned_.push_back(target.text);
        assignedNames_.insert({target.text, target.pos});
    }

    void NoteRead(const Expr& e) {
        if (e.kind == ExprKind::Name && !e.text.empty()) {
            if (std::find(readOnly_.begin(), readOnly_.end(), e.text) == readOnly_.end()) readOnly_.push_back(e.text);
        }
        if (e.kind == ExprKind::Call) called_.insert({e.text, e.pos});
        if (e.left) NoteRead(*e.left);
        if (e.right) NoteRead(*e.right);
        for (const auto& a : e.args) NoteRead(*a);
    }

    void NoteTarget(const Expr& target) {
        NoteAssigned(target);
        if (target.kind == ExprKind::Index) NoteRead(target);
    }

    void Collect(const Stmt& s) {
        if (s.target) NoteTarget(*s.target);
        for (const auto& t : s.targets) NoteTarget(*t);
        if (s.variable) NoteTarget(*s.variable);
        for (const Expr* e : {s.expr.get(), s.separator.get(), s.ending.get()})
            if (e) NoteRead(*e);
        for (const auto& v : s.values) NoteRead(*v);
        for (const auto& a : s.args) NoteRead(*a.value);
        for (const auto& a : s.callArgs) NoteRead(*a);
        if (s.kind == StmtKind::Call) called_.insert({s.name, s.pos});
        if (s.body) Collect(*s.body);
        if (s.elseBody) Collect(*s.elseBody);
        for (const auto& inner : s.list) Collect(*inner);
    }

    void AddSymbol(const std::string& name) {
        if (symbols_.count(name)) return;
        symbols_[name] = static_cast<int>(program_.symbols.size());
        Symbol s;
        s.name = name;
        program_.symbols.push_back(std::move(s));
        kinds_.push_back(Kind::Unknown);
        onlyBooleans_.push_back(true);
        everAssigned_.push_back(false);
    }

    int SymbolOf(const std::string& name) const {
        auto it = symbols_.find(name);
        return it == symbols_.end() ? -1 : it->second;
    }

    // --- which names are lists ---------------------------------------------------------------------

    Kind Listness(const Expr& e) const {
        switch (e.kind) {
        case ExprKind::ListLiteral: return Kind::List;
        case ExprKind::Name: {
            const int s = SymbolOf(e.text);
            return s < 0 ? Kind::Unknown : kinds_[static_cast<std::size_t>(s)];
        }
        case ExprKind::Binary:
            if (e.op == Op::Mul) {
                const Kind l = Listness(*e.left);
                const Kind r = Listness(*e.right);
                if (l == Kind::List || r == Kind::List) return Kind::List;
                return l == Kind::Unknown || r == Kind::Unknown ? Kind::Unknown : Kind::Scalar;
            }
            if (e.op == Op::AndThen || e.op == Op::OrElse) return Listness(*e.left);
            return Kind::Scalar;
        case ExprKind::Call: return e.text == "list" ? Kind::List : Kind::Scalar;
        default: return Kind::Scalar;
        }
    }

    void Assignments(const Stmt& s, std::vector<std::pair<const Expr*, const Expr*>>& pairs, std::vector<const Expr*>& scalars,
                     std::vector<const Expr*>& lists) {
        switch (s.kind) {
        case StmtKind::Assign:
            if (s.augment != Op::None) break;
            if (s.target) pairs.emplace_back(s.target.get(), s.expr.get());
            if (s.chained) {
                for (const auto& t : s.targets) pairs.emplace_back(t.get(), s.expr.get());
            } else if (!s.values.empty()) {
                for (std::size_t i = 0; i < s.targets.size() && i < s.values.size(); ++i)
                    pairs.emplace_back(s.targets[i].get(), s.values[i].get());
            } else {
                for (const auto& t : s.targets) scalars.push_back(t.get());
            }
            break;
        case StmtKind::Read:
            for (const auto& t : s.targets)
                (IsListRead(s) ? lists : scalars).push_back(t.get());
            break;
        case StmtKind::ForEach: scalars.push_back(s.variable.get()); break;
        default: break;
        }
        if (s.body) Assignments(*s.body, pairs, scalars, lists);
        if (s.elseBody) Assignments(*s.elseBody, pairs, scalars, lists);
        for (const auto& inner : s.list) Assignments(*inner, pairs, scalars, lists);
    }

    void UsedAsList(const Expr& e) {
        if (e.kind == ExprKind::Name) {
            const int s = SymbolOf(e.text);
            if (s >= 0 && kinds_[static_cast<std::size_t>(s)] == Kind::Unknown) kinds_[static_cast<std::size_t>(s)] = Kind::List;
        }
    }

    void ListUses(const Expr& e) {
        if (e.kind == ExprKind::Index) UsedAsList(*e.left);
        if (e.kind == ExprKind::Call && (e.text == "len" || e.text == "sum" || e.text == "pop" || e.text == "append" ||
                                         ((e.text == "min" || e.text == "max") && e.args.size() == 1)) &&
            !e.args.empty())
            UsedAsList(*e.args[0]);
        if (e.left) ListUses(*e.left);
        if (e.right) ListUses(*e.right);
        for (const auto& a : e.args) ListUses(*a);
    }

    void ListUses(const Stmt& s) {
        if (s.kind == StmtKind::Call && !s.callArgs.empty()) UsedAsList(*s.callArgs[0]);
        if (s.kind == StmtKind::ForEach && s.expr && !IsCall(*s.expr, "range")) UsedAsList(*s.expr);
        for (const Expr* e : {s.target.get(), s.expr.get()})
            if (e) ListUses(*e);
        for (const auto& t : s.targets) ListUses(*t);
        for (const auto& v : s.values) ListUses(*v);
        for (const auto& a : s.args) ListUses(*a.value);
        for (const auto& a : s.callArgs) ListUses(*a);
        if (s.body) ListUses(*s.body);
        if (s.elseBody) ListUses(*s.elseBody);
        for (const auto& inner : s.list) ListUses(*inner);
    }

    void SetKind(const Expr* target, Kind kind) {
        if (target->kind != ExprKind::Name || kind == Kind::Unknown) return;
        auto& k = kinds_[static_cast<std::size_t>(SymbolOf(target->text))];
        if (k == Kind::Unknown) {
            k = kind;
            changed_ = true;
        }
    }

    void InferKinds() {
        std::vector<std::pair<const Expr*, const Expr*>> pairs;
        std::vector<const Expr*> scalars;
        std::vector<const Expr*> lists;
        for (const auto& s : program_.body) Assignments(*s, pairs, scalars, lists);
        for (const Expr* t : lists) SetKind(t, Kind::List);
        for (const Expr* t : scalars) SetKind(t, Kind::Scalar);
        do {
            changed_ = false;
            for (const auto& [target, value] : pairs) SetKind(target, Listness(*value));
        } while (changed_);
        for (const auto& s : program_.body) ListUses(*s);
        // Assigned only from names never assigned: lists if used as lists, else scalars.
        do {
            changed_ = false;
            for (const auto& [target, value] : pairs) SetKind(target, Listness(*value));
        } while (changed_);
        for (auto& k : kinds_)
            if (k == Kind::Unknown) k = Kind::Scalar;
    }

    static bool IsListRead(const Stmt& s) { return s.kind == StmtKind::Read && s.name == "list"; }

    // --- statements ------------------------------------------------------------------------------

    bool IsListSymbol(const Expr& e) const {
        return e.kind == ExprKind::Name && e.symbol >= 0 && program_.symbols[static_cast<std::size_t>(e.symbol)].kind == SymbolKind::List;
    }

    void Statement(Stmt& s) {
        switch (s.kind) {
        case StmtKind::Empty:
        case StmtKind::Pass:
        case StmtKind::Break:
        case StmtKind::Continue: break;
        case StmtKind::Assign: Assign(s); break;
        case StmtKind::Read: Read(s); break;
        case StmtKind::Write: Write(s); break;
        case StmtKind::If:
            Truth(*s.expr);
            Statement(*s.body);
            if (s.elseBody) Statement(*s.elseBody);
            break;
        case StmtKind::While:
            Truth(*s.expr);
            Statement(*s.body);
            break;
        case StmtKind::ForEach: ForEach(s); break;
        case StmtKind::Compound:
            for (auto& inner : s.list) Statement(*inner);
            break;
        case StmtKind::Call: CallStatement(s); break;
        default: Error(s.pos, "этот оператор не поддерживается"); break;
        }
    }

    // A name or element receiving a value of type t.
    void Target(Expr& target, Type t, const Expr* value) {
        if (target.kind == ExprKind::Name) {
            if (IsPlaceholder(target)) return;
            BindName(target);
            const auto sym = static_cast<std::size_t>(target.symbol);
            const bool list = program_.symbols[sym].kind == SymbolKind::List;
            everAssigned_[sym] = true;
            if (t != Type::Boolean) onlyBooleans_[sym] = false;
            if (t == Type::Unknown) return;
            if (list != (t == Type::List)) {
                Error(value ? value->pos : target.pos, "переменной " + target.text + " присваивается то список, то число: так нельзя");
            }
            target.type = list ? Type::List : Type::Integer;
            return;
        }
        if (target.kind == ExprKind::Index) {
            Value(target);
            if (t == Type::List) Error(value ? value->pos : target.pos, "элементом списка может быть только число: списки списков не поддерживаются");
            return;
        }
        Error(target.pos, "присвоить можно только переменной или элементу списка");
    }

    void BindName(Expr& name) {
        name.symbol = SymbolOf(name.text);
        const auto sym = static_cast<std::size_t>(name.symbol);
        name.type = program_.symbols[sym].kind == SymbolKind::List ? Type::List : Type::Integer;
        if (IsBuiltin(name.text) && called_.count(name.text))
            Error(name.pos, "имя " + name.text + " здесь и переменная, и встроенная функция: дайте переменной другое имя");
    }

    void Assign(Stmt& s) {
        if (s.augment != Op::None) {
            const Type v = Value(*s.expr);
            if (s.target->kind == ExprKind::Name && !IsPlaceholder(*s.target)) {
                BindName(*s.target);
                const auto sym = static_cast<std::size_t>(s.target->symbol);
                onlyBooleans_[sym] = false;
                everAssigned_[sym] = true;
                if (program_.symbols[sym].kind == SymbolKind::List) {
                    Error(s.target->pos, "составное присваивание списку (" + s.target->text + " += …) не поддерживается");
                    return;
                }
            } else {
                Target(*s.target, Type::Integer, nullptr);
            }
            if (v == Type::List) Error(s.expr->pos, "справа от составного присваивания должно быть число");
            return;
        }
        if (s.target) {
            Target(*s.target, Value(*s.expr), s.expr.get());
            return;
        }
        if (s.chained) {
            const Type v = Value(*s.expr);
            for (auto& t : s.targets) Target(*t, v, s.expr.get());
            return;
        }
        if (!s.values.empty()) {
            std::vector<Type> types;
            for (auto& v : s.values) types.push_back(Value(*v));
            for (std::size_t i = 0; i < s.targets.size(); ++i)
                Target(*s.targets[i], i < types.size() ? types[i] : Type::Unknown, i < s.values.size() ? s.values[i].get() : nullptr);
            return;
        }
        const Type v = Value(*s.expr);
        if (v != Type::List && v != Type::Unknown) Error(s.expr->pos, "распаковать можно только список");
        for (auto& t : s.targets) Target(*t, Type::Integer, nullptr);
    }

    void Prompt(Stmt& s) {
        if (!s.expr) return;
        if (s.expr->kind != ExprKind::String && !IsPlaceholder(*s.expr)) {
            Error(s.expr->pos, "подсказка input(...) может быть только строкой в кавычках");
            return;
        }
        s.expr->type = Type::String;
    }

    void Read(Stmt& s) {
        Prompt(s);
        const bool wholeList = IsListRead(s);
        for (auto& t : s.targets) Target(*t, wholeList ? Type::List : Type::Integer, nullptr);
    }

    void Write(Stmt& s) {
        for (auto& a : s.args) {
            if (a.value->kind == ExprKind::String) {
                a.value->type = Type::String;
                continue;
            }
            Value(*a.value);
        }
        for (Expr* e : {s.separator.get(), s.ending.get()}) {
            if (!e || IsPlaceholder(*e)) continue;
            if (e->kind != ExprKind::String) {
                Error(e->pos, "sep= и end= могут быть только строками в кавычках");
                continue;
            }
            e->type = Type::String;
        }
    }

    void ForEach(Stmt& s) {
        Expr& it = *s.expr;
        if (IsCall(it, "range")) {
            if (it.args.empty() || it.args.size() > 3) {
                Error(it.pos, "range(...) принимает от одного до трёх чисел");
            }
            for (auto& a : it.args) Integer(*a, "аргументы range(...) должны быть целыми числами");
            it.type = Type::List;
        } else {
            const Type t = Value(it);
            if (t != Type::List && t != Type::Unknown) Error(it.pos, "цикл for проходит по range(...) или по списку");
        }
        Target(*s.variable, Type::Integer, nullptr);
        Statement(*s.body);
    }

    void CallStatement(Stmt& s) {
        Expr& list = *s.callArgs[0];
        if (Value(list) != Type::List && list.type != Type::Unknown) Error(list.pos, "метод ." + s.name + "() есть только у списков");
        if (list.kind != ExprKind::Name && !IsPlaceholder(list)) Error(list.pos, "." + s.name + "() поддерживается только у списка, названного именем");
        if (s.name == "append") {
            if (s.callArgs.size() != 2) {
                Error(s.pos, "append() добавляет ровно одно значение");
                return;
            }
            Integer(*s.callArgs[1], "в список можно добавить только число");
        } else {
            PopArgs(s.pos, s.callArgs);
        }
    }

    void PopArgs(Pos pos, std::vector<std::unique_ptr<Expr>>& args) {
        if (args.size() > 2) Error(pos, "pop() принимает не больше одного индекса");
        if (args.size() == 2) Integer(*args[1], "индекс должен быть целым числом");
    }

    // --- expressions -----------------------------------------------------------------------------

    void Integer(Expr& e, const char* message) {
        const Type t = Value(e);
        if (t != Type::Unknown && !IntLike(t)) Error(e.pos, message);
    }

    // A condition: anything may be tested; and/or/not only pass truth on.
    void Truth(Expr& e) {
        if (e.kind == ExprKind::Binary && (e.op == Op::AndThen || e.op == Op::OrElse)) {
            Truth(*e.left);
            Truth(*e.right);
            e.type = Type::Boolean;
            return;
        }
        if (e.kind == ExprKind::Unary && e.op == Op::Not) {
            Truth(*e.left);
            e.type = Type::Boolean;
            return;
        }
        Value(e);
    }

    Type Value(Expr& e) {
        e.type = Infer(e);
        return e.type;
    }

    Type Infer(Expr& e) {
        switch (e.kind) {
        case ExprKind::Number: return Type::Integer;
        case ExprKind::Boolean: return Type::Boolean;
        case ExprKind::String:
            Error(e.pos, "строки как значения не поддерживаются: строку можно только напечатать");
            return Type::Unknown;
        case ExprKind::Name: return Name(e);
        case ExprKind::Index: {
            const Type l = Value(*e.left);
            if (l != Type::List && l != Type::Unknown) Error(e.pos, "индекс можно брать только у списка");
            Integer(*e.right, "индекс должен быть целым числом");
            return Type::Integer;
        }
        case ExprKind::Unary:
            if (e.op == Op::Not) {
                Truth(*e.left);
                return Type::Boolean;
            }
            Integer(*e.left, "знак «-» или «+» ставится только перед числом");
            return Type::Integer;
        case ExprKind::Binary: return Binary(e);
        case ExprKind::Compare:
            for (auto& a : e.args) Integer(*a, "сравнивать можно только числа");
            return Type::Boolean;
        case ExprKind::Call: return Call(e);
        case ExprKind::ListLiteral:
            for (auto& a : e.args) {
                const Type t = Value(*a);
                if (t == Type::List) Error(a->pos, "списки списков не поддерживаются");
            }
            return Type::List;
        }
        return Type::Unknown;
    }

    Type Name(Expr& e) {
        if (IsPlaceholder(e)) return Type::Unknown;
        e.symbol = SymbolOf(e.text);
        if (IsBuiltin(e.text) && !assignedNames_.count(e.text)) {
            Error(e.pos, "функция " + e.text + " без вызова не поддерживается");
            return Type::Unknown;
        }
        if (e.symbol < 0) return Type::Unknown;
        const Symbol& s = program_.symbols[static_cast<std::size_t>(e.symbol)];
        return s.kind == SymbolKind::List ? Type::List : Type::Integer;
    }

    Type Binary(Expr& e) {
        const Type l = Value(*e.left);
        const Type r = Value(*e.right);
        if (l == Type::Unknown || r == Type::Unknown) return Type::Unknown;
        if (e.op == Op::AndThen || e.op == Op::OrElse) {
            if (!IntLike(l) || !IntLike(r)) {
                Error(e.pos, "and и or со списками допускаются только в условиях if и while");
                return Type::Unknown;
            }
            return l == Type::Boolean && r == Type::Boolean ? Type::Boolean : Type::Integer;
        }
        if (e.op == Op::Mul && (l == Type::List) != (r == Type::List)) {
            e.op = Op::Repeat;
            return Type::List;
        }
        if (l == Type::List || r == Type::List) {
            Error(e.pos, e.op == Op::Add ? "сложение списков не поддерживается" : "арифметика со списками не поддерживается");
            return Type::Unknown;
        }
        return Type::Integer;
    }

    Type Call(Expr& e) {
        const bool method = e.value == 1;
        e.value = 0;
        const std::string& f = e.text;
        auto count = [&](std::size_t lo, std::size_t hi) {
            if (e.args.size() < lo || e.args.size() > hi) {
                Error(e.pos, f + "(...): другое число аргументов");
                return false;
            }
            return true;
        };
        if (assignedNames_.count(f) && !method) {
            Error(e.pos, "имя " + f + " здесь и переменная, и встроенная функция: дайте переменной другое имя");
            return Type::Unknown;
        }
        if (f == "len" || f == "sum") {
            if (!count(1, 1)) return Type::Unknown;
            const Type t = Value(*e.args[0]);
            if (t != Type::List && t != Type::Unknown) Error(e.args[0]->pos, f + "(...) поддерживается только для списка");
            return Type::Integer;
        }
        if (f == "abs") {
            if (!count(1, 1)) return Type::Unknown;
            Integer(*e.args[0], "abs(...) — только для чисел");
            return Type::Integer;
        }
        if (f == "min" || f == "max") {
            if (e.args.empty()) return count(1, 1000), Type::Unknown;
            if (e.args.size() == 1) {
                const Type t = Value(*e.args[0]);
                if (t != Type::List && t != Type::Unknown) Error(e.args[0]->pos, f + "(...) от одного числа не имеет смысла: нужен список или несколько чисел");
                return Type::Integer;
            }
            bool booleans = true;
            for (auto& a : e.args) {
                Integer(*a, "min и max нескольких значений — только для чисел");
                booleans = booleans && a->type == Type::Boolean;
            }
            return booleans ? Type::Boolean : Type::Integer;
        }
        if (f == "int") {
            if (!count(1, 1)) return Type::Unknown;
            if (IsCall(*e.args[0], "input")) {
                Input(*e.args[0]);
                return Type::Integer;
            }
            Integer(*e.args[0], "int(...) поддерживается для чисел и для int(input())");
            return Type::Integer;
        }
        if (f == "pop") {
            const Type t = Value(*e.args[0]);
            if (t != Type::List && t != Type::Unknown) Error(e.args[0]->pos, "метод .pop() есть только у списков");
            if (e.args[0]->kind != ExprKind::Name && !IsPlaceholder(*e.args[0])) Error(e.args[0]->pos, ".pop() поддерживается только у списка, названного именем");
            PopArgs(e.pos, e.args);
            return Type::Integer;
        }
        if (f == "input") {
            Error(e.pos, "input() без int(...) даёт строку, а строки как значения не поддерживаются");
            return Type::Unknown;
        }
        if (f == "range") {
            Error(e.pos, "range(...) поддерживается только в заголовке цикла for");
            return Type::Unknown;
        }
        if (f == "print") {
            Error(e.pos, "print(...) внутри выражения не поддерживается");
            return Type::Unknown;
        }
        if (f == "append") {
            Error(e.pos, "append() ничего не возвращает: внутри выражения не поддерживается");
            return Type::Unknown;
        }
        if (f == "list" || f == "map" || f == "split") {
            Error(e.pos, "чтение списка поддерживается в виде a = list(map(int, input().split()))");
            return Type::Unknown;
        }
        Error(e.pos, "функция " + f + "() не поддерживается");
        return Type::Unknown;
    }

    void Input(Expr& input) {
        input.type = Type::String;
        if (input.args.size() > 1) Error(input.pos, "input(...) принимает не больше одной подсказки");
        if (input.args.size() == 1) {
            if (input.args[0]->kind != ExprKind::String && !IsPlaceholder(*input.args[0]))
                Error(input.args[0]->pos, "подсказка input(...) может быть только строкой в кавычках");
            input.args[0]->type = Type::String;
        }
    }

    Program& program_;
    std::vector<Diagnostic>& errors_;
    std::vector<std::string> assigned_;
    std::vector<std::string> readOnly_;
    std::multimap<std::string, Pos> assignedNames_;
    std::multimap<std::string, Pos> called_;
    std::map<std::string, int> symbols_;
    std::vector<Kind> kinds_;
    std::vector<bool> onlyBooleans_;
    std::vector<bool> everAssigned_;
    bool changed_ = false;
};

}  // namespace

void Check(Program& program, std::vector<Diagnostic>& errors) { Checker(program, errors).Run(); }

}  // namespace python
