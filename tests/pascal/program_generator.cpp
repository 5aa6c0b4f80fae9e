// The generator keeps every index inside its array by construction and every loop bounded by a counter
// nothing else assigns; stored values are reduced so that they stay inside integer.
#include "program_generator.h"

#include <vector>

namespace {

struct ArrayInfo {
    std::string name;
    int low, high;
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

    std::string Program() {
        const int arrays = Int(1, 3);
        for (int a = 0; a < arrays; ++a) {
            const int low = Int(-3, 3);
            arrays_.push_back({std::string(1, static_cast<char>('A' + a)), low, low + Int(0, 7)});
        }
        std::string text = Chance(2) ? "program gen;\n" : "";
        text += "const N = " + std::to_string(Int(1, 9)) + ";\n";
        text += "var v1, v2, v3, k1, k2, k3, w1, w2, w3: integer;\n";
        for (const auto& a : arrays_)
            text += "  " + a.name + ": array[" + std::to_string(a.low) + ".." + std::to_string(a.high) + "] of integer;\n";
        text += Word("begin") + "\n";
        budget_ = Int(5, 40);
        const int count = Int(2, 8);
        for (int i = 0; i < count; ++i) text += Statement(1) + ";\n";
        text += Word("end") + ".\n";
        return text;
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

    // --- expressions --------------------------------------------------------------------------------

    std::string Index(const ArrayInfo& a, int depth) {
        for (const auto& v : loops_) {
            if (!v.known || !Chance(2)) continue;
            // v + shift stays inside the array for every value v takes.
            const int minShift = a.low - v.low;
            const int maxShift = a.high - v.high;
            if (minShift > maxShift) continue;
            const int shift = Int(minShift, maxShift);
            return v.name + (shift == 0 ? "" : shift > 0 ? " + " + std::to_string(shift) : " - " + std::to_string(-shift));
        }
        if (Chance(2) || depth > 2) return Literal(a.low, a.high);
        const int length = a.high - a.low + 1;
        // ((e) mod len + len) mod len is in 0..len-1 whatever the sign of e.
        return std::to_string(a.low) + " + ((" + Expr(depth + 1) + ") mod " + std::to_string(length) + " + " +
               std::to_string(length) + ") mod " + std::to_string(length);
    }

    std::string Element(int depth) {
        const ArrayInfo& a = Pick(arrays_);
        return a.name + "[" + Index(a, depth) + "]";
    }

    std::string Leaf(int depth) {
        switch (Int(0, 5)) {
        case 0: return Literal(-20, 20);
        case 1: return Pick(std::vector<std::string>{"v1", "v2", "v3"});
        case 2: return loops_.empty() ? "N" : loops_[static_cast<std::size_t>(Int(0, static_cast<int>(loops_.size()) - 1))].name;
        default: return Element(depth);
        }
    }

    std::string Expr(int depth) {
        if (depth >= 3 || Chance(3)) return Leaf(depth);
        switch (Int(0, 6)) {
        case 0: return Expr(depth + 1) + " + " + Expr(depth + 1);
        case 1: return Expr(depth + 1) + " - " + Expr(depth + 1);
        case 2: return Expr(depth + 1) + " * " + Leaf(depth + 1);
        case 3: return "(" + Expr(depth + 1) + ") " + Word(Chance(2) ? "div" : "mod") + " " + Divisor(depth);
        case 4: return "-(" + Expr(depth + 1) + ")";
        case 5: return "(" + Expr(depth + 1) + ")";
        default: return Leaf(depth);
        }
    }

    // Never zero: a non-zero literal, or a value forced into 2..14.
    std::string Divisor(int depth) {
        if (Chance(2)) {
            const int v = Int(1, 9) * (Chance(3) ? -1 : 1);
            return v < 0 ? "(" + std::to_string(v) + ")" : std::to_string(v);
        }
        return "(" + Leaf(depth + 1) + " mod 7 + 8)";
    }

    std::string Comparison() {
        static const std::vector<std::string> ops = {"=", "<>", "<", "<=", ">", ">="};
        return Expr(1) + " " + Pick(ops) + " " + Expr(2);
    }

    std::string Condition(int depth = 0) {
        if (depth >= 2 || Chance(2)) return Comparison();
        switch (Int(0, 2)) {
        case 0: return "(" + Condition(depth + 1) + ") " + Word("and") + " (" + Condition(depth + 1) + ")";
        case 1: return "(" + Condition(depth + 1) + ") " + Word("or") + " (" + Condition(depth + 1) + ")";
        default: return Word("not") + " (" + Condition(depth + 1) + ")";
        }
    }

    // --- statements -------------------------------------------------------------------------------------

    // Stored values are reduced below 1000 so that sums over the bounded loops stay far inside integer.
    std::string Value() { return Chance(3) ? Leaf(1) : "(" + Expr(0) + ") " + Word("mod") + " 1000"; }

    std::string Statement(int depth) {
        const bool single = single_;  // while and repeat need their counter set first: two statements
        single_ = false;
        --budget_;
        const std::string in = Indent(depth);
        const bool simple = depth >= 4 || budget_ <= 0;
        switch (simple ? Int(0, 2) : Int(0, 7)) {
        case 0: return in + Pick(std::vector<std::string>{"v1", "v2", "v3"}) + " := " + Value();
        case 1: return in + Element(1) + " := " + Value();
        case 2: return in + Write();
        case 3: return If(depth);
        case 4:
        case 5: return For(depth);
        case 6: return single ? Wrapped(&Generator::While, depth) : While(depth);
        default: return single ? Wrapped(&Generator::Repeat, depth) : Repeat(depth);
        }
    }

    std::string Write() {
        static const std::vector<std::string> texts = {"' '", "'Ответ: '", "'сумма='", "', '", "'A:'", "'итог'", "'it''s'"};
        std::string s = Chance(2) ? Word("writeln") : Word("write");
        if (s == "writeln" && Chance(4)) return s;
        s += "(";
        const int args = Int(1, 3);
        for (int i = 0; i < args; ++i) {
            if (i > 0) s += ", ";
            s += Chance(3) ? Pick(texts) : Expr(1);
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
            v.low = Int(a.low, a.high);
            v.high = Int(v.low, std::min(a.high, v.low + 5));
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

    // while and repeat count with their own w variable, which only they assign.
    std::string While(int depth) {
        if (loopDepth_ >= 3) return Indent(depth) + Write();
        const std::string w = "w" + std::to_string(loopDepth_ + 1);
        const std::string n = std::to_string(Int(0, 5));
        ++loopDepth_;
        std::string s = Indent(depth) + w + " := 0;\n" + Indent(depth) + Word("while") + " " + w + " < " + n + " " +
                        Word("do") + "\n" + Indent(depth) + Word("begin") + "\n" + Statement(depth + 1) + ";\n" +
                        Indent(depth + 1) + w + " := " + w + " + 1\n" + Indent(depth) + Word("end");
        --loopDepth_;
        return s;
    }

    std::string Repeat(int depth) {
        if (loopDepth_ >= 3) return Indent(depth) + Write();
        const std::string w = "w" + std::to_string(loopDepth_ + 1);
        const std::string n = std::to_string(Int(1, 5));
        ++loopDepth_;
        std::string s = Indent(depth) + w + " := 0;\n" + Indent(depth) + Word("repeat") + "\n" + Statement(depth + 1) +
                        ";\n" + Indent(depth + 1) + w + " := " + w + " + 1\n" + Indent(depth) + Word("until") + " " + w +
                        " >= " + n;
        --loopDepth_;
        return s;
    }

    std::mt19937_64& rng_;
    std::vector<ArrayInfo> arrays_;
    std::vector<LoopVar> loops_;
    int loopDepth_ = 0;
    int budget_ = 0;
    bool single_ = false;
};

}  // namespace

std::string GenerateProgram(std::mt19937_64& rng) { return Generator(rng).Program(); }
