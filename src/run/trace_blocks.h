// Numbers in few bytes, memory blocks that never move, and ascending step numbers kept in them: the parts the
// compact trace is built from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace trace_store {

// --- variable-length integers ---------------------------------------------------------------------

inline void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

inline std::uint64_t GetVarint(const std::uint8_t*& p) {
    std::uint64_t v = *p & 0x7F;
    for (int shift = 7; *p++ & 0x80; shift += 7) v |= static_cast<std::uint64_t>(*p & 0x7F) << shift;
    return v;
}

inline std::uint8_t* PutVarintAt(std::uint8_t* p, std::uint64_t v) {
    while (v >= 0x80) {
        *p++ = static_cast<std::uint8_t>(v | 0x80);
        v >>= 7;
    }
    *p++ = static_cast<std::uint8_t>(v);
    return p;
}

inline std::size_t VarintSize(std::uint64_t v) {
    std::size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

// Small magnitudes of either sign in few bytes; differences wrap around like the hardware's.
inline std::uint64_t Zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
inline std::int64_t Unzigzag(std::uint64_t v) { return static_cast<std::int64_t>((v >> 1) ^ (~(v & 1) + 1)); }
inline std::int64_t WrappingSub(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
inline std::int64_t WrappingAdd(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

// --- memory that never moves ----------------------------------------------------------------------

// Zeroed byte ranges carved out of large blocks; a range never straddles two blocks and never moves, so the
// whole run is never copied to grow. Untouched parts of a block cost no resident memory.
class Blocks {
public:
    explicit Blocks(std::size_t largestBlock) : blockBytes_(largestBlock) {}
    std::uint8_t* Allocate(std::size_t n);
    std::size_t Bytes() const { return bytes_; }

private:
    struct Free {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    std::size_t blockBytes_;
    std::size_t lastBlock_ = 0;
    std::vector<std::unique_ptr<std::uint8_t, Free>> blocks_;
    std::uint8_t* at_ = nullptr;
    std::size_t left_ = 0;
    std::size_t bytes_ = 0;
};

// --- ascending step numbers -----------------------------------------------------------------------

// The steps that wrote (or read) one cell, as differences in pages that double up to a limit, found by binary
// search over the pages' first steps. One cache line each: a run appends to many of them in turn.
class alignas(64) StepList {
public:
    // Adds a step after the last one (again the last one: nothing changes).
    void Append(std::uint32_t step, Blocks& pages) {
        if (!firsts_.empty()) {
            if (step == last_) return;
            // Most steps fit on the current page, most of them in one byte.
            const std::uint64_t delta = step - last_;
            if (delta < 0x80 && left_ > 0) {
                *at_++ = static_cast<std::uint8_t>(delta);
                --left_;
                last_ = step;
                return;
            }
            if (VarintSize(delta) <= left_) {
                std::uint8_t* end = PutVarintAt(at_, delta);
                left_ -= static_cast<std::uint32_t>(end - at_);
                at_ = end;
                last_ = step;
                return;
            }
        }
        StartPage(step, pages);
    }
    // The last step <= k, 0 when none.
    std::uint32_t LastAtOrBefore(std::uint32_t k) const;
    // Steps in (from, to], ascending.
    void Between(std::uint32_t from, std::uint32_t to, std::vector<int>& out) const;
    std::size_t DirectoryBytes() const {
        return firsts_.capacity() * sizeof(std::uint32_t) + pages_.capacity() * sizeof(void*);
    }

private:
    static constexpr std::size_t kFirstPage = 8;
    static constexpr std::size_t kLargestPage = 256;
    std::size_t PageSize(std::size_t page) const;
    void StartPage(std::uint32_t step, Blocks& pages);
    std::uint8_t* at_ = nullptr;  // where the next difference goes
    std::uint32_t last_ = 0;
    std::uint32_t left_ = 0;       // bytes left on the current page
    std::vector<std::uint32_t> firsts_;  // each page's first step (kept here, not on the page)
    std::vector<std::uint8_t*> pages_;
};
}  // namespace trace_store
