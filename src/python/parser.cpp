// Recursive descent over Python's grammar: the subset becomes the program tree; the rest is parsed, refused and
// replaced by placeholders so that later syntax errors are still found.
#include "parser.h"

#include <algorithm>
#include <array>

namespace python {
namespace {

constexpr int kMaxDepth = 300;        // nested expressions and blocks the parser descends into
constexpr int kMaxNodes = 3000;       // nodes in one statement's expressions: bounds the tree's height
constexpr const char* kTupleMark = "()";  // a tuple while parsing; never left in the tree

struct Failure {
    Diagnostic diagnostic;
};

using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;

bool IsTuple(const Expr& e) { return e.kind == ExprKind::ListLiteral && e.text == kTupleMark; }
bool IsPlaceholder(const Expr& e) { return e.kind == ExprKind::Name && e.text.empty(); }
bool IsCall(const Expr& e, std::string_view name) { return e.kind == ExprKind::Call && e.text == name; }

const std::array<std::string_view, 11> kFunctions = {"print", "len", "abs", "min", "max", "sum", "int", "input",
                                                      "range", "list", "map"};

class Parser {
public:
    explicit Parser(const Tokens& tokens) : tokens_(tokens.tokens), lexError_(tokens.error) {}

    Parsed Run() {
        try {
            while (Peek().kind != Tok::End) {
                if (Peek().kind == Tok::Indent) IndentFail(Peek(), "IndentationError: лишний отступ");
                Statement(out_.program.body);
            }
        } catch (const Failure& f) {
            out_.syntaxError = Reported(f.diagnostic);
        }
        const Token& last = tokens_.back();
        out_.program.endLine = last.pos.line;
        return std::move(out_);
    }

private:
    // --- tokens ----------------------------------------------------------------------------------

    const Token& Peek(std::size_t ahead = 0) const { return tokens_[std::min(k_ + ahead, tokens_.size() - 1)]; }
    const Token& Next() {
        const Token& t = Peek();
        if (t.kind == Tok::Error) Fail(t, "");
        if (k_ + 1 < tokens_.size()) ++k_;
        if (t.kind != Tok::Newline && t.kind != Tok::Indent && t.kind != Tok::Dedent && t.kind != Tok::End) lastLine_ = t.pos.line;
        return t;
    }
    bool IsOp(std::string_view op, std::size_t ahead = 0) const { return Peek(ahead).kind == Tok::Op && Peek(ahead).text == op; }
    bool IsKw(std::string_view kw, std::size_t ahead = 0) const {
        return Peek(ahead).kind == Tok::Keyword && Peek(ahead).text == kw;
    }
    bool Accept(std::string_view op) {
        if (!IsOp(op)) return false;
        Next();
        return true;
    }

    [[noreturn]] void Fail(const Token& at, std::string message) {
        if (at.kind == Tok::Error && lexError_) throw Failure{lexError_->diagnostic};
        if (message.empty()) message = "SyntaxError: неверный синтаксис";
        throw Failure{{at.pos, std::move(message)}};
    }
    [[noreturn]] void Invalid() { Fail(Peek(), ""); }
    [[noreturn]] void IndentFail(const Token& at, std::string message) { Fail(at, std::move(message)); }

    void Expect(std::string_view op, const char* message = nullptr) {
        if (!Accept(op)) Fail(Peek(), message ? message : "");
    }

    // The tokenizer reads the whole text, as CPython does after a parser error: its own errors win, and an
    // unclosed bracket wins when it was opened on an earlier line than the parser's error.
    Diagnostic Reported(const Diagnostic& parserError) const {
        if (!lexError_) return parserError;
        if (!lexError_->unclosedBracket) return lexError_->diagnostic;
        if (Peek().kind == Tok::Error || lexError_->diagnostic.pos.line < parserError.pos.line) return lexError_->diagnostic;
        return parserError;
    }

    void Refuse(Pos pos, std::string message) { out_.refusals.push_back({pos, std::move(message)}); }
    void CompileError(Pos pos, std::string message) { out_.compileErrors.push_back({pos, std::move(message)}); }

    // --- nodes -----------------------------------------------------------------------------------

    ExprPtr Node(ExprKind kind, Pos pos) {
        if (++nodes_ > kMaxNodes) Fail(Peek(), "SyntaxError: слишком длинное выражение");
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->pos = pos;
        return e;
    }
    ExprPtr Placeholder(Pos pos) { return Node(ExprKind::Name, pos); }
    ExprPtr Binary(Op op, ExprPtr l, ExprPtr r) {
        auto e = Node(ExprKind::Binary, l->pos);
        e->op = op;
        e->left = std::move(l);
        e->right = std::move(r);
        return e;
    }

    struct Depth {
        explicit Depth(Parser& p) : parser(p) {
            if (++parser.depth_ > kMaxDepth) parser.Fail(parser.Peek(), "SyntaxError: слишком глубокая вложенность");
        }
        ~Depth() { --parser.depth_; }
        Parser& parser;
    };

    // --- statements ------------------------------------------------------------------------------

    StmtPtr NewStmt(StmtKind kind, Pos pos) {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->pos = pos;
        s->stepLine = pos.line;
        return s;
    }

