// Places a program's memory on its panel: a captioned cell per scalar, a row of indexed cells per array.
#pragma once

#include "components.h"
#include "trace.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The width in pixels of text drawn in a font; the window supplies the real one.
using TextMeasure = std::function<int(const TFont&, std::string_view)>;
// A rough width for use without a window: average glyphs of a sans-serif face.
int EstimatedTextWidth(const TFont& font, std::string_view text);

struct PlacedItem {
    enum class Kind { Name, Cell, Index };
    Kind kind = Kind::Cell;
    int cell = -1;  // the memory cell of a Cell or an Index, -1 for a Name
    TRect bounds;
    std::string caption;
    TFont font;
};

struct MemoryPlan {
    std::vector<PlacedItem> items;
    int contentHeight = 0;  // taller than the panel: the panel scrolls
    int valueHeight = 0;    // pixel height of the cells' digits
};

// The frame a memory cell draws around its caption, each side.
inline constexpr int kCellInset = 4;

// Lays out every variable of layout in a panel of the given size, as big as fits. values are the texts the
// cells will show (the widest decides the cell width). Rows wrap and the content grows downwards only when
// even the smallest readable size is too big.
MemoryPlan PlanMemory(const MemoryLayout& layout, const std::vector<std::string>& values, int width, int height,
                      const TextMeasure& measure);
