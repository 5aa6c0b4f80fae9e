// The generator keeps every index inside its array and every loop bounded by a counter nothing else assigns (while
// and repeat count first, so continue cannot skip the count); a safe program's stored values are reduced so that
// they stay inside integer. A risky program also writes the unguarded forms that can fail.
#include "program_generator.h"

#include <algorithm>
#include <vector>

namespace {

enum class Element { Integer, Int64, Boolean };

struct ArrayInfo {
    std::string name;
    Element element = Element::Integer;
    int low = 0, high = 0;
    bool grid = false;
    int low2 = 0, high2 = 0;
};

// A for-loop variable in scope, and its range when the bounds are constants.
struct LoopVar {
    std::string name;
    bool known;
    int low, high;
};

class Generator {
public:
    explicit Generator(std::mt19937_64& rng) : rng_(rng) {}

    GeneratedProgram Program() {
        risky_ = Chance(3);
        DeclareArrays();
        std::string text = Chance(2) ? "program gen;\n" : "";
        text += "const N = " + std::to_string(Int(1, 9)) + ";\n";
        text += "var v1, v2, v3, k1, k2, k3, w1, w2, w3: " + Word(Chance(3) ? "longint" : "integer") + ";\n";
        text += "  q1, q2: " + Word("int64") + ";\n  c1, c2: " + Word("boolean") + ";\n";
        for (const auto& a : arrays_) text += "  " + a.name + ": " + ArrayType(a) + ";\n";
        text += Word("begin") + "\n";
        budget_ = Int(5, 40);
        const int count = Int(2, 8);
        for (int i = 0; i < count; ++i) text += Statement(1) + ";\n";
        text += Word("end") + ".\n";
        return {text, Input()};
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(int oneIn) { return Int(1, oneIn) == 1; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) { return items[static_cast<std::size_t>(Int(0, static_cast<int>(items.size()) - 1))]; }

    // Keywords and names in random case, as teachers type them.
    std::string Word(std::string w) {
        if (Chance(6))
            for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return w;
    }
    std::string Indent(int depth) { return std::string(static_cast<std::size_t>(2 * depth), ' '); }
    std::string Literal(int lo, int hi) {
        const int v = Int(lo, hi);
        return v < 0 ? "(" + std::to_string(v) + ")" : std::to_string(v);
    }

    // --- declarations -----------------------------------------------------------------------------------

    void DeclareArrays() {
        const int arrays = Int(1, 3);
        for (int a = 0; a < arrays; ++a) {
            ArrayInfo info{std::string(1, static_cast<char>('A' + a)), Element::Integer, Int(-3, 3), 0, Chance(3), 0, 0};
            info.high = info.low + Int(0, info.grid ? 4 : 7);
            info.low2 = Int(-1, 2);
            info.high2 = info.low2 + Int(0, 4);
            arrays_.push_back(info);
        }
        if (Chance(3)) arrays_.push_back({"Q", Element::Int64, 1, Int(1, 5), false, 0, 0});
        if (Chance(3)) arrays_.push_back({"F", Element::Boolean, 0, Int(0, 4), false, 0, 0});
    }

    std::string ArrayType(const ArrayInfo& a) {
        const std::string element = a.element == Element::Int64 ? "int64" : a.element == Element::Boolean ? "boolean" : "integer";
        const std::string rows = std::to_string(a.low) + ".." + std::to_string(a.high);
        if (!a.grid) return Word("array") + "[" + rows + "] " + Word("of") + " " + Word(element);
        const std::string columns = std::to_string(a.low2) + ".." + std::to_string(a.high2);
        if (Chance(2)) return Word("array") + "[" + rows + ", " + columns + "] " + Word("of") + " " + Word(element);
        return Word("array") + "[" + rows + "] " + Word("of") + " " + Word("array") + "[" + columns + "] " + Word("of") + " " +
               Word(element);
    }

    std::vector<ArrayInfo> ArraysOf(Element element) const {
        std::vector<ArrayInfo> found;
        for (const auto& a : arrays_)
            if (a.element == element) found.push_back(a);
        return found;
    }

    // --- expressions --------------------------------------------------------------------------------

    // An index inside low..high: a loop variable shifted to fit, a literal, or any value folded into the range.
    // A risky program sometimes writes an unguarded one.
    std::string Index(int low, int high, int depth) {
        if (risky_ && Chance(12)) return Pick(std::vector<std::string>{"v1", "v2", "q1"}) + " + " + Literal(low - 1, high + 1);
        for (const auto& v : loops_) {
            if (!v.known || !Chance(2)) continue;
            const int minShift = low - v.low;
            const int maxShift = high - v.high;
            if (minShift > maxShift) continue;
            const int shift = Int(minShift, maxShift);
            return v.name + (shift == 0 ? "" : shift > 0 ? " + " + std::to_string(shift) : " - " + std::to_string(-shift));
        }
        if (Chance(2) || depth > 2) return Literal(low, high);
        const int length = high - low + 1;
        // ((e) mod len + len) mod len is in 0..len-1 whatever the sign of e.
        return std::to_string(low) + " + ((" + IntExpr(depth + 1) + ") mod " + std::to_string(length) + " + " +
               std::to_string(length) + ") mod " + std::to_string(length);
    }

    std::string Element(const ArrayInfo& a, int depth) {
        const std::string row = Index(a.low, a.high, depth);
        if (!a.grid) return a.name + "[" + row + "]";
        const std::string column = Index(a.low2, a.high2, depth);
        return a.name + (Chance(2) ? "[" + row + ", " + column + "]" : "[" + row + "][" + column + "]");
    }

    // A leaf whose value fits integer: no int64 variable or element.
    std::string SmallLeaf(int depth) {
        switch (Int(0, 3)) {
        case 0: return Literal(-20, 20);
        case 1: return Pick(std::vector<std::string>{"v1", "v2", "v3"});
        default: return Element(Pick(ArraysOf(Element::Integer)), depth);
        }
    }

    std::string IntLeaf(int depth) {
        switch (Int(0, 7)) {
        case 0: return Literal(-20, 20);
        case 1:
        case 2: return Pick(std::vector<std::string>{"v1", "v2", "v3"});
        case 3: return Chance(2) ? "q1" : "q2";
        case 4:
            if (!loops_.empty()) return Pick(loops_).name;
            return Chance(2) ? "N" : Pick(std::vector<std::string>{"k1", "k2"});  // a finished loop's variable
        default: {
            const auto q = ArraysOf(Element::Int64);
            if (!q.empty() && Chance(4)) return Element(q.front(), depth);
            return Element(Pick(ArraysOf(Element::Integer)), depth);
        }
        }
    }

    std::string IntExpr(int depth) {
        if (depth >= 3 || Chance(3)) return IntLeaf(depth);
        switch (Int(0, 12)) {
        case 0: return IntExpr(depth + 1) + " + " + IntExpr(depth + 1);
        case 1: return IntExpr(depth + 1) + " - " + IntExpr(depth + 1);
        case 2: return IntExpr(depth + 1) + " * " + IntLeaf(depth + 1);
        case 3: return "(" + IntExpr(depth + 1) + ") " + Word(Chance(2) ? "div" : "mod") + " " + Divisor(depth);
        case 4: return "-(" + IntExpr(depth + 1) + ")";
        case 5: return "(" + IntExpr(depth + 1) + ")";
        case 6: return "-" + IntLeaf(depth + 1) + " " + Word(Chance(2) ? "and" : "or") + " " + Literal(0, 255);
        case 7: return Word("not") + " -" + IntLeaf(depth + 1);
        case 8: return Word("abs") + "(" + IntExpr(depth + 1) + ")";
        case 9: return Word("sqr") + "(" + IntLeaf(depth + 1) + ")";
        case 10:
            if (risky_ && Chance(4)) return "(-9223372036854775807 - 1) " + Word("div") + " (v1 mod 2 - 1)";
            return IntLeaf(depth);
        default: return IntLeaf(depth);
        }
    }

    // Never zero in a safe program: a non-zero literal, or a value forced into 2..14.
    std::string Divisor(int depth) {
        if (risky_ && Chance(5)) return "(" + Pick(std::vector<std::string>{"v1", "v2", "q1", "k1"}) + " mod 3)";
        if (Chance(2)) {
            const int v = Int(1, 9) * (Chance(3) ? -1 : 1);
            return v < 0 ? "(" + std::to_string(v) + ")" : std::to_string(v);
        }
        return "(" + IntLeaf(depth + 1) + " mod 7 + 8)";
    }

    std::string Comparison() {
        static const std::vector<std::string> ops = {"=", "<>", "<", "<=", ">", ">="};
        return IntExpr(1) + " " + Pick(ops) + " " + IntExpr(2);
    }

    std::string Condition(int depth = 0) {
        if (depth >= 2 || Chance(2)) {
            switch (Int(0, 7)) {
            case 0: return Chance(2) ? "c1" : Word("not") + " c2";
            case 1: return Word("odd") + "(" + IntExpr(1) + ")";
            case 2: {
                const auto f = ArraysOf(Element::Boolean);
                if (!f.empty()) return Element(f.front(), 1);
                return Chance(4) ? Word(Chance(2) ? "true" : "false") : Comparison();
            }
            default: return Comparison();
            }
        }
        switch (Int(0, 3)) {
        case 0: return "(" + Condition(depth + 1) + ") " + Word("and") + " (" + Condition(depth + 1) + ")";
        case 1: return "(" + Condition(depth + 1) + ") " + Word("or") + " (" + Condition(depth + 1) + ")";
        case 2: return "c1 " + Pick(std::vector<std::string>{"=", "<>", "<"}) + " (" + Condition(depth + 1) + ")";
        default: return Word("not") + " (" + Condition(depth + 1) + ")";
        }
    }

    // --- statements -------------------------------------------------------------------------------------

    // Stored values are reduced below 1000 so that sums over the bounded loops stay far inside integer; a risky
    // program sometimes stores an unreduced one.
    std::string Value() {
        if (risky_ && Chance(8)) return IntExpr(0);
        return Chance(3) ? SmallLeaf(1) : "(" + IntExpr(0) + ") " + Word("mod") + " 1000";
    }

    std::string Statement(int depth) {
        const bool single = single_;  // while and repeat need their counter set first: two statements
        single_ = false;
        --budget_;
        const std::string in = Indent(depth);
        const bool simple = depth >= 4 || budget_ <= 0;
        switch (simple ? Int(0, 6) : Int(0, 14)) {
        case 0: return in + Pick(std::vector<std::string>{"v1", "v2", "v3"}) + " := " + Value();
        case 1: return in + Store();
        case 2: return in + Write();
        case 3: return in + (Chance(2) ? "c1" : "c2") + " := " + Condition();
        case 4: return in + (Chance(2) ? "q1" : "q2") + " := " + Int64Value();
        case 5: return in + IncDec();
        case 6: return in + Read();
        case 7: return If(depth);
        case 8:
        case 9: return For(depth);
        case 10: return single ? Wrapped(&Generator::While, depth) : While(depth);
        case 11: return single ? Wrapped(&Generator::Repeat, depth) : Repeat(depth);
        case 12: return Case(depth);
        case 13: return Jump(depth);
        default: return risky_ ? Race(depth) : in + Write();
        }
    }

    std::string Int64Value() {
        switch (Int(0, 3)) {
        case 0: return "q1 * " + IntLeaf(1) + " + " + Literal(-9, 9);  // grows until it wraps around
        case 1: return Literal(-2000000000, 2000000000) + " * 4000000000";
        default: return IntExpr(0);
        }
    }

    // An element of any array gets a value of its kind.
    std::string Store() {
        const ArrayInfo& a = Pick(arrays_);
        if (a.element == Element::Boolean) return Element(a, 1) + " := " + Condition();
        if (a.element == Element::Int64) return Element(a, 1) + " := " + Int64Value();
        return Element(a, 1) + " := " + Value();
    }

    // inc and dec of a variable or element that no loop counts with; a risky program may add a large amount.
    std::string IncDec() {
        std::string target;
        std::string amount = Literal(-20, 20);
        switch (Int(0, 2)) {
        case 0: target = Pick(std::vector<std::string>{"v1", "v2", "v3"}); break;
        case 1:
            target = Chance(2) ? "q1" : "q2";
            amount = IntExpr(1);
            break;
        default: target = Element(Pick(ArraysOf(Element::Integer)), 1); break;
        }
        if (risky_ && Chance(4)) amount = Chance(2) ? "q1" : "2147483647";
        const std::string name = Word(Chance(2) ? "inc" : "dec");
        return Chance(3) ? name + "(" + target + ")" : name + "(" + target + ", " + amount + ")";
    }

    std::string Read() {
        const std::string name = Word(Chance(2) ? "read" : "readln");
        if (name == "readln" && Chance(5)) return name;
        std::string s = name + "(";
        const int targets = Int(1, 3);
        for (int i = 0; i < targets; ++i) {
            if (i > 0) s += ", ";
            switch (Int(0, 3)) {
            case 0: s += Pick(std::vector<std::string>{"v1", "v2", "v3"}); break;
            case 1: s += Chance(2) ? "q1" : "q2"; break;
            default: s += Element(Pick(ArraysOf(Element::Integer)), 1); break;
            }
        }
        return s + ")";
    }

    std::string Write() {
        static const std::vector<std::string> texts = {"' '", "'Ответ: '", "'сумма='", "', '", "'A:'", "'итог'", "'it''s'"};
        std::string s = Chance(2) ? Word("writeln") : Word("write");
        if (s == "writeln" && Chance(4)) return s;
        s += "(";
        const int args = Int(1, 3);
        for (int i = 0; i < args; ++i) {
            if (i > 0) s += ", ";
            s += Chance(3) ? Pick(texts) : Chance(4) ? Condition(1) : IntExpr(1);
            if (Chance(3)) s += ":" + std::to_string(Int(0, 8));
        }
        return s + ")";
    }

    std::string Block(int depth) {
        const int count = Int(1, 3);
        std::string s = Indent(depth) + Word("begin") + "\n";
        for (int i = 0; i < count; ++i) s += Statement(depth + 1) + (i + 1 < count ? ";\n" : "\n");
        return s + Indent(depth) + Word("end");
    }

    std::string Body(int depth) {
        if (Chance(2)) return Block(depth);
        single_ = true;
        return Statement(depth);
    }

    std::string Wrapped(std::string (Generator::*loop)(int), int depth) {
        return Indent(depth) + Word("begin") + "\n" + (this->*loop)(depth + 1) + "\n" + Indent(depth) + Word("end");
    }

    // With an else, the then-part is a block: an if without else inside it would take the else.
    std::string If(int depth) {
        const bool withElse = Chance(2);
        std::string s = Indent(depth) + Word("if") + " " + Condition() + " " + Word("then") + "\n" +
                        (withElse ? Block(depth + 1) : Body(depth + 1));
        if (withElse) s += "\n" + Indent(depth) + Word("else") + "\n" + Body(depth + 1);
        return s;
    }

    // Distinct labels: single values and ranges from a shuffled run of small numbers; a condition chooses by
    // true and false.
    std::string Case(int depth) {
        const std::string in = Indent(depth);
        std::string s = in + Word("case") + " ";
        std::vector<std::string> labels;
        if (Chance(5)) {
            s += Condition();
            labels = {Word("true"), Word("false")};
            labels.resize(static_cast<std::size_t>(Int(1, 2)));
        } else {
            s += Chance(2) ? "(" + IntExpr(1) + ") " + Word("mod") + " 6" : IntLeaf(1);
            for (int v = -3; v <= 8;) {
                const int width = Chance(4) ? Int(1, 3) : 0;
                if (Chance(2)) labels.push_back(width > 0 ? Literal(v, v) + ".." + Literal(v + width, v + width) : Literal(v, v));
                v += width + 1;
            }
            if (labels.empty()) labels.push_back("0");
            std::shuffle(labels.begin(), labels.end(), rng_);
        }
        s += " " + Word("of") + "\n";
        for (std::size_t i = 0; i < labels.size();) {
            std::string arm = labels[i++];
            while (i < labels.size() && Chance(3)) arm += ", " + labels[i++];
            s += Indent(depth + 1) + arm + ":\n" + Body(depth + 2) + ";\n";
        }
        if (Chance(2)) {
            s += in + Word(Chance(4) ? "otherwise" : "else") + "\n" + Statement(depth + 1);
            if (Chance(2)) s += ";\n" + Statement(depth + 1);
            s += "\n";
        }
        return s + in + Word("end");
    }

    // Inside a loop: break or continue, mostly under a condition; rarely exit anywhere.
    std::string Jump(int depth) {
        const std::string in = Indent(depth);
        if (loopDepth_ == 0) return Chance(6) ? in + Word("if") + " " + Condition() + " " + Word("then") + " " + Word("exit") : in + Write();
        const std::string jump = Word(Chance(2) ? "break" : "continue");
        return Chance(4) ? in + jump : in + Word("if") + " " + Condition() + " " + Word("then") + " " + jump;
    }

    std::string For(int depth) {
        const std::string var = "k" + std::to_string(loopDepth_ + 1);
        if (loopDepth_ >= 3) return Indent(depth) + Write();
        LoopVar v{var, true, 0, 0};
        std::string from, to;
        if (Chance(4)) {  // bounds read at run time: a few passes at most
            v.known = false;
            from = Literal(-2, 2);
            to = "(v" + std::to_string(Int(1, 3)) + " mod 5) + " + std::to_string(Int(0, 3));
        } else {
            const ArrayInfo& a = Pick(arrays_);
            const bool columns = a.grid && Chance(2);
            const int low = columns ? a.low2 : a.low;
            const int high = columns ? a.high2 : a.high;
            v.low = Int(low, high);
            v.high = Int(v.low, std::min(high, v.low + 5));
            from = Literal(v.low, v.low);
            to = Literal(v.high, v.high);
            if (Chance(8)) std::swap(from, to);  // an empty range
        }
        const bool down = Chance(3);
        if (down) std::swap(from, to);
        std::string s = Indent(depth) + Word("for") + " " + var + " := " + from + " " + Word(down ? "downto" : "to") + " " +
                        to + " " + Word("do") + "\n";
        ++loopDepth_;
        loops_.push_back(v);
        s += Body(depth + 1);
        loops_.pop_back();
        --loopDepth_;
        return s;
    }

    // while and repeat count with their own w variable, which only they assign, before anything else in the body.
    std::string While(int depth) {
        if (loopDepth_ >= 3) return Indent(depth) + Write();
        const std::string w = "w" + std::to_string(loopDepth_ + 1);
        const std::string n = std::to_string(Int(0, 5));
        ++loopDepth_;
        std::string s = Indent(depth) + w + " := 0;\n" + Indent(depth) + Word("while") + " " + w + " < " + n + " " +
                        Word("do") + "\n" + Indent(depth) + Word("begin") + "\n" + Indent(depth + 1) + w + " := " + w +
                        " + 1;\n" + Statement(depth + 1) + "\n" + Indent(depth) + Word("end");
        --loopDepth_;
        return s;
    }

    std::string Repeat(int depth) {
        if (loopDepth_ >= 3) return Indent(depth) + Write();
        const std::string w = "w" + std::to_string(loopDepth_ + 1);
        const std::string n = std::to_string(Int(1, 5));
        ++loopDepth_;
        std::string s = Indent(depth) + w + " := 0;\n" + Indent(depth) + Word("repeat") + "\n" + Indent(depth + 1) + w +
                        " := " + w + " + 1;\n" + Statement(depth + 1) + "\n" + Indent(depth) + Word("until") + " " + w +
                        " >= " + n;
        --loopDepth_;
        return s;
    }

    // --- races: several operands that can fail differently ------------------------------------------------

    // Which error stops the program depends on which operand the compiled code computes first: a statement
    // mixing unguarded indexes, divisions by a value that may be zero and the one quotient that overflows.
    std::string Race(int depth) {
        const std::string in = Indent(depth);
        const ArrayInfo a = Pick(ArraysOf(Element::Integer));
        std::string s = in + Word("begin") + "\n" + in + "  v2 := " + Literal(-1, 1) + ";\n" + in + "  v1 := " +
                        Literal(-3, 12) + ";\n" + in + "  ";
        switch (Int(0, 5)) {
        case 0: s += "v3 := " + Mix(0); break;
        case 1: s += RaceElement(a) + " := " + Mix(0); break;
        case 2: s += Word("writeln") + "(" + Mix(0) + ")"; break;
        case 3: s += Word("if") + " " + Mix(0) + " > " + Mix(1) + " " + Word("then") + " v3 := 1"; break;
        case 4: s += Word("inc") + "(" + RaceElement(a) + ", " + Mix(0) + ")"; break;
        default: s += "c1 := (" + Mix(0) + " > 1) " + Word(Chance(2) ? "and" : "or") + " (" + Mix(1) + " < 5)"; break;
        }
        return s + "\n" + in + Word("end");
    }

    std::string RaceElement(const ArrayInfo& a) {
        const std::string row = Chance(2) ? "v1 + " + Literal(-2, 2) : Chance(2) ? "1 " + Word("div") + " v2" : Literal(a.low, a.high);
        if (!a.grid) return a.name + "[" + row + "]";
        return a.name + "[" + row + ", " + (Chance(2) ? "v1" : Literal(a.low2, a.high2)) + "]";
    }

    std::string Mix(int depth) {
        const ArrayInfo a = Pick(ArraysOf(Element::Integer));
        if (depth >= 3 || Chance(3)) {
            switch (Int(0, 9)) {
            case 0: return RaceElement(a);
            case 1: return "(" + Literal(-5, 9) + " " + Word(Chance(2) ? "div" : "mod") + " v2)";
            case 2: return Pick(std::vector<std::string>{"0", "1", "(-1)", "2", "3", "4"});
            case 3: return Pick(std::vector<std::string>{"v1", "q1", "v3"});
            case 4: return "((-9223372036854775807 - 1) " + Word("div") + " v2)";
            case 5: return Word("sqr") + "(" + RaceElement(a) + ")";
            case 6: return Word("abs") + "(" + RaceElement(a) + ")";
            case 7: return "-" + RaceElement(a);
            default: return Element(a, 1);
            }
        }
        static const std::vector<std::string> ops = {"+", "-", "*", "div", "mod", "and", "or"};
        const std::string op = Pick(ops);
        // A divisor is never a constant, which could be a zero the compiler refuses.
        const std::string right = op == "div" || op == "mod" ? Pick(std::vector<std::string>{"v2", "v1", RaceElement(a)})
                                                             : Mix(depth + 1);
        return "(" + Mix(depth + 1) + " " + Word(op) + " " + right + ")";
    }

    // --- input ---------------------------------------------------------------------------------------------

    // Numbers between blanks and line ends; sometimes fewer than the program reads. A risky program's input may
    // hold a malformed number or one beyond integer.
    std::string Input() {
        static const std::vector<std::string> separators = {" ", " ", "\n", "  ", "\t", "\r\n", "\n\n"};
        static const std::vector<std::string> forms = {"+7", "-0", "$1F", "%101", "&17", "0x10", "007"};
        static const std::vector<std::string> bad = {"12a", "x", "-", "3000000000", "9223372036854775808", "1.5"};
        std::string input;
        const int count = Int(0, 14);
        for (int i = 0; i < count; ++i) {
            if (i > 0 || Chance(4)) input += Pick(separators);
            if (risky_ && Chance(15)) {
                input += Pick(bad);
            } else if (Chance(8)) {
                input += Pick(forms);
            } else {
                input += std::to_string(Int(-999, 999));
            }
        }
        if (Chance(2)) input += "\n";
        return input;
    }

    std::mt19937_64& rng_;
    std::vector<ArrayInfo> arrays_;
    std::vector<LoopVar> loops_;
    int loopDepth_ = 0;
    int budget_ = 0;
    bool single_ = false;
    bool risky_ = false;
};

}  // namespace

GeneratedProgram GenerateProgram(std::mt19937_64& rng) { return Generator(rng).Program(); }
