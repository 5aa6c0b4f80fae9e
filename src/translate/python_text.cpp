// Python as exam papers print it: lists made with [0] * n, for … in range(…), print with end=, four spaces.
#include "languages.h"

#include <algorithm>

namespace translate {
namespace {

class PythonWriter : public Emitter {
public:
    using Emitter::Emitter;

private:
    std::set<std::string> Reserved() const override {
        return {"False", "None", "True", "and", "as", "assert", "break", "class", "continue", "def", "del", "elif",
                "else", "except", "finally", "for", "from", "global", "if", "import", "in", "is", "lambda",
                "nonlocal", "not", "or", "pass", "raise", "return", "try", "while", "with", "yield", "print",
                "input", "int", "range", "len", "list", "map", "abs", "min", "max", "sum", "str", "exit"};
    }

    // A list starts at index 0: an array from a negative bound is shifted, a grid is one flat list by rows.
    std::int32_t Offset(const Symbol& s) const { return s.low < 0 ? -s.low : 0; }

    void Header() override {
        for (const auto& [name, value] : Constants()) Line(name + " = " + std::to_string(value));
        for (std::size_t i = 0; i < program_.symbols.size(); ++i) {
            const Symbol& s = program_.symbols[i];
            if (!IsTable(s)) continue;
            const std::string zero = s.type == Type::Boolean ? "False" : "0";
            long size = s.high + 1 + Offset(s);
            if (s.kind == SymbolKind::Grid) size = (static_cast<long>(s.high) - s.low + 1) * (static_cast<long>(s.high2) - s.low2 + 1);
            Line(NameOf(static_cast<int>(i)) + " = [" + zero + "] * " + std::to_string(size), s.firstLine);
        }
        for (const Stmt* s : Loops(program_, [](const Stmt& s) { return s.kind == StmtKind::For && !s.variable; }))
            counters_[s] = FreshName("k");
    }
    void Footer() override {}

    Operator BinaryOperator(Op op, const Expr&) const override {
        switch (op) {
        case Op::Or: case Op::OrElse: return {"or", 1};
        case Op::And: case Op::AndThen: return {"and", 2};
        case Op::Add: return {"+", 5};
        case Op::Sub: return {"-", 5};
        case Op::Mul: return {"*", 6};
        case Op::Div: case Op::FloorDiv: return {"//", 6};
        case Op::Mod: case Op::FloorMod: return {"%", 6};
        case Op::Eq: return {"==", 4};
        case Op::Ne: return {"!=", 4};
        case Op::Lt: return {"<", 4};
        case Op::Le: return {"<=", 4};
        case Op::Gt: return {">", 4};
        default: return {">=", 4};
        }
    }
    Operator UnaryOperator(Op op) const override { return op == Op::Not ? Operator{"not ", 3} : Operator{"-", 7}; }
    int ComparisonPrecedence() const override { return 4; }
    std::string BooleanText(bool v) const override { return v ? "True" : "False"; }
    std::string StringText(const std::string& text) const override {
        std::string quoted = "'";
        for (char c : text) {
            if (c == '\'' || c == '\\') quoted += '\\';
            quoted += c;
        }
        return quoted + "'";
    }
    std::string Element(const Expr& e) const override {
        const Symbol& s = SymbolOf(e.symbol);
        if (s.kind != SymbolKind::Grid) return NameOf(e.symbol) + "[" + Shifted(*e.right, Offset(s)) + "]";
        const long columns = static_cast<long>(s.high2) - s.low2 + 1;
        const std::string row = Shifted(*e.right, -s.low);
        const std::string column = Shifted(*e.args[0], -s.low2);
        const bool rowSimple = e.right->kind != ExprKind::Binary || s.low != 0;
        std::string flat = (rowSimple && s.low == 0 ? row : "(" + row + ")") + " * " + std::to_string(columns);
        return NameOf(e.symbol) + "[" + flat + " + " + column + "]";
    }
    std::string CallText(const Expr& e) const override {
        if (e.kind != ExprKind::Call) return "";
        const Expr& a = *e.args[0];
        if (e.text == "abs") return "abs(" + Text(a) + ")";
        if (e.text == "sqr") return IsSimple(a) ? Text(a, 6) + " * " + Text(a, 6, true) : "(" + Text(a) + ") ** 2";
        return Text(a, 6) + " % 2 != 0";
    }

    void Block(const Stmt* body) {
        if (BodyOf(body).empty()) {
            In();
            Line("pass");
            Out();
            return;
        }
        Body(body);
    }