    void Statement(std::vector<StmtPtr>& into) {
        Depth depth(*this);
        const Token& t = Peek();
        if (t.kind == Tok::Indent) Fail(t, "IndentationError: лишний отступ");
        if (t.kind == Tok::Keyword) {
            if (t.text == "if") return into.push_back(If());
            if (t.text == "while") return into.push_back(While());
            if (t.text == "for") return into.push_back(For());
            if (t.text == "def" || t.text == "class" || t.text == "try" || t.text == "with" || t.text == "async")
                return RefusedCompound();
        }
        if (t.kind == Tok::Name && t.text == "match" && LineEndsWithColon()) return RefusedCompound();
        if (IsOp("@")) {
            Refuse(t.pos, "декораторы (@) не поддерживаются");
            Next();
            NamedExpr();
            if (Peek().kind != Tok::Newline) Invalid();
            Next();
            return;
        }
        SimpleStatements(into);
    }

    bool LineEndsWithColon() const {
        for (std::size_t a = 1;; ++a) {
            const Token& t = Peek(a);
            if (t.kind == Tok::Newline || t.kind == Tok::End || t.kind == Tok::Error) return a > 1 && Peek(a - 1).kind == Tok::Op && Peek(a - 1).text == ":";
        }
    }

    void SimpleStatements(std::vector<StmtPtr>& into) {
        while (true) {
            nodes_ = 0;
            if (StmtPtr s = SimpleStatement()) {
                s->lastLine = lastLine_;
                into.push_back(std::move(s));
            }
            if (Accept(";")) {
                if (Peek().kind == Tok::Newline) break;
                continue;
            }
            break;
        }
        if (Peek().kind != Tok::Newline) Invalid();
        Next();
    }

    // A block after a header's colon: an indented suite, or simple statements on the same line.
    StmtPtr Block(const std::string& what, int headerLine) {
        auto body = NewStmt(StmtKind::Compound, Peek().pos);
        if (Peek().kind == Tok::Newline) {
            Next();
            if (Peek().kind != Tok::Indent)
                Fail(Peek(), "IndentationError: ожидался блок с отступом после " + what + " в строке " + std::to_string(headerLine));
            Next();
            body->pos = Peek().pos;
            body->stepLine = body->pos.line;
            while (Peek().kind != Tok::Dedent && Peek().kind != Tok::End) Statement(body->list);
            if (Peek().kind == Tok::Dedent) Next();
        } else {
            SimpleStatements(body->list);
        }
        body->lastLine = body->list.empty() ? body->pos.line : body->list.back()->lastLine;
        return body;
    }

    ExprPtr Condition() {
        nodes_ = 0;
        return NamedExpr();
    }

    StmtPtr If() {
        const Token& head = Next();  // if or elif
        auto s = NewStmt(StmtKind::If, head.pos);
        const std::string what = "«" + head.text + "»";
        s->expr = Condition();
        Expect(":", "SyntaxError: ожидалось «:»");
        s->body = Block(what, head.pos.line);
        s->lastLine = s->body->lastLine;
        if (IsKw("elif")) {
            s->elseBody = If();
        } else if (IsKw("else")) {
            const Token& e = Next();
            Expect(":", "SyntaxError: ожидалось «:»");
            s->elseBody = Block("«else»", e.pos.line);
        }
        if (s->elseBody) s->lastLine = s->elseBody->lastLine;
        return s;
    }

    void LoopElse(Stmt& loop) {
        if (!IsKw("else")) return;
        const Token& e = Next();
        Refuse(e.pos, "else после цикла не поддерживается");
        Expect(":", "SyntaxError: ожидалось «:»");
        loop.lastLine = Block("«else»", e.pos.line)->lastLine;
    }

    StmtPtr LoopBody(StmtPtr s, const char* what) {
        ++loops_;
        s->body = Block(what, s->pos.line);
        --loops_;
        s->lastLine = s->body->lastLine;
        LoopElse(*s);
        return s;
    }

    StmtPtr While() {
        auto s = NewStmt(StmtKind::While, Next().pos);
        s->expr = Condition();
        Expect(":", "SyntaxError: ожидалось «:»");
        return LoopBody(std::move(s), "«while»");
    }

    StmtPtr For() {
        auto s = NewStmt(StmtKind::ForEach, Next().pos);
        nodes_ = 0;
        ExprPtr target = StarTargets();
        if (!IsKw("in")) Invalid();
        Next();
        CheckTarget(*target);
        if (IsTuple(*target)) {
            Refuse(target->pos, "несколько переменных цикла не поддерживаются");
        } else if (target->kind == ExprKind::Index) {
            Refuse(target->pos, "элемент списка как переменная цикла не поддерживается");
        }
        s->variable = std::move(target);
        s->expr = StarExpressions();
        if (IsTuple(*s->expr)) Refuse(s->expr->pos, "цикл по кортежу не поддерживается");
        Expect(":", "SyntaxError: ожидалось «:»");
        return LoopBody(std::move(s), "«for»");
    }

    // Targets of for: expressions above comparisons (so that "in" ends them), separated by commas.
    ExprPtr StarTargets() {
        ExprPtr first = BitOr();
        if (!IsOp(",")) return first;
        auto tuple = Node(ExprKind::ListLiteral, first->pos);
        tuple->text = kTupleMark;
        tuple->args.push_back(std::move(first));
        while (Accept(",")) {
            if (IsKw("in")) break;
            tuple->args.push_back(BitOr());
        }
        return tuple;
    }

