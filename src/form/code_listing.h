// A program's listing as one control: its lines (or their numbers), the executing line's colour, the active block,
// and which lines are in view. A view draws only the rows in view, so a listing of any length is one control.
#pragma once

#include "components.h"

#include <optional>
#include <string>
#include <vector>

class TListing : public TControl {
public:
    using TControl::TControl;

    // A number column shows each line's number, in the font's colour, instead of the line.
    bool ShowsNumbers = false;
    TAlignment Alignment = TAlignment::Left;
    // The text colour of the lines in the active block.
    TColor BlockColor = clBlue;

    int Count() const { return static_cast<int>(lines_.size()); }
    // Line k (1..Count()) as the program has it; what its row shows (the line, or its number).
    const std::string& Line(int k) const;
    std::string RowText(int k) const;
    void SetLines(std::vector<std::string> lines);

    // A row's height in component pixels; 0 until a view sets it to one line of the font.
    int RowHeight() const { return rowHeight_; }
    void SetRowHeight(int height);
    // The line in the top row.
    int FirstShown() const { return firstShown_; }
    void SetFirstShown(int line);
    // The rows that fit, the last one perhaps in part.
    int RowsInView() const;

    // The executing line (0 for none; a line outside the listing lights nothing), its colour, and its own text colour
    // if it has one (a failed line's), else the text keeps the colour it has unlit.
    int Highlighted() const { return highlighted_; }
    TColor HighlightColor() const { return highlightColor_; }
    void Highlight(int line, TColor color, std::optional<TColor> textColor = std::nullopt);
    // The lines of the active block, ascending.
    const std::vector<int>& Block() const { return block_; }
    void SetBlock(std::vector<int> lines);
    bool InBlock(int line) const;

    // What line k's row looks like: its background, its text colour, and its place in the listing (rows above the
    // first shown lie above the top edge).
    TColor LineColor(int k) const;
    TColor LineFontColor(int k) const;
    TRect RowBounds(int k) const;

private:
    std::vector<std::string> lines_;
    int rowHeight_ = 0;
    int firstShown_ = 1;
    int highlighted_ = 0;
    TColor highlightColor_ = clYellow;
    std::optional<TColor> highlightText_;
    std::vector<int> block_;
};
