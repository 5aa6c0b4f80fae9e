// The Python front end builds the shared program tree.
#pragma once

#include "tree.h"

namespace python {
using namespace tree;
}  // namespace python
