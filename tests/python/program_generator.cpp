// Builds a random program statement by statement, tracking which names are surely assigned and which lists may
// change length, so that loops end and most reads find a value.
#include "program_generator.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

class Generator {
public:
    explicit Generator(std::mt19937_64& rng) : rng_(rng) {}

    GeneratedProgram Run() {
        Line("# случайная программа");
        Reads();
        for (int n = Int(1, 2); n > 0; --n) NewList(PickNew(kLists), true);
        const int count = Int(4, 10);
        for (int k = 0; k < count; ++k) Statement(0);
        if (Chance(70)) Line("print(" + Join(sureScalars_, 3) + ")");
        return {source_, input_};
    }

private:
    static inline const std::vector<std::string> kScalars = {"x", "y", "z", "s", "m", "t"};
    static inline const std::vector<std::string> kLists = {"a", "b", "c"};
    static inline const std::vector<std::string> kWords = {"итог", "x =", "", "->", "сумма:", "ok"};

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& v) { return v[static_cast<std::size_t>(Int(0, static_cast<int>(v.size()) - 1))]; }

    std::string PickNew(const std::vector<std::string>& names) { return Pick(names); }

    void Line(const std::string& text) { source_ += std::string(static_cast<std::size_t>(indent_ * 4), ' ') + text + "\n"; }

    std::string Join(const std::vector<std::string>& names, int most) {
        std::string s;
        for (int k = 0; k < most && k < static_cast<int>(names.size()); ++k) s += (k ? ", " : "") + names[static_cast<std::size_t>(k)];
        return s;
    }

    void Sure(const std::string& name, std::vector<std::string>& sure) {
        if (indent_ > 0 || std::find(sure.begin(), sure.end(), name) != sure.end()) return;
        sure.push_back(name);
    }
    void AssignedScalar(const std::string& name) {
        if (indent_ == 0) Sure(name, sureScalars_);
        maybe_.insert(name);
    }
    void AssignedList(const std::string& name) {
        if (indent_ == 0) Sure(name, sureLists_);
        maybeLists_.insert(name);
    }

    // --- input -----------------------------------------------------------------------------------

    std::string InputNumber() {
        if (Chance(2)) return Pick(std::vector<std::string>{"abc", "1.5", "", "--3", "7x"});
        std::string n = std::to_string(Int(-20, 40));
        if (Chance(10)) n = "  " + n + " ";
        if (Chance(5)) n = std::to_string(Int(1, 9)) + "_000";
        return n;
    }

    void Reads() {
        const int count = Int(0, 2);
        for (int k = 0; k < count; ++k) {
            const int kind = Int(0, 2);
            if (kind == 0) {
                const std::string name = Pick(kScalars);
                Line(name + " = int(input(" + (Chance(20) ? "'Введите число: '" : "") + "))");
                input_ += InputNumber() + "\n";
                AssignedScalar(name);
            } else if (kind == 1) {
                std::string p = Pick(kScalars);
                std::string q = Pick(kScalars);
                if (p == q) q = p == "x" ? "y" : "x";
                Line(p + ", " + q + " = map(int, input().split())");
                const int have = Chance(90) ? 2 : Int(1, 3);
                for (int i = 0; i < have; ++i) input_ += (i ? " " : "") + InputNumber();
                input_ += "\n";
                AssignedScalar(p);
                AssignedScalar(q);
            } else {
                const std::string name = Pick(kLists);
                Line(name + " = list(map(int, input().split()))");
                const int n = Int(Chance(90) ? 2 : 0, 6);
                for (int i = 0; i < n; ++i) input_ += (i ? " " : "") + std::to_string(Int(-9, 20));
                input_ += "\n";
                AssignedList(name);
            }
        }
        if (Chance(5)) input_.clear();  // EOFError
    }

    // --- expressions -----------------------------------------------------------------------------

    std::string Literal() {
        if (Chance(5)) return std::to_string(Int(1, 9)) + "000000000000000000000";
        if (Chance(10)) return "-" + std::to_string(Int(1, 9));
        return std::to_string(Int(0, 12));
    }

    std::string ScalarName() {
        if (!maybeOnly().empty() && Chance(1)) return Pick(maybeOnly());
        if (sureScalars_.empty() && loopVars_.empty()) return Literal();
        std::vector<std::string> names = sureScalars_;
        names.insert(names.end(), loopVars_.begin(), loopVars_.end());
        return Pick(names);
    }

    std::vector<std::string> maybeOnly() const {
        std::vector<std::string> v;
        for (const auto& n : maybe_)
            if (std::find(sureScalars_.begin(), sureScalars_.end(), n) == sureScalars_.end()) v.push_back(n);
        return v;
    }

    std::string Index(const std::string& list) {
        switch (Int(0, 4)) {
        case 0: return std::to_string(Int(-2, 2));
        case 1: return loopVars_.empty() ? "0" : Pick(loopVars_);
        case 2: return "len(" + list + ") - 1";
        default: return Term(1) + " % len(" + list + ")";
        }
    }

    std::string Term(int depth) {
        switch (Int(0, depth > 2 ? 1 : 9)) {
        case 0: return Literal();
        case 1: return ScalarName();
        case 2:
            if (!sureLists_.empty()) {
                const std::string l = Pick(sureLists_);
                return l + "[" + Index(l) + "]";
            }
            return Literal();
        case 3:
            if (!sureLists_.empty()) {
                const std::string l = Pick(sureLists_);
                return Pick(std::vector<std::string>{"len", "sum", "min", "max"}) + "(" + l + ")";
            }
            return Literal();
        case 4: return Pick(std::vector<std::string>{"abs", "-"}) + "(" + Expr(depth + 1) + ")";
        case 5: return Pick(std::vector<std::string>{"min", "max"}) + "(" + Expr(depth + 1) + ", " + Expr(depth + 1) + ")";
        case 6: return "(" + Expr(depth + 1) + ")";
        case 7:
            if (InLoop()) return Literal();  // powers in loops would grow beyond any limit
            return "(" + Expr(depth + 1) + ") ** " + std::to_string(Int(0, 3));
        case 8: return "(" + Condition(depth + 1, false) + ")";
        default: return Literal();
        }
    }

    std::string Expr(int depth) {
        std::string e = Term(depth);
        const int more = depth > 2 ? 0 : Int(0, 2);
        for (int k = 0; k < more; ++k) {
            const std::string op = Pick(std::vector<std::string>{"+", "-", "*", "//", "%", "+", "-"});
            // In loops a product with a variable could square itself pass after pass: multiply by numbers only.
            std::string right = op == "*" && InLoop() ? Literal() : Term(depth + 1);
            // Mostly divide by numbers that are not zero, so that most runs get past their first division.
            if ((op == "//" || op == "%") && Chance(85)) right = (Chance(20) ? "-" : "") + std::to_string(Int(1, 9));
            e += " " + op + " " + right;
        }
        return e;
    }

    bool InLoop() const { return !loopVars_.empty(); }

    std::string Comparison(int depth) {
        static const std::vector<std::string> kOps = {"<", "<=", ">", ">=", "==", "!="};
        std::string c = Expr(depth + 1) + " " + Pick(kOps) + " " + Expr(depth + 1);
        if (Chance(20)) c += " " + Pick(kOps) + " " + Expr(depth + 1);
        return c;
    }

    // A test of if or while may be a list (true when not empty); a value may not.
    std::string Condition(int depth, bool test = true) {
        switch (Int(0, depth > 1 ? 0 : test ? 5 : 4)) {
        case 0:
        case 1: return Comparison(depth);
        case 2: return Comparison(depth) + " and " + Comparison(depth);
        case 3: return Comparison(depth) + " or " + Expr(depth + 1);
        case 4: return "not " + Term(depth + 1);
        default: return sureLists_.empty() ? Comparison(depth) : Pick(sureLists_);
        }
    }

    // --- statements ------------------------------------------------------------------------------

    void NewList(const std::string& name, bool top) {
        if (frozen_.count(name)) return;
        switch (Int(0, top ? 2 : 5)) {
        case 0: Line(name + " = [0] * " + std::to_string(Int(top ? 2 : 0, 7))); break;
        case 1: {
            std::string items;
            for (int n = Int(top ? 3 : 0, 6), k = 0; k < n; ++k) items += (k ? ", " : "") + (top ? Literal() : Expr(1));
            Line(name + " = [" + items + "]");
            break;
        }
        case 2: Line(name + " = []" + (top && Chance(70) ? "\n" + name + ".append(" + Literal() + ")" : "")); break;
        case 3: Line(name + " = [" + Expr(1) + "] * " + std::to_string(Int(1, 4))); break;
        default: {
            if (sureLists_.empty()) return Line(name + " = []");
            const std::string other = Pick(sureLists_);
            Line(name + " = " + other + (Chance(40) && indent_ == 0 ? " * 2" : ""));
            break;
        }
        }
        AssignedList(name);
    }

    void Simple() {
        const std::string target = Pick(kScalars);
        if (loopNames_.count(target)) return Line("pass");
        const std::string list = sureLists_.empty() ? std::string() : Pick(sureLists_);
        switch (Int(0, 13)) {
        case 0:
        case 1: Line(target + " = " + Expr(0)); AssignedScalar(target); break;
        case 2:
            if (std::find(sureScalars_.begin(), sureScalars_.end(), target) == sureScalars_.end()) return Simple();
            {
                const std::string op = Pick(std::vector<std::string>{"+=", "-=", "*=", "//=", "%=", "+="});
                Line(target + " " + op + " " + (op == "*=" && InLoop() ? Literal() : Expr(1)));
            }
            break;
        case 3:
            if (list.empty()) return Simple();
            Line(list + "[" + Index(list) + "] = " + Expr(0));
            break;
        case 4:
            if (list.empty() || !frozen_.empty()) return Simple();  // a list walked by for might be this one
            Line(list + ".append(" + Expr(1) + ")");
            break;
        case 5:
            if (list.empty() || frozen_.count(list)) return Simple();
            if (Chance(50)) {
                Line(target + " = " + list + ".pop(" + (Chance(50) ? Index(list) : "") + ")");
                AssignedScalar(target);
            } else {
                Line(list + ".pop(" + (Chance(50) ? std::to_string(Int(-2, 2)) : "") + ")");
            }
            break;
        case 6: {
            std::vector<std::string> args;
            for (int n = Int(0, 3), k = 0; k < n; ++k) {
                if (Chance(25)) {
                    args.push_back("'" + Pick(kWords) + "'");
                } else if (!list.empty() && Chance(20)) {
                    args.push_back(list);
                } else {
                    args.push_back(Expr(1));
                }
            }
            if (Chance(25)) args.push_back("sep='" + Pick(std::vector<std::string>{"", ", ", "-", " ; "}) + "'");
            if (Chance(30)) args.push_back("end='" + Pick(std::vector<std::string>{"", " ", "|", "\\n\\n"}) + "'");
            std::string text;
            for (const auto& a : args) text += (text.empty() ? "" : ", ") + a;
            Line("print(" + text + ")");
            break;
        }
        case 7: {
            const std::string other = Pick(kScalars);
            if (other == target || loopNames_.count(other)) return Simple();
            Line(target + ", " + other + " = " + Expr(1) + ", " + Expr(1));
            AssignedScalar(target);
            AssignedScalar(other);
            break;
        }
        case 8:
            if (list.empty()) return Simple();
            Line(list + "[" + Index(list) + "], " + list + "[" + Index(list) + "] = " + list + "[" + Index(list) + "], " + list +
                 "[" + Index(list) + "]");
            break;
        case 9: {
            const std::string other = Pick(kScalars);
            if (other == target || loopNames_.count(other)) return Simple();
            Line(target + " = " + other + " = " + Expr(1));
            AssignedScalar(target);
            AssignedScalar(other);
            break;
        }
        case 10: Line(target + " = " + Condition(0, false)); AssignedScalar(target); break;
        case 11: NewList(Pick(kLists), indent_ == 0); break;
        case 12:
            if (sureScalars_.size() < 2) return Simple();
            Line(sureScalars_[0] + ", " + sureScalars_[1] + " = " + sureScalars_[1] + ", " + sureScalars_[0]);
            break;
        default: Line(target + " = " + Expr(0) + " " + Pick(std::vector<std::string>{"and", "or"}) + " " + Expr(0)); AssignedScalar(target); break;
        }
    }

    void Block(int depth) {
        ++indent_;
        const std::size_t before = source_.size();
        const int count = Int(1, 3);
        for (int k = 0; k < count; ++k) Statement(depth + 1);
        if (source_.size() == before) Line("pass");
        --indent_;
    }

    void Statement(int depth) {
        const int kind = depth >= 2 ? 0 : Int(0, 9);
        if (kind <= 4) return Simple();
        if (kind == 5 || kind == 6) {
            Line("if " + Condition(0) + ":");
            Block(depth);
            while (Chance(30)) {
                Line("elif " + Condition(0) + ":");
                Block(depth);
            }
            if (Chance(50)) {
                Line("else:");
                Block(depth);
            }
            return;
        }
        if (kind == 7 || kind == 8) return ForLoop(depth);
        WhileLoop(depth);
    }

    void LoopExit() {
        if (!Chance(30)) return;
        Line("if " + Condition(1) + ":");
        ++indent_;
        Line(Pick(std::vector<std::string>{"break", "continue", "pass"}));
        --indent_;
    }

    void ForLoop(int depth) {
        const std::string var = depth == 0 ? "i" : "j";
        std::string frozen;
        if (!sureLists_.empty() && Chance(30)) {
            frozen = Pick(sureLists_);
            Line("for " + var + " in " + frozen + ":");
        } else {
            std::string range;
            switch (Int(0, 3)) {
            case 0: range = std::to_string(Int(0, 6)); break;
            case 1: range = std::to_string(Int(-3, 3)) + ", " + std::to_string(Int(0, 7)); break;
            case 2: range = std::to_string(Int(5, 9)) + ", " + std::to_string(Int(-3, 4)) + ", -" + std::to_string(Int(1, 3)); break;
            default: range = sureLists_.empty() ? "4" : "len(" + Pick(sureLists_) + ")"; break;
            }
            Line("for " + var + " in range(" + range + "):");
        }
        loopVars_.push_back(var);
        loopNames_.insert(var);
        if (!frozen.empty()) frozen_.insert(frozen);
        ++indent_;
        LoopExit();
        --indent_;
        Block(depth);
        if (!frozen.empty()) frozen_.erase(frozen);
        loopVars_.pop_back();
        loopNames_.erase(var);
        if (indent_ == 0) Sure(var, sureScalars_), maybe_.insert(var);
        else maybe_.insert(var);
    }

    void WhileLoop(int depth) {
        const std::string counter = depth == 0 ? "w" : "v";
        Line(counter + " = 0");
        AssignedScalar(counter);
        Line("while " + counter + " < " + std::to_string(Int(0, 6)) + (Chance(40) ? " and (" + Condition(1) + ")" : "") + ":");
        loopNames_.insert(counter);
        loopVars_.push_back(counter);
        ++indent_;
        Line(counter + " += 1");
        LoopExit();
        --indent_;
        Block(depth);
        loopVars_.pop_back();
        loopNames_.erase(counter);
    }

    std::mt19937_64& rng_;
    std::string source_;
    std::string input_;
    int indent_ = 0;
    std::vector<std::string> sureScalars_;
    std::vector<std::string> sureLists_;
    std::set<std::string> maybe_;
    std::set<std::string> maybeLists_;
    std::vector<std::string> loopVars_;
    std::set<std::string> loopNames_;
    std::set<std::string> frozen_;
};

}  // namespace

GeneratedProgram GeneratePythonProgram(std::mt19937_64& rng) { return Generator(rng).Run(); }