    // def, class, try, with, async, match: refused, their headers and blocks still parsed.
    void RefusedCompound() {
        const Token& head = Next();
        std::string what = head.text;
        static const std::vector<std::pair<std::string, std::string>> kNames = {
            {"def", "функции (def) не поддерживаются"}, {"class", "классы (class) не поддерживаются"},
            {"try", "исключения (try) не поддерживаются"}, {"with", "оператор with не поддерживается"},
            {"async", "async не поддерживается"}, {"match", "оператор match не поддерживается"}};
        for (const auto& [kw, message] : kNames)
            if (kw == what) Refuse(head.pos, message);
        if (what == "async") {
            if (!IsKw("def") && !IsKw("for") && !IsKw("with")) Invalid();
            what = Next().text;
        }
        const bool function = what == "def";
        SkipHeader();
        const int savedLoops = loops_;
        if (function) {
            loops_ = 0;
            ++functions_;
        }
        if (what == "match") {
            MatchBody(head.pos.line);
        } else {
            Block("«" + what + "»", head.pos.line);
        }
        if (function) {
            loops_ = savedLoops;
            --functions_;
        }
        if (what == "try") {
            while (IsKw("except") || IsKw("else") || IsKw("finally")) {
                const Token& clause = Next();
                SkipHeader();
                Block("«" + clause.text + "»", clause.pos.line);
            }
        }
    }

    void MatchBody(int headerLine) {
        if (Peek().kind != Tok::Newline) Invalid();
        Next();
        if (Peek().kind != Tok::Indent) Fail(Peek(), "IndentationError: ожидался блок с отступом после «match» в строке " + std::to_string(headerLine));
        Next();
        while (Peek().kind != Tok::Dedent && Peek().kind != Tok::End) {
            const Token& c = Next();
            if (c.text != "case") Fail(c, "");
            SkipHeader();
            Block("«case»", c.pos.line);
        }
        if (Peek().kind == Tok::Dedent) Next();
    }

    // Up to and including the header's colon, outside brackets.
    void SkipHeader() {
        int depth = 0;
        while (true) {
            const Token& t = Peek();
            if (t.kind == Tok::Newline || t.kind == Tok::End || t.kind == Tok::Error) Fail(t, "SyntaxError: ожидалось «:»");
            if (t.kind == Tok::Op) {
                if (t.text == "(" || t.text == "[" || t.text == "{") ++depth;
                if (t.text == ")" || t.text == "]" || t.text == "}") --depth;
                if (t.text == ":" && depth == 0) {
                    Next();
                    return;
                }
            }
            Next();
        }
    }

    StmtPtr SimpleStatement() {
        const Token& t = Peek();
        if (t.kind == Tok::Keyword) {
            if (t.text == "pass") return NewStmt(StmtKind::Pass, Next().pos);
            if (t.text == "break" || t.text == "continue") {
                Next();
                if (loops_ == 0)
                    CompileError(t.pos, t.text == "break" ? "SyntaxError: «break» вне цикла" : "SyntaxError: «continue» вне цикла");
                return NewStmt(t.text == "break" ? StmtKind::Break : StmtKind::Continue, t.pos);
            }
            if (RefusedSimple()) return nullptr;
        }
        return ExpressionStatement();
    }

    // return, del, assert, raise, global, nonlocal, import, from, yield: refused after parsing them.
    bool RefusedSimple() {
        const Token t = Peek();
        const std::string& w = t.text;
        if (w == "return" || w == "yield") {
            Next();
            if (functions_ == 0)
                CompileError(t.pos, w == "return" ? "SyntaxError: «return» вне функции" : "SyntaxError: «yield» вне функции");
            if (w == "yield" && IsKw("from")) Next();
            if (StartsExpression()) StarExpressions();
            Refuse(t.pos, "оператор " + w + " не поддерживается");
            return true;
        }
        if (w == "del" || w == "assert" || w == "raise") {
            Next();
            Refuse(t.pos, "оператор " + w + " не поддерживается");
            if (StartsExpression()) StarExpressions();
            if (w == "raise" && IsKw("from")) {
                Next();
                Test();
            }
            if (w == "assert" && Accept(",")) Test();
            return true;
        }
        if (w == "global" || w == "nonlocal") {
            Next();
            if (w == "nonlocal" && functions_ == 0) CompileError(t.pos, "SyntaxError: nonlocal вне функции");
            Refuse(t.pos, "оператор " + w + " не поддерживается");
            do {
                if (Peek().kind != Tok::Name) Invalid();
                Next();
            } while (Accept(","));
            return true;
        }
        if (w == "import" || w == "from") {
            Next();
            Refuse(t.pos, "импорт модулей (" + w + ") не поддерживается");
            if (w == "from") {
                while (Accept(".") || Accept("...")) {
                }
                if (Peek().kind == Tok::Name) DottedName();
                if (!IsKw("import")) Invalid();
                Next();
                if (Accept("*")) return true;
                const bool paren = Accept("(");
                ImportNames(false);
                if (paren) Expect(")");
            } else {
                ImportNames(true);
            }
            return true;
        }
        return false;
    }

