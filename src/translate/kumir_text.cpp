// The school algorithmic language as exam papers print it: алг/нач/кон, цел таб A[0:10], нц для … кц, если … все.
#include "languages.h"

namespace translate {
namespace {

class KumirWriter : public Emitter {
public:
    using Emitter::Emitter;

private:
    int IndentWidth() const override { return 2; }
    std::set<std::string> Reserved() const override {
        return {"алг", "нач", "кон", "цел", "лог", "таб", "нц", "кц", "для", "от", "до", "шаг", "пока", "раз",
                "если", "то", "иначе", "все", "выбор", "при", "ввод", "вывод", "нс", "выход", "и", "или", "не",
                "да", "нет", "div", "mod", "iabs", "abs", "вещ", "лит", "сим", "знач", "арг", "рез", "кц_при"};
    }

    void Header() override {
        for (const auto& [name, value] : Constants()) Line("цел " + name);
        Line("алг");
        Line("нач");
        In();
        for (const auto& [name, value] : Constants()) Line(name + " := " + std::to_string(value));
        for (Type t : {Type::Integer, Type::Boolean}) {
            std::string list;
            for (std::size_t i = 0; i < program_.symbols.size(); ++i) {
                const Symbol& s = program_.symbols[i];
                if (s.kind == SymbolKind::Scalar && (s.type == Type::Boolean) == (t == Type::Boolean))
                    list += (list.empty() ? "" : ", ") + NameOf(static_cast<int>(i));
            }
            if (!list.empty()) Line((t == Type::Boolean ? "лог " : "цел ") + list);
        }
        for (std::size_t i = 0; i < program_.symbols.size(); ++i) {
            const Symbol& s = program_.symbols[i];
            if (!IsTable(s)) continue;
            std::string bounds = std::to_string(s.low) + ":" + std::to_string(s.high);
            if (s.kind == SymbolKind::Grid) bounds += ", " + std::to_string(s.low2) + ":" + std::to_string(s.high2);
            Line(std::string(s.type == Type::Boolean ? "лог" : "цел") + " таб " + NameOf(static_cast<int>(i)) + "[" + bounds + "]", s.firstLine);
        }
    }
    void Footer() override {
        Out();
        Line("кон");
    }

    Operator BinaryOperator(Op op, const Expr&) const override {
        switch (op) {
        case Op::Or: case Op::OrElse: return {"или", 1};
        case Op::And: case Op::AndThen: return {"и", 2};
        case Op::Add: return {"+", 5};
        case Op::Sub: return {"-", 5};
        case Op::Mul: return {"*", 6};
        case Op::Eq: return {"=", 4};
        case Op::Ne: return {"<>", 4};
        case Op::Lt: return {"<", 4};
        case Op::Le: return {"<=", 4};
        case Op::Gt: return {">", 4};
        default: return {">=", 4};
        }
    }
    Operator UnaryOperator(Op op, const Expr&) const override { return op == Op::Not ? Operator{"не ", 3} : Operator{"-", 7}; }
    int ComparisonPrecedence() const override { return 4; }
    std::string BooleanText(bool v) const override { return v ? "да" : "нет"; }
    std::string StringText(const std::string& text) const override {
        return text.find('"') == std::string::npos ? "\"" + text + "\"" : "'" + text + "'";
    }
    std::string Element(const Expr& e) const override {
        std::string s = NameOf(e.symbol) + "[" + Text(*e.right);
        if (!e.args.empty()) s += ", " + Text(*e.args[0]);
        return s + "]";
    }
    std::string CallText(const Expr& e) const override {
        if (e.kind == ExprKind::Binary) {
            if (e.op == Op::Div || e.op == Op::FloorDiv) return "div(" + Text(*e.left) + ", " + Text(*e.right) + ")";
            if (e.op == Op::Mod || e.op == Op::FloorMod) return "mod(" + Text(*e.left) + ", " + Text(*e.right) + ")";
            return "";
        }
        const Expr& a = *e.args[0];
        if (e.text == "abs") return "iabs(" + Text(a) + ")";
        if (e.text == "sqr") return IsSimple(a) ? Text(a, 6) + " * " + Text(a, 6, true) : "(" + Text(a) + ") * (" + Text(a) + ")";
        return "mod(" + Text(a) + ", 2) <> 0";
    }

