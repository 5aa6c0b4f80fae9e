// Recursive descent over the subset's grammar, with Pascal's operator precedence.
#include "parser.h"

#include <algorithm>
#include <array>

namespace pascal {

std::string UnsupportedWord(std::string_view w) {
    static constexpr std::array<std::string_view, 14> kTypes = {
        "real", "double", "single", "extended", "char", "string", "byte", "word", "shortint", "smallint", "cardinal",
        "longword", "qword", "text"};
    static constexpr std::array<std::string_view, 10> kDeclarations = {
        "procedure", "function", "type", "label", "uses", "record", "set", "file", "unit", "object"};
    static constexpr std::array<std::string_view, 23> kOthers = {
        "goto", "with", "halt", "sqrt", "random", "randomize", "length", "ord", "chr", "succ", "pred", "xor", "shl",
        "shr", "in", "nil", "packed", "trunc", "round", "class", "pointer", "swap", "eof"};
    const std::string quoted = "«" + std::string(w) + "»";
    for (auto t : kTypes)
        if (t == w) return "тип " + quoted + " не поддерживается: есть integer, longint, int64, boolean и массивы из них";
    for (auto d : kDeclarations)
        if (d == w) return quoted + " не поддерживается: только разделы const и var";
    for (auto o : kOthers)
        if (o == w) return quoted + " не поддерживается";
    return {};
}

bool IsBuiltinWord(std::string_view w) {
    static constexpr std::array<std::string_view, 16> kWords = {
        "integer", "longint", "int64", "boolean", "write", "writeln", "read", "readln", "inc", "dec", "abs", "sqr",
        "odd", "break", "continue", "exit"};
    return std::find(kWords.begin(), kWords.end(), w) != kWords.end();
}

namespace {

struct Failure {};

constexpr const char* kTooManyIndexes = "массивы больше чем с двумя индексами не поддерживаются";  // unwinds the statement or declaration being parsed after its error was recorded

class Parser {
public:
    Parser(const std::vector<Token>& tokens, std::vector<Diagnostic>& errors) : toks_(tokens), errors_(errors) {}

    Program Run() {
        Program program;
        try {
            ParseHeader();
            ParseDeclarations(program);
            Expect(Tok::Begin);
            ParseStatementList(program.body);
            program.endLine = Peek().pos.line;
            Expect(Tok::EndKw);
            Expect(Tok::Dot);
        } catch (const Failure&) {
            // The error is recorded; what follows it cannot be read reliably.
        }
        return program;
    }

private:
    const Token& Peek(std::size_t ahead = 0) const {
        return toks_[std::min(at_ + ahead, toks_.size() - 1)];
    }
    bool At(Tok kind) const { return Peek().kind == kind; }
    const Token& Take() {
        const Token& t = Peek();
        lastLine_ = t.pos.line;
        if (at_ + 1 < toks_.size()) ++at_;
        return t;
    }
    bool Accept(Tok kind) {
        if (!At(kind)) return false;
        Take();
        return true;
    }
    [[noreturn]] void Fail(Pos pos, std::string message) {
        errors_.push_back({pos, std::move(message)});
        throw Failure{};
    }
    // An unexpected token: named if it is a word the subset leaves out.
    [[noreturn]] void Unexpected(const std::string& expected) {
        const Token& t = Peek();
        if (t.kind == Tok::Name) {
            if (auto why = UnsupportedWord(t.text); !why.empty()) Fail(t.pos, why);
        }
        if (t.kind == Tok::Real) Fail(t.pos, "вещественные числа не поддерживаются");
        if (t.kind == Tok::Slash) Fail(t.pos, "деление «/» не поддерживается: используйте div");
        Fail(t.pos, "ожидалось " + expected + ", а встретилось " + Describe(t.kind));
    }
    const Token& Expect(Tok kind) {
        if (!At(kind)) Unexpected(Describe(kind));
        return Take();
    }
    const Token& ExpectName() {
        if (At(Tok::Name)) {
            if (auto why = UnsupportedWord(Peek().text); !why.empty()) Fail(Peek().pos, why);
            return Take();
        }
        Unexpected("имя");
    }