    void DottedName() {
        if (Peek().kind != Tok::Name) Invalid();
        Next();
        while (Accept(".")) {
            if (Peek().kind != Tok::Name) Invalid();
            Next();
        }
    }

    void ImportNames(bool dotted) {
        do {
            if (!dotted && (Peek().kind == Tok::Newline || IsOp(")"))) return;
            if (dotted) {
                DottedName();
            } else {
                if (Peek().kind != Tok::Name) Invalid();
                Next();
            }
            if (IsKw("as")) {
                Next();
                if (Peek().kind != Tok::Name) Invalid();
                Next();
            }
        } while (Accept(","));
    }

    bool StartsExpression() const {
        const Token& t = Peek();
        if (t.kind == Tok::Name || t.kind == Tok::Number || t.kind == Tok::String) return true;
        if (t.kind == Tok::Keyword)
            return t.text == "True" || t.text == "False" || t.text == "None" || t.text == "not" || t.text == "lambda" ||
                   t.text == "await" || t.text == "yield";
        if (t.kind == Tok::Op)
            return t.text == "(" || t.text == "[" || t.text == "{" || t.text == "-" || t.text == "+" || t.text == "~" ||
                   t.text == "*" || t.text == "...";
        return false;
    }

    static bool IsAugmented(const Token& t) {
        static const std::array<std::string_view, 13> kOps = {"+=", "-=", "*=", "/=", "//=", "%=", "**=", "&=", "|=",
                                                               "^=", "<<=", ">>=", "@="};
        return t.kind == Tok::Op && std::find(kOps.begin(), kOps.end(), t.text) != kOps.end();
    }

    StmtPtr ExpressionStatement() {
        const Pos start = Peek().pos;
        ExprPtr first = IsKw("yield") ? YieldExpr() : StarExpressions();
        if (IsOp("=")) {
            std::vector<ExprPtr> chain;
            chain.push_back(std::move(first));
            ExprPtr value;
            while (Accept("=")) {
                value = IsKw("yield") ? YieldExpr() : StarExpressions();
                if (IsOp("=")) chain.push_back(std::move(value));
            }
            for (const auto& target : chain) CheckTarget(*target);
            return Assignment(start, std::move(chain), std::move(value));
        }
        if (IsAugmented(Peek())) {
            const Token op = Next();
            if (IsTuple(*first)) Fail(Peek(), "SyntaxError: кортеж нельзя изменить составным присваиванием");
            CheckTarget(*first);
            ExprPtr value = IsKw("yield") ? YieldExpr() : StarExpressions();
            return Augmented(start, op, std::move(first), std::move(value));
        }
        if (IsOp(":")) {
            Next();
            Refuse(start, "аннотации типов не поддерживаются");
            Test();
            if (Accept("=")) StarExpressions();
            return nullptr;
        }
        return Effect(start, std::move(first));
    }

    ExprPtr YieldExpr() {
        const Token& y = Next();
        if (functions_ == 0) CompileError(y.pos, "SyntaxError: «yield» вне функции");
        Refuse(y.pos, "yield не поддерживается");
        if (IsKw("from")) Next();
        if (StartsExpression()) StarExpressions();
        return Placeholder(y.pos);
    }

    // What may stand left of "=": a name, an element, or a tuple or list of those; anything else is CPython's
    // SyntaxError.
    void CheckTarget(const Expr& e) {
        if (IsPlaceholder(e)) return;
        switch (e.kind) {
        case ExprKind::Name:
        case ExprKind::Index: return;
        case ExprKind::ListLiteral:
            for (const auto& inner : e.args) CheckTarget(*inner);
            if (!IsTuple(e) || e.args.empty()) Refuse(e.pos, "присваивание списку из переменных не поддерживается");
            for (const auto& inner : e.args)
                if (inner->kind == ExprKind::ListLiteral) Refuse(inner->pos, "вложенные кортежи не поддерживаются");
            return;
        case ExprKind::Call: throw Failure{{e.pos, "SyntaxError: нельзя присвоить значение вызову функции"}};
        case ExprKind::Number:
        case ExprKind::String:
        case ExprKind::Boolean: throw Failure{{e.pos, "SyntaxError: нельзя присвоить значение константе"}};
        default: throw Failure{{e.pos, "SyntaxError: нельзя присвоить значение выражению"}};
        }
    }

    static bool IsIntInput(const Expr& e) {
        return IsCall(e, "int") && e.args.size() == 1 && IsCall(*e.args[0], "input");
    }
    static bool IsMapInput(const Expr& e) { return IsCall(e, "map"); }
    static bool IsListInput(const Expr& e) {
        return IsCall(e, "list") && e.args.size() == 1 && IsMapInput(*e.args[0]);
    }

    // The prompt of input(...) inside a reading expression, if any.
    static ExprPtr TakePrompt(Expr& reading) {
        Expr* input = &reading;
        while (!IsCall(*input, "input")) input = input->args[0].get();
        return input->args.empty() ? nullptr : std::move(input->args[0]);
    }

    StmtPtr Read(Pos pos, std::vector<ExprPtr> targets, Expr& reading) {
        auto s = NewStmt(StmtKind::Read, pos);
        s->name = reading.text;  // int, map or list: the form read
        s->targets = std::move(targets);
        s->newline = true;
        s->expr = TakePrompt(reading);
        return s;
    }

