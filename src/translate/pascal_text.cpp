// Pascal as exam papers print it: "program", "var" grouped by type, two-space indentation, begin/end around bodies.
#include "languages.h"

namespace translate {
namespace {

class PascalWriter : public Emitter {
public:
    using Emitter::Emitter;

private:
    int IndentWidth() const override { return 2; }
    bool IgnoresCase() const override { return true; }
    std::set<std::string> Reserved() const override {
        return {"and", "array", "begin", "case", "const", "div", "do", "downto", "else", "end", "for", "function",
                "goto", "if", "in", "label", "mod", "nil", "not", "of", "or", "procedure", "program", "record",
                "repeat", "set", "then", "to", "type", "until", "var", "while", "with", "xor", "shl", "shr",
                "integer", "int64", "longint", "boolean", "true", "false", "write", "writeln", "read", "readln",
                "abs", "sqr", "odd", "inc", "dec", "break", "continue", "exit", "otherwise", "string", "real"};
    }

    static std::string TypeWord(Type t) { return t == Type::Boolean ? "boolean" : t == Type::Int64 ? "int64" : "integer"; }

    void Header() override {
        for (const Stmt* s : Loops(program_, [](const Stmt& s) { return s.kind == StmtKind::For && !s.variable; }))
            counters_[s] = FreshName("k");
        Line("program main;");
        if (!Constants().empty()) {
            Line("const");
            In();
            for (const auto& [name, value] : Constants()) Line(name + " = " + std::to_string(value) + ";");
            Out();
        }
        Line("var");
        In();
        for (Type t : {Type::Integer, Type::Int64, Type::Boolean}) {
            std::string list;
            for (std::size_t i = 0; i < program_.symbols.size(); ++i)
                if (program_.symbols[i].kind == SymbolKind::Scalar && program_.symbols[i].type == t)
                    list += (list.empty() ? "" : ", ") + NameOf(static_cast<int>(i));
            if (t == Type::Integer)
                for (const auto& [loop, name] : counters_) list += (list.empty() ? "" : ", ") + name;
            if (!list.empty()) Line(list + ": " + TypeWord(t) + ";");
        }
        for (std::size_t i = 0; i < program_.symbols.size(); ++i) {
            const Symbol& s = program_.symbols[i];
            if (!IsTable(s)) continue;
            std::string bounds = std::to_string(s.low) + ".." + std::to_string(s.high);
            if (s.kind == SymbolKind::Grid) bounds += ", " + std::to_string(s.low2) + ".." + std::to_string(s.high2);
            Line(NameOf(static_cast<int>(i)) + ": array[" + bounds + "] of " + TypeWord(s.type) + ";", s.firstLine);
        }
        Out();
        Line("begin");
        In();
    }
    void Footer() override {
        Out();
        Line("end.");
    }

    Operator BinaryOperator(Op op, const Expr&) const override {
        switch (op) {
        case Op::Add: return {"+", 2};
        case Op::Sub: return {"-", 2};
        case Op::Or: case Op::OrElse: return {"or", 2};
        case Op::Mul: return {"*", 3};
        case Op::Div: case Op::FloorDiv: return {"div", 3};
        case Op::Mod: case Op::FloorMod: return {"mod", 3};
        case Op::And: case Op::AndThen: return {"and", 3};
        default: return {Comparison(op), 1};
        }
    }
    static std::string Comparison(Op op) {
        switch (op) {
        case Op::Eq: return "=";
        case Op::Ne: return "<>";
        case Op::Lt: return "<";
        case Op::Le: return "<=";
        case Op::Gt: return ">";
        default: return ">=";
        }
    }
    Operator UnaryOperator(Op op) const override { return op == Op::Not ? Operator{"not ", 4} : Operator{"-", 4}; }
    int ComparisonPrecedence() const override { return 1; }
    std::string BooleanText(bool v) const override { return v ? "true" : "false"; }
    std::string StringText(const std::string& text) const override {
        std::string quoted = "'";
        for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted + "'";
    }
    std::string Element(const Expr& e) const override {
        std::string s = NameOf(e.symbol) + "[" + Text(*e.right);
        if (!e.args.empty()) s += ", " + Text(*e.args[0]);
        return s + "]";
    }
    std::string CallText(const Expr& e) const override {
        if (e.kind != ExprKind::Call) return "";
        return e.text + "(" + Text(*e.args[0]) + ")";
    }

    // The statements of a body: one alone, several inside begin … end.
    void Block(const Stmt* body, bool semicolon = true) {
        const auto list = BodyOf(body);
        if (list.size() == 1 && list[0]->kind != StmtKind::If) {
            Body(body);
            return;
        }
        Line("begin");
        Body(body);
        Line(semicolon ? "end;" : "end");
    }
    void DropSemicolon() {
        std::string& last = out_.lines.back();
        if (!last.empty() && last.back() == ';') last.pop_back();
    }

