#include "amount/decimal_reading.h"

#include <cstdint>
#include <vector>

namespace quorvane::detail {

// ---------------------------------------------------------------------------
// Why the reading is exact
//
// The value is N / D with whole numbers N and D: N = digits * 10^p and D = 1
// for p >= 0, N = digits and D = 10^-p otherwise. Both are held exactly as big
// integers. Scaling N or D by a power of two k makes the quotient
// Q = floor(N * 2^k / D) (or N / (D * 2^-k)) lie in [2^66, 2^68): its bit
// length is that of N less that of D, plus k, give or take one. Then
//   N / D = (Q + r / D') * 2^-k   with 0 <= r < D' (D' the scaled divisor),
// so Q is the significand with two to four bits beyond the 64 kept and r != 0
// is a fraction below one unit of Q: exactly the form that roundToWide rounds
// once (its argument 1). Example: "101" * 10^-1: N = 101, D = 10 (4 bits),
// N has 7: k = 67 + 4 - 7 = 64, Q = floor(101 * 2^64 / 10) has 67 bits,
// r = 101 * 2^64 mod 10 = 6 (2^64 ends in 6): inexact, sticky set.
//
// Values far outside the wider range are decided before any big number is
// made: digits * 10^p lies in [10^(n + p - 1), 10^(n + p)) for n digits, and
// everything from 10^4933 is an infinity, everything below 10^-4952 (a
// quarter of the smallest denormal, 3.6e-4951) reads as zero.
// ---------------------------------------------------------------------------

namespace {

using U128 = unsigned __int128;

// An unsigned big integer in 32-bit words, least significant first, with no
// leading zero words (zero is the empty vector).
using Big = std::vector<std::uint32_t>;

void trim(Big& a) {
    while (!a.empty() && a.back() == 0) a.pop_back();
}

void multiplyAdd(Big& a, std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& w : a) {
        const std::uint64_t t = std::uint64_t{w} * factor + carry;
        w = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    if (carry != 0) a.push_back(static_cast<std::uint32_t>(carry));
}

Big fromDigits(std::string_view digits) {
    Big a;
    for (const char c : digits) multiplyAdd(a, 10, static_cast<std::uint32_t>(c - '0'));
    trim(a);
    return a;
}

void multiplyByPowerOfTen(Big& a, long n) {
    constexpr std::uint32_t kTenToNine = 1000000000U;
    for (; n >= 9; n -= 9) multiplyAdd(a, kTenToNine, 0);
    for (; n > 0; --n) multiplyAdd(a, 10, 0);
}

int bitLength(const Big& a) {
    if (a.empty()) return 0;
    int top = 32;
    while ((a.back() >> (top - 1)) == 0) --top;
    return static_cast<int>(a.size() - 1) * 32 + top;
}

Big shiftedLeft(const Big& a, int bits) {
    Big r(static_cast<std::size_t>(bits / 32), 0);
    const int s = bits % 32;
    std::uint32_t carry = 0;
    for (const std::uint32_t w : a) {
        r.push_back(s == 0 ? w : (w << s) | carry);
        carry = s == 0 ? 0 : w >> (32 - s);
    }
    if (carry != 0) r.push_back(carry);
    trim(r);
    return r;
}

int compare(const Big& a, const Big& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// a -= b, for a >= b.
void subtract(Big& a, const Big& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t t = std::int64_t{a[i]} - borrow - (i < b.size() ? std::int64_t{b[i]} : 0);
        borrow = t < 0 ? 1 : 0;
        if (t < 0) t += std::int64_t{1} << 32;
        a[i] = static_cast<std::uint32_t>(t);
    }
    trim(a);
}

// floor(n / d) for a quotient below 2^128, by binary long division; n keeps
// the remainder.
U128 divide(Big& n, const Big& d) {
    U128 q = 0;
    for (int shift = bitLength(n) - bitLength(d); shift >= 0; --shift) {
        const Big part = shiftedLeft(d, shift);
        if (compare(n, part) >= 0) {
            subtract(n, part);
            q |= U128{1} << shift;
        }
    }
    return q;
}

constexpr long kInfinityFrom = 4933;     // 10^4933 > the largest finite value
constexpr long kZeroBelow = -4952;       // 10^-4952 < a quarter of the smallest denormal
constexpr int kQuotientBits = 67;        // Q in [2^66, 2^68)

}  // namespace

WideBits readDecimal(std::string_view digits, long powerOfTen) {
    const auto magnitude = static_cast<long>(digits.size()) + powerOfTen;  // the value lies below 10^magnitude
    if (magnitude - 1 >= kInfinityFrom) return std::numeric_limits<SoftWide>::infinity().bits();
    if (magnitude < kZeroBelow) return {};
    Big n = fromDigits(digits);
    Big d{1};
    if (powerOfTen >= 0) multiplyByPowerOfTen(n, powerOfTen);
    else multiplyByPowerOfTen(d, -powerOfTen);
    const int k = kQuotientBits + bitLength(d) - bitLength(n);
    if (k >= 0) n = shiftedLeft(n, k);
    else d = shiftedLeft(d, -k);
    const U128 q = divide(n, d);
    return roundToWide(false, q, -k, !n.empty());
}

}  // namespace quorvane::detail
