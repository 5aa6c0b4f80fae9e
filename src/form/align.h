// Places aligned children against the edges of their parent, as a stored layout expects.
#pragma once

#include "components.h"

// Lays out the children of parent whose Align is not None, inside a client area of the given size
// (less the parent's frame). Order: top, bottom, left, right, then client fills what is left.
void ArrangeChildren(TControl& parent, int width, int height);
