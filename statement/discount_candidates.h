#pragma once
// Each sum's candidates with a cash discount (quorvane-cli --sums with
// --discount): the combinations of the amounts it may take of which some
// reading (each amount in full or less the percentage; see
// engine/long/discount_search.h) matches it by the exact test, in the run's
// order, each combination once. The reading a sum is shown with is its
// combination's first matching reading: the one without discount where
// that matches, else the discounted set smallest as a combination number.
// A part of the list (a sum's scope, the amounts left free) keeps the
// whole list's rounding unit, so an amount has one discounted value
// whichever search meets it.
//
// Examples (amounts 100, 98, 50; 2%; entries 0 to 2):
//   sum 98    -> {0} (100 less 2%), {1}; {0}'s reading discounts entry 0
//   sum 147   -> {1, 2} (98 + 49), {0, 2} (98 + 49)
//   sum 148, free past {0} -> {1, 2} (98 + 50)

#include <cstdint>
#include <string>
#include <vector>

#include "amount/exact_decimal.h"
#include "statement/candidates.h"
#include "statement/narrowing.h"

namespace quorvane::statement {

class DiscountCandidates {
public:
    // `scopes`: one per sum, or none: every sum takes the whole list (their
    // required amounts are not taken: the caller refuses references).
    // Throws ConversionError for a text that is no number.
    DiscountCandidates(const std::vector<std::string>& amounts, const std::vector<std::string>& sums,
                       const std::string& variance, const ExactDecimal& percent, std::vector<SumScope> scopes,
                       StopRequest stop = {});

    // The first `most` combinations matching sum `sum` in some reading, in
    // the run's order. Throws engine::SpanRefusal, SearchStopped.
    std::vector<Combination> candidates(int sum, std::int64_t most);
    // The same over the amounts of its scope `taken` leaves free.
    std::vector<Combination> freeCandidates(int sum, const std::vector<bool>& taken, std::int64_t most);
    // The discounted entries of `combination`'s first reading matching `sum`
    // (none where no reading does).
    std::vector<int> discountedOf(int sum, const Combination& combination) const;
    // Entry `entry`'s discounted value, with at least two decimals.
    std::string discountedValueOf(int entry) const;
    // The exact total of that reading, with at least two decimals.
    std::string totalOf(int sum, const Combination& combination) const;

private:
    std::vector<int> scopeOf(int sum) const;
    std::vector<Combination> search(int sum, const std::vector<int>& list, std::int64_t most) const;

    std::vector<ExactDecimal> amounts_;
    std::vector<ExactDecimal> sums_;
    ExactDecimal variance_;
    ExactDecimal percent_;
    std::int64_t unit_;
    std::vector<SumScope> scopes_;
    StopRequest stop_;
};

}  // namespace quorvane::statement
