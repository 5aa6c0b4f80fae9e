// Text kept in blocks, and its lines found from every 16th line start.
#include "trace_text.h"

#include <algorithm>
#include <cstring>

namespace trace_store {

Text::Text() { samples_.push_back(0); }

void Text::AppendPiece(std::string_view piece) {
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < piece.size()) {
        const std::size_t grown =
            blocks_.empty() ? kFirstBlockBytes : std::min(kBlockBytes, 2 * blocks_.back().capacity);
        const std::size_t capacity = std::max(grown, piece.size());
        // Left uninitialised: a block costs resident memory only as far as it is written.
        blocks_.push_back({size_, std::unique_ptr<char[]>(new char[capacity]), capacity, 0});
    }
    Block& block = blocks_.back();
    std::memcpy(block.data.get() + block.used, piece.data(), piece.size());
    const char* from = piece.data();
    const char* end = from + piece.size();
    while (const void* found = std::memchr(from, '\n', static_cast<std::size_t>(end - from))) {
        const char* nl = static_cast<const char*>(found);
        if (++breaks_ % kSampleEvery == 0)
            samples_.push_back(size_ + static_cast<std::uint64_t>(nl - piece.data()) + 1);
        from = nl + 1;
    }
    block.used += piece.size();
    size_ += piece.size();
}

std::size_t Text::BlockOf(std::uint64_t position) const {
    const auto it = std::upper_bound(blocks_.begin(), blocks_.end(), position,
                                     [](std::uint64_t p, const Block& b) { return p < b.begin; });
    return static_cast<std::size_t>(it - blocks_.begin() - 1);
}

template <class F>
void Text::Scan(std::uint64_t begin, std::uint64_t end, F f) const {
    if (begin >= end) return;
    for (std::size_t b = BlockOf(begin); b < blocks_.size() && begin < end; ++b) {
        const Block& block = blocks_[b];
        const std::uint64_t stop = std::min(end, block.begin + block.used);
        if (begin < stop) {
            if (!f(block.data.get() + (begin - block.begin), static_cast<std::size_t>(stop - begin), begin)) return;
            begin = stop;
        }
    }
}

std::string_view Text::View(std::uint64_t begin, std::uint64_t length) const {
    if (length == 0) return {};
    const Block& block = blocks_[BlockOf(begin)];
    return {block.data.get() + (begin - block.begin), static_cast<std::size_t>(length)};
}

std::string Text::Copy(std::uint64_t begin, std::uint64_t end) const {
    std::string text;
    text.reserve(static_cast<std::size_t>(end > begin ? end - begin : 0));
    Scan(begin, end, [&](const char* p, std::size_t n, std::uint64_t) {
        text.append(p, n);
        return true;
    });
    return text;
}

std::string_view Text::Whole() const {
    if (blocks_.empty()) return {};
    if (blocks_.size() == 1) return {blocks_.front().data.get(), blocks_.front().used};
    std::call_once(wholeOnce_, [this] { whole_ = Copy(0, size_); });
    return whole_;
}

char Text::At(std::uint64_t position) const {
    const Block& block = blocks_[BlockOf(position)];
    return block.data[static_cast<std::size_t>(position - block.begin)];
}

std::uint64_t Text::LinesUpTo(std::uint64_t end) const {
    if (end == 0) return 0;
    const auto it = std::upper_bound(samples_.begin(), samples_.end(), end);
    const auto sample = static_cast<std::uint64_t>(it - samples_.begin() - 1);
    std::uint64_t lines = sample * kSampleEvery + 1;
    Scan(samples_[static_cast<std::size_t>(sample)], end, [&](const char* p, std::size_t n, std::uint64_t) {
        lines += static_cast<std::uint64_t>(std::count(p, p + n, '\n'));
        return true;
    });
    return lines;
}

std::uint64_t Text::LineStart(std::uint64_t i) const {
    std::uint64_t start = samples_[static_cast<std::size_t>(i / kSampleEvery)];
    std::uint64_t skip = i % kSampleEvery;
    if (skip == 0) return start;
    Scan(start, size_, [&](const char* p, std::size_t n, std::uint64_t at) {
        const char* const end = p + n;
        for (const char* from = p; from < end;) {
            const void* found = std::memchr(from, '\n', static_cast<std::size_t>(end - from));
            if (found == nullptr) break;
            const char* nl = static_cast<const char*>(found);
            if (--skip == 0) {
                start = at + static_cast<std::uint64_t>(nl - p) + 1;
                return false;
            }
            from = nl + 1;
        }
        return true;
    });
    return start;
}

void Text::AppendLines(std::uint64_t start, std::uint64_t end, std::size_t count, std::vector<std::string>& out) const {
    if (count == 0) return;
    out.emplace_back();
    std::size_t made = 1;
    Scan(start, end, [&](const char* p, std::size_t n, std::uint64_t) {
        const char* stop = p + n;
        while (const void* found = std::memchr(p, '\n', static_cast<std::size_t>(stop - p))) {
            const char* nl = static_cast<const char*>(found);
            out.back().append(p, nl);
            if (made == count) return false;
            out.emplace_back();
            ++made;
            p = nl + 1;
        }
        out.back().append(p, stop);
        return true;
    });
}

std::size_t Text::Bytes() const {
    std::size_t bytes =
        blocks_.capacity() * sizeof(Block) + samples_.size() * sizeof(std::uint64_t) + whole_.capacity();
    for (const Block& b : blocks_) bytes += b.capacity;
    return bytes;
}
}  // namespace trace_store
