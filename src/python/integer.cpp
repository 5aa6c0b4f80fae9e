// Integer arithmetic with CPython's results: a 64-bit fast path that falls back to GMP on overflow.
#include "integer.h"

#include <limits>

namespace python {
namespace {

const mpz_class& Limit() {
    static const mpz_class limit = [] {
        mpz_class l;
        mpz_ui_pow_ui(l.get_mpz_t(), 10, kMaxDigits);
        return l;
    }();
    return limit;
}

}  // namespace

Integer Integer::FromBig(mpz_class v) {
    if (v.fits_slong_p()) return Integer(v.get_si());
    if (mpz_cmpabs(v.get_mpz_t(), Limit().get_mpz_t()) >= 0) throw IntegerTooLong{};
    Integer r;
    r.big_ = std::make_shared<const mpz_class>(std::move(v));
    return r;
}

std::optional<Integer> Integer::FromDecimal(std::string_view text) {
    std::size_t i = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) i = 1;
    if (i == text.size()) return std::nullopt;
    for (std::size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    const std::string digits(text.substr(i));
    mpz_class v(digits, 10);
    if (text[0] == '-') v = -v;
    return FromBig(std::move(v));
}

int Integer::Sign() const {
    if (IsSmall()) return small_ < 0 ? -1 : small_ > 0 ? 1 : 0;
    return sgn(*big_);
}

std::string Integer::ToString() const { return IsSmall() ? std::to_string(small_) : big_->get_str(); }

Integer Add(const Integer& a, const Integer& b) {
    std::int64_t r = 0;
    if (a.IsSmall() && b.IsSmall() && !__builtin_add_overflow(a.Small(), b.Small(), &r)) return Integer(r);
    return Integer::FromBig(a.Big() + b.Big());
}

Integer Sub(const Integer& a, const Integer& b) {
    std::int64_t r = 0;
    if (a.IsSmall() && b.IsSmall() && !__builtin_sub_overflow(a.Small(), b.Small(), &r)) return Integer(r);
    return Integer::FromBig(a.Big() - b.Big());
}

Integer Mul(const Integer& a, const Integer& b) {
    std::int64_t r = 0;
    if (a.IsSmall() && b.IsSmall() && !__builtin_mul_overflow(a.Small(), b.Small(), &r)) return Integer(r);
    return Integer::FromBig(a.Big() * b.Big());
}

Integer Neg(const Integer& a) {
    if (a.IsSmall() && a.Small() != std::numeric_limits<std::int64_t>::min()) return Integer(-a.Small());
    return Integer::FromBig(-a.Big());
}

Integer Abs(const Integer& a) { return a.Sign() < 0 ? Neg(a) : a; }

Integer FloorDiv(const Integer& a, const Integer& b) {
    if (a.IsSmall() && b.IsSmall() && !(a.Small() == std::numeric_limits<std::int64_t>::min() && b.Small() == -1)) {
        const std::int64_t x = a.Small();
        const std::int64_t y = b.Small();
        std::int64_t q = x / y;
        if (x % y != 0 && ((x < 0) != (y < 0))) --q;
        return Integer(q);
    }
    mpz_class q;
    mpz_fdiv_q(q.get_mpz_t(), a.Big().get_mpz_t(), b.Big().get_mpz_t());
    return Integer::FromBig(std::move(q));
}

Integer FloorMod(const Integer& a, const Integer& b) {
    if (a.IsSmall() && b.IsSmall()) {
        const std::int64_t x = a.Small();
        const std::int64_t y = b.Small();
        if (y == -1) return Integer(0);
        std::int64_t r = x % y;
        if (r != 0 && ((r < 0) != (y < 0))) r += y;
        return Integer(r);
    }
    mpz_class r;
    mpz_fdiv_r(r.get_mpz_t(), a.Big().get_mpz_t(), b.Big().get_mpz_t());
    return Integer::FromBig(std::move(r));
}

Integer Pow(const Integer& a, const Integer& b) {
    if (a.IsSmall() && (a.Small() == 0 || a.Small() == 1)) return b.IsZero() ? Integer(1) : a;
    if (a.IsSmall() && a.Small() == -1) {
        const bool odd = b.IsSmall() ? (b.Small() & 1) != 0 : mpz_odd_p(b.Big().get_mpz_t()) != 0;
        return Integer(odd ? -1 : 1);
    }
    // |a| >= 2: the result has at least b bits, so a long exponent can only give a number too long to keep.
    if (!b.IsSmall() || b.Small() > 4 * kMaxDigits) throw IntegerTooLong{};
    std::int64_t result = 1;
    std::int64_t base = a.IsSmall() ? a.Small() : 0;
    bool fits = a.IsSmall();
    for (std::int64_t e = b.Small(); fits && e > 0; --e) fits = !__builtin_mul_overflow(result, base, &result);
    if (fits) return Integer(result);
    mpz_class r;
    mpz_pow_ui(r.get_mpz_t(), a.Big().get_mpz_t(), static_cast<unsigned long>(b.Small()));
    return Integer::FromBig(std::move(r));
}

int Compare(const Integer& a, const Integer& b) {
    if (a.IsSmall() && b.IsSmall()) return a.Small() < b.Small() ? -1 : a.Small() > b.Small() ? 1 : 0;
    const int c = cmp(a.Big(), b.Big());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace python
