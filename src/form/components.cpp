// Behaviour of the component layer that does not fit in a header line.
#include "components.h"

#include <stdexcept>

void TControl::SetParent(TControl* parent) {
    if (parent_ == parent) return;
    if (parent_ != nullptr) std::erase(parent_->controls_, this);
    parent_ = parent;
    if (parent_ != nullptr) parent_->controls_.push_back(this);
}

namespace {
const std::string kEmptyLine;

bool AddressesOnlyEmptyLine(int index, int count) { return count == 0 && index == -1; }
}  // namespace

const std::string& TMemoLines::operator[](int index) const {
    if (AddressesOnlyEmptyLine(index, Count())) return kEmptyLine;
    if (index < 0 || index >= Count()) throw std::out_of_range("memo line index out of range");
    return lines_[static_cast<std::size_t>(index)];
}

void TMemoLines::Put(int index, std::string text) {
    if (AddressesOnlyEmptyLine(index, Count())) {
        lines_.push_back(std::move(text));
    } else if (index < 0 || index >= Count()) {
        throw std::out_of_range("memo line index out of range");
    } else if (lines_[static_cast<std::size_t>(index)] != text) {
        lines_[static_cast<std::size_t>(index)] = std::move(text);
    } else {
        return;
    }
    Changed();
}

void TMemoLines::Add(std::string text) {
    if (!lines_.empty() && lines_.back().empty()) {
        if (text.empty()) return;
        lines_.back() = std::move(text);
    } else {
        lines_.push_back(std::move(text));
    }
    Changed();
}

void TMemoLines::Clear() {
    if (lines_.empty()) return;
    lines_.clear();
    Changed();
}

void TMemoLines::Assign(const std::vector<std::string>& lines) {
    if (lines_ == lines) return;
    lines_ = lines;
    Changed();
}

std::string TMemoLines::Text() const {
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines_[i];
    }
    return text;
}

void TMemoLines::Changed() { memo_.LinesChanged(); }
