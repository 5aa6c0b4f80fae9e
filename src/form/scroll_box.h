// A panel whose children may reach below its bottom edge or past its right one: the window shows scroll bars for
// the rest.
#pragma once

#include "components.h"

class TScrollBox : public TPanel {
public:
    using TPanel::TPanel;
    int ContentHeight = 0;
    int ContentWidth = 0;  // 0: as wide as the box
};
