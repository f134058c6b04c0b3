#pragma once
// The exact reading of a decimal number in the wider format, computed on
// integers: the software counterpart of the C library's strtold where long
// double is not the wider type.

#include <string_view>

#include "amount/soft_wide.h"

namespace quorvane::detail {

// digits * 10^powerOfTen (digits: '0'..'9' only, at least one nonzero digit
// first) rounded once to the wider format, nearest with ties to even:
// a denormal or zero below its range, an infinity above it (its largest
// finite value is about 1.18973e4932). Positive; the caller applies a sign.
//   readDecimal("1", 0)                    -> 1       (bits 8000000000000000, 3FFF)
//   readDecimal("101", -1)                 -> 10.1 nearest: 0xA.1999999999999999Ap0
//                                             (the dropped tail 0x99.. lies below the tie)
//   readDecimal("18446744073709551617", 0) -> 2^64    (2^64 + 1 is a tie: to even)
//   readDecimal("1", 5000)                 -> infinity
//   readDecimal("1", -5000)                -> +0
WideBits readDecimal(std::string_view digits, long powerOfTen);

}  // namespace quorvane::detail
