// CPython's int: exact at any size. 64 bits while the value fits, GMP beyond; values longer than CPython prints
// (kMaxDigits decimal digits) are refused, which also bounds the cost of every operation.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace python {

inline constexpr int kMaxDigits = 4300;  // CPython's limit for turning an int into decimal text

// Thrown by an operation whose result would have more than kMaxDigits digits.
struct IntegerTooLong {};

class Integer {
public:
    Integer() = default;
    explicit Integer(std::int64_t v) : small_(v) {}
    static Integer FromBig(mpz_class v);
    // Decimal digits with an optional sign; none when the text is not such a number.
    static std::optional<Integer> FromDecimal(std::string_view text);

    bool IsSmall() const { return big_ == nullptr; }
    std::int64_t Small() const { return small_; }
    mpz_class Big() const { return big_ ? *big_ : mpz_class(static_cast<long>(small_)); }
    int Sign() const;
    bool IsZero() const { return IsSmall() && small_ == 0; }
    std::string ToString() const;
    // The value as an index when it fits 64 bits.
    std::optional<std::int64_t> ToInt64() const {
        return IsSmall() ? std::optional<std::int64_t>(small_) : std::nullopt;
    }

private:
    std::int64_t small_ = 0;
    std::shared_ptr<const mpz_class> big_;
};

Integer Add(const Integer& a, const Integer& b);
Integer Sub(const Integer& a, const Integer& b);
Integer Mul(const Integer& a, const Integer& b);
Integer Neg(const Integer& a);
Integer Abs(const Integer& a);
// Floor division and its remainder (the remainder has the divisor's sign); b must not be zero.
Integer FloorDiv(const Integer& a, const Integer& b);
Integer FloorMod(const Integer& a, const Integer& b);
// a ** b for b >= 0.
Integer Pow(const Integer& a, const Integer& b);
// -1, 0 or 1.
int Compare(const Integer& a, const Integer& b);

}  // namespace python
