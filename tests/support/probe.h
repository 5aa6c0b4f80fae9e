// Test access to the form's display operations.
#pragma once

#include "demo_support.h"

class TForm1Probe {
public:
    explicit TForm1Probe(TForm1& form) : form_(form) {}
    void HighlightLine(int line) { form_.HighlightLine(line); }
    void MarkCodeBlock(const std::vector<int>& lines) { form_.MarkCodeBlock(lines); }
    void MarkCell(TControl& cell, int mark) { form_.MarkCell(cell, mark); }

private:
    TForm1& form_;
};