    StmtPtr Assignment(Pos pos, std::vector<ExprPtr> chain, ExprPtr value) {
        if (chain.size() > 1) {
            for (const auto& t : chain)
                if (IsTuple(*t)) Refuse(t->pos, "цепочка присваиваний с кортежем не поддерживается");
            if (IsTuple(*value)) Refuse(value->pos, "кортежи как значения не поддерживаются");
            auto s = NewStmt(StmtKind::Assign, pos);
            s->chained = true;
            s->targets = std::move(chain);
            s->expr = std::move(value);
            return s;
        }
        ExprPtr target = std::move(chain.front());
        if (!IsTuple(*target)) {
            if (IsTuple(*value)) Refuse(value->pos, "кортежи как значения не поддерживаются");
            if (IsIntInput(*value) || IsListInput(*value)) {
                std::vector<ExprPtr> targets;
                targets.push_back(std::move(target));
                return Read(pos, std::move(targets), *value);
            }
            auto s = NewStmt(StmtKind::Assign, pos);
            s->target = std::move(target);
            s->expr = std::move(value);
            return s;
        }
        if (target->args.size() == 1) Refuse(target->pos, "распаковка в одну переменную не поддерживается");
        if (IsMapInput(*value)) return Read(pos, std::move(target->args), *value);
        auto s = NewStmt(StmtKind::Assign, pos);
        s->targets = std::move(target->args);
        if (IsTuple(*value)) {
            s->values = std::move(value->args);
        } else {
            s->expr = std::move(value);
        }
        return s;
    }

    StmtPtr Augmented(Pos pos, const Token& op, ExprPtr target, ExprPtr value) {
        static const std::vector<std::pair<std::string, Op>> kOps = {
            {"+=", Op::Add}, {"-=", Op::Sub}, {"*=", Op::Mul}, {"//=", Op::FloorDiv}, {"%=", Op::FloorMod}, {"**=", Op::Pow}};
        auto s = NewStmt(StmtKind::Assign, pos);
        for (const auto& [text, o] : kOps)
            if (text == op.text) s->augment = o;
        if (s->augment == Op::None) {
            Refuse(op.pos, op.text == "/=" ? "деление /= даёт дробное число: для целых пишут //="
                                          : "присваивание «" + op.text + "» не поддерживается");
            s->augment = Op::Add;
        }
        if (IsTuple(*value)) Refuse(value->pos, "кортежи как значения не поддерживаются");
        s->target = std::move(target);
        s->expr = std::move(value);
        return s;
    }

    // A statement that is an expression: print(...), a.append(x), a.pop(), input(), or a constant that does nothing.
    StmtPtr Effect(Pos pos, ExprPtr e) {
        if (IsPlaceholder(*e)) return nullptr;
        if (IsCall(*e, "print")) {
            auto s = NewStmt(StmtKind::Write, pos);
            for (auto& arg : e->args) s->args.push_back({std::move(arg), nullptr});
            s->separator = std::move(e->left);
            s->ending = std::move(e->right);
            s->newline = !s->ending;
            return s;
        }
        if (e->kind == ExprKind::Call && e->value == 1) {  // a method call, marked while parsing
            if (e->text == "append" || e->text == "pop") {
                auto s = NewStmt(StmtKind::Call, pos);
                s->name = e->text;
                s->callArgs = std::move(e->args);
                return s;
            }
        }
        if (IsCall(*e, "input")) {
            auto s = NewStmt(StmtKind::Read, pos);
            s->name = "input";
            s->newline = true;
            s->expr = TakePrompt(*e);
            return s;
        }
        if (e->kind == ExprKind::String || e->kind == ExprKind::Number || e->kind == ExprKind::Boolean)
            return NewStmt(StmtKind::Empty, pos);
        if (IsTuple(*e)) {
            Refuse(e->pos, "кортежи как значения не поддерживаются");
            return nullptr;
        }
        Refuse(e->pos, e->kind == ExprKind::Call ? "вызов " + e->text + "(...) без присваивания не поддерживается"
                                                  : "выражение без присваивания ничего не делает и не поддерживается");
        return nullptr;
    }

    // --- expressions -----------------------------------------------------------------------------

    ExprPtr StarExpressions() {
        ExprPtr first = StarExpr();
        if (!IsOp(",")) return first;
        auto tuple = Node(ExprKind::ListLiteral, first->pos);
        tuple->text = kTupleMark;
        tuple->args.push_back(std::move(first));
        while (Accept(",")) {
            if (!StartsExpression()) break;
            tuple->args.push_back(StarExpr());
        }
        return tuple;
    }

    ExprPtr StarExpr() {
        if (IsOp("*")) {
            const Token& star = Next();
            Refuse(star.pos, "распаковка «*» не поддерживается");
            BitOr();
            return Placeholder(star.pos);
        }
        return NamedExpr();
    }

    ExprPtr NamedExpr() {
        ExprPtr e = Test();
        if (IsOp(":=")) {
            const Token& op = Next();
            if (e->kind != ExprKind::Name) Fail(op, "SyntaxError: слева от «:=» должно быть имя");
            Refuse(op.pos, "оператор := не поддерживается");
            Test();
            return Placeholder(e->pos);
        }
        return e;
    }

