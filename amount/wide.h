#pragma once
// Wide: the wider type in which amounts are computed. Its contract is the x87
// extended format: a 64-bit significand, exponents biased by 16383 (15 bits),
// denormals below 2^-16382, and every operation rounded once to nearest with
// ties to even.
//
// On x86 and x86-64 with GCC or Clang, long double is exactly that type and
// the hardware computes it: Wide is long double. Everywhere else (arm64,
// WebAssembly, where long double is a 113-bit format) Wide is SoftWide, the
// same format computed on integers (amount/soft_wide.h), so every result has
// the same bits on every machine. QUORVANE_SOFT_WIDE=1 picks SoftWide on
// x86-64 as well (the tests build both).
//
// The free functions below are the same for both, so callers never name the
// hardware type's own functions:
//   abs(x), ldexp(x, e), isInfinite(x), isNaN(x)
//   wideBitsOf(x)   -> the x87 layout of x   (1 -> significand 0x8000000000000000, 0x3FFF)
//   wideFromBits(b) -> the value of a layout (the inverse of wideBitsOf)
// and bitCast<To>(from) stands in for std::bit_cast, which some standard
// libraries (emscripten 3.1's) lack.

#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "amount/soft_wide.h"

#if !defined(QUORVANE_SOFT_WIDE)
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && LDBL_MANT_DIG == 64
#define QUORVANE_SOFT_WIDE 0
#else
#define QUORVANE_SOFT_WIDE 1
#endif
#endif

namespace quorvane {

// std::bit_cast for trivially copyable types of one size.
template <class To, class From>
To bitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

#if QUORVANE_SOFT_WIDE

using Wide = SoftWide;

inline WideBits wideBitsOf(Wide x) { return x.bits(); }
inline Wide wideFromBits(WideBits b) { return Wide::fromBits(b); }

#else

static_assert(LDBL_MANT_DIG == 64 && FLT_RADIX == 2 && DBL_MANT_DIG == 53,
              "the hardware wider type must be the x87 extended one");
using Wide = long double;

inline WideBits wideBitsOf(Wide x) {
    WideBits b;
    std::memcpy(&b.significand, &x, sizeof b.significand);
    std::memcpy(&b.signAndExponent, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof b.signAndExponent);
    return b;
}
inline Wide wideFromBits(WideBits b) {
    Wide x = 0;
    std::memcpy(&x, &b.significand, sizeof b.significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &b.signAndExponent, sizeof b.signAndExponent);
    return x;
}
inline Wide abs(Wide x) { return std::fabs(x); }
inline Wide ldexp(Wide x, int e) { return std::ldexp(x, e); }
inline bool isInfinite(Wide x) { return std::isinf(x); }
inline bool isNaN(Wide x) { return std::isnan(x); }

#endif

}  // namespace quorvane
