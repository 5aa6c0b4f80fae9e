// Basic as exam papers print it: DIM A(10) AS INTEGER, FOR I = 0 TO 10 … NEXT I, WHILE … WEND, PRINT with ";".
#include "languages.h"

#include <cctype>

namespace translate {
namespace {

class BasicWriter : public Emitter {
public:
    using Emitter::Emitter;

private:
    int IndentWidth() const override { return 2; }
    bool IgnoresCase() const override { return true; }
    std::string Spell(const std::string& latin) const override {
        std::string upper = latin;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : upper)
            if (c == '_') c = 'X';
        return upper;
    }
    std::set<std::string> Reserved() const override {
        return {"abs", "and", "as", "case", "dim", "do", "else", "elseif", "end", "exit", "for", "if", "input",
                "integer", "is", "let", "long", "loop", "mod", "next", "not", "or", "print", "rem", "select",
                "step", "then", "to", "until", "wend", "while", "xor", "len", "str", "val", "int", "fix", "sgn",
                "sqr", "using", "goto", "gosub", "return", "stop", "data", "read", "restore", "on", "eqv", "imp",
                "single", "double", "string", "shared", "call", "sub", "function", "def", "fn", "cls", "randomize"};
    }
    static std::string TypeWord(Type t) { return t == Type::Int64 ? "LONG" : "INTEGER"; }

    void Header() override {
        for (const auto& [name, value] : Constants()) Line("CONST " + name + " = " + std::to_string(value));
        for (const Stmt* s : Loops(program_, [](const Stmt& s) { return s.kind == StmtKind::For && !s.variable; }))
            counters_[s] = FreshName("k");
        for (std::size_t i = 0; i < program_.symbols.size(); ++i) {
            const Symbol& s = program_.symbols[i];
            if (!IsTable(s)) continue;
            auto bounds = [](std::int32_t low, std::int32_t high) {
                return low == 0 ? std::to_string(high) : std::to_string(low) + " TO " + std::to_string(high);
            };
            std::string dims = bounds(s.low, s.high);
            if (s.kind == SymbolKind::Grid) dims += ", " + bounds(s.low2, s.high2);
            Line("DIM " + NameOf(static_cast<int>(i)) + "(" + dims + ") AS " + TypeWord(s.type), s.firstLine);
        }
        for (Type t : {Type::Integer, Type::Int64}) {
            std::string list;
            for (std::size_t i = 0; i < program_.symbols.size(); ++i) {
                const Symbol& s = program_.symbols[i];
                if (s.kind == SymbolKind::Scalar && (s.type == Type::Int64) == (t == Type::Int64))
                    list += (list.empty() ? "" : ", ") + NameOf(static_cast<int>(i));
            }
            if (t == Type::Integer)
                for (const auto& [loop, name] : counters_) list += (list.empty() ? "" : ", ") + name;
            if (!list.empty()) Line("DIM " + list + " AS " + TypeWord(t));
        }
    }
    void Footer() override { Line("END"); }

    Operator BinaryOperator(Op op, const Expr&) const override {
        switch (op) {
        case Op::Or: case Op::OrElse: return {"OR", 1};
        case Op::And: case Op::AndThen: return {"AND", 2};
        case Op::Add: return {"+", 5};
        case Op::Sub: return {"-", 5};
        case Op::Mod: case Op::FloorMod: return {"MOD", 6};
        case Op::Div: case Op::FloorDiv: return {"\\", 7};
        case Op::Mul: return {"*", 8};
        case Op::Eq: return {"=", 4};
        case Op::Ne: return {"<>", 4};
        case Op::Lt: return {"<", 4};
        case Op::Le: return {"<=", 4};
        case Op::Gt: return {">", 4};
        default: return {">=", 4};
        }
    }
    Operator UnaryOperator(Op op, const Expr&) const override { return op == Op::Not ? Operator{"NOT ", 3} : Operator{"-", 9}; }
    int ComparisonPrecedence() const override { return 4; }
    std::string BooleanText(bool v) const override { return v ? "-1" : "0"; }
    std::string StringText(const std::string& text) const override { return "\"" + text + "\""; }
    std::string Element(const Expr& e) const override {
        std::string s = NameOf(e.symbol) + "(" + Text(*e.right);
        if (!e.args.empty()) s += ", " + Text(*e.args[0]);
        return s + ")";
    }
    std::string CallText(const Expr& e) const override {
        if (e.kind != ExprKind::Call) return "";
        const Expr& a = *e.args[0];
        if (e.text == "abs") return "ABS(" + Text(a) + ")";
        if (e.text == "sqr") return IsSimple(a) ? Text(a, 8) + " * " + Text(a, 8, true) : "(" + Text(a) + ") * (" + Text(a) + ")";
        return Text(a, 6) + " MOD 2 <> 0";
    }

    // Basic has no continue either: the condition before it takes the rest of the body.
    void Series(const std::vector<const Stmt*>& list) {
        SeriesWithoutContinue(list, !loopKinds_.empty(), {"IF", "THEN", "ELSE", "END IF", "NOT"});
    }
    void Block(const Stmt* body) {
        In();
        Series(BodyOf(body));
        Out();
    }