    ExprPtr Test() {
        Depth depth(*this);
        if (IsKw("lambda")) {
            const Token& l = Next();
            Refuse(l.pos, "lambda не поддерживается");
            while (!IsOp(":")) {
                if (Peek().kind == Tok::Newline || Peek().kind == Tok::End || Peek().kind == Tok::Error) Invalid();
                Next();
            }
            Next();
            Test();
            return Placeholder(l.pos);
        }
        ExprPtr e = OrTest();
        if (IsKw("if")) {
            Next();
            Refuse(e->pos, "условное выражение (… if … else …) не поддерживается");
            OrTest();
            if (!IsKw("else")) Fail(Peek(), "SyntaxError: ожидалось «else» после «if» в выражении");
            Next();
            Test();
            return Placeholder(e->pos);
        }
        return e;
    }

    ExprPtr OrTest() {
        ExprPtr e = AndTest();
        while (IsKw("or")) {
            Next();
            e = Binary(Op::OrElse, std::move(e), AndTest());
        }
        return e;
    }

    ExprPtr AndTest() {
        ExprPtr e = NotTest();
        while (IsKw("and")) {
            Next();
            e = Binary(Op::AndThen, std::move(e), NotTest());
        }
        return e;
    }

    ExprPtr NotTest() {
        if (IsKw("not")) {
            Depth depth(*this);
            const Token& n = Next();
            auto e = Node(ExprKind::Unary, n.pos);
            e->op = Op::Not;
            e->left = NotTest();
            return e;
        }
        return Comparison();
    }

    std::optional<Op> ComparisonOp() {
        const Token& t = Peek();
        if (t.kind == Tok::Op) {
            static const std::vector<std::pair<std::string, Op>> kOps = {
                {"<", Op::Lt}, {">", Op::Gt}, {"==", Op::Eq}, {">=", Op::Ge}, {"<=", Op::Le}, {"!=", Op::Ne}};
            for (const auto& [text, op] : kOps)
                if (t.text == text) return op;
            return std::nullopt;
        }
        if (IsKw("in") || (IsKw("not") && IsKw("in", 1)) || IsKw("is")) return Op::None;
        return std::nullopt;
    }

    ExprPtr Comparison() {
        ExprPtr first = BitOr();
        std::optional<Op> op = ComparisonOp();
        if (!op) return first;
        auto chain = Node(ExprKind::Compare, first->pos);
        chain->args.push_back(std::move(first));
        for (; op; op = ComparisonOp()) {
            const Token& t = Next();
            if (*op == Op::None) {
                if (t.text == "not" || (t.text == "is" && IsKw("not"))) Next();
                Refuse(t.pos, t.text == "is" ? "оператор is не поддерживается" : "оператор in не поддерживается");
                op = Op::Eq;
            }
            chain->ops.push_back(*op);
            chain->args.push_back(BitOr());
        }
        return chain;
    }

    // |, ^, &, <<, >>: parsed with their precedence and refused.
    ExprPtr BitOr() { return Bitwise(0); }
    ExprPtr Bitwise(int level) {
        static const std::array<std::vector<std::string_view>, 4> kLevels = {
            std::vector<std::string_view>{"|"}, {"^"}, {"&"}, {"<<", ">>"}};
        ExprPtr e = level < 3 ? Bitwise(level + 1) : Arith();
        while (Peek().kind == Tok::Op &&
               std::find(kLevels[static_cast<std::size_t>(level)].begin(), kLevels[static_cast<std::size_t>(level)].end(),
                         Peek().text) != kLevels[static_cast<std::size_t>(level)].end()) {
            const Token& op = Next();
            Refuse(op.pos, "поразрядная операция «" + op.text + "» не поддерживается");
            ExprPtr right = level < 3 ? Bitwise(level + 1) : Arith();
            e = Binary(Op::Add, std::move(e), std::move(right));
        }
        return e;
    }

    ExprPtr Arith() {
        ExprPtr e = Term();
        while (IsOp("+") || IsOp("-")) {
            const Op op = Next().text == "+" ? Op::Add : Op::Sub;
            e = Binary(op, std::move(e), Term());
        }
        return e;
    }

    ExprPtr Term() {
        ExprPtr e = Factor();
        while (IsOp("*") || IsOp("/") || IsOp("//") || IsOp("%") || IsOp("@")) {
            const Token& t = Next();
            Op op = t.text == "*" ? Op::Mul : t.text == "//" ? Op::FloorDiv : t.text == "%" ? Op::FloorMod : Op::Mul;
            if (t.text == "/") Refuse(t.pos, "деление / даёт дробное число и не поддерживается: для целых пишут //");
            if (t.text == "@") Refuse(t.pos, "операция @ не поддерживается");
            e = Binary(op, std::move(e), Factor());
        }
        return e;
    }

    ExprPtr Factor() {
        if (IsOp("-") || IsOp("+") || IsOp("~")) {
            Depth depth(*this);
            const Token& t = Next();
            if (t.text == "~") Refuse(t.pos, "поразрядная операция «~» не поддерживается");
            auto e = Node(ExprKind::Unary, t.pos);
            e->op = t.text == "-" ? Op::Neg : Op::Plus;
            e->left = Factor();
            return e;
        }
        return Power();
    }

