// The listing's state; each change tells the views once, whatever the listing's length.
#include "code_listing.h"

#include <algorithm>
#include <stdexcept>

const std::string& TListing::Line(int k) const {
    if (k < 1 || k > Count()) throw std::out_of_range("no such listing line");
    return lines_[static_cast<std::size_t>(k - 1)];
}

std::string TListing::RowText(int k) const { return ShowsNumbers ? std::to_string(k) : Line(k); }

void TListing::SetLines(std::vector<std::string> lines) {
    if (lines == lines_) return;
    lines_ = std::move(lines);
    Changed(Prop::Lines);
}

void TListing::SetRowHeight(int height) { Assign(rowHeight_, std::max(0, height), Prop::Bounds); }

void TListing::SetFirstShown(int line) { Assign(firstShown_, std::max(1, line), Prop::Position); }

int TListing::RowsInView() const {
    if (rowHeight_ <= 0) return 0;
    return (Bounds().Height + rowHeight_ - 1) / rowHeight_;
}

void TListing::Highlight(int line, TColor color, std::optional<TColor> textColor) {
    if (line < 1 || line > Count()) line = 0;
    if (line == 0) {  // nothing lit: the colours do not matter
        color = clYellow;
        textColor.reset();
    }
    if (line == highlighted_ && color == highlightColor_ && textColor == highlightText_) return;
    highlighted_ = line;
    highlightColor_ = color;
    highlightText_ = textColor;
    Changed(Prop::Color);
}

void TListing::SetBlock(std::vector<int> lines) {
    std::sort(lines.begin(), lines.end());
    Assign(block_, std::move(lines), Prop::FontColor);
}

bool TListing::InBlock(int line) const { return std::binary_search(block_.begin(), block_.end(), line); }

TColor TListing::LineColor(int k) const { return k == highlighted_ && k != 0 ? highlightColor_ : Color(); }

TColor TListing::LineFontColor(int k) const {
    if (k == highlighted_ && k != 0 && highlightText_) return *highlightText_;
    return !ShowsNumbers && InBlock(k) ? BlockColor : Font().Color;
}

TRect TListing::RowBounds(int k) const { return {0, (k - firstShown_) * rowHeight_, Bounds().Width, rowHeight_}; }
