// Everything the demonstration shows at one moment, as a small copyable value: what it means and how it looks.
#pragma once

#include "colors.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TForm1;

struct CellView {
    std::string Caption;
    TColor Color = 0;
    friend bool operator==(const CellView&, const CellView&) = default;
};

struct DemoSnapshot {
    std::vector<TColor> LineBackgrounds;  // listing line k at index k-1
    std::vector<TColor> LineTextColors;
    CellView I;
    std::array<CellView, 11> Cells;
    std::vector<std::string> Screen;
    std::array<bool, 5> Buttons{};  // Start, Next, Stop, Auto, Pause
    bool Back = false;
    int Step = 0;             // steps performed, as the counter shows
    int Line = 0;             // the line the shown frame executed, 0 for none
    std::vector<int> Block;   // the shown frame's active block
    bool TimerOn = false;
    bool Auto = false;
    std::int32_t NextStep = 0;
    std::int32_t X_i = 0;
    std::array<std::int32_t, 11> A{};

    // The highlighted listing line, 0 when none is.
    int HighlightedLine() const { return Line; }
    // Members of the blue block, in listing order.
    std::vector<int> BlueLines() const { return Block; }
    friend bool operator==(const DemoSnapshot&, const DemoSnapshot&) = default;
};

DemoSnapshot TakeSnapshot(const TForm1& form);
