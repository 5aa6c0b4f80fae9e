// The syntax tree of a program in the Pascal subset, with what the checker adds (symbols, types, constants).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pascal {

struct Pos {
    int line = 0;
    int column = 0;
};

// A message about the source, in Russian, at a position.
struct Diagnostic {
    Pos pos;
    std::string message;
    // "строка 7, позиция 12: ожидалось «;»"
    std::string Text() const;
};

enum class Type : std::uint8_t { Unknown, Integer, Boolean, String };

enum class ExprKind : std::uint8_t { Number, Boolean, String, Name, Index, Unary, Binary };

enum class Op : std::uint8_t { None, Add, Sub, Mul, Div, Mod, Neg, Plus, Not, And, Or, Eq, Ne, Lt, Le, Gt, Ge };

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
    // Filled by the checker.
    Type type = Type::Unknown;
    bool constant = false;
    int symbol = -1;
};

enum class StmtKind : std::uint8_t { Empty, Assign, If, For, While, Repeat, Compound, Write };

struct WriteArg {
    std::unique_ptr<Expr> value;
    std::unique_ptr<Expr> width;  // may be absent
};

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
    bool downto = false;
    std::vector<std::unique_ptr<Stmt>> list;  // compound or repeat body
    std::unique_ptr<Stmt> body;                // then-branch, or the body of for/while
    std::unique_ptr<Stmt> elseBody;
    // write/writeln
    std::vector<WriteArg> args;
    bool newline = false;
};

enum class SymbolKind : std::uint8_t { Constant, Scalar, Array };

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
    int firstCell = -1;   // memory cell of a scalar or of the array's first element
};

struct Program {
    std::vector<Symbol> symbols;  // in declaration order
    std::vector<std::unique_ptr<Stmt>> body;
    int endLine = 0;              // the line of the final "end."
};

}  // namespace pascal
