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

// A wider value shown exactly, as hexadecimal floating point in the form
// glibc's printf "%La" gives the x87 extended type (the first hex digit holds
// the top four significand bits): 1 -> "0x8p-3", 10.1 ->
// "0xa.19999999999999ap+0", the smallest denormal ->
// "0x0.000000000000001p-16385", "inf", "-nan". Made from the bits, so it reads
// the same on every machine, whatever the wider type is there.
inline std::string hexBitsText(WideBits b) {
    const bool negative = (b.signAndExponent & 0x8000U) != 0;
    const int field = b.signAndExponent & 0x7FFF;
    std::string out = negative ? "-" : "";
    if (field == 0x7FFF) return out + ((b.significand << 1) == 0 ? "inf" : "nan");
    if (field == 0 && b.significand == 0) return out + "0x0p+0";
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(b.significand));
    std::string fraction(digits + 1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    const int exponent = (field == 0 ? 1 : field) - 16383 - 3;
    out += "0x";
    out += digits[0];
    if (!fraction.empty()) out += "." + fraction;
    out += exponent < 0 ? "p" : "p+";
    return out + std::to_string(exponent);
}
inline std::string hexWide(Wide x) { return hexBitsText(wideBitsOf(x)); }

// 2^e in the wider type (exact).
inline Wide pow2(int e) { return ldexp(Wide{1}, e); }

}  // namespace quorvane::testing
