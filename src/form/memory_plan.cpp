// The memory panel's layout: tries digit sizes from large to small and takes the first that fits the panel.
#include "memory_plan.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array kValueHeights = {40, 36, 32, 28, 24, 22, 20, 18, 16};
constexpr int kMargin = 8;
constexpr int kGap = 3;          // between neighbouring cells
constexpr int kScalarGap = 14;   // between one scalar and the next one's name

TFont Face(int height, TColor color = clWindowText) { return {"Tahoma", -height, true, color}; }

int LineHeight(const TFont& font) { return (-font.Height * 5 + 3) / 4; }

std::size_t Utf8Length(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

class Planner {
public:
    Planner(const MemoryLayout& layout, const std::vector<std::string>& values, int width, const TextMeasure& measure,
            int valueHeight)
        : layout_(layout), width_(width), measure_(measure), value_(Face(valueHeight, clMaroon)),
          index_(Face(std::max(12, valueHeight * 19 / 40))), name_(Face(std::max(15, valueHeight * 24 / 40))) {
        int widest = measure_(value_, "?!");
        for (const std::string& v : values) widest = std::max(widest, measure_(value_, v));
        cellWidth_ = std::max(widest + 2 * kCellInset + 4, valueHeight);
        cellHeight_ = valueHeight * 57 / 40;
        plan_.valueHeight = valueHeight;
    }

    // False when a row would not fit and wrapping is not allowed.
    bool Build(bool wrap) {
        int nameWidth = 0;
        for (const Variable& v : layout_.Variables())
            if (v.IsArray()) nameWidth = std::max(nameWidth, measure_(name_, v.name + ":") + 8);
        int y = kMargin;
        for (const Variable& v : layout_.Variables()) {
            if (v.IsArray() && !PlaceArray(v, nameWidth, y, wrap)) return false;
        }
        if (!PlaceScalars(y, wrap)) return false;
        plan_.contentHeight = y;
        return true;
    }

    MemoryPlan Take() { return std::move(plan_); }

private:
    void Add(PlacedItem::Kind kind, int cell, TRect bounds, std::string caption, const TFont& font) {
        plan_.items.push_back({kind, cell, bounds, std::move(caption), font});
    }

    void AddName(const std::string& caption, int left, int cellTop) {
        const int h = LineHeight(name_);
        Add(PlacedItem::Kind::Name, -1, {left, cellTop + (cellHeight_ - h) / 2, measure_(name_, caption) + 2, h}, caption,
            name_);
    }

    bool PlaceArray(const Variable& v, int nameWidth, int& y, bool wrap) {
        const int left = kMargin + nameWidth;
        const int perRow = std::max(1, (width_ - kMargin - left + kGap) / (cellWidth_ + kGap));
        if (v.CellCount() > perRow && !wrap) return false;
        AddName(v.name + ":", kMargin, y);
        const int indexHeight = LineHeight(index_);
        for (int k = 0; k < v.CellCount(); ++k) {
            if (k > 0 && k % perRow == 0) y += cellHeight_ + indexHeight + kGap;
            const int x = left + (k % perRow) * (cellWidth_ + kGap);
            const int cell = v.firstCell + k;
            Add(PlacedItem::Kind::Cell, cell, {x, y, cellWidth_, cellHeight_}, "?!", value_);
            Add(PlacedItem::Kind::Index, cell, {x, y + cellHeight_, cellWidth_, indexHeight}, std::to_string(v.low + k),
                index_);
        }
        y += cellHeight_ + indexHeight + 2 * kGap;
        return true;
    }

    bool PlaceScalars(int& y, bool wrap) {
        int x = kMargin;
        bool any = false;
        for (const Variable& v : layout_.Variables()) {
            if (v.IsArray()) continue;
            const std::string caption = v.name + ":";
            const int nameWidth = measure_(name_, caption) + 6;
            if (x > kMargin && x + nameWidth + cellWidth_ > width_ - kMargin) {
                if (!wrap) return false;
                x = kMargin;
                y += cellHeight_ + kGap;
            }
            AddName(caption, x, y);
            Add(PlacedItem::Kind::Cell, v.firstCell, {x + nameWidth, y, cellWidth_, cellHeight_}, "?!", value_);
            x += nameWidth + cellWidth_ + kScalarGap;
            any = true;
        }
        if (any) y += cellHeight_ + kGap;
        return true;
    }

    const MemoryLayout& layout_;
    int width_;
    const TextMeasure& measure_;
    TFont value_, index_, name_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    MemoryPlan plan_;
};

}  // namespace

int EstimatedTextWidth(const TFont& font, std::string_view text) {
    return static_cast<int>(Utf8Length(text)) * (-font.Height * 62 + 99) / 100;
}

MemoryPlan PlanMemory(const MemoryLayout& layout, const std::vector<std::string>& values, int width, int height,
                      const TextMeasure& measure) {
    // Unbroken rows first; long arrays wrap only when no size keeps them on one row within the height.
    for (bool wrap : {false, true}) {
        for (int valueHeight : kValueHeights) {
            Planner planner(layout, values, width, measure, valueHeight);
            if (!planner.Build(wrap)) continue;
            MemoryPlan plan = planner.Take();
            if (plan.contentHeight <= height) return plan;
        }
    }
    Planner smallest(layout, values, width, measure, kValueHeights.back());
    smallest.Build(true);
    return smallest.Take();
}