    std::string WriteCall(const std::vector<const tree::WriteArg*>& args, bool newline) {
        std::string s = newline ? "writeln" : "write";
        if (args.empty()) return s + ";";
        s += "(";
        for (std::size_t i = 0; i < args.size(); ++i) {
            s += (i ? ", " : "") + Text(*args[i]->value);
            if (args[i]->width) s += ":" + Text(*args[i]->width);
        }
        return s + ");";
    }

    void Statement(const Stmt& s) override {
        const int at = s.stepLine;
        switch (s.kind) {
        case StmtKind::Empty: case StmtKind::Pass: return;
        case StmtKind::Assign: Line(Text(*s.target) + " := " + Text(*s.expr) + ";", at); return;
        case StmtKind::Call: {
            std::string args = Text(*s.callArgs[0]);
            if (s.callArgs.size() > 1) args += ", " + Text(*s.callArgs[1]);
            Line(s.name + "(" + args + ");", at);
            return;
        }
        case StmtKind::Write: {
            // a line break in the middle (КуМир's нс) ends one writeln and starts the next write
            std::string text;
            std::vector<const tree::WriteArg*> part;
            for (const auto& a : s.args) {
                if (a.value->kind == ExprKind::String && a.value->text == "\n") {
                    text += (text.empty() ? "" : " ") + WriteCall(part, true);
                    part.clear();
                } else {
                    part.push_back(&a);
                }
            }
            if (!part.empty() || s.newline || text.empty()) text += (text.empty() ? "" : " ") + WriteCall(part, s.newline);
            Line(text, at);
            return;
        }
        case StmtKind::Read: {
            std::string list;
            for (const auto& t : s.targets) list += (list.empty() ? "" : ", ") + Text(*t);
            Line(std::string(s.newline ? "readln" : "read") + "(" + list + ");", at);
            return;
        }
        case StmtKind::If: {
            Line("if " + Text(*s.expr) + " then", at);
            Block(s.body.get());
            if (!s.elseBody) return;
            DropSemicolon();
            if (s.elseBody->kind == StmtKind::If) {
                const std::size_t before = out_.lines.size();
                Statement(*s.elseBody);
                out_.lines[before].replace(out_.lines[before].find("if "), 3, "else if ");
                return;
            }
            Line("else");
            Block(s.elseBody.get());
            return;
        }
        case StmtKind::For: For(s); return;
        case StmtKind::While:
            Line("while " + Text(*s.expr) + " do", at);
            ++loops_;
            Block(s.body.get());
            --loops_;
            return;
        case StmtKind::Repeat:
            Line("repeat", s.pos.line == s.stepLine ? 0 : 0);
            ++loops_;
            In();
            for (const auto& inner : s.list) Emit(*inner);
            Out();
            --loops_;
            Line("until " + Text(*s.expr) + ";", at);
            return;
        case StmtKind::Case: Case(s); return;
        case StmtKind::Compound:
            Line("begin");
            Body(&s);
            Line("end;");
            return;
        case StmtKind::Break: Line("break;", at); return;
        case StmtKind::Continue: Line("continue;", at); return;
        case StmtKind::Exit: Line("exit;", at); return;
        default: Refuse(at, "этот оператор не переводится на Паскаль"); return;
        }
    }

    void For(const Stmt& s) {
        const int at = s.stepLine;
        ++loops_;
        if (!s.variable) {
            Line("for " + counters_[&s] + " := 1 to " + Text(*s.to) + " do", at);
        } else if (s.step && !(s.step->constant && (s.step->value == 1 || s.step->value == -1))) {
            Refuse(at, "у цикла for в Паскале шаг только 1 или −1");
        } else {
            const bool down = s.downto || (s.step && s.step->value == -1);
            Line("for " + Text(*s.variable) + " := " + Text(*s.from) + (down ? " downto " : " to ") + Text(*s.to) + " do", at);
        }
        Block(s.body.get());
        --loops_;
    }

    void Case(const Stmt& s) {
        Line("case " + Text(*s.expr) + " of", s.stepLine);
        In();
        for (const auto& arm : s.arms) {
            std::string labels;
            for (const auto& l : arm.labels) {
                labels += (labels.empty() ? "" : ", ") + Text(*l.low);
                if (l.high) labels += ".." + Text(*l.high);
            }
            const auto body = BodyOf(arm.body.get());
            if (body.size() == 1 && body[0]->kind != StmtKind::If) {
                const std::size_t before = out_.lines.size();
                Emit(*body[0]);
                std::string& line = out_.lines[before];
                const auto indent = line.find_first_not_of(' ');
                line.insert(indent, labels + ": ");
            } else {
                Line(labels + ":");
                Line("begin");
                Body(arm.body.get());
                Line("end;");
            }
        }
        if (s.elseBody) {
            Line("else");
            Body(s.elseBody.get());
        }
        Out();
        Line("end;");
    }

    std::map<const Stmt*, std::string> counters_;
};

}  // namespace

void WritePascal(const Program& program, Translation& out) { PascalWriter(program, Language::Pascal, out).Run(); }

}  // namespace translate
