// The program tree every language's front end produces: statements, expressions and declared names, with what the
// checker adds (types, constants, symbols). Translations and runners read it; nothing here depends on a language's
// spelling. Node kinds one language lacks are simply never produced by its front end.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tree {

// The languages the program plays and translates into.
enum class Language : std::uint8_t { Pascal, Python, Kumir, Cpp, Basic };

struct Pos {
    int line = 0;
    int column = 0;
};

// A message about the source, in Russian, at a position.
struct Diagnostic {
    Pos pos;
    std::string message;
    // "строка 7, позиция 12: ожидалось «;»"
    std::string Text() const {
        return "строка " + std::to_string(pos.line) + ", позиция " + std::to_string(pos.column) + ": " + message;
    }
};

// Integer is the language's default integer (Pascal's 32-bit integer, Python's unbounded int); Int64 is Pascal's
// int64 (longint is Integer's 32 bits in objfpc mode).
enum class Type : std::uint8_t { Unknown, Integer, Int64, Boolean, String, List };

// Index: left is the array or list, right the index; a grid's second index is args[0] (Pascal's A[i, j] and A[i][j]
// alike); text repeats the array's name and symbol its symbol when it is a named array.
// Call: a built-in function named by text (abs, sqr, odd, len, min, max, sum, int, input, ...) with args.
// ListLiteral: args are the elements. Compare: a chain a < b <= c, the operands in args, the operators in ops.
enum class ExprKind : std::uint8_t { Number, Boolean, String, Name, Index, Unary, Binary, Call, ListLiteral, Compare };

// Div and Mod truncate towards zero (Pascal, C++, Basic); FloorDiv and FloorMod round down (Python's // and %).
// And and Or are logical on booleans and bitwise on integers where the language says so (Pascal);
// Python's value-returning and/or are AndThen/OrElse. Repeat is a list repeated ([0] * n).
enum class Op : std::uint8_t {
    None, Add, Sub, Mul, Div, Mod, Neg, Plus, Not, And, Or, Eq, Ne, Lt, Le, Gt, Ge,
    FloorDiv, FloorMod, Pow, Xor, Shl, Shr, AndThen, OrElse, Repeat
};

// The operators that cannot fail, the same for constants and at run time: bitwise and, or, and comparisons.
// Empty for the others, whose failures (overflow, division by zero) each caller handles its own way.
inline std::optional<std::int64_t> CompareOrCombine(Op op, std::int64_t a, std::int64_t b) {
    switch (op) {
    case Op::And: return a & b;
    case Op::Or: return a | b;
    case Op::Eq: return a == b;
    case Op::Ne: return a != b;
    case Op::Lt: return a < b;
    case Op::Le: return a <= b;
    case Op::Gt: return a > b;
    case Op::Ge: return a >= b;
    default: return std::nullopt;
    }
}

struct Expr {
    ExprKind kind = ExprKind::Number;
    Op op = Op::None;
    Pos pos;
    std::string text;          // a name as written, or a string literal's bytes
    std::int64_t value = 0;    // a number, a boolean (0/1), or the folded value of a constant expression
    std::unique_ptr<Expr> left;   // the operand, the left operand, or an element's index
    std::unique_ptr<Expr> right;  // the right operand
    std::vector<std::unique_ptr<Expr>> args;  // a call's arguments, a list's elements, a chain's operands
    std::vector<Op> ops;                      // a comparison chain's operators
    // Filled by the checker.
    Type type = Type::Unknown;
    bool constant = false;  // value holds the result; the operands are not evaluated at run time
    int symbol = -1;
    bool rightFirst = false;  // the right operand is evaluated before the left (Pascal: the more complex one first)
};

// Assign: target := expr; several targets (Python's a, b = b, a) are targets/values.
// For: a counting loop (variable, from, to, step or downto); ForEach: variable over the elements of expr.
// Case: expr selects one of arms, else elseBody. Call: a built-in procedure (inc, dec, append, pop, ...) with args.
// Read: input into targets (read, readln, input()). Loop exits: Break, Continue, Exit. Pass does nothing.
enum class StmtKind : std::uint8_t {
    Empty, Assign, If, For, While, Repeat, Compound, Write,
    ForEach, Case, Call, Read, Break, Continue, Exit, Pass
};

struct WriteArg {
    std::unique_ptr<Expr> value;
    std::unique_ptr<Expr> width;  // may be absent
};

// One arm of a case statement: the values and ranges that choose it, and its statement.
struct CaseLabel {
    std::unique_ptr<Expr> low;
    std::unique_ptr<Expr> high;  // absent for a single value
};

struct Stmt;
struct CaseArm {
    std::vector<CaseLabel> labels;
    std::unique_ptr<Stmt> body;
};

// Case: elseBody holds the else part's statement list as a Compound. Call: name is the procedure's lower-case name,
// callArgs the variable first (inc(x, n)). Read: targets in order; newline for readln, which then skips the rest of
// the input line.
struct Stmt {
    StmtKind kind = StmtKind::Empty;
    Pos pos;            // the first token
    int lastLine = 0;   // the line of the last token
    int stepLine = 0;   // the line a step of this statement shows: the until line for repeat
    std::unique_ptr<Expr> target;  // assignment target
    std::unique_ptr<Expr> expr;    // assigned value, or the condition of if/while/repeat
    // for
    std::unique_ptr<Expr> variable;
    std::unique_ptr<Expr> from;
    std::unique_ptr<Expr> to;
    std::unique_ptr<Expr> step;  // absent for a step of 1 (or -1 with downto)
    bool downto = false;
    std::vector<std::unique_ptr<Stmt>> list;  // compound or repeat body
    std::unique_ptr<Stmt> body;                // then-branch, or the body of for/while
    std::unique_ptr<Stmt> elseBody;
    // write/writeln/print: the arguments, and what separates and ends them (Python's sep= and end=)
    std::vector<WriteArg> args;
    bool newline = false;
    std::unique_ptr<Expr> separator;
    std::unique_ptr<Expr> ending;
    // several targets and values, case arms, a call's name and arguments, read's targets
    std::vector<std::unique_ptr<Expr>> targets;
    std::vector<std::unique_ptr<Expr>> values;
    std::vector<CaseArm> arms;
    std::string name;
    std::vector<std::unique_ptr<Expr>> callArgs;
    bool valueFirst = false;  // an assignment (inc's amount) is computed before the target's index (filled by the checker)
};

enum class SymbolKind : std::uint8_t { Constant, Scalar, Array, Grid, List };

struct Symbol {
    SymbolKind kind = SymbolKind::Scalar;
    std::string name;     // as declared
    Pos pos;
    int firstLine = 0;    // the declaration's lines
    int lastLine = 0;
    std::int64_t value = 0;                  // a constant's value
    std::unique_ptr<Expr> valueExpr;         // a constant's expression, before checking
    std::unique_ptr<Expr> lowExpr, highExpr; // an array's bounds, before checking
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::unique_ptr<Expr> low2Expr, high2Expr;  // a grid's column bounds, before checking
    std::int32_t low2 = 0;
    std::int32_t high2 = 0;
    Type type = Type::Integer;  // a scalar's type, an array's element type
    int firstCell = -1;   // memory cell of a scalar or of the array's first element
};

struct Program {
    Language language = Language::Pascal;
    std::vector<Symbol> symbols;  // in declaration order (for Python: in order of first assignment)
    std::vector<std::unique_ptr<Stmt>> body;
    int endLine = 0;              // the line of the final "end."
};

}  // namespace tree
