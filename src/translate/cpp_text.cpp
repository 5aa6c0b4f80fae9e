// C++ as exam papers print it: iostream, variables at the top of main, for (i = 0; i <= 10; i++), cout and cin.
#include "languages.h"

namespace translate {
namespace {

class CppWriter : public Emitter {
public:
    using Emitter::Emitter;

private:
    std::set<std::string> Reserved() const override {
        return {"and", "auto", "bool", "break", "case", "char", "const", "continue", "default", "delete", "do",
                "double", "else", "enum", "false", "float", "for", "goto", "if", "int", "long", "main", "new", "not",
                "or", "return", "short", "signed", "sizeof", "static", "struct", "switch", "true", "unsigned",
                "using", "void", "while", "namespace", "std", "cout", "cin", "endl", "setw", "class", "this",
                "xor", "abs", "max", "min", "template", "try", "catch", "throw", "union", "virtual", "register"};
    }
    std::int32_t Offset(const Symbol& s, bool column = false) const {
        const std::int32_t low = column ? s.low2 : s.low;
        return low < 0 ? -low : 0;
    }
    static std::string TypeWord(Type t) { return t == Type::Boolean ? "bool" : t == Type::Int64 ? "long long" : "int"; }

    void Header() override {
        widths_ = !Loops(program_, [](const Stmt& s) {
                       for (const auto& a : s.args)
                           if (a.width) return true;
                       return false;
                   }).empty();
        for (const Stmt* s : Loops(program_, [](const Stmt& s) { return s.kind == StmtKind::For && !s.variable; }))
            counters_[s] = FreshName("k");
        Line("#include <iostream>");
        if (widths_) Line("#include <iomanip>");
        Line("using namespace std;");
        Blank();
        for (const auto& [name, value] : Constants()) Line("const int " + name + " = " + std::to_string(value) + ";");
        if (!Constants().empty()) Blank();
        Line("int main() {");
        In();
        for (Type t : {Type::Integer, Type::Int64, Type::Boolean}) {
            std::string list;
            for (std::size_t i = 0; i < program_.symbols.size(); ++i)
                if (program_.symbols[i].kind == SymbolKind::Scalar && program_.symbols[i].type == t)
                    list += (list.empty() ? "" : ", ") + NameOf(static_cast<int>(i));
            if (t == Type::Integer)
                for (const auto& [loop, name] : counters_) list += (list.empty() ? "" : ", ") + name;
            if (!list.empty()) Line(TypeWord(t) + " " + list + ";");
        }
        for (std::size_t i = 0; i < program_.symbols.size(); ++i) {
            const Symbol& s = program_.symbols[i];
            if (!IsTable(s)) continue;
            std::string size = "[" + std::to_string(s.high + 1 + Offset(s)) + "]";
            if (s.kind == SymbolKind::Grid) size += "[" + std::to_string(s.high2 + 1 + Offset(s, true)) + "]";
            Line(TypeWord(s.type) + " " + NameOf(static_cast<int>(i)) + size + ";", s.firstLine);
        }
    }
    void Footer() override {
        Line("return 0;");
        Out();
        Line("}");
    }

    Operator BinaryOperator(Op op, const Expr& e) const override {
        const bool bits = e.type != Type::Boolean && e.left && e.left->type != Type::Boolean;
        switch (op) {
        case Op::Or: case Op::OrElse: return bits ? Operator{"|", 2} : Operator{"||", 1};
        case Op::And: case Op::AndThen: return bits ? Operator{"&", 3} : Operator{"&&", 2};
        case Op::Eq: return {"==", 4};
        case Op::Ne: return {"!=", 4};
        case Op::Lt: return {"<", 5};
        case Op::Le: return {"<=", 5};
        case Op::Gt: return {">", 5};
        case Op::Ge: return {">=", 5};
        case Op::Add: return {"+", 6};
        case Op::Sub: return {"-", 6};
        case Op::Mul: return {"*", 7};
        case Op::Div: case Op::FloorDiv: return {"/", 7};
        default: return {"%", 7};
        }
    }
    Operator UnaryOperator(Op op) const override { return op == Op::Not ? Operator{"!", 8} : Operator{"-", 8}; }
    int ComparisonPrecedence() const override { return 5; }
    std::string BooleanText(bool v) const override { return v ? "true" : "false"; }
    std::string StringText(const std::string& text) const override {
        std::string quoted = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        return quoted + "\"";
    }
    std::string Element(const Expr& e) const override {
        const Symbol& s = SymbolOf(e.symbol);
        std::string text = NameOf(e.symbol) + "[" + Shifted(*e.right, Offset(s)) + "]";
        if (!e.args.empty()) text += "[" + Shifted(*e.args[0], Offset(s, true)) + "]";
        return text;
    }
    std::string CallText(const Expr& e) const override {
        if (e.kind != ExprKind::Call) return "";
        const Expr& a = *e.args[0];
        if (e.text == "abs") return "abs(" + Text(a) + ")";
        if (e.text == "sqr") return IsSimple(a) ? Text(a, 7) + " * " + Text(a, 7, true) : "(" + Text(a) + ") * (" + Text(a) + ")";
        return Text(a, 7) + " % 2 != 0";
    }

