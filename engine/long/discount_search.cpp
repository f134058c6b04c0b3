#include "engine/long/discount_search.h"

#include <algorithm>
#include <utility>

namespace quorvane::engine {
namespace {

BigInt powerOfTen(std::int64_t exponent) {
    BigInt value = 1;
    for (std::int64_t i = 0; i < exponent; ++i) value *= 10;
    return value;
}

std::int64_t smallOf(const BigInt& value) {
    if (value > kSmallUnitsLimit || value < -kSmallUnitsLimit) {
        throw SpanRefusal("the amounts and the sum are too large for the search with a discount");
    }
    return value.convert_to<std::int64_t>();
}

// The totals entries 0..i-1 reach, each out, in full or discounted: a bit
// set over [low, high] of that prefix.
struct Row {
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::vector<std::uint64_t> words;

    // Whether some total in [from, to] is reached.
    bool any(std::int64_t from, std::int64_t to) const {
        from = std::max(from, low);
        to = std::min(to, high);
        if (from > to) return false;
        auto first = static_cast<std::uint64_t>(from - low), last = static_cast<std::uint64_t>(to - low);
        for (std::uint64_t word = first / 64; word <= last / 64; ++word) {
            std::uint64_t bits = words[word];
            if (word == first / 64) bits &= ~std::uint64_t{0} << (first % 64);
            if (word == last / 64 && last % 64 != 63) bits &= (std::uint64_t{1} << (last % 64 + 1)) - 1;
            if (bits != 0) return true;
        }
        return false;
    }
};

// dst |= src shifted up by `offset` bits.
void orShifted(std::vector<std::uint64_t>& dst, const std::vector<std::uint64_t>& src, std::int64_t offset) {
    const auto words = static_cast<std::size_t>(offset / 64);
    const auto bits = static_cast<unsigned>(offset % 64);
    for (std::size_t w = 0; w < src.size(); ++w) {
        if (src[w] == 0) continue;
        const std::size_t to = w + words;
        if (to < dst.size()) dst[to] |= src[w] << bits;
        if (bits != 0 && to + 1 < dst.size()) dst[to + 1] |= src[w] >> (64 - bits);
    }
}

std::int64_t lowestOf(const DiscountTerms& terms, std::size_t i) {
    return std::min({std::int64_t{0}, terms.full[i], terms.discounted[i]});
}
std::int64_t highestOf(const DiscountTerms& terms, std::size_t i) {
    return std::max({std::int64_t{0}, terms.full[i], terms.discounted[i]});
}

[[noreturn]] void refuseSpan(const BigInt& units, std::int64_t unitExponent, std::size_t budget, int perUnit) {
    throw SpanRefusal("the totals to be searched with a discount span " + spanText(units) + " units of " +
                      unitText(unitExponent) + "; at most " +
                      spanText(BigInt(budget) * 8 / static_cast<unsigned>(perUnit)) + " can be searched");
}

std::vector<Row> rowsOf(const DiscountTerms& terms, std::size_t budget) {
    const int n = terms.size();
    std::vector<Row> rows(static_cast<std::size_t>(n) + 1);
    BigInt bitsNeeded = 0;
    std::int64_t low = 0, high = 0;
    for (int i = 0; i <= n; ++i) {
        rows[static_cast<std::size_t>(i)].low = low;
        rows[static_cast<std::size_t>(i)].high = high;
        bitsNeeded += BigInt(high - low + 64);
        if (i < n) {
            low += lowestOf(terms, static_cast<std::size_t>(i));
            high += highestOf(terms, static_cast<std::size_t>(i));
        }
    }
    if (bitsNeeded > BigInt(budget) * 8) refuseSpan(BigInt(high - low + 1), terms.unitExponent, budget, n + 1);
    rows[0].words = {1};
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const Row& from = rows[at];
        Row& to = rows[at + 1];
        to.words.assign(static_cast<std::size_t>((to.high - to.low) / 64 + 1), 0);
        orShifted(to.words, from.words, from.low - to.low);
        orShifted(to.words, from.words, terms.full[at] + from.low - to.low);
        if (terms.hasReading(i)) orShifted(to.words, from.words, terms.discounted[at] + from.low - to.low);
    }
    return rows;
}

class Walk {
public:
    Walk(const DiscountTerms& terms, const std::function<bool(const Reading&)>& found, std::size_t budget)
        : terms_(terms), found_(found), rows_(rowsOf(terms, budget)) {}

