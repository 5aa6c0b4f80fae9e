// Which side Free Pascal's compiled code computes first. It judges each side's code by a complexity count and
// computes the more complex side first; when both sides can fail, that decides which error stops the program.
#pragma once

#include "ast.h"

namespace pascal {

// Whether computing e calls a routine (sqr, odd; not one over constants, which Free Pascal folds first): Free Pascal
// never drops such an operand, as x * 0 drops x.
bool HasCall(const Expr& e);

// Sets Expr::rightFirst and Stmt::valueFirst throughout the program's statements, taken in order (types and
// constants already checked).
void SetEvaluationOrder(std::vector<std::unique_ptr<Stmt>>& program);

}  // namespace pascal