    // write(x, ' ') is print(x, end=' '); several values are printed without a separator.
    void Write(const Stmt& s) {
        std::vector<const tree::WriteArg*> args;
        for (const auto& a : s.args) {
            if (a.value->kind == ExprKind::String && a.value->text == "\n") {
                Refuse(s.stepLine, "нс внутри вывода пока не переводится на Python");
                return;
            }
            args.push_back(&a);
        }
        std::string end;
        bool endGiven = false;
        const bool widths = std::any_of(args.begin(), args.end(), [](const tree::WriteArg* a) { return a->width != nullptr; });
        if (widths && !s.newline) {
            // write(x:3) has no width in the exam's Python: the numbers are set apart by a blank instead
            std::string text = "print(";
            for (std::size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + Text(*args[i]->value);
            Line(text + ", end=' ')", s.stepLine);
            return;
        }
        if (!s.newline) {
            endGiven = true;
            if (!args.empty() && args.back()->value->kind == ExprKind::String && !args.back()->width) {
                end = args.back()->value->text;
                args.pop_back();
            }
        }
        std::string text = "print(";
        for (std::size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + Text(*args[i]->value);
        if (args.size() > 1) text += ", sep=''";
        if (endGiven) text += std::string(args.empty() ? "" : ", ") + "end=" + StringText(end);
        Line(text + ")", s.stepLine);
    }

    std::string Range(const Stmt& s) {
        const bool down = s.downto || (s.step && s.step->value < 0);
        const std::int64_t by = s.step ? s.step->value : (down ? -1 : 1);
        std::string to;
        if (s.to->kind == ExprKind::Number) to = std::to_string(s.to->value + (down ? -1 : 1));
        else to = Text(*s.to, 5) + (down ? " - 1" : " + 1");
        const std::string from = Text(*s.from);
        if (by == 1) return "range(" + (from == "0" ? "" : from + ", ") + to + ")";
        return "range(" + from + ", " + to + ", " + std::to_string(by) + ")";
    }

    void Statement(const Stmt& s) override {
        const int at = s.stepLine;
        switch (s.kind) {
        case StmtKind::Empty: case StmtKind::Pass: return;
        case StmtKind::Assign: Line(Text(*s.target) + " = " + Text(*s.expr), at); return;
        case StmtKind::Call:
            Line(Text(*s.callArgs[0]) + (s.name == "inc" ? " += " : " -= ") + (s.callArgs.size() > 1 ? Text(*s.callArgs[1]) : "1"), at);
            return;
        case StmtKind::Write: Write(s); return;
        case StmtKind::Read: {
            if (s.targets.size() == 1) {
                Line(Text(*s.targets[0]) + " = int(input())", at);
                return;
            }
            std::string list;
            for (const auto& t : s.targets) list += (list.empty() ? "" : ", ") + Text(*t);
            Line(list + " = map(int, input().split())", at);
            return;
        }
        case StmtKind::If: {
            Line("if " + Text(*s.expr) + ":", at);
            Block(s.body.get());
            const Stmt* next = s.elseBody.get();
            while (next && next->kind == StmtKind::If) {
                Line("elif " + Text(*next->expr) + ":", next->stepLine);
                Block(next->body.get());
                next = next->elseBody.get();
            }
            if (next) {
                Line("else:");
                Block(next);
            }
            return;
        }
        case StmtKind::For:
            if (s.step && !s.step->constant) Refuse(at, "шаг цикла должен быть числом");
            if (!s.variable) Line("for " + counters_[&s] + " in range(" + Text(*s.to) + "):", at);
            else Line("for " + Text(*s.variable) + " in " + Range(s) + ":", at);
            ++loops_;
            Block(s.body.get());
            --loops_;
            return;
        case StmtKind::While:
            Line("while " + Text(*s.expr) + ":", at);
            ++loops_;
            Block(s.body.get());
            --loops_;
            return;
        case StmtKind::Repeat:
            // repeat … until c: the test is the if at the body's end
            if (LeavesLoop(s, StmtKind::Continue))
                Refuse(at, "continue внутри repeat пропустил бы в Python проверку условия");
            Line("while True:");
            ++loops_;
            In();
            for (const auto& inner : s.list) Emit(*inner);
            Line("if " + Text(*s.expr) + ":", at);
            In();
            Line("break");
            Out();
            Out();
            --loops_;
            return;
        case StmtKind::Case: {
            bool first = true;
            for (const auto& arm : s.arms) {
                std::string test;
                for (const auto& l : arm.labels) {
                    const std::string part = l.high ? Text(*l.low) + " <= " + Text(*s.expr, 5) + " <= " + Text(*l.high)
                                                    : Text(*s.expr, 5) + " == " + Text(*l.low);
                    test += (test.empty() ? "" : " or ") + part;
                }
                Line(std::string(first ? "if " : "elif ") + test + ":", first ? at : 0);
                Block(arm.body.get());
                first = false;
            }
            if (s.elseBody) {
                Line("else:");
                Block(s.elseBody.get());
            }
            return;
        }
        case StmtKind::Compound: Statements(s.list); return;
        case StmtKind::Break: Line("break", at); return;
        case StmtKind::Continue: Line("continue", at); return;
        case StmtKind::Exit: Refuse(at, "в Python нет простого выхода из программы, как exit в Паскале"); return;
        default: Refuse(at, "этот оператор не переводится на Python"); return;
        }
    }

    std::map<const Stmt*, std::string> counters_;
};

}  // namespace

void WritePython(const Program& program, Translation& out) { PythonWriter(program, Language::Python, out).Run(); }

}  // namespace translate