    void run() {
        const std::vector<std::int64_t> start{0};
        std::vector<std::int64_t> viable = filtered(start, terms_.size());
        if (!viable.empty()) visit(terms_.size() - 1, viable);
    }

private:
    // The partial totals that, with a total entries 0..i-1 reach, still match.
    std::vector<std::int64_t> filtered(const std::vector<std::int64_t>& totals, int i) const {
        std::vector<std::int64_t> kept;
        const Row& row = rows_[static_cast<std::size_t>(i)];
        for (std::int64_t t : totals) {
            if (row.any(terms_.low - t, terms_.high - t)) kept.push_back(t);
        }
        return kept;
    }

    void visit(int i, const std::vector<std::int64_t>& totals) {
        if (!going_) return;
        if (i < 0) {
            if (!in_.empty()) readingsOf();
            return;
        }
        const auto at = static_cast<std::size_t>(i);
        std::vector<std::int64_t> with;
        for (std::int64_t t : totals) {
            with.push_back(t + terms_.full[at]);
            if (terms_.hasReading(i)) with.push_back(t + terms_.discounted[at]);
        }
        std::sort(with.begin(), with.end());
        with.erase(std::unique(with.begin(), with.end()), with.end());
        with = filtered(with, i);
        if (!with.empty()) {
            in_.push_back(i);
            visit(i - 1, with);
            in_.pop_back();
        }
        const std::vector<std::int64_t> without = filtered(totals, i);
        if (!without.empty()) visit(i - 1, without);
    }

    // The combination in_ (indices descending): its matching readings, the
    // discounted set ascending as a number.
    void readingsOf() {
        const std::size_t k = in_.size();
        // lowest[j] / highest[j]: what in_[j..k-1] can still add.
        lowest_.assign(k + 1, 0);
        highest_.assign(k + 1, 0);
        for (std::size_t j = k; j-- > 0;) {
            const auto at = static_cast<std::size_t>(in_[j]);
            lowest_[j] = lowest_[j + 1] + std::min(terms_.full[at], terms_.discounted[at]);
            highest_[j] = highest_[j + 1] + std::max(terms_.full[at], terms_.discounted[at]);
        }
        discounted_.clear();
        reading(0, 0);
    }

    void reading(std::size_t j, std::int64_t total) {
        if (!going_) return;
        if (total + lowest_[j] > terms_.high || total + highest_[j] < terms_.low) return;
        if (j == in_.size()) {
            Reading found;
            found.entries.assign(in_.rbegin(), in_.rend());
            found.discounted.assign(discounted_.rbegin(), discounted_.rend());
            going_ = found_(found);
            return;
        }
        const int i = in_[j];
        const auto at = static_cast<std::size_t>(i);
        reading(j + 1, total + terms_.full[at]);
        if (terms_.hasReading(i)) {
            discounted_.push_back(i);
            reading(j + 1, total + terms_.discounted[at]);
            discounted_.pop_back();
        }
    }

    const DiscountTerms& terms_;
    const std::function<bool(const Reading&)>& found_;
    std::vector<Row> rows_;
    std::vector<int> in_;  // the combination's entries decided in, descending
    std::vector<int> discounted_;
    std::vector<std::int64_t> lowest_, highest_;
    bool going_ = true;
};

}  // namespace

std::optional<ExactDecimal> discountPercentOf(const std::string& text) {
    std::string number = text;
    if (!number.empty() && number.back() == '%') number.pop_back();
    const std::optional<ExactDecimal> value = exactDecimalOf(number);
    if (!value || value->negative || value->isZero()) return std::nullopt;
    // Below 100: the digits as a whole number of 10^exponent.
    const BigInt digits(value->digits);
    if (value->exponent >= 0 ? digits * powerOfTen(value->exponent) >= 100
                             : digits >= 100 * powerOfTen(-value->exponent)) {
        return std::nullopt;
    }
    return value;
}

std::int64_t discountUnitOf(const std::vector<ExactDecimal>& amounts) {
    std::int64_t unit = -2;
    for (const ExactDecimal& amount : amounts) {
        if (!amount.isZero()) unit = std::min(unit, amount.exponent);
    }
    return unit;
}

