#include "engine/long/reachable.h"

// The terms of the long search: the amounts in units with their window of
// matching totals, the amounts no match can hold left out, the common
// divisor taken out, and how the refusals write their figures. The rows of
// reachable totals over those terms are in reachable.cpp.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace quorvane::engine {

bool runsBefore(const Entries& a, const Entries& b) {
    auto ia = a.rbegin();
    auto ib = b.rbegin();
    for (; ia != a.rend() && ib != b.rend(); ++ia, ++ib) {
        if (*ia != *ib) return *ia > *ib;
    }
    return ia != a.rend() && ib == b.rend();
}

std::string unitText(std::int64_t unitExponent) {
    if (unitExponent < -12 || unitExponent > 12) return "1E" + std::to_string(unitExponent);
    if (unitExponent >= 0) {
        std::string text = "1";
        text.append(static_cast<std::size_t>(unitExponent), '0');
        return text;
    }
    std::string text = "0.";
    text.append(static_cast<std::size_t>(-unitExponent - 1), '0');
    text.push_back('1');
    return text;
}

std::string digitsOf(const BigInt& value) { return value.str(); }

std::pair<std::string, std::string> spanTextsApart(const BigInt& need, const BigInt& limit) {
    std::string needText = spanText(need), limitText = spanText(limit);
    if (needText == limitText && need != limit) return {digitsOf(need), digitsOf(limit)};
    return {std::move(needText), std::move(limitText)};
}

std::string spanText(const BigInt& units) {
    if (units < 1000000) return digitsOf(units);
    const std::string digits = digitsOf(units);
    // Two significant digits, rounded half up: 4249... -> 4.2, 4250... -> 4.3.
    int lead = (digits[0] - '0') * 10 + (digits[1] - '0');
    std::size_t exponent = digits.size() - 1;
    if (digits[2] >= '5') ++lead;
    if (lead == 100) {
        lead = 10;
        ++exponent;
    }
    return std::to_string(lead / 10) + "." + std::to_string(lead % 10) + "E" + std::to_string(exponent);
}

LongTerms longTermsOf(const Problem& problem) {
    if (!problem.exact) throw SpanRefusal("the search past 40 amounts needs the exact values of the texts");
    const ExactUnits& exact = *problem.exact;
    BigInt magnitudes = 0;
    for (const BigInt& entry : exact.entries) magnitudes += abs(entry);
    if (!exact.small || magnitudes >= (BigInt(1) << 62)) {
        BigInt span = magnitudes + abs(exact.target) + abs(exact.variance);
        throw SpanRefusal("the amounts span " + spanText(span) + " units of " + unitText(exact.unitExponent) +
                          "; at most " + spanText(BigInt(1) << 62) + " can be searched");
    }
    LongTerms terms;
    terms.unitExponent = exact.unitExponent;
    for (const BigInt& entry : exact.entries) terms.amounts.push_back(entry.convert_to<std::int64_t>());
    terms.target = exact.target.convert_to<std::int64_t>();
    const auto variance = exact.variance.convert_to<std::int64_t>();
    terms.low = variance < 0 ? terms.target : terms.target - variance;
    terms.high = variance < 0 ? terms.target : terms.target + variance;
    const int n = terms.size();
    terms.least = std::max(1, problem.items.least);
    terms.most = std::min(n, problem.items.most);
    return terms;
}

LongTerms withoutImpossible(LongTerms terms, std::vector<int>& kept) {
    const int n = terms.size();
    std::vector<char> in(static_cast<std::size_t>(n), 1);
    for (bool changed = true; changed;) {
        changed = false;
        std::int64_t negative = 0, positive = 0;
        for (int i = 0; i < n; ++i) {
            if (in[static_cast<std::size_t>(i)] == 0) continue;
            const std::int64_t a = terms.amounts[static_cast<std::size_t>(i)];
            (a < 0 ? negative : positive) += a;
        }
        for (int i = 0; i < n; ++i) {
            if (in[static_cast<std::size_t>(i)] == 0) continue;
            const std::int64_t a = terms.amounts[static_cast<std::size_t>(i)];
            const std::int64_t lowest = a + negative - std::min<std::int64_t>(a, 0);
            const std::int64_t highest = a + positive - std::max<std::int64_t>(a, 0);
            if (lowest <= terms.high && highest >= terms.low) continue;
            in[static_cast<std::size_t>(i)] = 0;
            (a < 0 ? negative : positive) -= a;
            changed = true;
        }
    }
    kept.clear();
    std::vector<std::int64_t> amounts;
    for (int i = 0; i < n; ++i) {
        if (in[static_cast<std::size_t>(i)] == 0) continue;
        kept.push_back(i);
        amounts.push_back(terms.amounts[static_cast<std::size_t>(i)]);
    }
    terms.amounts = std::move(amounts);
    terms.most = std::min(terms.most, terms.size());
    return terms;
}

LongTerms reducedByCommonDivisor(LongTerms terms) {
    std::int64_t g = 0;
    for (std::int64_t a : terms.amounts) g = std::gcd(g, a < 0 ? -a : a);
    if (g <= 1) return terms;
    for (std::int64_t& a : terms.amounts) a /= g;
    const auto floorDiv = [g](std::int64_t v) { return v >= 0 ? v / g : -((-v + g - 1) / g); };
    const auto ceilDiv = [g](std::int64_t v) { return v >= 0 ? (v + g - 1) / g : -((-v) / g); };
    terms.low = ceilDiv(terms.low);
    terms.high = floorDiv(terms.high);
    terms.target = floorDiv(terms.target);  // only the window counts from here on
    return terms;
}

}  // namespace quorvane::engine
