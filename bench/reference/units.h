/* The references' reading of amounts: every text (the amounts, the sum, the
 * variance) as a whole number of one unit, 10^-d with d the largest number
 * of decimals among them, as quorvane-cli's exact test reads them. 0.10 +
 * 0.20 is then 10 + 20 = 30 hundredths, which equals 0.30 (30); in doubles
 * the sum lands 2^-54 above 0.3 and the plain methods missed the match.
 *
 * A text is digits with at most one "." and an optional "-" in front, as
 * quorvane-cli's amounts are (`12.50`, `-3`, `.5`). Whole numbers are 64-bit
 * integers: each text, scaled, must be below 2^62 / 64, so that a total of up
 * to 64 of them minus another stays exact; anything else stops the program
 * with status 2, never with a wrong answer.
 *   texts "0.30", "0", "0.10", "0.20" -> decimals 2: 30, 0, 10, 20
 *   texts "12", "2.5", "-.125"        -> decimals 3: 12000, 2500, -125
 */
#ifndef QUORVANE_BENCH_REFERENCE_UNITS_H
#define QUORVANE_BENCH_REFERENCE_UNITS_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kUnitsMaxDecimals = 15 };
static const long long kUnitsLimit = (1LL << 62) / 64;

static inline void unitsRefuse(const char* text, const char* why) {
    fprintf(stderr, "reference: \"%s\": %s\n", text, why);
    exit(2);
}

/* The number of decimals of `text`, checking its form. */
static inline int unitsDecimals(const char* text) {
    const char* p = text + (text[0] == '-');
    int digits = 0, decimals = -1;
    for (; *p; ++p) {
        if (*p == '.' && decimals < 0) decimals = 0;
        else if (*p >= '0' && *p <= '9') { ++digits; if (decimals >= 0) ++decimals; }
        else unitsRefuse(text, "not a plain decimal number");
    }
    if (digits == 0) unitsRefuse(text, "not a plain decimal number");
    if (decimals > kUnitsMaxDecimals) unitsRefuse(text, "too many decimals");
    return decimals < 0 ? 0 : decimals;
}

/* `text` as a whole number of 10^-decimals (decimals at least its own). */
static inline long long unitsOf(const char* text, int decimals) {
    const char* p = text + (text[0] == '-');
    long long value = 0;
    int own = -1;
    for (; *p; ++p) {
        if (*p == '.') { own = 0; continue; }
        if (own >= 0) ++own;
        if (value > (kUnitsLimit - 9) / 10) unitsRefuse(text, "too large for the 64-bit reference");
        value = value * 10 + (*p - '0');
    }
    for (int d = own < 0 ? 0 : own; d < decimals; ++d) {
        if (value > kUnitsLimit / 10) unitsRefuse(text, "too large for the 64-bit reference");
        value *= 10;
    }
    return text[0] == '-' ? -value : value;
}

/* Every one of `count` texts in their common unit; returns its decimals. */
static inline int readUnits(int count, char** texts, long long* units) {
    int decimals = 0;
    for (int i = 0; i < count; ++i) {
        int d = unitsDecimals(texts[i]);
        if (d > decimals) decimals = d;
    }
    for (int i = 0; i < count; ++i) units[i] = unitsOf(texts[i], decimals);
    return decimals;
}

/* `value` units of 10^-decimals as text with two decimals, rounded half away
 * from zero on the exact decimal (what quorvane-cli shows for amounts of up
 * to two decimals; past two, its 48-bit rounding may differ at a tie, which
 * the side-by-side byte check would show).
 *   (1250, 2) -> "12.50"   (5, 0) -> "5.00"   (-1255, 3) -> "-1.26"  */
static inline void unitsText(long long value, int decimals, char* out, size_t size) {
    long long magnitude = value < 0 ? -value : value;
    if (decimals > 2) {
        long long scale = 1;
        for (int d = 2; d < decimals; ++d) scale *= 10;
        magnitude = magnitude / scale + (magnitude % scale >= (scale + 1) / 2 ? 1 : 0);
    }
    for (int d = decimals; d < 2; ++d) magnitude *= 10;
    snprintf(out, size, "%s%lld.%02lld", value < 0 && magnitude != 0 ? "-" : "", magnitude / 100, magnitude % 100);
}

#endif
