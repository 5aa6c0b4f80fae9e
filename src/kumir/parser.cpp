// КуМир's subset: "алг … нач … кон" with цел/лог scalars and tables, нц для/пока/раз, нц … кц при, если, выбор,
// ввод, вывод with нс, выход, div/mod/iabs. Names are declared before use; a name's symbol and type are set here.
#include "parser.h"

#include <algorithm>
#include <limits>
#include <set>

namespace kumir {
namespace {

std::unique_ptr<Expr> NewExpr(ExprKind kind, Pos pos) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->pos = pos;
    return e;
}

std::string TypeName(Type t) { return t == Type::Boolean ? "лог" : "цел"; }

bool FitsInt32(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

class Parser {
public:
    Parser(const std::vector<Token>& tokens, std::vector<Diagnostic>& errors) : t_(tokens), errors_(errors) {}

    Program Run() {
        program_.language = Language::Kumir;
        SkipLineEnds();
        while (Is(Tok::Cel) || Is(Tok::Log)) {
            Declaration();
            SkipLineEnds();
        }
        if (!Expect(Tok::Alg, "программа начинается со слова «алг»")) return std::move(program_);
        while (!Is(Tok::Newline) && !Is(Tok::End) && !Is(Tok::Nach)) Next();  // the algorithm's name
        SkipLineEnds();
        if (!Expect(Tok::Nach, "после заголовка алгоритма нужно «нач»")) return std::move(program_);
        program_.body = Series({Tok::Kon}, 0);
        const Token& kon = Peek();
        if (Expect(Tok::Kon, "алгоритм кончается словом «кон»")) program_.endLine = kon.pos.line;
        SkipLineEnds();
        if (!Is(Tok::End)) Error(Peek().pos, "после «кон» ничего не должно быть: в программе один алгоритм");
        return std::move(program_);
    }

private:
    // --- tokens ---------------------------------------------------------------------------------------------
    const Token& Peek(std::size_t ahead = 0) const { return t_[std::min(at_ + ahead, t_.size() - 1)]; }
    bool Is(Tok kind) const { return Peek().kind == kind; }
    const Token& Next() {
        const Token& t = Peek();
        if (at_ + 1 < t_.size()) ++at_;
        last_ = t.pos.line;
        return t;
    }
    bool Accept(Tok kind) {
        if (!Is(kind)) return false;
        Next();
        return true;
    }
    void Error(Pos pos, std::string message) {
        if (!errors_.empty() && errors_.back().pos.line == pos.line && errors_.back().pos.column == pos.column) return;
        errors_.push_back({pos, std::move(message)});
    }
    bool Expect(Tok kind, const std::string& message) {
        if (Accept(kind)) return true;
        Error(Peek().pos, message + ", а встретилось " + Describe(Peek().kind));
        return false;
    }
    void SkipLineEnds() {
        while (Is(Tok::Newline) || Is(Tok::Semicolon)) Next();
    }
    // After an error the rest of the line is skipped.
    void SkipLine() {
        while (!Is(Tok::Newline) && !Is(Tok::Semicolon) && !Is(Tok::End)) Next();
    }

    // --- declarations -----------------------------------------------------------------------------------------
    int Find(const std::string& name) const {
        for (std::size_t i = 0; i < program_.symbols.size(); ++i)
            if (program_.symbols[i].name == name) return static_cast<int>(i);
        return -1;
    }

    std::int32_t Bound() {
        const Pos pos = Peek().pos;
        auto e = Expression(0);
        if (!e) return 0;
        if (!e->constant || e->type != Type::Integer || !FitsInt32(e->value)) {
            Error(pos, "граница таблицы должна быть целым числом");
            return 0;
        }
        return static_cast<std::int32_t>(e->value);
    }

    void Declaration() {
        const Token& typeWord = Next();
        const Type type = typeWord.kind == Tok::Log ? Type::Boolean : Type::Integer;
        const bool table = Accept(Tok::Tab);
        do {
            const Token& name = Peek();
            if (!Expect(Tok::Name, "ожидалось имя величины")) {
                SkipLine();
                return;
            }
            Symbol s;
            s.name = name.text;
            s.pos = name.pos;
            s.firstLine = s.lastLine = name.pos.line;
            s.type = type;
            s.kind = SymbolKind::Scalar;
            if (table) {
                s.kind = SymbolKind::Array;
                if (!Expect(Tok::LBracket, "у таблицы нужны границы: " + name.text + "[0:10]")) {
                    SkipLine();
                    return;
                }
                s.low = Bound();
                Expect(Tok::Colon, "границы таблицы пишутся через «:»");
                s.high = Bound();
                if (Accept(Tok::Comma)) {
                    s.kind = SymbolKind::Grid;
                    s.low2 = Bound();
                    Expect(Tok::Colon, "границы таблицы пишутся через «:»");
                    s.high2 = Bound();
                }
                if (Is(Tok::Comma)) Error(Peek().pos, "таблицы больше чем с двумя индексами не поддерживаются");
                Expect(Tok::RBracket, "ожидалось «]»");
                if (s.high < s.low || (s.kind == SymbolKind::Grid && s.high2 < s.low2))
                    Error(name.pos, "у таблицы " + name.text + " нижняя граница больше верхней");
            }
            if (Find(s.name) >= 0) Error(name.pos, "величина " + s.name + " уже описана");
            else program_.symbols.push_back(std::move(s));
        } while (Accept(Tok::Comma));
        if (!Is(Tok::Newline) && !Is(Tok::Semicolon) && !Is(Tok::End)) {
            Error(Peek().pos, "ожидался конец описания, а встретилось " + Describe(Peek().kind));
            SkipLine();
        }
    }

    // --- commands ---------------------------------------------------------------------------------------------
    std::vector<std::unique_ptr<Stmt>> Series(std::initializer_list<Tok> stops, int depth) {
        std::vector<std::unique_ptr<Stmt>> list;
        while (true) {
            SkipLineEnds();
            // кон ends every series: an unclosed loop or если is reported where кон stands
            if (Is(Tok::End) || Is(Tok::Kon) || std::find(stops.begin(), stops.end(), Peek().kind) != stops.end()) return list;
            if (Is(Tok::Cel) || Is(Tok::Log)) {
                if (depth > 0) Error(Peek().pos, "описывайте величины в начале алгоритма, не внутри цикла или «если»");
                Declaration();
                continue;
            }
            const std::size_t before = at_;
            if (auto s = Command(depth)) list.push_back(std::move(s));
            if (at_ == before) Next();  // never stuck on a token
        }
    }

    std::unique_ptr<Stmt> NewStmt(StmtKind kind, const Token& first) {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->pos = first.pos;
        s->stepLine = first.pos.line;
        return s;
    }

    std::unique_ptr<Stmt> Command(int depth) {
        if (depth > kMaxNesting) {
            Error(Peek().pos, "слишком глубокая вложенность");
            SkipLine();
            return nullptr;
        }
        const Token& first = Peek();
        std::unique_ptr<Stmt> s;
        switch (first.kind) {
        case Tok::Name: s = Assignment(); break;
        case Tok::Vvod: s = Input(); break;
        case Tok::Vyvod: s = Output(); break;
        case Tok::Nc: s = Loop(depth); break;
        case Tok::Esli: s = If(depth); break;
        case Tok::Vybor: s = Choice(depth); break;
        case Tok::Vyhod:
            Next();
            s = NewStmt(loops_ > 0 ? StmtKind::Break : StmtKind::Exit, first);
            break;
        default:
            Error(first.pos, "ожидалась команда, а встретилось " + Describe(first.kind));
            SkipLine();
            return nullptr;
        }
        if (s) s->lastLine = last_;
        if (!Is(Tok::Newline) && !Is(Tok::Semicolon) && !Is(Tok::End) && !IsSeriesEnd()) {
            Error(Peek().pos, "ожидался конец команды, а встретилось " + Describe(Peek().kind));
            SkipLine();
        }
        return s;
    }

    bool IsSeriesEnd() const {
        switch (Peek().kind) {
        case Tok::Kc: case Tok::KcPri: case Tok::Vse: case Tok::Inache: case Tok::Pri: case Tok::Kon: return true;
        default: return false;
        }
    }

    std::unique_ptr<Expr> Target() {
        const Token& name = Peek();
        if (!Expect(Tok::Name, "ожидалось имя величины")) return nullptr;
        return NameUse(name, 0);
    }

    std::unique_ptr<Stmt> Assignment() {
        auto s = NewStmt(StmtKind::Assign, Peek());
        s->target = Target();
        if (!s->target) {
            SkipLine();
            return nullptr;
        }
        if (!Expect(Tok::Assign, "ожидалось «:=»")) {
            SkipLine();
            return nullptr;
        }
        s->expr = Expression(0);
        if (!s->expr) return nullptr;
        CheckAssignable(*s->target, *s->expr);
        return s;
    }

    void CheckAssignable(const Expr& target, const Expr& value) {
        if (target.type == Type::Unknown || value.type == Type::Unknown) return;
        if (value.type == Type::String) Error(value.pos, "строку нельзя присвоить величине " + TypeName(target.type));
        else if (target.type != value.type)
            Error(value.pos, "величине типа " + TypeName(target.type) + " нельзя присвоить значение типа " + TypeName(value.type));
        if (target.symbol >= 0 && std::find(loopVariables_.begin(), loopVariables_.end(), target.symbol) != loopVariables_.end())
            Error(target.pos, "параметр цикла " + target.text + " нельзя менять в теле цикла");
    }

    std::unique_ptr<Stmt> Input() {
        auto s = NewStmt(StmtKind::Read, Next());
        do {
            auto target = Target();
            if (!target) {
                SkipLine();
                return nullptr;
            }
            if (target->type == Type::Boolean) Error(target->pos, "ввод читает только целые числа");
            s->targets.push_back(std::move(target));
        } while (Accept(Tok::Comma));
        return s;
    }

    // "нс" ends the line: at the end of the list it is the statement's newline, elsewhere a line break printed.
    std::unique_ptr<Stmt> Output() {
        auto s = NewStmt(StmtKind::Write, Next());
        do {
            if (Is(Tok::Ns)) {
                auto nl = NewExpr(ExprKind::String, Next().pos);
                nl->text = "\n";
                nl->type = Type::String;
                nl->constant = true;
                s->args.push_back({std::move(nl), nullptr});
                continue;
            }
            auto value = Expression(0);
            if (!value) return nullptr;
            s->args.push_back({std::move(value), nullptr});
        } while (Accept(Tok::Comma));
        if (!s->args.empty() && s->args.back().value->kind == ExprKind::String && s->args.back().value->text == "\n") {
            s->args.pop_back();
            s->newline = true;
        }
        return s;
    }

    std::unique_ptr<Stmt> Compound(std::vector<std::unique_ptr<Stmt>> list, Pos pos) {
        auto c = std::make_unique<Stmt>();
        c->kind = StmtKind::Compound;
        c->pos = pos;
        c->stepLine = pos.line;
        c->lastLine = list.empty() ? pos.line : list.back()->lastLine;
        c->list = std::move(list);
        return c;
    }

    std::unique_ptr<Stmt> Loop(int depth) {
        const Token& nc = Next();
        if (Accept(Tok::Dlya)) return ForLoop(nc, depth);
        std::unique_ptr<Stmt> s;
        if (Accept(Tok::Poka)) {
            s = NewStmt(StmtKind::While, nc);
            s->expr = Condition();
        } else if (!Is(Tok::Newline) && !Is(Tok::Semicolon)) {
            // нц N раз: a counting loop without a variable, to the number of passes
            s = NewStmt(StmtKind::For, nc);
            auto one = NewExpr(ExprKind::Number, nc.pos);
            one->value = 1;
            one->type = Type::Integer;
            one->constant = true;
            s->from = std::move(one);
            s->to = Integer(Expression(0), "число повторений");
            Expect(Tok::Raz, "после числа повторений нужно «раз»");
        } else {
            s = NewStmt(StmtKind::Repeat, nc);
        }
        ++loops_;
        auto body = Series({Tok::Kc, Tok::KcPri}, depth + 1);
        --loops_;
        if (s->kind == StmtKind::Repeat) {
            const Token& end = Peek();
            if (Accept(Tok::KcPri)) {
                s->expr = Condition();
                s->stepLine = end.pos.line;
                s->list = std::move(body);
                return s;
            }
            // нц … кц without a condition repeats until выход
            Expect(Tok::Kc, "цикл кончается словом «кц»");
            s->kind = StmtKind::While;
            auto always = NewExpr(ExprKind::Boolean, nc.pos);
            always->value = 1;
            always->type = Type::Boolean;
            always->constant = true;
            s->expr = std::move(always);
            s->body = Compound(std::move(body), nc.pos);
            return s;
        }
        Expect(Tok::Kc, "цикл кончается словом «кц»");
        s->body = Compound(std::move(body), nc.pos);
        return s;
    }

    std::unique_ptr<Stmt> ForLoop(const Token& nc, int depth) {
        auto s = NewStmt(StmtKind::For, nc);
        const Token& name = Peek();
        if (!Expect(Tok::Name, "после «для» нужно имя параметра цикла")) {
            SkipLine();
            return nullptr;
        }
        s->variable = NameUse(name, 0);
        if (s->variable && (s->variable->kind != ExprKind::Name || s->variable->type != Type::Integer))
            Error(name.pos, "параметр цикла должен быть простой величиной типа цел");
        Expect(Tok::Ot, "ожидалось «от»");
        s->from = Integer(Expression(0), "начало цикла");
        Expect(Tok::Do, "ожидалось «до»");
        s->to = Integer(Expression(0), "конец цикла");
        if (Accept(Tok::Shag)) {
            s->step = Integer(Expression(0), "шаг цикла");
            if (s->step && s->step->constant && s->step->value == 0) Error(s->step->pos, "шаг цикла не может быть нулём");
        }
        const int variable = s->variable ? s->variable->symbol : -1;
        loopVariables_.push_back(variable);
        ++loops_;
        auto body = Series({Tok::Kc, Tok::KcPri}, depth + 1);
        --loops_;
        loopVariables_.pop_back();
        if (Is(Tok::KcPri)) Error(Peek().pos, "у цикла «для» не бывает условия в конце");
        Expect(Tok::Kc, "цикл кончается словом «кц»");
        s->body = Compound(std::move(body), nc.pos);
        return s;
    }

    std::unique_ptr<Stmt> If(int depth) {
        auto s = NewStmt(StmtKind::If, Next());
        s->expr = Condition();
        SkipLineEnds();
        const Token& to = Peek();
        Expect(Tok::To, "после условия нужно «то»");
        s->body = Compound(Series({Tok::Inache, Tok::Vse}, depth + 1), to.pos);
        const Token& otherwise = Peek();
        if (Accept(Tok::Inache)) s->elseBody = Compound(Series({Tok::Vse}, depth + 1), otherwise.pos);
        Expect(Tok::Vse, "«если» кончается словом «все»");
        return s;
    }

    // выбор is a chain of conditions: each при checked in turn is a step on its line, as an "если" inside "иначе".
    std::unique_ptr<Stmt> Choice(int depth) {
        const Token& vybor = Next();
        SkipLineEnds();
        std::unique_ptr<Stmt> head;
        Stmt* tail = nullptr;
        while (Is(Tok::Pri)) {
            auto arm = NewStmt(StmtKind::If, Next());
            arm->expr = Condition();
            Expect(Tok::Colon, "после условия «при» нужно «:»");
            arm->body = Compound(Series({Tok::Pri, Tok::Inache, Tok::Vse}, depth + 1), arm->pos);
            Stmt* raw = arm.get();
            if (tail) tail->elseBody = std::move(arm);
            else head = std::move(arm);
            tail = raw;
        }
        if (!head) {
            Error(Peek().pos, "в «выбор» нужен хотя бы один вариант «при»");
            SkipLine();
            return nullptr;
        }
        const Token& otherwise = Peek();
        if (Accept(Tok::Inache)) tail->elseBody = Compound(Series({Tok::Vse}, depth + 1), otherwise.pos);
        Expect(Tok::Vse, "«выбор» кончается словом «все»");
        // the chain's statements end where the whole выбор ends, so its block spans it
        for (Stmt* arm = head.get(); arm && arm->kind == StmtKind::If; arm = arm->elseBody.get()) arm->lastLine = last_;
        head->pos = vybor.pos;
        return head;
    }

    // --- expressions --------------------------------------------------------------------------------------------
    std::unique_ptr<Expr> Condition() {
        const Pos pos = Peek().pos;
        auto e = Expression(0);
        if (e && e->type != Type::Boolean && e->type != Type::Unknown) Error(pos, "условие должно быть логическим (да или нет)");
        return e;
    }

    std::unique_ptr<Expr> Integer(std::unique_ptr<Expr> e, const std::string& what) {
        if (e && e->type != Type::Integer && e->type != Type::Unknown) Error(e->pos, what + " должно быть целым");
        return e;
    }

    std::unique_ptr<Expr> Binary(Op op, Pos pos, std::unique_ptr<Expr> left, std::unique_ptr<Expr> right, Type type) {
        auto e = NewExpr(ExprKind::Binary, pos);
        e->op = op;
        e->left = std::move(left);
        e->right = std::move(right);
        e->type = type;
        return e;
    }

    std::unique_ptr<Expr> Expression(int depth) {
        if (depth > kMaxNesting) {
            Error(Peek().pos, "слишком сложное выражение");
            SkipLine();
            return nullptr;
        }
        auto left = Conjunction(depth);
        while (left && Is(Tok::Or)) {
            const Pos pos = Next().pos;
            auto right = Conjunction(depth);
            if (!right) return nullptr;
            Logical(*left, *right, "или");
            left = Binary(Op::Or, pos, std::move(left), std::move(right), Type::Boolean);
        }
        return left;
    }

    void Logical(const Expr& a, const Expr& b, const char* word) {
        for (const Expr* e : {&a, &b})
            if (e->type != Type::Boolean && e->type != Type::Unknown)
                Error(e->pos, std::string("«") + word + "» соединяет условия, а не числа");
    }

    std::unique_ptr<Expr> Conjunction(int depth) {
        auto left = Negation(depth);
        while (left && Is(Tok::And)) {
            const Pos pos = Next().pos;
            auto right = Negation(depth);
            if (!right) return nullptr;
            Logical(*left, *right, "и");
            left = Binary(Op::And, pos, std::move(left), std::move(right), Type::Boolean);
        }
        return left;
    }

    std::unique_ptr<Expr> Negation(int depth) {
        if (!Is(Tok::Not)) return Comparison(depth);
        const Pos pos = Next().pos;
        auto operand = Negation(depth + 1);
        if (!operand) return nullptr;
        if (operand->type != Type::Boolean && operand->type != Type::Unknown) Error(operand->pos, "«не» относится к условию, а не к числу");
        auto e = NewExpr(ExprKind::Unary, pos);
        e->op = Op::Not;
        e->type = Type::Boolean;
        e->left = std::move(operand);
        return e;
    }

    std::unique_ptr<Expr> Comparison(int depth) {
        auto left = Sum(depth);
        if (!left) return nullptr;
        Op op = Op::None;
        switch (Peek().kind) {
        case Tok::Equal: op = Op::Eq; break;
        case Tok::NotEqual: op = Op::Ne; break;
        case Tok::Less: op = Op::Lt; break;
        case Tok::LessEqual: op = Op::Le; break;
        case Tok::Greater: op = Op::Gt; break;
        case Tok::GreaterEqual: op = Op::Ge; break;
        default: return left;
        }
        const Pos pos = Next().pos;
        auto right = Sum(depth);
        if (!right) return nullptr;
        if (left->type != right->type && left->type != Type::Unknown && right->type != Type::Unknown)
            Error(pos, "сравнивать можно только величины одного типа");
        else if (left->type == Type::Boolean && op != Op::Eq && op != Op::Ne)
            Error(pos, "логические значения сравниваются только на «=» и «<>»");
        return Binary(op, pos, std::move(left), std::move(right), Type::Boolean);
    }

    std::unique_ptr<Expr> Arithmetic(Op op, Pos pos, std::unique_ptr<Expr> left, std::unique_ptr<Expr> right) {
        for (const Expr* e : {left.get(), right.get()})
            if (e->type != Type::Integer && e->type != Type::Unknown) Error(e->pos, "в арифметике нужны целые числа");
        return Binary(op, pos, std::move(left), std::move(right), Type::Integer);
    }

    std::unique_ptr<Expr> Sum(int depth) {
        auto left = Term(depth);
        while (left && (Is(Tok::Plus) || Is(Tok::Minus))) {
            const Token& t = Next();
            auto right = Term(depth);
            if (!right) return nullptr;
            left = Arithmetic(t.kind == Tok::Plus ? Op::Add : Op::Sub, t.pos, std::move(left), std::move(right));
        }
        return left;
    }

    std::unique_ptr<Expr> Term(int depth) {
        auto left = Signed(depth);
        while (left && (Is(Tok::Star) || Is(Tok::Slash))) {
            const Token& t = Next();
            if (t.kind == Tok::Slash) Error(t.pos, "деление «/» даёт вещественное число: для целых пишите div(a, b) и mod(a, b)");
            auto right = Signed(depth);
            if (!right) return nullptr;
            left = Arithmetic(Op::Mul, t.pos, std::move(left), std::move(right));
        }
        return left;
    }

    std::unique_ptr<Expr> Signed(int depth) {
        if (!Is(Tok::Minus) && !Is(Tok::Plus)) return Power(depth);
        const Token& sign = Next();
        auto operand = Signed(depth + 1);
        if (!operand) return nullptr;
        if (operand->type != Type::Integer && operand->type != Type::Unknown) Error(operand->pos, "знак «-» ставится перед числом");
        if (sign.kind == Tok::Plus) return operand;
        if (operand->kind == ExprKind::Number) {  // a negative number is one constant
            operand->value = -operand->value;
            operand->pos = sign.pos;
            return operand;
        }
        auto e = NewExpr(ExprKind::Unary, sign.pos);
        e->op = Op::Neg;
        e->type = Type::Integer;
        e->left = std::move(operand);
        return e;
    }

    std::unique_ptr<Expr> Power(int depth) {
        auto base = Primary(depth);
        if (base && Is(Tok::Power)) {
            Error(Peek().pos, "возведение в степень «**» не поддерживается: запишите умножение");
            Next();
            Signed(depth + 1);
        }
        return base;
    }

    std::unique_ptr<Expr> Primary(int depth) {
        const Token& t = Peek();
        switch (t.kind) {
        case Tok::Number: {
            Next();
            auto e = NewExpr(ExprKind::Number, t.pos);
            e->value = t.value;
            e->type = Type::Integer;
            e->constant = true;
            return e;
        }
        case Tok::Yes:
        case Tok::No: {
            Next();
            auto e = NewExpr(ExprKind::Boolean, t.pos);
            e->value = t.kind == Tok::Yes;
            e->type = Type::Boolean;
            e->constant = true;
            return e;
        }
        case Tok::String: {
            Next();
            auto e = NewExpr(ExprKind::String, t.pos);
            e->text = t.text;
            e->type = Type::String;
            e->constant = true;
            return e;
        }
        case Tok::LParen: {
            Next();
            auto e = Expression(depth + 1);
            Expect(Tok::RParen, "ожидалось «)»");
            return e;
        }
        case Tok::Name:
            Next();
            if (Is(Tok::LParen)) return Call(t, depth);
            return NameUse(t, depth);
        default:
            Error(t.pos, "ожидалось выражение, а встретилось " + Describe(t.kind));
            return nullptr;
        }
    }

    // div(a, b), mod(a, b), iabs(x) (and abs(x) for an integer).
    std::unique_ptr<Expr> Call(const Token& name, int depth) {
        Next();  // (
        std::vector<std::unique_ptr<Expr>> args;
        if (!Is(Tok::RParen)) {
            do {
                auto a = Expression(depth + 1);
                if (!a) return nullptr;
                args.push_back(std::move(a));
            } while (Accept(Tok::Comma));
        }
        Expect(Tok::RParen, "ожидалось «)»");
        const std::string& f = name.text;
        if (f == "div" || f == "mod") {
            if (args.size() != 2) {
                Error(name.pos, f + " принимает два аргумента: " + f + "(a, b)");
                return nullptr;
            }
            auto right = std::move(args[1]);
            return Arithmetic(f == "div" ? Op::FloorDiv : Op::FloorMod, name.pos, std::move(args[0]), std::move(right));
        }
        if (f == "iabs" || f == "abs") {
            if (args.size() != 1) {
                Error(name.pos, f + " принимает один аргумент");
                return nullptr;
            }
            if (args[0]->type != Type::Integer && args[0]->type != Type::Unknown) Error(args[0]->pos, f + " нужно целое число");
            auto e = NewExpr(ExprKind::Call, name.pos);
            e->text = "abs";
            e->type = Type::Integer;
            e->args = std::move(args);
            return e;
        }
        Error(name.pos, "алгоритм " + f + " не поддерживается: есть только div, mod и iabs");
        return nullptr;
    }

    std::unique_ptr<Expr> NameUse(const Token& name, int depth) {
        const int symbol = Find(name.text);
        if (symbol < 0) {
            Error(name.pos, "величина " + name.text + " не описана");
            if (Accept(Tok::LBracket)) {
                while (!Is(Tok::RBracket) && !Is(Tok::Newline) && !Is(Tok::End)) Next();
                Accept(Tok::RBracket);
            }
            auto e = NewExpr(ExprKind::Name, name.pos);
            e->text = name.text;
            return e;
        }
        const Symbol& s = program_.symbols[static_cast<std::size_t>(symbol)];
        if (!Is(Tok::LBracket)) {
            auto e = NewExpr(ExprKind::Name, name.pos);
            e->text = name.text;
            e->symbol = symbol;
            e->type = s.type;
            if (s.kind != SymbolKind::Scalar) {
                Error(name.pos, "у таблицы " + name.text + " нужен индекс: " + name.text + "[i]");
                e->type = Type::Unknown;
            }
            return e;
        }
        const Pos at = Next().pos;
        auto e = NewExpr(ExprKind::Index, name.pos);
        e->text = name.text;
        e->symbol = symbol;
        e->type = s.type;
        e->left = NewExpr(ExprKind::Name, name.pos);
        e->left->text = name.text;
        e->left->symbol = symbol;
        e->right = Integer(Expression(depth + 1), "индекс");
        if (Accept(Tok::Comma)) e->args.push_back(Integer(Expression(depth + 1), "индекс"));
        Expect(Tok::RBracket, "ожидалось «]»");
        if (!e->right || (!e->args.empty() && !e->args[0])) return nullptr;
        const std::size_t wanted = s.kind == SymbolKind::Grid ? 2 : s.kind == SymbolKind::Array ? 1 : 0;
        if (wanted == 0) Error(at, name.text + " — не таблица");
        else if (wanted != 1 + e->args.size())
            Error(at, "у таблицы " + name.text + (wanted == 2 ? " два индекса" : " один индекс"));
        return e;
    }

    const std::vector<Token>& t_;
    std::vector<Diagnostic>& errors_;
    std::size_t at_ = 0;
    int last_ = 1;
    int loops_ = 0;
    std::vector<int> loopVariables_;
    Program program_;
};

}  // namespace

Program Parse(const std::vector<Token>& tokens, std::vector<Diagnostic>& errors) { return Parser(tokens, errors).Run(); }

}  // namespace kumir
