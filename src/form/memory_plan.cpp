// The memory panel's layout: tries digit sizes from large to small and takes the first that fits the panel.
#include "memory_plan.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array kValueHeights = {40, 36, 32, 28, 24, 22, 20, 18, 16};
constexpr int kReadableHeight = 22;
constexpr int kMargin = 8;
constexpr int kGap = kCellGap;
constexpr int kScalarGap = 14;   // between one scalar and the next one's name
constexpr int kRowIndexGap = 6;  // between a grid's row index and its first cell
constexpr std::string_view kEllipsis = "…";

TFont Face(int height, TColor color = clWindowText) { return {"Tahoma", -height, true, color}; }

int LineHeight(const TFont& font) { return (-font.Height * 5 + 3) / 4; }

std::size_t Utf8Length(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

class Planner {
public:
    Planner(const MemoryLayout& layout, const CellTexts& texts, int width, const TextMeasure& measure, int valueHeight)
        : layout_(layout), width_(width), measure_(measure), value_(Face(valueHeight, clMaroon)),
          index_(Face(std::max(12, valueHeight * 19 / 40))), name_(Face(std::max(15, valueHeight * 24 / 40))) {
        const int least = std::max(Widest({"?!"}, kCellChars), valueHeight - 2 * kCellInset - 4);
        elementWidth_ = least;
        const auto& variables = layout_.Variables();
        scalarWidths_.assign(variables.size(), least);
        const int halfRow = (width_ - 2 * kMargin) / 2;
        for (std::size_t v = 0; v < variables.size() && v < texts.size(); ++v) {
            // A value that will be elided anyway does not widen its cells further.
            const bool elided = std::any_of(texts[v].begin(), texts[v].end(), [](const std::string& t) { return Utf8Length(t) > kCellChars; });
            if (variables[v].IsArray()) {
                elementWidth_ = std::max(elementWidth_, Widest(texts[v], elided ? kElidedChars : kCellChars));
                continue;
            }
            int& w = scalarWidths_[v];
            w = std::max(least, Widest(texts[v], kCellChars)) + 2 * kCellInset + 4;
            if (elided) w = std::min(w, halfRow);
        }
        cellHeight_ = valueHeight * 57 / 40;
        // The text, centred, stays clear of a guess mark on the cell's corner.
        const TRect mark = GuessMarkPlace({0, 0, 0, cellHeight_});
        const int markRoom = std::max(2 * kCellInset + 4, -2 * mark.Left);
        elementWidth_ += markRoom;
        for (int& w : scalarWidths_) w = std::max(w + markRoom - (2 * kCellInset + 4), elementWidth_);
        plan_.valueHeight = valueHeight;
    }

    // False when a row would not fit and wrapping is not allowed.
    bool Build(bool wrap) {
        nameWidth_ = 0;
        for (const Variable& v : layout_.Variables())
            if (v.IsArray()) nameWidth_ = std::max(nameWidth_, measure_(name_, v.name + ":") + 8);
        y_ = kMargin;
        flowX_ = kMargin;
        const auto& variables = layout_.Variables();
        for (std::size_t i = 0; i < variables.size(); ++i) {
            const Variable& v = variables[i];
            if (!v.IsArray()) {
                PlaceScalar(v, scalarWidths_[i]);
                continue;
            }
            EndFlow();
            const bool placed = v.shape == Shape::Grid ? PlaceGrid(v, wrap) : PlaceRow(v, wrap);
            if (!placed) return false;
        }
        EndFlow();
        return true;
    }

    MemoryPlan Take() { return std::move(plan_); }

private:
    // The widest of texts, each counted at most limit characters long.
    int Widest(const std::vector<std::string>& texts, std::size_t limit) const {
        int widest = 0;
        for (const std::string& t : texts) {
            const std::string_view shown = Utf8Length(t) > limit ? std::string_view(t).substr(0, limit) : std::string_view(t);
            widest = std::max(widest, measure_(value_, shown));
        }
        return widest;
    }

    void Add(PlacedItem::Kind kind, int cell, TRect bounds, std::string caption, const TFont& font) {
        plan_.contentWidth = std::max(plan_.contentWidth, bounds.Left + bounds.Width + kMargin);
        plan_.contentHeight = std::max(plan_.contentHeight, bounds.Top + bounds.Height);
        plan_.items.push_back({kind, cell, bounds, std::move(caption), font});
    }

    void AddName(const std::string& caption, int left, int cellTop) {
        const int h = LineHeight(name_);
        Add(PlacedItem::Kind::Name, -1, {left, cellTop + (cellHeight_ - h) / 2, measure_(name_, caption) + 2, h}, caption,
            name_);
    }

    // Scalars stand side by side in the layout's order, wrapping to a new row when the next does not fit.
    void PlaceScalar(const Variable& v, int cellWidth) {
        const std::string caption = v.name + ":";
        const int nameWidth = measure_(name_, caption) + 6;
        if (flowX_ > kMargin && flowX_ + nameWidth + cellWidth > width_ - kMargin) {
            flowX_ = kMargin;
            y_ += cellHeight_ + kGap;
        }
        AddName(caption, flowX_, y_);
        Add(PlacedItem::Kind::Cell, v.firstCell, {flowX_ + nameWidth, y_, cellWidth, cellHeight_}, "?!", value_);
        flowX_ += nameWidth + cellWidth + kScalarGap;
    }

    // After a row of scalars, the next variable starts below it.
    void EndFlow() {
        if (flowX_ == kMargin) return;
        flowX_ = kMargin;
        y_ += cellHeight_ + kGap;
    }

    // An array's or a list's cells in a row, each with its index under it.
    bool PlaceRow(const Variable& v, bool wrap) {
        const int left = kMargin + nameWidth_;
        const int perRow = std::max(1, (width_ - kMargin - left + kGap) / (elementWidth_ + kGap));
        if (v.CellCount() > perRow && !wrap) return false;
        if (v.CellCount() == 0) {
            // A list that stays empty in the whole run has no cells to show.
            AddName(v.name + ": []", kMargin, y_);
            y_ += cellHeight_ + kGap;
            return true;
        }
        AddName(v.name + ":", kMargin, y_);
        const int indexHeight = LineHeight(index_);
        for (int k = 0; k < v.CellCount(); ++k) {
            if (k > 0 && k % perRow == 0) y_ += cellHeight_ + indexHeight + kGap;
            const int x = left + (k % perRow) * (elementWidth_ + kGap);
            const int cell = v.firstCell + k;
            Add(PlacedItem::Kind::Cell, cell, {x, y_, elementWidth_, cellHeight_}, "?!", value_);
            Add(PlacedItem::Kind::Index, cell, {x, y_ + cellHeight_, elementWidth_, indexHeight}, std::to_string(v.low + k),
                index_);
        }
        y_ += cellHeight_ + indexHeight + 2 * kGap;
        return true;
    }

    // A grid: the column indexes above its first row, each row's index before it, the name beside the first row.
    bool PlaceGrid(const Variable& v, bool wrap) {
        const int left = kMargin + nameWidth_;
        int rowIndexWidth = 0;
        for (std::int32_t r = v.low; r <= v.high; ++r) rowIndexWidth = std::max(rowIndexWidth, measure_(index_, std::to_string(r)));
        const int cellsLeft = left + rowIndexWidth + kRowIndexGap;
        const int columns = v.Columns();
        if (!wrap && cellsLeft + columns * (elementWidth_ + kGap) - kGap + kMargin > width_) return false;
        const int indexHeight = LineHeight(index_);
        for (int c = 0; c < columns; ++c) {
            Add(PlacedItem::Kind::Index, v.firstCell + c, {cellsLeft + c * (elementWidth_ + kGap), y_, elementWidth_, indexHeight},
                std::to_string(v.low2 + c), index_);
        }
        y_ += indexHeight;
        AddName(v.name + ":", kMargin, y_);
        for (int r = 0; r < v.Rows(); ++r) {
            const int top = y_ + r * (cellHeight_ + kGap);
            const int rowFirst = v.firstCell + r * columns;
            Add(PlacedItem::Kind::Index, rowFirst, {left, top, rowIndexWidth, cellHeight_}, std::to_string(v.low + r), index_);
            for (int c = 0; c < columns; ++c)
                Add(PlacedItem::Kind::Cell, rowFirst + c, {cellsLeft + c * (elementWidth_ + kGap), top, elementWidth_, cellHeight_},
                    "?!", value_);
        }
        y_ += v.Rows() * (cellHeight_ + kGap) + 2 * kGap;
        return true;
    }

    const MemoryLayout& layout_;
    int width_;
    const TextMeasure& measure_;
    TFont value_, index_, name_;
    int elementWidth_ = 0;
    std::vector<int> scalarWidths_;
    int cellHeight_ = 0;
    int nameWidth_ = 0;
    int y_ = 0;
    int flowX_ = kMargin;
    MemoryPlan plan_;
};

}  // namespace