    struct Nesting {
        Parser& p;
        explicit Nesting(Parser& parser, Pos pos) : p(parser) {
            if (++p.depth_ > kMaxNesting) p.Fail(pos, "слишком глубокая вложенность");
        }
        ~Nesting() { --p.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
    };

    // Each operator of a chain deepens the tree it builds by one.
    struct Chain {
        Parser& p;
        int links = 0;
        explicit Chain(Parser& parser) : p(parser) {}
        ~Chain() { p.depth_ -= links; }
        void Add(Pos pos) {
            ++links;
            if (++p.depth_ > kMaxNesting) p.Fail(pos, "слишком длинное выражение");
        }
        Chain(const Chain&) = delete;
        Chain& operator=(const Chain&) = delete;
    };

    // --- declarations -----------------------------------------------------------------------------

    void ParseHeader() {
        if (!Accept(Tok::Program)) return;
        ExpectName();
        if (Accept(Tok::LParen)) {  // program name(input, output);
            ExpectName();
            while (Accept(Tok::Comma)) ExpectName();
            Expect(Tok::RParen);
        }
        Expect(Tok::Semicolon);
    }

    void ParseDeclarations(Program& program) {
        for (;;) {
            if (Accept(Tok::Const)) {
                do ParseConstant(program);
                while (At(Tok::Name));
            } else if (Accept(Tok::Var)) {
                do ParseVariables(program);
                while (At(Tok::Name));
            } else if (At(Tok::Name) && !UnsupportedWord(Peek().text).empty()) {
                Fail(Peek().pos, UnsupportedWord(Peek().text));
            } else {
                return;
            }
        }
    }

    void ParseConstant(Program& program) {
        Symbol s;
        s.kind = SymbolKind::Constant;
        const Token& name = ExpectName();
        s.name = name.spelling;
        s.pos = name.pos;
        s.firstLine = name.pos.line;
        if (At(Tok::Colon)) Fail(Peek().pos, "типизированные константы не поддерживаются");
        Expect(Tok::Equal);
        s.valueExpr = ParseExpression();
        Expect(Tok::Semicolon);
        s.lastLine = lastLine_;
        program.symbols.push_back(std::move(s));
    }

    void ParseVariables(Program& program) {
        std::vector<const Token*> names{&ExpectName()};
        while (Accept(Tok::Comma)) names.push_back(&ExpectName());
        Expect(Tok::Colon);
        Symbol type;
        type.firstLine = names.front()->pos.line;
        if (Accept(Tok::Array)) ParseArrayType(type);
        type.type = ParseElementType();
        Expect(Tok::Semicolon);
        type.lastLine = lastLine_;
        for (const Token* n : names) {
            Symbol s;
            s.kind = type.kind;
            s.type = type.type;
            s.name = n->spelling;
            s.pos = n->pos;
            s.firstLine = type.firstLine;
            s.lastLine = type.lastLine;
            if (type.lowExpr) {
                s.lowExpr = Clone(*type.lowExpr);
                s.highExpr = Clone(*type.highExpr);
            }
            if (type.low2Expr) {
                s.low2Expr = Clone(*type.low2Expr);
                s.high2Expr = Clone(*type.high2Expr);
            }
            program.symbols.push_back(std::move(s));
        }
    }

    // array[a..b] of, array[a..b, c..d] of, or array[a..b] of array[c..d] of: both forms make a grid.
    void ParseArrayType(Symbol& type) {
        type.kind = SymbolKind::Array;
        Expect(Tok::LBracket);
        ParseRange(type.lowExpr, type.highExpr);
        if (Accept(Tok::Comma)) {
            type.kind = SymbolKind::Grid;
            ParseRange(type.low2Expr, type.high2Expr);
            if (At(Tok::Comma)) Fail(Peek().pos, kTooManyIndexes);
        }
        Expect(Tok::RBracket);
        Expect(Tok::Of);
        if (!At(Tok::Array)) return;
        if (type.kind == SymbolKind::Grid) Fail(Peek().pos, kTooManyIndexes);
        Take();
        type.kind = SymbolKind::Grid;
        Expect(Tok::LBracket);
        ParseRange(type.low2Expr, type.high2Expr);
        if (At(Tok::Comma)) Fail(Peek().pos, kTooManyIndexes);
        Expect(Tok::RBracket);
        Expect(Tok::Of);
        if (At(Tok::Array)) Fail(Peek().pos, kTooManyIndexes);
    }

