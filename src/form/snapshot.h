// Everything the demonstration shows at one moment, as a small copyable value: what it means and how it looks.
#pragma once

#include "colors.h"
#include "trace.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DemonstrationForm;

struct CellView {
    std::string Caption;
    TColor Color = 0;
    friend bool operator==(const CellView&, const CellView&) = default;
};

struct DemoSnapshot {
    std::vector<TColor> LineBackgrounds;  // listing line k at index k-1
    std::vector<TColor> LineTextColors;
    MemoryLayout Layout;                  // names the cells below
    std::vector<CellView> Cells;          // by the run's cell number
    std::vector<CellValue> Memory;        // what the program's memory holds; kept while the cells show "?!"
    std::vector<std::string> Screen;
    std::array<bool, 5> Buttons{};  // Start, Next, Stop, Auto, Pause
    bool Back = false;
    int Step = 0;             // steps performed, as the counter shows
    int Line = 0;             // the line the shown frame executed, 0 for none
    std::vector<int> Block;   // the shown frame's active block
    bool TimerOn = false;
    bool Auto = false;
    std::int32_t NextStep = 0;

    // The highlighted listing line, 0 when none is.
    int HighlightedLine() const { return Line; }
    // Members of the blue block, in listing order.
    std::vector<int> BlueLines() const { return Block; }
    // A cell by its name ("i", "A[3]"); throws for a name the program lacks.
    const CellView& Cell(std::string_view name) const;
    // The cells of one array, first index first.
    std::vector<CellView> ArrayCells(std::string_view array) const;
    // The memory's value of a scalar or an element, and of a whole array (unknown cells as 0).
    std::int64_t Value(std::string_view name) const;
    std::vector<std::int64_t> Values(std::string_view array) const;
    friend bool operator==(const DemoSnapshot&, const DemoSnapshot&) = default;
};

DemoSnapshot TakeSnapshot(const DemonstrationForm& form);