    // One statement alone is indented under its header; several go in braces.
    void Block(const Stmt* body, const std::string& header, int at) {
        const auto list = BodyOf(body);
        if (list.empty()) {
            Line(header + " {", at);
            Line("}");
            return;
        }
        if (list.size() == 1 && list[0]->kind != StmtKind::If) {
            Line(header, at);
            Body(body);
            return;
        }
        Line(header + " {", at);
        Body(body);
        Line("}");
    }

    void Statement(const Stmt& s) override {
        const int at = s.stepLine;
        switch (s.kind) {
        case StmtKind::Empty: case StmtKind::Pass: return;
        case StmtKind::Assign: Line(Text(*s.target) + " = " + Text(*s.expr) + ";", at); return;
        case StmtKind::Call: {
            const std::string target = Text(*s.callArgs[0]);
            if (s.callArgs.size() == 1) Line(target + (s.name == "inc" ? "++;" : "--;"), at);
            else Line(target + (s.name == "inc" ? " += " : " -= ") + Text(*s.callArgs[1]) + ";", at);
            return;
        }
        case StmtKind::Write: {
            std::string text = "cout";
            for (const auto& a : s.args) {
                if (a.value->kind == ExprKind::String && a.value->text == "\n") {
                    text += " << endl";
                    continue;
                }
                if (a.width) text += " << setw(" + Text(*a.width) + ")";
                text += " << " + Text(*a.value, 6);
            }
            if (s.newline) text += " << endl";
            Line(text + ";", at);
            return;
        }
        case StmtKind::Read: {
            std::string text = "cin";
            for (const auto& t : s.targets) text += " >> " + Text(*t);
            Line(text + ";", at);
            return;
        }
        case StmtKind::If: {
            Block(s.body.get(), "if (" + Text(*s.expr) + ")", at);
            const Stmt* next = s.elseBody.get();
            while (next && next->kind == StmtKind::If) {
                Block(next->body.get(), "else if (" + Text(*next->expr) + ")", next->stepLine);
                next = next->elseBody.get();
            }
            if (next) Block(next, "else", 0);
            return;
        }
        case StmtKind::For: {
            std::string header;
            if (!s.variable) {
                const std::string& k = counters_[&s];
                header = "for (" + k + " = 1; " + k + " <= " + Text(*s.to) + "; " + k + "++)";
            } else {
                const std::string v = Text(*s.variable);
                const bool down = s.downto || (s.step && s.step->value < 0);
                const std::int64_t by = s.step ? s.step->value : (down ? -1 : 1);
                const std::string next = by == 1 ? v + "++" : by == -1 ? v + "--" : v + (by > 0 ? " += " : " -= ") + std::to_string(by > 0 ? by : -by);
                header = "for (" + v + " = " + Text(*s.from) + "; " + v + (down ? " >= " : " <= ") + Text(*s.to) + "; " + next + ")";
            }
            ++loops_;
            Block(s.body.get(), header, at);
            --loops_;
            return;
        }
        case StmtKind::While:
            ++loops_;
            Block(s.body.get(), "while (" + Text(*s.expr) + ")", at);
            --loops_;
            return;
        case StmtKind::Repeat: {
            Line("do {");
            ++loops_;
            In();
            for (const auto& inner : s.list) Emit(*inner);
            Out();
            --loops_;
            const Operator notOp = UnaryOperator(Op::Not);
            Line("} while (" + notOp.text + Text(*s.expr, notOp.precedence) + ");", at);
            return;
        }
        case StmtKind::Case: Case(s); return;
        case StmtKind::Compound:
            Line("{");
            Body(&s);
            Line("}");
            return;
        case StmtKind::Break: Line("break;", at); return;
        case StmtKind::Continue: Line("continue;", at); return;
        case StmtKind::Exit: Line("return 0;", at); return;
        default: Refuse(at, "этот оператор не переводится на C++"); return;
        }
    }

    // case as a chain of ifs: break inside a switch would leave the switch, not the loop around it.
    void Case(const Stmt& s) {
        bool first = true;
        const std::string value = Text(*s.expr, 5);
        for (const auto& arm : s.arms) {
            std::string test;
            const bool several = arm.labels.size() > 1;
            for (const auto& l : arm.labels) {
                std::string part = l.high ? value + " >= " + Text(*l.low) + " && " + value + " <= " + Text(*l.high)
                                          : value + " == " + Text(*l.low);
                if (l.high && several) part = "(" + part + ")";
                test += (test.empty() ? "" : " || ") + part;
            }
            Block(arm.body.get(), std::string(first ? "if (" : "else if (") + test + ")", first ? s.stepLine : 0);
            first = false;
        }
        if (s.elseBody) Block(s.elseBody.get(), "else", 0);
    }

    bool widths_ = false;
    std::map<const Stmt*, std::string> counters_;
};

}  // namespace

void WriteCpp(const Program& program, Translation& out) { CppWriter(program, Language::Cpp, out).Run(); }

}  // namespace translate