    void ParseRange(std::unique_ptr<Expr>& low, std::unique_ptr<Expr>& high) {
        low = ParseExpression();
        Expect(Tok::DotDot);
        high = ParseExpression();
    }

    // integer and longint are both 32 bits in objfpc mode.
    Type ParseElementType() {
        const Token& t = Peek();
        if (t.kind == Tok::Name) {
            if (t.text == "integer" || t.text == "longint") return Take(), Type::Integer;
            if (t.text == "int64") return Take(), Type::Int64;
            if (t.text == "boolean") return Take(), Type::Boolean;
            if (!UnsupportedWord(t.text).empty()) Fail(t.pos, UnsupportedWord(t.text));
            Fail(t.pos, "неизвестный тип «" + t.spelling + "»: есть integer, longint, int64 и boolean");
        }
        Unexpected("тип");
    }

    static std::unique_ptr<Expr> Clone(const Expr& e) {
        auto c = std::make_unique<Expr>();
        c->kind = e.kind;
        c->op = e.op;
        c->pos = e.pos;
        c->text = e.text;
        c->value = e.value;
        if (e.left) c->left = Clone(*e.left);
        if (e.right) c->right = Clone(*e.right);
        for (const auto& a : e.args) c->args.push_back(Clone(*a));
        return c;
    }

    // --- statements -------------------------------------------------------------------------------

    // Statements separated by ";" up to "end", "until" or the end of the text. A statement with an
    // error is skipped up to the next ";" at its own level, so later errors are found too.
    void ParseStatementList(std::vector<std::unique_ptr<Stmt>>& list) {
        for (;;) {
            const std::size_t before = at_;
            try {
                auto s = ParseStatement();
                if (s->kind != StmtKind::Empty) list.push_back(std::move(s));
                if (Accept(Tok::Semicolon)) continue;
                if (At(Tok::EndKw) || At(Tok::Until) || At(Tok::End)) return;
                Unexpected("«;»");
            } catch (const Failure&) {
                if (depth_ > 0) throw;  // only the outermost list recovers
                Synchronize();
                if (at_ == before && !At(Tok::End)) Take();
                if (Accept(Tok::Semicolon)) continue;
                if (At(Tok::End)) return;
                if (At(Tok::EndKw) && Peek(1).kind == Tok::Dot) return;
            }
        }
    }

    // Skips to the next ";" outside any begin..end or repeat..until, or to the program's end.
    void Synchronize() {
        int level = 0;
        while (!At(Tok::End)) {
            if (At(Tok::Begin) || At(Tok::Repeat) || At(Tok::Case)) ++level;
            if (At(Tok::EndKw) || At(Tok::Until)) {
                if (level == 0) return;
                --level;
            }
            if (At(Tok::Semicolon) && level == 0) return;
            Take();
        }
    }

    std::unique_ptr<Stmt> NewStmt(StmtKind kind, Pos pos) {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->pos = pos;
        s->stepLine = pos.line;
        return s;
    }

    std::unique_ptr<Stmt> Finish(std::unique_ptr<Stmt> s) {
        s->lastLine = lastLine_;
        return s;
    }

    std::unique_ptr<Stmt> ParseStatement() {
        const Token& t = Peek();
        Nesting guard(*this, t.pos);
        switch (t.kind) {
        case Tok::Begin: return ParseCompound();
        case Tok::If: return ParseIf();
        case Tok::For: return ParseFor();
        case Tok::While: return ParseWhile();
        case Tok::Repeat: return ParseRepeat();
        case Tok::Case: return ParseCase();
        case Tok::Name:
            if (t.text == "write" || t.text == "writeln") return ParseWrite();
            if (t.text == "read" || t.text == "readln") return ParseRead();
            if (t.text == "inc" || t.text == "dec") return ParseIncDec();
            if (t.text == "break") return ParseJump(StmtKind::Break);
            if (t.text == "continue") return ParseJump(StmtKind::Continue);
            if (t.text == "exit") return ParseJump(StmtKind::Exit);
            return ParseAssignment();
        case Tok::Semicolon:
        case Tok::EndKw:
        case Tok::Until:
        case Tok::Else:
        case Tok::Otherwise:
        case Tok::End:
            return NewStmt(StmtKind::Empty, t.pos);
        default:
            Unexpected("оператор");
        }
    }

