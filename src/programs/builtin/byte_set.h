// Sets of the integers 0..255 held as 32 bytes (member n is bit n%8 of byte n/8), passed by value.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

template <class Tag>
class ByteSet {
public:
    constexpr ByteSet() = default;
    constexpr ByteSet(std::initializer_list<int> members) {
        for (int n : members) Include(n);
    }

    constexpr void Include(int n) {
        if (InRange(n)) bytes_[n / 8] |= static_cast<std::uint8_t>(1u << (n % 8));
    }
    constexpr bool Contains(int n) const {
        return InRange(n) && (bytes_[n / 8] >> (n % 8) & 1u) != 0;
    }
    constexpr void Clear() { bytes_ = {}; }

    friend constexpr bool operator==(const ByteSet&, const ByteSet&) = default;

private:
    static constexpr bool InRange(int n) { return n >= 0 && n <= 255; }
    std::array<std::uint8_t, 32> bytes_{};
};

struct LineSetTag;
struct IndexSetTag;
using LineSet = ByteSet<LineSetTag>;    // listing line numbers
using IndexSet = ByteSet<IndexSetTag>;  // array indexes

static_assert(sizeof(LineSet) == 32 && sizeof(IndexSet) == 32);
