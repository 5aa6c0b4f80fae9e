// Places a program's memory on its panel, in the layout's order: scalars side by side, a row of indexed cells per
// array or list, a grid of cells with row and column indexes per two-dimensional array.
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
    int contentWidth = 0;   // wider than the panel (a grid with many columns): the panel scrolls sideways
    int valueHeight = 0;    // pixel height of the cells' digits
};

// The frame a memory cell draws around its caption, each side.
inline constexpr int kCellInset = 4;
// Between neighbouring cells: room for a guess mark standing on a cell's corner.
inline constexpr int kCellGap = 5;

// Where a guess's verdict mark stands over a cell: on its top right corner, mostly inside it. Cells are planned wide
// enough that it never covers their text.
TRect GuessMarkPlace(const TRect& cell);
// Texts longer than this many characters (any 64-bit integer is shorter) are elided in the cells, their tooltips
// holding them whole. The cells of an array or list with such a value are as wide as kElidedChars characters, and a
// scalar with one gets at most half a row.
inline constexpr std::size_t kCellChars = 20;
inline constexpr std::size_t kElidedChars = 9;

// For each variable of a layout (by its place), the texts its cells show at their widest in a run.
using CellTexts = std::vector<std::vector<std::string>>;

// Lays out every variable of layout in a panel of the given size, as big as fits. texts are what the cells will show
// (the widest of them, up to the limits above, decides the cells' width). Rows of array cells wrap and the content
// grows downwards only when even the smallest readable size is too big; a grid never wraps and may grow sideways.
MemoryPlan PlanMemory(const MemoryLayout& layout, const CellTexts& texts, int width, int height,
                      const TextMeasure& measure);

// A value's text as it fits a cell room pixels wide: whole, or its first and last characters around "…".
std::string FittedCellText(const std::string& text, const TFont& font, int room, const TextMeasure& measure);
