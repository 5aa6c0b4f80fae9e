// Memory blocks that never move, and step lists coded in pages of them.
#include "trace_blocks.h"

#include <algorithm>
#include <new>

namespace trace_store {

// --- blocks ---------------------------------------------------------------------------------------

std::uint8_t* Blocks::Allocate(std::size_t n) {
    if (n > left_) {
        // A short run stays small: blocks grow from 4 KiB to the largest size.
        const std::size_t size = std::max(std::min(blockBytes_, std::max<std::size_t>(4096, 2 * lastBlock_)), n);
        lastBlock_ = size;
        auto* block = static_cast<std::uint8_t*>(std::calloc(size, 1));
        if (block == nullptr) throw std::bad_alloc();
        blocks_.emplace_back(block);
        at_ = block;
        left_ = size;
        bytes_ += size;
    }
    std::uint8_t* p = at_;
    at_ += n;
    left_ -= n;
    return p;
}

// --- step lists -----------------------------------------------------------------------------------

std::size_t StepList::PageSize(std::size_t page) const {
    return std::min(kFirstPage << std::min<std::size_t>(page, 16), kLargestPage);
}

void StepList::StartPage(std::uint32_t step, Blocks& pages) {
    const std::size_t size = PageSize(firsts_.size());
    at_ = pages.Allocate(size);
    left_ = static_cast<std::uint32_t>(size);
    firsts_.push_back(step);
    pages_.push_back(at_);
    last_ = step;
}

// Pages are zeroed and a difference is never 0, so a 0 byte ends a page that was not filled to the last byte.
std::uint32_t StepList::LastAtOrBefore(std::uint32_t k) const {
    const auto it = std::upper_bound(firsts_.begin(), firsts_.end(), k);
    if (it == firsts_.begin()) return 0;
    const auto page = static_cast<std::size_t>(it - firsts_.begin() - 1);
    std::uint32_t step = firsts_[page];
    const std::uint8_t* p = pages_[page];
    const std::uint8_t* end = p + PageSize(page);
    while (p < end && *p != 0) {
        const auto next = static_cast<std::uint32_t>(step + GetVarint(p));
        if (next > k) break;
        step = next;
    }
    return step;
}

void StepList::Between(std::uint32_t from, std::uint32_t to, std::vector<int>& out) const {
    if (to <= from || firsts_.empty()) return;
    const auto it = std::upper_bound(firsts_.begin(), firsts_.end(), from + 1);
    for (auto page = static_cast<std::size_t>(it == firsts_.begin() ? 0 : it - firsts_.begin() - 1);
         page < firsts_.size(); ++page) {
        std::uint32_t step = firsts_[page];
        if (step > to) return;
        if (step > from) out.push_back(static_cast<int>(step));
        const std::uint8_t* p = pages_[page];
        const std::uint8_t* end = p + PageSize(page);
        while (p < end && *p != 0) {
            step = static_cast<std::uint32_t>(step + GetVarint(p));
            if (step > to) return;
            if (step > from) out.push_back(static_cast<int>(step));
        }
    }
}
}  // namespace trace_store