BigInt discountedUnits(const BigInt& amount, const ExactDecimal& percent) {
    // percent = digits 10^e: a = amount (100 s - p) / (100 s), s = 10^max(0, -e).
    const BigInt scale = powerOfTen(std::max<std::int64_t>(0, -percent.exponent));
    const BigInt p = BigInt(percent.digits) * powerOfTen(std::max<std::int64_t>(0, percent.exponent));
    const BigInt denominator = 100 * scale;
    const BigInt numerator = abs(amount) * (denominator - p);
    const BigInt rounded = (2 * numerator + denominator) / (2 * denominator);
    return amount < 0 ? BigInt(-rounded) : rounded;
}

DiscountTerms discountTermsOf(const std::vector<ExactDecimal>& amounts, const ExactDecimal& sum,
                              const ExactDecimal& variance, const ExactDecimal& percent) {
    return discountTermsOf(amounts, sum, variance, percent, discountUnitOf(amounts));
}

DiscountTerms discountTermsOf(const std::vector<ExactDecimal>& amounts, const ExactDecimal& sum,
                              const ExactDecimal& variance, const ExactDecimal& percent, std::int64_t unit) {
    // The rounding unit takes part, so the common unit is at least as fine.
    std::vector<ExactDecimal> entries = amounts;
    entries.push_back(ExactDecimal{false, "1", unit});
    const ExactUnits units = toCommonUnit(entries, sum, variance.negative ? ExactDecimal{} : variance);
    const BigInt finer = powerOfTen(unit - units.unitExponent);
    DiscountTerms terms;
    terms.unitExponent = units.unitExponent;
    BigInt magnitudes = 0;
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        const BigInt& full = units.entries[i];
        const BigInt discounted = discountedUnits(full / finer, percent) * finer;
        terms.full.push_back(smallOf(full));
        terms.discounted.push_back(smallOf(discounted));
        magnitudes += abs(full);
    }
    const BigInt tolerance = variance.negative ? BigInt(0) : units.variance;
    if (magnitudes + abs(units.target) + tolerance >= BigInt(kSmallUnitsLimit)) smallOf(BigInt(kSmallUnitsLimit) + 1);
    terms.low = smallOf(units.target - tolerance);
    terms.high = smallOf(units.target + tolerance);
    return terms;
}

void walkDiscountReadings(const DiscountTerms& terms, const std::function<bool(const Reading&)>& found,
                          std::size_t budget) {
    Walk walk(terms, found, budget);
    walk.run();
}

std::uint64_t countDiscountReadings(const DiscountTerms& terms, std::size_t budget) {
    const int n = terms.size();
    if (n > kDiscountCountLimit) {
        throw SpanRefusal("a count with a discount takes up to " + std::to_string(kDiscountCountLimit) + " amounts");
    }
    std::int64_t low = 0, high = 0;
    for (int i = 0; i < n; ++i) {
        low += lowestOf(terms, static_cast<std::size_t>(i));
        high += highestOf(terms, static_cast<std::size_t>(i));
    }
    const BigInt span = BigInt(high - low + 1);
    if (span * 16 > BigInt(budget)) refuseSpan(span, terms.unitExponent, budget, 128);
    // counts[t - low]: the readings of the entries so far (the empty one too) totalling t.
    std::vector<std::uint64_t> counts(static_cast<std::size_t>(high - low + 1), 0), next;
    counts[static_cast<std::size_t>(-low)] = 1;
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        next = counts;
        for (std::size_t t = 0; t < counts.size(); ++t) {
            if (counts[t] == 0) continue;
            next[static_cast<std::size_t>(static_cast<std::int64_t>(t) + terms.full[at])] += counts[t];
            if (terms.hasReading(i)) {
                next[static_cast<std::size_t>(static_cast<std::int64_t>(t) + terms.discounted[at])] += counts[t];
            }
        }
        counts.swap(next);
    }
    std::uint64_t matches = 0;
    for (std::int64_t t = std::max(terms.low, low); t <= std::min(terms.high, high); ++t) {
        matches += counts[static_cast<std::size_t>(t - low)];
    }
    if (terms.low <= 0 && 0 <= terms.high) --matches;  // the empty combination
    return matches;
}

}  // namespace quorvane::engine
