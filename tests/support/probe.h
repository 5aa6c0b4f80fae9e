// Test access to the form's display operations.
#pragma once

#include "demo_support.h"

class DemonstrationFormProbe {
public:
    explicit DemonstrationFormProbe(DemonstrationForm& form) : form_(form) {}
    void HighlightLine(int line) { form_.HighlightLine(line); }
    void MarkCodeBlock(const std::vector<int>& lines) { form_.MarkCodeBlock(lines); }
    void MarkCell(TControl& cell, int mark) { form_.MarkCell(cell, mark); }

private:
    DemonstrationForm& form_;
};