    std::unique_ptr<Stmt> ParseCompound() {
        auto s = NewStmt(StmtKind::Compound, Take().pos);
        ParseStatementList(s->list);
        Expect(Tok::EndKw);
        return Finish(std::move(s));
    }

    std::unique_ptr<Stmt> ParseIf() {
        auto s = NewStmt(StmtKind::If, Take().pos);
        s->expr = ParseExpression();
        Expect(Tok::Then);
        s->body = ParseStatement();
        if (Accept(Tok::Else)) s->elseBody = ParseStatement();  // binds to the nearest if
        return Finish(std::move(s));
    }

    std::unique_ptr<Stmt> ParseFor() {
        auto s = NewStmt(StmtKind::For, Take().pos);
        s->variable = ParseVariableReference();
        Expect(Tok::Assign);
        s->from = ParseExpression();
        if (Accept(Tok::Downto)) {
            s->downto = true;
        } else if (At(Tok::Name) && Peek().text == "in") {
            Fail(Peek().pos, "цикл «for … in» не поддерживается");
        } else {
            Expect(Tok::To);
        }
        s->to = ParseExpression();
        Expect(Tok::Do);
        s->body = ParseStatement();
        return Finish(std::move(s));
    }

    std::unique_ptr<Stmt> ParseWhile() {
        auto s = NewStmt(StmtKind::While, Take().pos);
        s->expr = ParseExpression();
        Expect(Tok::Do);
        s->body = ParseStatement();
        return Finish(std::move(s));
    }

    std::unique_ptr<Stmt> ParseRepeat() {
        auto s = NewStmt(StmtKind::Repeat, Take().pos);
        ParseStatementList(s->list);
        s->stepLine = Expect(Tok::Until).pos.line;
        s->expr = ParseExpression();
        return Finish(std::move(s));
    }

    std::unique_ptr<Stmt> ParseWrite() {
        const Token& name = Take();
        auto s = NewStmt(StmtKind::Write, name.pos);
        s->newline = name.text == "writeln";
        if (Accept(Tok::LParen)) {
            if (!At(Tok::RParen)) {
                do {
                    WriteArg arg;
                    arg.value = ParseExpression();
                    if (Accept(Tok::Colon)) {
                        arg.width = ParseExpression();
                        if (At(Tok::Colon)) Fail(Peek().pos, "формат «:ширина:знаки» не поддерживается");
                    }
                    s->args.push_back(std::move(arg));
                } while (Accept(Tok::Comma));
            }
            Expect(Tok::RParen);
        }
        return Finish(std::move(s));
    }

    // read(a, b), readln(a), readln: each argument a variable or an element.
    std::unique_ptr<Stmt> ParseRead() {
        const Token& name = Take();
        auto s = NewStmt(StmtKind::Read, name.pos);
        s->name = name.text;
        s->newline = name.text == "readln";
        if (Accept(Tok::LParen)) {
            if (!At(Tok::RParen)) {
                do s->targets.push_back(ParseVariableReference());
                while (Accept(Tok::Comma));
            }
            Expect(Tok::RParen);
        }
        return Finish(std::move(s));
    }

    // inc(x), inc(x, n), dec(x), dec(x, n): a call of the built-in procedure, kept as written.
    std::unique_ptr<Stmt> ParseIncDec() {
        const Token& name = Take();
        auto s = NewStmt(StmtKind::Call, name.pos);
        s->name = name.text;
        if (!At(Tok::LParen)) Fail(Peek().pos, "у «" + name.spelling + "» нужна переменная в скобках: " + name.text + "(x)");
        Take();
        s->callArgs.push_back(ParseVariableReference());
        if (Accept(Tok::Comma)) s->callArgs.push_back(ParseExpression());
        if (At(Tok::Comma)) Fail(Peek().pos, "у «" + name.spelling + "» не больше двух аргументов");
        Expect(Tok::RParen);
        return Finish(std::move(s));
    }

    std::unique_ptr<Stmt> ParseJump(StmtKind kind) {
        const Token& name = Take();
        if (At(Tok::LParen)) Fail(Peek().pos, "«" + name.spelling + "» пишется без скобок");
        return Finish(NewStmt(kind, name.pos));
    }