    void Statement(const Stmt& s) override {
        const int at = s.stepLine;
        switch (s.kind) {
        case StmtKind::Empty: case StmtKind::Pass: return;
        case StmtKind::Assign: Line(Text(*s.target) + " = " + Text(*s.expr), at); return;
        case StmtKind::Call: {
            const std::string target = Text(*s.callArgs[0]);
            const std::string by = s.callArgs.size() > 1 ? Text(*s.callArgs[1], 5, true) : "1";
            Line(target + " = " + target + (s.name == "inc" ? " + " : " - ") + by, at);
            return;
        }
        case StmtKind::Write: {
            std::string text = "PRINT";
            bool first = true;
            for (const auto& a : s.args) {
                if (a.value->kind == ExprKind::String && a.value->text == "\n") {
                    Refuse(at, "нс внутри вывода пока не переводится на Бейсик");
                    return;
                }
                text += (first ? " " : "; ") + Text(*a.value);
                first = false;
            }
            if (!s.newline && !s.args.empty()) text += ";";
            if (!s.newline && s.args.empty()) return;
            Line(text, at);
            return;
        }
        case StmtKind::Read: {
            if (s.targets.empty()) {
                Refuse(at, "пропуск строки ввода (readln без переменных) на Бейсик не переводится");
                return;
            }
            std::string list;
            for (const auto& t : s.targets) list += (list.empty() ? "" : ", ") + Text(*t);
            Line("INPUT " + list, at);
            return;
        }
        case StmtKind::If: {
            Line("IF " + Text(*s.expr) + " THEN", at);
            Block(s.body.get());
            const Stmt* next = s.elseBody.get();
            while (next && next->kind == StmtKind::If) {
                Line("ELSEIF " + Text(*next->expr) + " THEN", next->stepLine);
                Block(next->body.get());
                next = next->elseBody.get();
            }
            if (next) {
                Line("ELSE");
                Block(next);
            }
            Line("END IF");
            return;
        }
        case StmtKind::For: {
            std::string v;
            if (!s.variable) {
                v = counters_[&s];
                Line("FOR " + v + " = 1 TO " + Text(*s.to), at);
            } else {
                v = Text(*s.variable);
                std::string header = "FOR " + v + " = " + Text(*s.from) + " TO " + Text(*s.to);
                if (s.step) header += " STEP " + Text(*s.step);
                else if (s.downto) header += " STEP -1";
                Line(header, at);
            }
            loopKinds_.push_back("FOR");
            Block(s.body.get());
            loopKinds_.pop_back();
            Line("NEXT " + v);
            return;
        }
        case StmtKind::While: {
            const bool always = s.expr->constant && s.expr->type == Type::Boolean && s.expr->value != 0;
            const bool exits = LeavesLoop(s, StmtKind::Break);
            if (!exits && !always) {
                Line("WHILE " + Text(*s.expr), at);
                loopKinds_.push_back("WHILE");
                Block(s.body.get());
                loopKinds_.pop_back();
                Line("WEND");
                return;
            }
            Line(always ? "DO" : "DO WHILE " + Text(*s.expr), at);
            loopKinds_.push_back("DO");
            Block(s.body.get());
            loopKinds_.pop_back();
            Line("LOOP");
            return;
        }
        case StmtKind::Repeat: {
            Line("DO");
            loopKinds_.push_back("DO");
            if (LeavesLoop(s, StmtKind::Continue)) Refuse(at, "в Бейсике нет оператора continue");
            In();
            std::vector<const Stmt*> list;
            for (const auto& inner : s.list) list.push_back(inner.get());
            Series(list);
            Out();
            loopKinds_.pop_back();
            Line("LOOP UNTIL " + Text(*s.expr), at);
            return;
        }
        case StmtKind::Case: {
            Line("SELECT CASE " + Text(*s.expr), at);
            In();
            for (const auto& arm : s.arms) {
                std::string labels;
                for (const auto& l : arm.labels) labels += (labels.empty() ? "" : ", ") + Text(*l.low) + (l.high ? " TO " + Text(*l.high) : "");
                Line("CASE " + labels);
                Block(arm.body.get());
            }
            if (s.elseBody) {
                Line("CASE ELSE");
                Block(s.elseBody.get());
            }
            Out();
            Line("END SELECT");
            return;
        }
        case StmtKind::Compound: Series(BodyOf(&s)); return;
        case StmtKind::Break:
            if (loopKinds_.empty() || loopKinds_.back() == "WHILE") Refuse(at, "из цикла WHILE в Бейсике не выйти: нужен DO WHILE");
            else Line("EXIT " + loopKinds_.back(), at);
            return;
        case StmtKind::Continue: Refuse(at, "в Бейсике нет оператора continue: здесь его не заменить условием"); return;
        case StmtKind::Exit: Line("END", at); return;
        default: Refuse(at, "этот оператор не переводится на Бейсик"); return;
        }
    }

    std::vector<std::string> loopKinds_;
    std::map<const Stmt*, std::string> counters_;
};

}  // namespace

void WriteBasic(const Program& program, Translation& out) { BasicWriter(program, Language::Basic, out).Run(); }

}  // namespace translate
