// Free Pascal's complexity count (node_complexity) over the tree it would build: 32-bit operands of arithmetic are
// widened by a conversion node, a constant costs nothing, a sign counts as "infinite", multiplying by a power of two
// becomes a shift, and x + 0, x * 1, x div 1 are the operand itself. sqr and odd are inlined routines whose counts
// were measured against the compiler (tests/pascal: the random programs' races check them). Taking an array's
// address (an inlined routine's argument by address, inc of a costly element) changes how every later inlined
// argument from that array is passed, so the statements are walked in the compiler's order with that state.
#include "evaluation_order.h"

#include <algorithm>
#include <set>

namespace pascal {
namespace {

constexpr int kInfinite = 255;

int Sum(int a, int b) { return std::min(kInfinite, a + b); }

bool Is32Bit(const Expr& e) { return !e.constant && e.type == Type::Integer; }
bool IsRelation(Op op) { return op >= Op::Eq && op <= Op::Ge; }
bool IsPowerOfTwo(const Expr& e) { return e.constant && e.value > 0 && (e.value & (e.value - 1)) == 0; }
bool IsConstant(const Expr& e, std::int64_t v) { return e.constant && e.value == v; }

// Each function below takes the operands' counts, computed once, bottom-up.

// An operand of 64-bit arithmetic: a 32-bit one sits under a conversion node.
int Widened(const Expr& e, int c) { return Sum(c, Is32Bit(e) ? 1 : 0); }

// Comparisons and bitwise and/or widen a 32-bit side only when the other side is 64-bit.
int Mixed(const Expr& side, int c, const Expr& other) {
    return !other.constant && other.type == Type::Int64 ? Widened(side, c) : c;
}

bool IsArithmetic(Op op) { return op == Op::Add || op == Op::Sub || op == Op::Mul || op == Op::Div || op == Op::Mod; }

// What a binary node becomes when one operand is a constant that leaves the other as it is, or negates it.
enum class Reduced { No, Left, Right, Negated };

Reduced Reduction(const Expr& e) {
    const Expr& l = *e.left;
    const Expr& r = *e.right;
    if (e.type == Type::Boolean && (e.op == Op::And || e.op == Op::Or)) {
        const std::int64_t keeps = e.op == Op::And ? 1 : 0;  // x and true, x or false
        if (IsConstant(r, keeps) && !HasCall(l)) return Reduced::Left;
        if (IsConstant(l, keeps) && !HasCall(r)) return Reduced::Right;
        return Reduced::No;
    }
    if (IsConstant(r, 0) && (e.op == Op::Add || e.op == Op::Sub || e.op == Op::Or)) return Reduced::Left;
    if (IsConstant(l, 0) && (e.op == Op::Add || e.op == Op::Or)) return Reduced::Right;
    if (IsConstant(l, 0) && e.op == Op::Sub) return Reduced::Negated;
    if (IsConstant(r, 1) && (e.op == Op::Mul || e.op == Op::Div)) return Reduced::Left;
    if (IsConstant(l, 1) && e.op == Op::Mul) return Reduced::Right;
    if ((IsConstant(r, -1) && (e.op == Op::Mul || e.op == Op::Div)) || (IsConstant(l, -1) && e.op == Op::Mul))
        return Reduced::Negated;
    return Reduced::No;
}

// The operand as its binary node sees it, conversion included.
int OperandCost(const Expr& e, const Expr& side, int c, const Expr& other) {
    return IsArithmetic(e.op) ? Widened(side, c) : Mixed(side, c, other);
}

// Sets rightFirst where Free Pascal swaps the operands; gives the node's count.
int BinaryComplexity(Expr& e, int cl, int cr) {
    const Expr& l = *e.left;
    const Expr& r = *e.right;
    const bool arithmetic = IsArithmetic(e.op);
    switch (Reduction(e)) {
    case Reduced::Left: return arithmetic && e.op != Op::Div ? Widened(l, cl) : cl;
    case Reduced::Right: return arithmetic ? Widened(r, cr) : cr;
    case Reduced::Negated: return kInfinite;
    case Reduced::No: break;
    }
    if (e.type == Type::Boolean && (e.op == Op::And || e.op == Op::Or)) return Sum(Sum(cl, 1), cr);  // left to right
    const int left = OperandCost(e, l, cl, r);
    const int right = OperandCost(e, r, cr, l);
    if (e.op != Op::Div && e.op != Op::Mod) e.rightFirst = right > left;
    if (!arithmetic) return Sum(Sum(left, 1), right);
    const bool shift = e.op == Op::Mul && (IsPowerOfTwo(l) || IsPowerOfTwo(r));
    const bool heavy = (e.op == Op::Mul && !shift) || e.op == Op::Div || e.op == Op::Mod;
    return Sum(Sum(left, heavy ? 6 : 1), right);
}

// A condition computed into the flags or as jumps is never computed before the target.
bool InFlags(const Expr& value) {
    return value.type == Type::Boolean && !value.constant && (value.kind == ExprKind::Binary || value.kind == ExprKind::Unary);
}

int ValueCost(const Expr& value, int c, Type target) {
    const bool converted = !value.constant && target != Type::Boolean && value.type != target;
    return Sum(c, converted ? 1 : 0);
}

// Orders the statements of one program in the compiler's order, remembering the arrays whose address was taken.
class Ordering {
public:
    void Statement(Stmt& s);

private:
    std::set<int> addressTaken_;

