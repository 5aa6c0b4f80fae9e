// The dialect's statements, one a line: CONST, DIM, assignment, PRINT, INPUT, IF … ELSEIF … ELSE … END IF,
// FOR … NEXT, WHILE … WEND, DO [WHILE c] … LOOP [UNTIL c], SELECT CASE, EXIT FOR/DO, END. Basic has no truth
// type: conditions are numbers, a comparison gives -1 or 0, and AND, OR, NOT work bit by bit.
#include "parser.h"

#include <algorithm>
#include <limits>

namespace basic {
namespace {

std::unique_ptr<Expr> NewExpr(ExprKind kind, Pos pos, Type type = Type::Integer) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->pos = pos;
    e->type = type;
    return e;
}

bool FitsInt32(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

class Parser {
public:
    Parser(const std::vector<Token>& tokens, std::vector<Diagnostic>& errors) : t_(tokens), errors_(errors) {}

    Program Run() {
        program_.language = Language::Basic;
        program_.body = Series({}, 0);
        SkipLineEnds();
        if (!Is(Tok::End)) Error(Peek().pos, "после END программы ничего не должно быть");
        if (program_.endLine == 0) program_.endLine = last_;
        return std::move(program_);
    }

private:
    // --- tokens ---------------------------------------------------------------------------------------------
    const Token& Peek(std::size_t ahead = 0) const { return t_[std::min(at_ + ahead, t_.size() - 1)]; }
    bool Is(Tok kind, std::size_t ahead = 0) const { return Peek(ahead).kind == kind; }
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
        if (!errors_.empty() && errors_.back().pos.line == pos.line) return;  // one message a line
        errors_.push_back({pos, std::move(message)});
    }
    bool Expect(Tok kind, const std::string& message) {
        if (Accept(kind)) return true;
        Error(Peek().pos, message + ", а встретилось " + Describe(Peek().kind));
        return false;
    }
    void SkipLineEnds() {
        while (Is(Tok::Newline)) Next();
    }
    void SkipLine() {
        while (!Is(Tok::Newline) && !Is(Tok::End)) Next();
    }
    bool AtLineEnd() const { return Is(Tok::Newline) || Is(Tok::End); }

    // --- names ------------------------------------------------------------------------------------------------
    int Find(const std::string& name) const {
        for (std::size_t i = 0; i < program_.symbols.size(); ++i)
            if (program_.symbols[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // A whole number known before the run: a number, a constant, or either with a sign.
    bool Constant(const Expr* e, std::int64_t& value) const {
        if (!e) return false;
        if (e->constant) {
            value = e->value;
            return true;
        }
        if (e->kind == ExprKind::Unary && e->op == Op::Neg && Constant(e->left.get(), value)) {
            value = -value;
            return true;
        }
        return false;
    }

    std::int32_t Bound() {
        auto e = Expression(0);
        std::int64_t v = 0;
        if (!Constant(e.get(), v) || !FitsInt32(v)) {
            Error(e ? e->pos : Peek().pos, "граница массива должна быть целым числом");
            return 0;
        }
        return static_cast<std::int32_t>(v);
    }

    Type TypeWord() {
        if (!Expect(Tok::As, "после имён нужно AS INTEGER")) return Type::Integer;
        if (Accept(Tok::Long)) return Type::Int64;
        Expect(Tok::Integer, "в программе только целые числа: AS INTEGER или AS LONG");
        return Type::Integer;
    }

    void Declare(Symbol s) {
        if (Find(s.name) >= 0) Error(s.pos, "переменная " + s.name + " уже описана");
        else program_.symbols.push_back(std::move(s));
    }

    // DIM A(10) AS INTEGER, DIM B(-5 TO 5, 1 TO 3) AS LONG, DIM I, K AS INTEGER (one DIM for arrays, one for scalars)
    void Dim() {
        std::vector<Symbol> list;
        do {
            const Token& name = Peek();
            if (!Expect(Tok::Name, "ожидалось имя переменной")) {
                SkipLine();
                return;
            }
            Symbol s;
            s.name = name.text;
            s.pos = name.pos;
            s.firstLine = s.lastLine = name.pos.line;
            if (Accept(Tok::LParen)) {
                s.kind = SymbolKind::Array;
                Dimension(s.low, s.high);
                if (Accept(Tok::Comma)) {
                    s.kind = SymbolKind::Grid;
                    Dimension(s.low2, s.high2);
                }
                if (Is(Tok::Comma)) Error(Peek().pos, "массивы больше чем с двумя индексами не поддерживаются");
                Expect(Tok::RParen, "ожидалось «)»");
                if (s.high < s.low || (s.kind == SymbolKind::Grid && s.high2 < s.low2))
                    Error(name.pos, "у массива " + s.name + " нижняя граница больше верхней");
            }
            list.push_back(std::move(s));
        } while (Accept(Tok::Comma));
        const Type type = TypeWord();
        for (Symbol& s : list) {
            s.type = type;
            Declare(std::move(s));
        }
    }

    void Dimension(std::int32_t& low, std::int32_t& high) {
        low = 0;
        high = Bound();
        if (Accept(Tok::To)) {
            low = high;
            high = Bound();
        }
    }

    void ConstDeclaration() {
        const Token& name = Peek();
        if (!Expect(Tok::Name, "ожидалось имя константы")) {
            SkipLine();
            return;
        }
        Expect(Tok::Equal, "ожидалось «=»");
        auto e = Expression(0);
        std::int64_t v = 0;
        if (!Constant(e.get(), v)) Error(name.pos, "значение константы должно быть числом");
        Symbol s;
        s.kind = SymbolKind::Constant;
        s.name = name.text;
        s.pos = name.pos;
        s.firstLine = s.lastLine = name.pos.line;
        s.value = v;
        Declare(std::move(s));
    }

    // --- statements -------------------------------------------------------------------------------------------
    // Statements up to one of the closing words (END IF and END SELECT close too), or to the program's end.
    std::vector<std::unique_ptr<Stmt>> Series(std::initializer_list<Tok> stops, int depth) {
        std::vector<std::unique_ptr<Stmt>> list;
        while (true) {
            SkipLineEnds();
            if (Is(Tok::End) || std::find(stops.begin(), stops.end(), Peek().kind) != stops.end()) return list;
            if (Is(Tok::EndWord) && (Is(Tok::If, 1) || Is(Tok::Select, 1))) return list;
            if (Is(Tok::EndWord) && depth == 0 && IsLastEnd()) {
                program_.endLine = Next().pos.line;
                return list;
            }
            const std::size_t before = at_;
            if (auto s = Statement(depth)) list.push_back(std::move(s));
            if (at_ == before) Next();  // never stuck on a token
        }
    }

    // The program's closing END: nothing but line ends after it.
    bool IsLastEnd() const {
        std::size_t ahead = 1;
        while (Is(Tok::Newline, ahead)) ++ahead;
        return Is(Tok::End, ahead);
    }

    std::unique_ptr<Stmt> NewStmt(StmtKind kind, const Token& first) {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->pos = first.pos;
        s->stepLine = first.pos.line;
        return s;
    }

    std::unique_ptr<Stmt> Statement(int depth) {
        if (depth > kMaxNesting) {
            Error(Peek().pos, "слишком глубокая вложенность");
            SkipLine();
            return nullptr;
        }
        const Token& first = Peek();
        std::unique_ptr<Stmt> s;
        switch (first.kind) {
        case Tok::Dim:
            Next();
            if (depth > 0) Error(first.pos, "DIM пишется в начале программы, не внутри цикла или IF");
            Dim();
            break;
        case Tok::Const:
            Next();
            ConstDeclaration();
            break;
        case Tok::Name: s = Assignment(); break;
        case Tok::Print: s = Print(); break;
        case Tok::Input: s = Input(); break;
        case Tok::If: s = If(depth); break;
        case Tok::For: s = For(depth); break;
        case Tok::While: s = While(depth); break;
        case Tok::Do: s = Do(depth); break;
        case Tok::Select: s = Select(depth); break;
        case Tok::Exit: s = ExitLoop(); break;
        case Tok::EndWord:
            Next();
            s = NewStmt(StmtKind::Exit, first);
            break;
        default:
            Error(first.pos, "ожидался оператор, а встретилось " + Describe(first.kind));
            SkipLine();
            return nullptr;
        }
        if (s) s->lastLine = last_;
        if (!AtLineEnd()) {
            Error(Peek().pos, "ожидался конец строки, а встретилось " + Describe(Peek().kind));
            SkipLine();
        }
        return s;
    }

    std::unique_ptr<Expr> Target() {
        const Token& name = Peek();
        if (!Expect(Tok::Name, "ожидалось имя переменной")) return nullptr;
        auto e = NameUse(name, 0);
        if (e && e->symbol >= 0 && program_.symbols[static_cast<std::size_t>(e->symbol)].kind == SymbolKind::Constant) {
            Error(name.pos, name.text + " — константа, её нельзя изменить");
            return nullptr;
        }
        if (e && e->kind == ExprKind::Name && std::find(loopVariables_.begin(), loopVariables_.end(), e->symbol) != loopVariables_.end())
            Error(name.pos, "переменную цикла " + name.text + " нельзя менять в теле цикла");
        return e;
    }

    std::unique_ptr<Stmt> Assignment() {
        auto s = NewStmt(StmtKind::Assign, Peek());
        s->target = Target();
        if (!s->target || !Expect(Tok::Equal, "ожидалось «=»")) {
            SkipLine();
            return nullptr;
        }
        s->expr = Number(Expression(0));
        if (!s->expr) return nullptr;
        return s;
    }

    // PRINT a; " "; b;   — a ";" at the end keeps the line open
    std::unique_ptr<Stmt> Print() {
        auto s = NewStmt(StmtKind::Write, Next());
        s->newline = true;
        while (!AtLineEnd()) {
            auto value = Expression(0);
            if (!value) return nullptr;
            s->args.push_back({std::move(value), nullptr});
            if (Is(Tok::Comma)) {
                Error(Peek().pos, "запятая в PRINT переходит к следующей зоне: пишите «;»");
                return nullptr;
            }
            if (!Accept(Tok::Semicolon)) break;
            if (AtLineEnd()) s->newline = false;
        }
        return s;
    }

    std::unique_ptr<Stmt> Input() {
        auto s = NewStmt(StmtKind::Read, Next());
        s->newline = true;
        do {
            auto target = Target();
            if (!target) {
                SkipLine();
                return nullptr;
            }
            s->targets.push_back(std::move(target));
        } while (Accept(Tok::Comma));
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

    bool ExpectEnd(Tok second, const std::string& message) {
        if (Is(Tok::EndWord) && Is(second, 1)) {
            Next();
            Next();
            return true;
        }
        Error(Peek().pos, message + ", а встретилось " + Describe(Peek().kind));
        return false;
    }

    // A block's closing word; where the program ends without it, the block's first line is named.
    bool Closed(Tok kind, Pos opening, const std::string& message) {
        if (Accept(kind)) return true;
        if (Is(Tok::End)) Error(opening, message);
        else Error(Peek().pos, message + ", а встретилось " + Describe(Peek().kind));
        return false;
    }

    // IF c THEN … [ELSEIF c THEN …] [ELSE …] END IF; an ELSEIF is an IF inside the ELSE, stepping on its own line.
    std::unique_ptr<Stmt> If(int depth) {
        auto s = NewStmt(StmtKind::If, Next());
        s->expr = Number(Expression(0));
        if (!Expect(Tok::Then, "после условия нужно THEN")) {
            SkipLine();
            return nullptr;
        }
        if (!AtLineEnd()) {
            Error(Peek().pos, "после THEN начните новую строку: IF … THEN … END IF");
            SkipLine();
        }
        s->body = Compound(Series({Tok::ElseIf, Tok::Else}, depth + 1), s->pos);
        Stmt* tail = s.get();
        while (Is(Tok::ElseIf)) {
            auto arm = NewStmt(StmtKind::If, Next());
            arm->expr = Number(Expression(0));
            Expect(Tok::Then, "после условия нужно THEN");
            arm->body = Compound(Series({Tok::ElseIf, Tok::Else}, depth + 1), arm->pos);
            Stmt* raw = arm.get();
            tail->elseBody = std::move(arm);
            tail = raw;
        }
        const Token& otherwise = Peek();
        if (Accept(Tok::Else)) tail->elseBody = Compound(Series({}, depth + 1), otherwise.pos);
        ExpectEnd(Tok::If, "IF кончается словами END IF");
        for (Stmt* arm = s->elseBody.get(); arm && arm->kind == StmtKind::If; arm = arm->elseBody.get()) arm->lastLine = last_;
        return s;
    }

    std::unique_ptr<Stmt> For(int depth) {
        auto s = NewStmt(StmtKind::For, Next());
        const Token& name = Peek();
        if (!Expect(Tok::Name, "после FOR нужно имя переменной цикла")) {
            SkipLine();
            return nullptr;
        }
        s->variable = NameUse(name, 0);
        if (s->variable && s->variable->kind != ExprKind::Name) Error(name.pos, "переменная цикла должна быть простой переменной");
        Expect(Tok::Equal, "ожидалось «=»");
        s->from = Number(Expression(0));
        Expect(Tok::To, "ожидалось TO");
        s->to = Number(Expression(0));
        if (Accept(Tok::Step)) {
            s->step = Number(Expression(0));
            std::int64_t by = 0;
            if (!Constant(s->step.get(), by) || by == 0) Error(s->pos, "шаг цикла должен быть числом, не нулём");
        }
        if (!s->variable || !s->from || !s->to) return nullptr;
        loopVariables_.push_back(s->variable->symbol);
        loops_.push_back(Tok::For);
        auto body = Series({Tok::Next}, depth + 1);
        loops_.pop_back();
        loopVariables_.pop_back();
        if (Closed(Tok::Next, s->pos, "цикл FOR не закрыт словом NEXT") && Is(Tok::Name)) {
            const Token& after = Next();
            if (after.text != name.text) Error(after.pos, "NEXT " + after.text + " закрывает цикл по " + name.text);
        }
        s->body = Compound(std::move(body), s->pos);
        return s;
    }

    std::unique_ptr<Stmt> While(int depth) {
        auto s = NewStmt(StmtKind::While, Next());
        s->expr = Number(Expression(0));
        loops_.push_back(Tok::While);
        auto body = Series({Tok::Wend}, depth + 1);
        loops_.pop_back();
        Closed(Tok::Wend, s->pos, "цикл WHILE не закрыт словом WEND");
        s->body = Compound(std::move(body), s->pos);
        return s;
    }

    // DO WHILE c … LOOP and DO … LOOP are while loops; DO … LOOP UNTIL c steps on its LOOP line.
    std::unique_ptr<Stmt> Do(int depth) {
        const Token& head = Next();
        std::unique_ptr<Expr> condition;
        if (Accept(Tok::While)) condition = Number(Expression(0));
        loops_.push_back(Tok::Do);
        auto body = Series({Tok::Loop}, depth + 1);
        loops_.pop_back();
        const Token& loop = Peek();
        if (!Closed(Tok::Loop, head.pos, "цикл DO не закрыт словом LOOP")) return nullptr;
        if (Accept(Tok::Until)) {
            if (condition) Error(loop.pos, "у цикла DO условие пишется один раз: в начале или в конце");
            auto s = NewStmt(StmtKind::Repeat, head);
            s->expr = Number(Expression(0));
            s->stepLine = loop.pos.line;
            s->list = std::move(body);
            return s;
        }
        if (Is(Tok::While)) Error(Peek().pos, "условие в конце цикла пишется как LOOP UNTIL");
        auto s = NewStmt(StmtKind::While, head);
        if (!condition) {
            condition = NewExpr(ExprKind::Number, head.pos);
            condition->value = -1;
            condition->constant = true;
        }
        s->expr = std::move(condition);
        s->body = Compound(std::move(body), head.pos);
        return s;
    }

    // SELECT CASE e / CASE 1, 3 TO 5 / CASE ELSE / END SELECT
    std::unique_ptr<Stmt> Select(int depth) {
        auto s = NewStmt(StmtKind::Case, Next());
        Expect(Tok::Case, "после SELECT нужно CASE");
        s->expr = Number(Expression(0));
        SkipLineEnds();
        while (Is(Tok::Case)) {
            const Token& word = Next();
            if (Accept(Tok::Else)) {
                s->elseBody = Compound(Series({Tok::Case}, depth + 1), word.pos);
                break;
            }
            tree::CaseArm arm;
            do {
                tree::CaseLabel label;
                label.low = Label();
                if (Accept(Tok::To)) label.high = Label();
                arm.labels.push_back(std::move(label));
            } while (Accept(Tok::Comma));
            arm.body = Compound(Series({Tok::Case}, depth + 1), word.pos);
            s->arms.push_back(std::move(arm));
        }
        if (s->arms.empty()) Error(Peek().pos, "в SELECT CASE нужен хотя бы один CASE");
        ExpectEnd(Tok::Select, "SELECT CASE кончается словами END SELECT");
        return s;
    }

    std::unique_ptr<Expr> Label() {
        auto e = Expression(0);
        std::int64_t v = 0;
        if (!Constant(e.get(), v)) {
            Error(e ? e->pos : Peek().pos, "в CASE пишутся числа");
            e = NewExpr(ExprKind::Number, Peek().pos);
        }
        auto label = NewExpr(ExprKind::Number, e->pos);
        label->value = v;
        label->constant = true;
        return label;
    }

    std::unique_ptr<Stmt> ExitLoop() {
        auto s = NewStmt(StmtKind::Break, Next());
        const Token& kind = Peek();
        if (!Accept(Tok::For) && !Accept(Tok::Do)) {
            Error(kind.pos, "после EXIT нужно FOR или DO");
            return nullptr;
        }
        const auto innermost = std::find_if(loops_.rbegin(), loops_.rend(), [&](Tok t) { return t != Tok::While; });
        if (loops_.empty() || loops_.back() != kind.kind)
            Error(kind.pos, innermost != loops_.rend() && *innermost == kind.kind
                                ? "EXIT " + std::string(kind.kind == Tok::For ? "FOR" : "DO") + " выходит только из ближайшего цикла"
                                : "EXIT " + std::string(kind.kind == Tok::For ? "FOR" : "DO") + " стоит не внутри такого цикла");
        return s;
    }

    // --- expressions: OR < AND < NOT < comparisons < + - < MOD < \ < * < unary - ------------------------------
    std::unique_ptr<Expr> Number(std::unique_ptr<Expr> e) {
        if (e && e->type == Type::String) {
            Error(e->pos, "строки бывают только в PRINT");
            return nullptr;
        }
        return e;
    }

    std::unique_ptr<Expr> Binary(Op op, Pos pos, std::unique_ptr<Expr> left, std::unique_ptr<Expr> right) {
        if (!left || !right) return nullptr;
        auto e = NewExpr(ExprKind::Binary, pos);
        e->op = op;
        for (const Expr* side : {left.get(), right.get()})
            if (side->type == Type::String) Error(side->pos, "строки бывают только в PRINT");
        e->left = std::move(left);
        e->right = std::move(right);
        return e;
    }

    template <typename Operand>
    std::unique_ptr<Expr> Chain(int depth, std::initializer_list<std::pair<Tok, Op>> ops, Operand operand) {
        auto left = operand(depth);
        while (left) {
            const auto found = std::find_if(ops.begin(), ops.end(), [&](const auto& p) { return Is(p.first); });
            if (found == ops.end()) break;
            const Pos pos = Next().pos;
            left = Binary(found->second, pos, std::move(left), operand(depth));
        }
        return left;
    }

    std::unique_ptr<Expr> Expression(int depth) {
        if (depth > kMaxNesting) {
            Error(Peek().pos, "слишком сложное выражение");
            SkipLine();
            return nullptr;
        }
        return Chain(depth, {{Tok::Or, Op::Or}}, [this](int d) { return Conjunction(d); });
    }
    std::unique_ptr<Expr> Conjunction(int depth) {
        return Chain(depth, {{Tok::And, Op::And}}, [this](int d) { return Negation(d); });
    }
    std::unique_ptr<Expr> Negation(int depth) {
        if (!Is(Tok::Not)) return Comparison(depth);
        const Pos pos = Next().pos;
        auto operand = Negation(depth + 1);
        if (!operand) return nullptr;
        auto e = NewExpr(ExprKind::Unary, pos);
        e->op = Op::Not;
        e->left = std::move(operand);
        return e;
    }
    std::unique_ptr<Expr> Comparison(int depth) {
        auto left = Sum(depth);
        static const std::pair<Tok, Op> kOps[] = {{Tok::Equal, Op::Eq}, {Tok::NotEqual, Op::Ne}, {Tok::Less, Op::Lt},
                                                  {Tok::LessEqual, Op::Le}, {Tok::Greater, Op::Gt}, {Tok::GreaterEqual, Op::Ge}};
        for (const auto& [tok, op] : kOps) {
            if (!left || !Is(tok)) continue;
            const Pos pos = Next().pos;
            return Binary(op, pos, std::move(left), Sum(depth));
        }
        return left;
    }
    std::unique_ptr<Expr> Sum(int depth) {
        return Chain(depth, {{Tok::Plus, Op::Add}, {Tok::Minus, Op::Sub}}, [this](int d) { return Modulo(d); });
    }
    std::unique_ptr<Expr> Modulo(int depth) {
        return Chain(depth, {{Tok::Mod, Op::Mod}}, [this](int d) { return Quotient(d); });
    }
    std::unique_ptr<Expr> Quotient(int depth) {
        return Chain(depth, {{Tok::Backslash, Op::Div}}, [this](int d) { return Product(d); });
    }
    std::unique_ptr<Expr> Product(int depth) {
        auto left = Signed(depth);
        while (left && (Is(Tok::Star) || Is(Tok::Slash))) {
            const Token& t = Next();
            if (t.kind == Tok::Slash) Error(t.pos, "деление «/» даёт дробное число: для целых пишите \\ и MOD");
            left = Binary(Op::Mul, t.pos, std::move(left), Signed(depth));
        }
        return left;
    }
    std::unique_ptr<Expr> Signed(int depth) {
        if (!Is(Tok::Minus) && !Is(Tok::Plus)) return Primary(depth);
        const Token& sign = Next();
        auto operand = Signed(depth + 1);
        if (!operand || sign.kind == Tok::Plus) return operand;
        auto e = NewExpr(ExprKind::Unary, sign.pos);
        e->op = Op::Neg;
        e->left = std::move(operand);
        return e;
    }

    std::unique_ptr<Expr> Primary(int depth) {
        const Token& t = Peek();
        switch (t.kind) {
        case Tok::Number: {
            Next();
            auto e = NewExpr(ExprKind::Number, t.pos);
            e->value = t.value;
            e->constant = true;
            return e;
        }
        case Tok::String: {
            Next();
            auto e = NewExpr(ExprKind::String, t.pos, Type::String);
            e->text = t.text;
            e->constant = true;
            return e;
        }
        case Tok::LParen: {
            Next();
            auto e = Expression(depth + 1);
            Expect(Tok::RParen, "ожидалось «)»");
            return e;
        }
        case Tok::Abs: {
            Next();
            Expect(Tok::LParen, "после ABS нужна «(»");
            auto e = NewExpr(ExprKind::Call, t.pos);
            e->text = "abs";
            auto a = Number(Expression(depth + 1));
            Expect(Tok::RParen, "ожидалось «)»");
            if (!a) return nullptr;
            e->args.push_back(std::move(a));
            return e;
        }
        case Tok::Name: Next(); return NameUse(t, depth);
        default:
            Error(t.pos, "ожидалось выражение, а встретилось " + Describe(t.kind));
            return nullptr;
        }
    }

    std::unique_ptr<Expr> NameUse(const Token& name, int depth) {
        const int symbol = Find(name.text);
        if (symbol < 0) {
            Error(name.pos, "переменная " + name.text + " не описана: DIM " + name.text + " AS INTEGER");
            return nullptr;
        }
        const Symbol& s = program_.symbols[static_cast<std::size_t>(symbol)];
        if (s.kind == SymbolKind::Constant) {
            auto e = NewExpr(ExprKind::Name, name.pos);
            e->text = name.text;
            e->symbol = symbol;
            e->value = s.value;
            e->constant = true;
            return e;
        }
        if (!Is(Tok::LParen)) {
            if (s.kind != SymbolKind::Scalar) Error(name.pos, "у массива " + name.text + " нужен индекс: " + name.text + "(I)");
            auto e = NewExpr(ExprKind::Name, name.pos, s.type);
            e->text = name.text;
            e->symbol = symbol;
            return e;
        }
        const Pos at = Next().pos;
        auto e = NewExpr(ExprKind::Index, name.pos, s.type);
        e->text = name.text;
        e->symbol = symbol;
        e->left = NewExpr(ExprKind::Name, name.pos, s.type);
        e->left->text = name.text;
        e->left->symbol = symbol;
        e->right = Number(Expression(depth + 1));
        if (Accept(Tok::Comma)) e->args.push_back(Number(Expression(depth + 1)));
        Expect(Tok::RParen, "ожидалось «)»");
        if (!e->right || (!e->args.empty() && !e->args[0])) return nullptr;
        const std::size_t wanted = s.kind == SymbolKind::Grid ? 2 : s.kind == SymbolKind::Array ? 1 : 0;
        if (wanted == 0) Error(at, name.text + " — не массив");
        else if (wanted != 1 + e->args.size()) Error(at, "у массива " + name.text + (wanted == 2 ? " два индекса" : " один индекс"));
        return e;
    }

    const std::vector<Token>& t_;
    std::vector<Diagnostic>& errors_;
    std::size_t at_ = 0;
    int last_ = 1;
    std::vector<Tok> loops_;
    std::vector<int> loopVariables_;
    Program program_;
};

}  // namespace

Program Parse(const std::vector<Token>& tokens, std::vector<Diagnostic>& errors) { return Parser(tokens, errors).Run(); }

}  // namespace basic