    // КуМир has no continue: "если c то continue все; rest" becomes "если не c то rest все".
    void Series(const std::vector<const Stmt*>& list) {
        SeriesWithoutContinue(list, loops_ > 0, {"если", "то", "иначе", "все", "не"});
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
        case StmtKind::Assign: Line(Text(*s.target) + " := " + Text(*s.expr), at); return;
        case StmtKind::Call: {
            const std::string target = Text(*s.callArgs[0]);
            const std::string by = s.callArgs.size() > 1 ? Text(*s.callArgs[1], 6, true) : "1";
            Line(target + " := " + target + (s.name == "inc" ? " + " : " - ") + by, at);
            return;
        }
        case StmtKind::Write: {
            std::string list;
            // a width has no word in КуМир: the value is set apart by a blank instead
            for (const auto& a : s.args)
                list += (list.empty() ? "" : ", ") + (a.value->kind == ExprKind::String && a.value->text == "\n" ? std::string("нс") : Text(*a.value)) +
                        (a.width ? ", \" \"" : "");
            if (s.newline) list += list.empty() ? "нс" : ", нс";
            if (list.empty()) return;
            Line("вывод " + list, at);
            return;
        }
        case StmtKind::Read: {
            if (s.targets.empty()) {
                Refuse(at, "пропуск строки ввода (readln без величин) на алгоритмический язык не переводится");
                return;
            }
            std::string list;
            for (const auto& t : s.targets) list += (list.empty() ? "" : ", ") + Text(*t);
            Line("ввод " + list, at);
            return;
        }
        case StmtKind::If: {
            if (s.elseBody && s.elseBody->kind == StmtKind::If) {
                Choice(s);
                return;
            }
            Line("если " + Text(*s.expr) + " то", at);
            Block(s.body.get());
            if (s.elseBody) {
                Line("иначе");
                Block(s.elseBody.get());
            }
            Line("все");
            return;
        }
        case StmtKind::For: {
            ++loops_;
            if (!s.variable) {
                Line("нц " + Text(*s.to) + " раз", at);
            } else {
                const bool down = s.downto || (s.step && s.step->value < 0);
                std::string header = "нц для " + Text(*s.variable) + " от " + Text(*s.from) + " до " + Text(*s.to);
                if (s.step) header += " шаг " + Text(*s.step);
                else if (down) header += " шаг -1";
                Line(header, at);
            }
            Block(s.body.get());
            Line("кц");
            --loops_;
            return;
        }
        case StmtKind::While: {
            ++loops_;
            const bool always = s.expr->constant && s.expr->type == Type::Boolean && s.expr->value != 0;
            Line(always ? "нц" : "нц пока " + Text(*s.expr), at);
            Block(s.body.get());
            Line("кц");
            --loops_;
            return;
        }
        case StmtKind::Repeat: {
            ++loops_;
            Line("нц");
            In();
            std::vector<const Stmt*> list;
            for (const auto& inner : s.list) list.push_back(inner.get());
            if (LeavesLoop(s, StmtKind::Continue)) Refuse(at, "в КуМире нет команды continue");
            Series(list);
            Out();
            Line("кц при " + Text(*s.expr), at);
            --loops_;
            return;
        }
        case StmtKind::Case: {
            Line("выбор", at);
            In();
            const std::string value = Text(*s.expr, 5);
            for (const auto& arm : s.arms) {
                std::string test;
                const bool several = arm.labels.size() > 1;
                for (const auto& l : arm.labels) {
                    std::string part = l.high ? value + " >= " + Text(*l.low) + " и " + value + " <= " + Text(*l.high)
                                              : value + " = " + Text(*l.low);
                    if (l.high && several) part = "(" + part + ")";
                    test += (test.empty() ? "" : " или ") + part;
                }
                Line("при " + test + ":", at);  // each при is checked in turn: a step of the case
                Block(arm.body.get());
            }
            if (s.elseBody) {
                Line("иначе");
                Block(s.elseBody.get());
            }
            Out();
            Line("все");
            return;
        }
        case StmtKind::Compound: Series(BodyOf(&s)); return;
        case StmtKind::Break: Line("выход", at); return;
        case StmtKind::Continue: Refuse(at, "в КуМире нет команды continue: здесь её не заменить условием"); return;
        case StmtKind::Exit:
            if (loops_ > 0) Refuse(at, "«выход» внутри цикла в КуМире выходит только из цикла, а не из программы");
            else Line("выход", at);
            return;
        default: Refuse(at, "этот оператор не переводится на КуМир"); return;
        }
    }

    // An if with else-ifs is a выбор: each condition a при.
    void Choice(const Stmt& s) {
        Line("выбор");
        In();
        const Stmt* next = &s;
        while (next && next->kind == StmtKind::If) {
            Line("при " + Text(*next->expr) + ":", next->stepLine);
            Block(next->body.get());
            next = next->elseBody.get();
        }
        if (next) {
            Line("иначе");
            Block(next);
        }
        Out();
        Line("все");
    }
};

}  // namespace

void WriteKumir(const Program& program, Translation& out) { KumirWriter(program, Language::Kumir, out).Run(); }

}  // namespace translate