int EstimatedTextWidth(const TFont& font, std::string_view text) {
    return static_cast<int>(Utf8Length(text)) * (-font.Height * 62 + 99) / 100;
}

MemoryPlan PlanMemory(const MemoryLayout& layout, const CellTexts& texts, int width, int height,
                      const TextMeasure& measure) {
    // Unbroken rows first at a size read from the back of a classroom; long arrays wrap rather than shrink below it,
    // and only then do the smaller sizes come, again unbroken first.
    for (const bool readable : {true, false}) {
        for (const bool wrap : {false, true}) {
            for (const int valueHeight : kValueHeights) {
                if ((valueHeight >= kReadableHeight) != readable) continue;
                Planner planner(layout, texts, width, measure, valueHeight);
                if (!planner.Build(wrap)) continue;
                MemoryPlan plan = planner.Take();
                if (plan.contentHeight <= height && plan.contentWidth <= width) return plan;
            }
        }
    }
    Planner smallest(layout, texts, width, measure, kValueHeights.back());
    smallest.Build(true);
    return smallest.Take();
}

TRect GuessMarkPlace(const TRect& cell) {
    const int side = std::max(14, cell.Height * 28 / 100);
    return {cell.Left + cell.Width - side * 3 / 4, cell.Top - side / 4, side, side};
}

std::string FittedCellText(const std::string& text, const TFont& font, int room, const TextMeasure& measure) {
    if (measure(font, text) <= room) return text;
    // Values are ASCII (digits, a sign, TRUE/FALSE), so characters are bytes here.
    for (std::size_t keep = text.size() - 1; keep >= 2; --keep) {
        const std::size_t head = (keep + 1) / 2;
        const std::size_t tail = keep - head;
        std::string elided = text.substr(0, head) + std::string(kEllipsis) + text.substr(text.size() - tail);
        if (measure(font, elided) <= room) return elided;
    }
    return std::string(kEllipsis);
}