    ExprPtr Power() {
        if (IsKw("await")) {
            const Token& a = Next();
            Refuse(a.pos, "await не поддерживается");
            Primary();
            return Placeholder(a.pos);
        }
        ExprPtr base = Primary();
        if (IsOp("**")) {
            Next();
            return Binary(Op::Pow, std::move(base), Factor());
        }
        return base;
    }

    ExprPtr Primary() {
        ExprPtr e = Atom();
        while (true) {
            if (IsOp("(")) {
                e = Call(std::move(e));
            } else if (IsOp("[")) {
                e = Subscript(std::move(e));
            } else if (IsOp(".")) {
                Next();
                if (Peek().kind != Tok::Name) Invalid();
                const Token& name = Next();
                if (IsOp("(")) {
                    e = Method(std::move(e), name);
                } else {
                    Refuse(name.pos, "обращение к атрибуту ." + name.text + " не поддерживается");
                    e = Placeholder(e->pos);
                }
            } else {
                return e;
            }
        }
    }

    ExprPtr Subscript(ExprPtr list) {
        Depth depth(*this);
        const Token& open = Next();
        auto e = Node(ExprKind::Index, list->pos);
        e->left = std::move(list);
        bool slice = false;
        if (IsOp(":")) {
            slice = true;
        } else {
            e->right = NamedExpr();
        }
        while (Accept(":")) {
            slice = true;
            if (!IsOp(":") && !IsOp("]") && !IsOp(",")) Test();
        }
        if (IsOp(",")) {
            Refuse(open.pos, "индекс из нескольких чисел не поддерживается");
            while (Accept(",")) {
                if (IsOp("]")) break;
                Test();
            }
        }
        Expect("]");
        if (slice) {
            Refuse(open.pos, "срезы списков ([a:b]) не поддерживаются");
            return Placeholder(e->pos);
        }
        return e;
    }

    struct Argument {
        std::string keyword;
        ExprPtr value;
        Pos pos;
    };

    std::vector<Argument> Arguments() {
        Depth depth(*this);
        Next();  // (
        std::vector<Argument> args;
        bool keywords = false;
        while (!IsOp(")")) {
            Argument a;
            a.pos = Peek().pos;
            if (Peek().kind == Tok::Name && IsOp("=", 1)) {
                a.keyword = Next().text;
                Next();
                a.value = Test();
                keywords = true;
            } else if (IsOp("*") || IsOp("**")) {
                const Token& star = Next();
                Refuse(star.pos, "распаковка «" + star.text + "» в аргументах не поддерживается");
                Test();
                a.value = Placeholder(star.pos);
            } else {
                if (keywords) Fail(Peek(), "SyntaxError: позиционный аргумент после именованного");
                a.value = NamedExpr();
                if (IsKw("for")) {
                    Refuse(a.value->pos, "генераторы (… for … in …) не поддерживаются");
                    Comprehension();
                    a.value = Placeholder(a.value->pos);
                }
            }
            args.push_back(std::move(a));
            if (!Accept(",")) break;
        }
        Expect(")");
        return args;
    }

    ExprPtr Call(ExprPtr callee) {
        const Pos pos = callee->pos;
        std::vector<Argument> args = Arguments();
        if (callee->kind != ExprKind::Name || IsPlaceholder(*callee)) {
            if (!IsPlaceholder(*callee)) Refuse(pos, "такой вызов не поддерживается");
            return Placeholder(pos);
        }
        const std::string& name = callee->text;
        if (std::find(kFunctions.begin(), kFunctions.end(), name) == kFunctions.end()) {
            Refuse(pos, "функция " + name + "() не поддерживается");
            return Placeholder(pos);
        }
        auto e = Node(ExprKind::Call, pos);
        e->text = name;
        for (auto& a : args) {
            if (a.keyword.empty()) {
                e->args.push_back(std::move(a.value));
            } else if (name == "print" && (a.keyword == "sep" || a.keyword == "end")) {
                (a.keyword == "sep" ? e->left : e->right) = std::move(a.value);
            } else {
                Refuse(a.pos, "именованный аргумент " + a.keyword + "= у " + name + "() не поддерживается");
            }
        }
        if (name == "map") return MapForm(std::move(e));
        return e;
    }

    // map(int, input().split()) is the one map the subset reads with.
    ExprPtr MapForm(ExprPtr e) {
        const bool ok = e->args.size() == 2 && e->args[0]->kind == ExprKind::Name && e->args[0]->text == "int" &&
                        e->args[1]->kind == ExprKind::Call && e->args[1]->text == "split" && e->args[1]->value == 1 &&
                        e->args[1]->args.size() == 1 && IsCall(*e->args[1]->args[0], "input");
        if (!ok) {
            Refuse(e->pos, "map поддерживается только в виде map(int, input().split())");
            return Placeholder(e->pos);
        }
        ExprPtr input = std::move(e->args[1]->args[0]);
        e->args.clear();
        e->args.push_back(std::move(input));
        return e;
    }

