// The Pascal front end builds the shared program tree.
#pragma once

#include "tree.h"

namespace pascal {
using namespace tree;
}  // namespace pascal
