#pragma once
// Helpers for the amount tests: amounts shown as their six bytes, so a failed
// comparison prints the bit pattern.

#include <cmath>
#include <cstdio>
#include <string>

#include "amount/real48.h"

namespace quorvane::testing {

// "84 9A 99 99 99 21": bytes 0..5 in hex.
inline std::string hexBytes(const Real48& r) {
    std::string out;
    char byte[4];
    for (std::size_t i = 0; i < r.bytes().size(); ++i) {
        std::snprintf(byte, sizeof byte, i == 0 ? "%02X" : " %02X", unsigned{r.bytes()[i]});
        out += byte;
    }
    return out;
}

// A wider value shown exactly, as hexadecimal floating point.
inline std::string hexWide(Wide x) {
    char text[64];
    std::snprintf(text, sizeof text, "%La", x);
    return text;
}

// 2^e in the wider type (exact).
inline Wide pow2(int e) { return std::ldexp(Wide{1}, e); }

}  // namespace quorvane::testing