    // case e of labels: statement; ... [else statements] end. The else part is a list, held as a compound.
    std::unique_ptr<Stmt> ParseCase() {
        auto s = NewStmt(StmtKind::Case, Take().pos);
        s->expr = ParseExpression();
        Expect(Tok::Of);
        while (!At(Tok::EndKw) && !At(Tok::Else) && !At(Tok::Otherwise)) {
            CaseArm arm;
            do {
                CaseLabel label;
                label.low = ParseExpression();
                if (Accept(Tok::DotDot)) label.high = ParseExpression();
                arm.labels.push_back(std::move(label));
            } while (Accept(Tok::Comma));
            Expect(Tok::Colon);
            arm.body = ParseStatement();
            s->arms.push_back(std::move(arm));
            if (!Accept(Tok::Semicolon)) break;
        }
        if (s->arms.empty()) Unexpected("значение варианта");
        if (At(Tok::Else) || At(Tok::Otherwise)) {
            s->elseBody = NewStmt(StmtKind::Compound, Take().pos);
            ParseStatementList(s->elseBody->list);
            s->elseBody->lastLine = lastLine_;
        }
        Expect(Tok::EndKw);
        return Finish(std::move(s));
    }

    std::unique_ptr<Stmt> ParseAssignment() {
        auto s = NewStmt(StmtKind::Assign, Peek().pos);
        s->target = ParseVariableReference();
        if (At(Tok::Equal)) Fail(Peek().pos, "ожидалось «:=», а встретилось «=»");
        if (At(Tok::LParen)) Fail(s->pos, "подпрограмма «" + s->target->text + "» не поддерживается");
        Expect(Tok::Assign);
        s->expr = ParseExpression();
        return Finish(std::move(s));
    }

    // A name, or an array element: A[i], A[i, j] or A[i][j] (the last two are the same element of a grid).
    std::unique_ptr<Expr> ParseVariableReference() {
        const Token& name = ExpectName();
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Name;
        e->pos = name.pos;
        e->text = name.spelling;
        if (!At(Tok::LBracket)) return e;
        auto element = std::make_unique<Expr>();
        element->kind = ExprKind::Index;
        element->pos = name.pos;
        element->text = name.spelling;
        element->left = std::move(e);
        Take();
        element->right = ParseExpression();
        if (Accept(Tok::Comma)) element->args.push_back(ParseExpression());
        if (At(Tok::Comma)) Fail(Peek().pos, kTooManyIndexes);
        Expect(Tok::RBracket);
        if (At(Tok::LBracket)) {
            if (!element->args.empty()) Fail(Peek().pos, kTooManyIndexes);
            Take();
            element->args.push_back(ParseExpression());
            if (At(Tok::Comma)) Fail(Peek().pos, kTooManyIndexes);
            Expect(Tok::RBracket);
            if (At(Tok::LBracket)) Fail(Peek().pos, kTooManyIndexes);
        }
        return element;
    }

    // --- expressions --------------------------------------------------------------------------------

    static Op RelationOf(Tok k) {
        switch (k) {
        case Tok::Equal: return Op::Eq;
        case Tok::NotEqual: return Op::Ne;
        case Tok::Less: return Op::Lt;
        case Tok::LessEqual: return Op::Le;
        case Tok::Greater: return Op::Gt;
        case Tok::GreaterEqual: return Op::Ge;
        default: return Op::None;
        }
    }
    static Op AddingOf(Tok k) {
        switch (k) {
        case Tok::Plus: return Op::Add;
        case Tok::Minus: return Op::Sub;
        case Tok::Or: return Op::Or;
        default: return Op::None;
        }
    }
    static Op MultiplyingOf(Tok k) {
        switch (k) {
        case Tok::Star: return Op::Mul;
        case Tok::Div: return Op::Div;
        case Tok::Mod: return Op::Mod;
        case Tok::And: return Op::And;
        default: return Op::None;
        }
    }

    std::unique_ptr<Expr> Binary(Op op, Pos pos, std::unique_ptr<Expr> l, std::unique_ptr<Expr> r) {
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Binary;
        e->op = op;
        e->pos = pos;
        e->left = std::move(l);
        e->right = std::move(r);
        return e;
    }

