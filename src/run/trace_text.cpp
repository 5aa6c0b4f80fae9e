// Text kept in blocks, and its lines found from every 16th line start.
#include "trace_text.h"

#include <algorithm>
#include <cstring>

namespace trace_store {

Text::Text() { samples_.push_back({0, 0}); }

void Text::AddSample(std::uint64_t at) {
    samples_.push_back({at, breaks_});
    nextByteSample_ = at + kSampleBytes;
}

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
    const auto at = [&](const char* p) { return size_ + static_cast<std::uint64_t>(p - piece.data()); };
    for (;;) {
        const void* found = std::memchr(from, '\n', static_cast<std::size_t>(end - from));
        const char* stop = found != nullptr ? static_cast<const char*>(found) : end;
        // Inside a long line: a sample every 64 KiB (before any break at that byte), so that no question reads the
        // whole line.
        while (nextByteSample_ <= at(stop)) AddSample(nextByteSample_);
        if (found == nullptr) break;
        ++breaks_;
        from = stop + 1;
        if (breaks_ % kSampleEvery == 0) AddSample(at(from));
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
    // The last sample at or before end: at most 64 KiB before it.
    const auto it = std::upper_bound(samples_.begin(), samples_.end(), end,
                                     [](std::uint64_t e, const Sample& s) { return e < s.at; });
    const Sample& sample = *(it - 1);
    std::uint64_t lines = sample.line + 1;
    Scan(sample.at, end, [&](const char* p, std::size_t n, std::uint64_t) {
        lines += static_cast<std::uint64_t>(std::count(p, p + n, '\n'));
        return true;
    });
    return lines;
}

std::uint64_t Text::LineStart(std::uint64_t i) const {
    if (i == 0) return 0;
    // The last sample with fewer than i breaks before it: break i lies before the next sample, within 64 KiB.
    const auto it = std::upper_bound(samples_.begin(), samples_.end(), i - 1,
                                     [](std::uint64_t line, const Sample& s) { return line < s.line; });
    const Sample& sample = *(it - 1);
    std::uint64_t start = sample.at;
    std::uint64_t skip = i - sample.line;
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

std::uint64_t Text::NextBreak(std::uint64_t from, std::uint64_t end) const {
    std::uint64_t found = end;
    Scan(from, end, [&](const char* p, std::size_t n, std::uint64_t at) {
        const void* nl = std::memchr(p, '\n', n);
        if (nl == nullptr) return true;
        found = at + static_cast<std::uint64_t>(static_cast<const char*>(nl) - p);
        return false;
    });
    return found;
}

void Text::AppendCutLines(std::uint64_t first, std::size_t count, std::uint64_t end, std::size_t maxBytes,
                          std::vector<ScreenLinePart>& out) const {
    const std::uint64_t lines = LinesUpTo(end);
    if (first >= lines) return;
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, lines - first));
    std::uint64_t start = LineStart(first);
    for (std::size_t made = 0; made < count; ++made) {
        const std::uint64_t line = first + made;
        // A short line ends within maxBytes; a long one where the next begins, found from the samples.
        std::uint64_t stop = NextBreak(start, std::min(end, start + maxBytes + 1));
        if (stop - start > maxBytes) stop = line + 1 < lines ? LineStart(line + 1) - 1 : end;
        ScreenLinePart part;
        part.cut = stop - start > maxBytes;
        std::uint64_t shown = part.cut ? start + maxBytes : stop;
        // Cut before a character, never inside one.
        while (part.cut && shown > start && (static_cast<unsigned char>(At(shown)) & 0xC0) == 0x80) --shown;
        part.text = Copy(start, shown);
        out.push_back(std::move(part));
        start = stop + 1;
    }
}

std::size_t Text::Bytes() const {
    std::size_t bytes =
        blocks_.capacity() * sizeof(Block) + samples_.size() * sizeof(Sample) + whole_.capacity();
    for (const Block& b : blocks_) bytes += b.capacity;
    return bytes;
}
}  // namespace trace_store