    ExprPtr Method(ExprPtr object, const Token& name) {
        const Pos pos = object->pos;
        std::vector<Argument> args = Arguments();
        if (IsPlaceholder(*object)) return Placeholder(pos);
        const bool known = name.text == "append" || name.text == "pop" || (name.text == "split" && IsCall(*object, "input"));
        if (!known) {
            Refuse(name.pos, "метод ." + name.text + "() не поддерживается");
            return Placeholder(pos);
        }
        auto e = Node(ExprKind::Call, pos);
        e->text = name.text;
        e->value = 1;  // marks a method call while parsing; the checker clears it
        e->args.push_back(std::move(object));
        for (auto& a : args) {
            if (!a.keyword.empty()) {
                Refuse(a.pos, "именованный аргумент " + a.keyword + "= не поддерживается");
                continue;
            }
            e->args.push_back(std::move(a.value));
        }
        if (name.text == "split" && e->args.size() > 1) Refuse(pos, "split поддерживается только без аргументов");
        return e;
    }

    void Comprehension() {
        while (IsKw("for") || IsKw("async")) {
            if (IsKw("async")) Next();
            Next();
            StarTargets();
            if (!IsKw("in")) Invalid();
            Next();
            OrTest();
            while (IsKw("if")) {
                Next();
                OrTest();
            }
        }
    }

    ExprPtr Atom() {
        Depth depth(*this);
        const Token& t = Peek();
        switch (t.kind) {
        case Tok::Name: {
            Next();
            auto e = Node(ExprKind::Name, t.pos);
            e->text = t.text;
            return e;
        }
        case Tok::Number: {
            Next();
            if (t.real) {
                Refuse(t.pos, "дробные числа (" + t.text + ") не поддерживаются");
                return Placeholder(t.pos);
            }
            auto e = Node(ExprKind::Number, t.pos);
            e->value = t.value;
            if (t.big) e->text = t.digits;
            return e;
        }
        case Tok::String: return Strings();
        case Tok::Keyword:
            if (t.text == "True" || t.text == "False") {
                Next();
                auto e = Node(ExprKind::Boolean, t.pos);
                e->value = t.text == "True" ? 1 : 0;
                return e;
            }
            if (t.text == "None") {
                Next();
                Refuse(t.pos, "значение None не поддерживается");
                return Placeholder(t.pos);
            }
            if (t.text == "yield" ) Fail(t, "");
            Invalid();
        case Tok::Op:
            if (t.text == "(") return Parenthesized();
            if (t.text == "[") return ListDisplay();
            if (t.text == "{") return Braces();
            if (t.text == "...") {
                Next();
                Refuse(t.pos, "многоточие (...) не поддерживается");
                return Placeholder(t.pos);
            }
            Invalid();
        default: Invalid();
        }
    }

    ExprPtr Strings() {
        const Token& first = Peek();
        auto e = Node(ExprKind::String, first.pos);
        bool refused = false;
        while (Peek().kind == Tok::String) {
            const Token& t = Next();
            if (refused) continue;
            if (t.prefix.find('f') != std::string::npos) {
                Refuse(t.pos, "f-строки не поддерживаются");
                refused = true;
            } else if (t.prefix.find('b') != std::string::npos) {
                Refuse(t.pos, "байтовые строки не поддерживаются");
                refused = true;
            }
            e->text += t.text;
        }
        return refused ? Placeholder(first.pos) : std::move(e);
    }

    ExprPtr Parenthesized() {
        const Token& open = Next();
        if (Accept(")")) {
            Refuse(open.pos, "кортежи не поддерживаются");
            return Placeholder(open.pos);
        }
        if (IsKw("yield")) {
            YieldExpr();
            Expect(")");
            return Placeholder(open.pos);
        }
        ExprPtr first = StarExpr();
        if (IsKw("for")) {
            Refuse(open.pos, "генераторы (… for … in …) не поддерживаются");
            Comprehension();
            Expect(")");
            return Placeholder(open.pos);
        }
        if (!IsOp(",")) {
            Expect(")");
            return first;
        }
        auto tuple = Node(ExprKind::ListLiteral, open.pos);
        tuple->text = kTupleMark;
        tuple->args.push_back(std::move(first));
        while (Accept(",")) {
            if (IsOp(")")) break;
            tuple->args.push_back(StarExpr());
        }
        Expect(")");
        return tuple;
    }

    ExprPtr ListDisplay() {
        const Token& open = Next();
        auto list = Node(ExprKind::ListLiteral, open.pos);
        if (Accept("]")) return list;
        list->args.push_back(StarExpr());
        if (IsKw("for")) {
            Refuse(open.pos, "генераторы списков ([… for … in …]) не поддерживаются");
            Comprehension();
            Expect("]");
            return Placeholder(open.pos);
        }
        while (Accept(",")) {
            if (IsOp("]")) break;
            list->args.push_back(StarExpr());
        }
        Expect("]");
        return list;
    }

    ExprPtr Braces() {
        const Token& open = Next();
        Refuse(open.pos, "словари и множества ({…}) не поддерживаются");
        while (!IsOp("}")) {
            if (Accept("**")) {
                BitOr();
            } else {
                StarExpr();
                if (Accept(":")) Test();
                if (IsKw("for")) Comprehension();
            }
            if (!Accept(",")) break;
        }
        Expect("}");
        return Placeholder(open.pos);
    }

    const std::vector<Token>& tokens_;
    const std::optional<LexError>& lexError_;
    std::size_t k_ = 0;
    int lastLine_ = 1;
    int depth_ = 0;
    int nodes_ = 0;
    int loops_ = 0;
    int functions_ = 0;
    Parsed out_;
};

}  // namespace

Parsed Parse(const Tokens& tokens) { return Parser(tokens).Run(); }

}  // namespace python
