// A panel whose children may reach below its bottom edge: the window shows a scroll bar for the rest.
#pragma once

#include "components.h"

class TScrollBox : public TPanel {
public:
    using TPanel::TPanel;
    int ContentHeight = 0;
};
