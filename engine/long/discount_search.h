#pragma once
// The search with a cash discount (quorvane-cli --discount=PERCENT): each
// amount of a combination is paid either in full or less the percentage, and
// a reading (a combination with the set of its amounts taken discounted)
// matches by the exact test: its exact total lies in [low, high].
//
// A discounted amount is the amount times (100 - PERCENT) / 100, rounded to
// its unit (the cent, or the amounts' finer unit) half away from zero: half
// a cent up for an invoice, its mirror image for a credit note. An amount
// whose discounted value equals its full value has one reading only.
//   1337.30 at 2%  -> 1310.554 -> 1310.55
//   1.25 at 2%     -> 1.225    -> 1.23 (a tie rounds up)
//   -1.25 at 2%    -> -1.225   -> -1.23 (a credit note: the mirror image)
//   0.25 at 2%     -> 0.245    -> 0.25 (no discounted reading)
//
// The order: the combinations in the run's order (combination numbers
// descending); of one combination, the reading without discount first, then
// its readings by the set of discounted amounts read as a combination number,
// smallest first (the lowest row alone, the next row alone, both, ...).
//
// The walk decides the entries from the highest index down, as the run's
// order goes, keeping the partial totals the decided entries reach under any
// reading; a branch is left when none of them, with a total the undecided
// entries can reach (each out, in full or discounted: a bit set per prefix),
// lies in [low, high]. So every branch walked leads to a match.
//   amounts 100, 50 (discounted 98, 49), 2%, target 147: combination 3
//     (100 + 50 = 150) has the reading {98 + 49} = 147 (both discounted);
//     combination 2 (50), 1 (100) none.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/common/exact.h"
#include "engine/long/reachable.h"

namespace quorvane::engine {

// A percentage --discount takes: a number above 0 and below 100, with or
// without a trailing "%".   "2" "2.5%" -> yes   "0" "100" "-1" "x" -> no
std::optional<ExactDecimal> discountPercentOf(const std::string& text);

// The exponent of the unit discounted amounts are rounded to: the cent, or
// the finest unit among `amounts` where that is finer.
//   1337.30, 5 -> -2      0.125 -> -3
std::int64_t discountUnitOf(const std::vector<ExactDecimal>& amounts);

// `amount` in units of 10^unitExponent less `percent`, rounded half away
// from zero to whole units.   133730 at 2 -> 131055   125 at 2 -> 123
BigInt discountedUnits(const BigInt& amount, const ExactDecimal& percent);

// The terms of the search in units: each amount in full and discounted.
struct DiscountTerms {
    std::vector<std::int64_t> full;
    std::vector<std::int64_t> discounted;
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::int64_t unitExponent = 0;
    int size() const { return static_cast<int>(full.size()); }
    bool hasReading(int i) const { return full[static_cast<std::size_t>(i)] != discounted[static_cast<std::size_t>(i)]; }
};

// The terms of amounts, sum and variance (a negative variance: the sum
// alone) at `percent`. Throws SpanRefusal where a value does not fit 64 bits.
DiscountTerms discountTermsOf(const std::vector<ExactDecimal>& amounts, const ExactDecimal& sum,
                              const ExactDecimal& variance, const ExactDecimal& percent);
// The same with the rounding unit given (a part of a list keeps the whole
// list's unit: discountUnitOf of all its amounts).
DiscountTerms discountTermsOf(const std::vector<ExactDecimal>& amounts, const ExactDecimal& sum,
                              const ExactDecimal& variance, const ExactDecimal& percent, std::int64_t unit);

// One matching reading: the combination's entries and those of them
// discounted, ascending.
struct Reading {
    Entries entries;
    Entries discounted;
};

// What the walk's rows of reachable totals may take.
inline constexpr std::size_t kDiscountBudgetBytes = std::size_t{256} << 20;

// Walks the matching readings in order, calling `found` with each until it
// returns false. Throws SpanRefusal before walking when the rows cannot be
// held in `budget`.
void walkDiscountReadings(const DiscountTerms& terms, const std::function<bool(const Reading&)>& found,
                          std::size_t budget = kDiscountBudgetBytes);

// The most amounts countDiscountReadings takes: 3^40 readings fit 64 bits.
inline constexpr int kDiscountCountLimit = 40;

// The number of matching readings (non-empty combinations). Throws
// SpanRefusal past kDiscountCountLimit amounts or when the counts cannot be
// held in `budget`.
std::uint64_t countDiscountReadings(const DiscountTerms& terms, std::size_t budget = kDiscountBudgetBytes);

}  // namespace quorvane::engine