    int Order(Expr& e);
    int CallComplexity(const Expr& e, int c);
    void TakeAddress(const Expr& element) { addressTaken_.insert(element.symbol); }
    bool AddressTaken(const Expr& element) const { return addressTaken_.count(element.symbol) > 0; }
    void OrderAll(std::vector<std::unique_ptr<Expr>>& list) {
        for (auto& e : list) Order(*e);
    }
};

// An inlined sqr or odd takes a simple argument as it is; a complex one goes through a temporary: an element by its
// address, which costs one more, unless its array's address was taken before, when its value is copied instead.
int Ordering::CallComplexity(const Expr& e, int c) {
    const Expr& arg = *e.args[0];
    if (e.text == "abs") return Sum(3, c);
    const bool sqr = e.text == "sqr";
    if (c <= 1) return sqr ? 11 : (arg.type == Type::Int64 ? 7 : 6);
    const bool byAddress = arg.kind == ExprKind::Index && !AddressTaken(arg);
    if (byAddress) TakeAddress(arg);
    return Sum(c, (sqr ? 4 : 8) + (byAddress ? 1 : 0));
}

// The count of e, every node below it ordered on the way.
int Ordering::Order(Expr& e) {
    if (e.constant) return 0;
    switch (e.kind) {
    case ExprKind::Name: return 1;
    case ExprKind::Index: {
        const int row = Sum(1, Order(*e.right));
        return e.args.empty() ? row : Sum(row, Order(*e.args[0]));
    }
    case ExprKind::Unary: {
        const int c = Order(*e.left);
        if (e.op == Op::Neg) return kInfinite;
        if (e.op == Op::Plus) return Widened(*e.left, c);
        // not (a < b) becomes a >= b
        if (e.left->kind == ExprKind::Binary && IsRelation(e.left->op)) return c;
        return Sum(1, c);
    }
    case ExprKind::Binary: {
        const int cl = Order(*e.left);
        const int cr = Order(*e.right);
        return BinaryComplexity(e, cl, cr);
    }
    case ExprKind::Call: return CallComplexity(e, Order(*e.args[0]));
    default: return 0;
    }
}

void Ordering::Statement(Stmt& s) {
    int target = 0, value = 0, amount = 0;
    if (s.target) target = Order(*s.target);
    if (s.expr) value = Order(*s.expr);
    for (Expr* e : {s.variable.get(), s.from.get(), s.to.get(), s.step.get()})
        if (e) Order(*e);
    for (auto& arg : s.args) {
        Order(*arg.value);
        if (arg.width) Order(*arg.width);
    }
    OrderAll(s.targets);
    if (!s.callArgs.empty()) target = Order(*s.callArgs[0]);
    if (s.callArgs.size() > 1) amount = Order(*s.callArgs[1]);
    // inc(x, n) compiles as x := x + n; a target costlier than 3 has its address taken first.
    if (s.kind == StmtKind::Call && !s.callArgs.empty() && s.callArgs[0]->kind == ExprKind::Index && target > 3)
        TakeAddress(*s.callArgs[0]);
    for (auto& arm : s.arms) Statement(*arm.body);
    for (auto& inner : s.list) Statement(*inner);
    if (s.body) Statement(*s.body);
    if (s.elseBody) Statement(*s.elseBody);
    if (s.kind == StmtKind::Assign && !InFlags(*s.expr)) s.valueFirst = ValueCost(*s.expr, value, s.target->type) > target;
    if (s.kind == StmtKind::Call && s.callArgs.size() > 1 && target <= 3)
        s.valueFirst = Widened(*s.callArgs[1], amount) > Widened(*s.callArgs[0], target);
}

}  // namespace

bool HasCall(const Expr& e) {
    if (e.constant) return false;  // folded: sqr(10) is 100 to Free Pascal, no call
    if (e.kind == ExprKind::Call && e.text != "abs") return true;
    if (e.left && HasCall(*e.left)) return true;
    if (e.right && HasCall(*e.right)) return true;
    return std::any_of(e.args.begin(), e.args.end(), [](const auto& a) { return HasCall(*a); });
}

void SetEvaluationOrder(std::vector<std::unique_ptr<Stmt>>& program) {
    Ordering ordering;
    for (auto& s : program) ordering.Statement(*s);
}

}  // namespace pascal
