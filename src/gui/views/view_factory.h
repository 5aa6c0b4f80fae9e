// Creates the widget for each component of a stored layout.
#pragma once

#include "components.h"

class QWidget;

// The view of one control (and, for containers, of its children).
QWidget* CreateView(TControl& control, QWidget* parent);
// Views of all children of control, placed on parent.
void CreateChildViews(TControl& control, QWidget* parent);
