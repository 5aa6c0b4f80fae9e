// The output (or input) text of a run, kept in blocks, with every 16th line start and a mark every 64 KiB inside
// long lines, so that the screen of any step is counted and read a line at a time, however long its lines.
#pragma once

#include "trace.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace trace_store {

// Text appended piece by piece (a piece never straddles two blocks, so each stays one view), and where every
// 16th line starts and which line every 64th KiB lies in, so that the lines of any prefix are counted and found
// reading at most 64 KiB of the text.
class Text {
public:
    Text();
    void Append(std::string_view piece) {
        if (!piece.empty()) AppendPiece(piece);
    }
    std::uint64_t Size() const { return size_; }
    // A range that lies within one appended piece.
    std::string_view View(std::uint64_t begin, std::uint64_t length) const;
    std::string Copy(std::uint64_t begin, std::uint64_t end) const;
    // The whole text as one view (copied once when it spans several blocks).
    std::string_view Whole() const;

    // The screen lines of the text's first `end` bytes: none for no text, else one more than its line breaks.
    std::uint64_t LinesUpTo(std::uint64_t end) const;
    // Where line i starts (i <= the number of line breaks).
    std::uint64_t LineStart(std::uint64_t i) const;
    // Appends up to count lines to out: from `start` (a line start) to `end`, the last one cut at end.
    void AppendLines(std::uint64_t start, std::uint64_t end, std::size_t count, std::vector<std::string>& out) const;
    // Appends lines first.. (at most count) of the text's first `end` bytes, each cut after at most maxBytes bytes
    // at a character's start. Reads at most maxBytes + 64 KiB per line, however long the line.
    void AppendCutLines(std::uint64_t first, std::size_t count, std::uint64_t end, std::size_t maxBytes,
                        std::vector<ScreenLinePart>& out) const;
    char At(std::uint64_t position) const;
    std::size_t Bytes() const;

private:
    // Most programs print less than the first block holds, so their output stays one view.
    static constexpr std::size_t kFirstBlockBytes = 16 * 1024;
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    static constexpr std::uint64_t kSampleEvery = 16;
    static constexpr std::uint64_t kSampleBytes = 64 * 1024;
    // At byte `at` of the text, `line` line breaks lie before it.
    struct Sample {
        std::uint64_t at;
        std::uint64_t line;
    };
    struct Block {
        std::uint64_t begin;
        std::unique_ptr<char[]> data;
        std::size_t capacity;
        std::size_t used;
    };
    void AppendPiece(std::string_view piece);
    void AddSample(std::uint64_t at);
    std::size_t BlockOf(std::uint64_t position) const;
    // Where the next line break at or after `from` lies, looking no further than `end`; end when there is none.
    std::uint64_t NextBreak(std::uint64_t from, std::uint64_t end) const;
    // Calls f(pointer, length, position) for the pieces of [begin, end) in order until f returns false.
    template <class F>
    void Scan(std::uint64_t begin, std::uint64_t end, F f) const;

    std::vector<Block> blocks_;
    std::uint64_t size_ = 0;
    std::uint64_t breaks_ = 0;
    std::deque<Sample> samples_;  // the start of lines 0, 16, 32, ..., and a sample at most every 64 KiB between
    std::uint64_t nextByteSample_ = kSampleBytes;
    mutable std::once_flag wholeOnce_;
    mutable std::string whole_;
};

}  // namespace trace_store