    // A left-leaning chain counts one level per operator, so long chains are bounded as well.
    std::unique_ptr<Expr> ParseExpression() {
        Nesting guard(*this, Peek().pos);
        auto left = ParseSimple();
        if (Op op = RelationOf(Peek().kind); op != Op::None) {
            const Pos pos = Take().pos;
            left = Binary(op, pos, std::move(left), ParseSimple());
            if (RelationOf(Peek().kind) != Op::None) Fail(Peek().pos, "два сравнения подряд: нужны скобки");
        }
        return left;
    }

    // A sign belongs to the factor after it, as in Free Pascal: -x and 255 is (-x) and 255.
    std::unique_ptr<Expr> ParseSimple() {
        Chain chain(*this);
        std::unique_ptr<Expr> left = ParseTerm();
        while (AddingOf(Peek().kind) != Op::None) {
            const Op op = AddingOf(Peek().kind);
            const Pos pos = Take().pos;
            chain.Add(pos);
            left = Binary(op, pos, std::move(left), ParseTerm());
        }
        return left;
    }

    std::unique_ptr<Expr> ParseTerm() {
        Chain chain(*this);
        auto left = ParseFactor();
        while (MultiplyingOf(Peek().kind) != Op::None) {
            const Op op = MultiplyingOf(Peek().kind);
            const Pos pos = Take().pos;
            chain.Add(pos);
            left = Binary(op, pos, std::move(left), ParseFactor());
        }
        return left;
    }

    std::unique_ptr<Expr> ParseFactor() {
        const Token& t = Peek();
        Nesting guard(*this, t.pos);
        auto e = std::make_unique<Expr>();
        e->pos = t.pos;
        switch (t.kind) {
        case Tok::Number:
            e->kind = ExprKind::Number;
            e->value = Take().value;
            return e;
        case Tok::True:
        case Tok::False:
            e->kind = ExprKind::Boolean;
            e->value = Take().kind == Tok::True ? 1 : 0;
            return e;
        case Tok::String:
            e->kind = ExprKind::String;
            e->text = Take().text;
            return e;
        case Tok::Name:
            if (t.text == "write" || t.text == "writeln") Fail(t.pos, "«" + t.spelling + "» не даёт значения");
            if (t.text == "abs" || t.text == "sqr" || t.text == "odd") return ParseCall();
            if (Peek(1).kind == Tok::LParen) {
                if (auto why = UnsupportedWord(t.text); !why.empty()) Fail(t.pos, why);
                if (IsBuiltinWord(t.text)) Fail(t.pos, "«" + t.spelling + "» не даёт значения");
                Fail(t.pos, "функция «" + t.spelling + "» не поддерживается");
            }
            return ParseVariableReference();
        case Tok::LParen: {
            Take();
            auto inner = ParseExpression();
            Expect(Tok::RParen);
            return inner;
        }
        case Tok::Not:
        case Tok::Minus:
        case Tok::Plus:
            Take();
            e->kind = ExprKind::Unary;
            e->op = t.kind == Tok::Not ? Op::Not : t.kind == Tok::Minus ? Op::Neg : Op::Plus;
            e->left = ParseFactor();
            return e;
        default:
            Unexpected("выражение");
        }
    }

    // abs(e), sqr(e), odd(e): the built-in function by its lower-case name, its one argument in args.
    std::unique_ptr<Expr> ParseCall() {
        const Token& name = Take();
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Call;
        e->pos = name.pos;
        e->text = name.text;
        if (!At(Tok::LParen)) Fail(Peek().pos, "у «" + name.spelling + "» нужен аргумент в скобках: " + name.text + "(x)");
        Take();
        e->args.push_back(ParseExpression());
        if (At(Tok::Comma)) Fail(Peek().pos, "у «" + name.spelling + "» один аргумент");
        Expect(Tok::RParen);
        return e;
    }

    const std::vector<Token>& toks_;
    std::vector<Diagnostic>& errors_;
    std::size_t at_ = 0;
    int lastLine_ = 1;
    int depth_ = 0;
};

}  // namespace

Program Parse(const std::vector<Token>& tokens, std::vector<Diagnostic>& errors) {
    return Parser(tokens, errors).Run();
}

}  // namespace pascal
