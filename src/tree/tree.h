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
// Call: a built-in function named by text (abs, sqr, odd, len, min, max, sum, int, input, ...) with args; for a
// method (Python's a.pop()) the object is args[0]. Python's int(input()) is Call "int" of Call "input".
// ListLiteral: args are the elements. Compare: a chain a < b <= c, the operands in args, the operators in ops.
enum class ExprKind : std::uint8_t { Number, Boolean, String, Name, Index, Unary, Binary, Call, ListLiteral, Compare };

// Div and Mod truncate towards zero (Pascal, C++, Basic); FloorDiv and FloorMod round down (Python's // and %).
// And and Or are logical on booleans and bitwise on integers where the language says so (Pascal);
// Python's value-returning and/or are AndThen/OrElse. Repeat is a list repeated: [0] * n, or n * [0] with the
// operands kept in the order written (the one of Type::List is the list).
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
    std::string text;          // a name as written, a string literal's bytes, or a number's decimal digits when
                               // it does not fit 64 bits (Python's unbounded integers; value is then 0)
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

// Assign: target := expr; several targets (Python's a, b = b, a) are targets/values, and targets with expr and
// no values take their values from one list (a, b = lst). With chained, every one of targets gets expr
// (Python's a = b = 0). With augment, target op= expr (x += 1: augment Add; target is evaluated once).
// For: a counting loop (variable, from, to, step or downto); ForEach: variable over the elements of expr
// (Python's for i in range(...) is ForEach over the Call "range" with its one to three arguments).
// If: Python's elif is an If directly in elseBody (an else block holding only an if is a Compound around it).
// Case: expr selects one of arms, else elseBody. Call: a built-in procedure (inc, dec, append, pop, ...) with
// callArgs; for a method (Python's a.append(x), a.pop(i)) the object is callArgs[0].
// Read: input into targets (read, readln, input()); newline: the rest of the line is consumed. Python's forms
// x = int(input()) (one number, the line holds nothing else), a, b = map(int, input().split()) (several from
// one line) and a = list(map(int, input().split())) (a list target: the whole line) are Reads with newline;
// expr is input's prompt when it has one, name the reading call (int, map, list; input for a bare input()).
// Loop exits: Break, Continue, Exit. Pass does nothing.
// Empty: nothing to run (a Python string statement, such as a docstring).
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

// Pascal: Case's elseBody holds the else part's statement list as a Compound; Call's name is the procedure's
// lower-case name, callArgs the variable first (inc(x, n)); Read's newline is readln's.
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
    // Python's print: separator absent is one space; ending present replaces the newline (newline is then false).
    bool newline = false;
    std::unique_ptr<Expr> separator;
    std::unique_ptr<Expr> ending;
    // assignment forms (see StmtKind)
    bool chained = false;
    Op augment = Op::None;
    // several targets and values, case arms, a call's name and arguments, read's targets
    std::vector<std::unique_ptr<Expr>> targets;
    std::vector<std::unique_ptr<Expr>> values;
    std::vector<CaseArm> arms;
    std::string name;
    std::vector<std::unique_ptr<Expr>> callArgs;
    bool valueFirst = false;  // an assignment (inc's amount) is computed before the target's index (filled by the checker)
    // A translation's helper (a list's length moved by append): part of the step before it; on a counting loop
    // (a list filled), its passes are part of its own first step.
    bool sameStep = false;
    // A translation's counting loop whose check after the last pass is no step of its own (Python's for has none).
    bool lastPassJoins = false;
};

enum class SymbolKind : std::uint8_t { Constant, Scalar, Array, Grid, List };

// Python's names have no declarations: a symbol for every name assigned or read, in the order of their first
// assignment in the text (names only read come last); positions, lines, bounds and cells stay unset, since the
// memory layout comes from the run. A list's type is its elements' (Integer); a scalar only ever given booleans is
// Boolean.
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
    int endLine = 0;              // the line of the final "end." (Python: the last line)
};

}  // namespace tree
