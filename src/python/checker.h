// The checker: names become symbols (lists or scalars, in order of first assignment), expressions get types, and
// what CPython would run but the subset does not play is refused with a message naming it.
#pragma once

#include "syntax.h"

#include <vector>

namespace python {

void Check(Program& program, std::vector<Diagnostic>& errors);

}  // namespace python
