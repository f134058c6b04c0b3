#pragma once
// Past 40 amounts: each sum's candidates from the walk over reachable totals
// (engine/long/long_listing.h), on the exact test alone, in the run's order, as
// quorvane-cli's single-sum run past 40 amounts lists them.
//
// The rows of reachable totals depend on a sum only through the window of
// matching totals [low, high] each row is clipped to (engine/long/reachable.h):
// rows built for a wider [low, high] answer every narrower one inside it
// with the same matches in the same order. So the sums whose amounts come
// to the same units share one set of rows over the union of their windows
// where that set costs no more than theirs one by one: 50 sums of 2 to 8
// invoices over 1,000 amounts of up to 5,000.00 (sums up to 40,000.00, 4E6
// cents) build one set of rows about 4E6 bits wide instead of 50 sets of
// up to that width. A sum far from the others (one of 10 among sums of 10^6)
// is searched over rows of its own, and so is every sum where rows keeping
// entry counts (an --items range) would be too wide to hold whole
// (long_candidates.cpp, 2).
//
// Examples (exact values, variance 0):
//   100 amounts "1", sums "2", "3": one set of rows over [2, 3]; sum 0's
//     candidates {98, 99}, {97, 99}, ... as the single-sum run lists them
//   sums "2", "1000000" over amounts up to 10: each its own rows (the
//     union's rows would be far wider than both)

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "amount/exact_decimal.h"
#include "engine/common/problem.h"
#include "engine/long/reachable.h"
#include "statement/candidates.h"

namespace quorvane::statement {

class LongCandidates {
public:
    // The amounts' exact values in list order (more than 40 of them); per
    // sum its exact value, none for a sum that is no number (it is never
    // asked for); the variance and the entry counts apply to every sum.
    // `budget`: what one set of rows may take (tests pass less).
    LongCandidates(std::vector<ExactDecimal> amounts, std::vector<std::optional<ExactDecimal>> sums,
                   ExactDecimal variance, engine::EntryRange items,
                   std::size_t budget = engine::kReachableBudgetBytes);
    ~LongCandidates();
    LongCandidates(const LongCandidates&) = delete;
    LongCandidates& operator=(const LongCandidates&) = delete;

    // The first `most` matches of sum `sum` (at least 1). Throws
    // engine::SpanRefusal where the sum's own totals cannot be held, and
    // SearchStopped where `stop` says so between matches.
    std::vector<Combination> candidates(int sum, std::int64_t most, const StopRequest& stop = {});

    // How many sets of rows were built so far (shared ones count once).
    int rowSetsBuilt() const { return rowSetsBuilt_; }
    // Whether sum `sum` is searched over rows shared with other sums.
    bool sharesRows(int sum) const;

private:
    struct Group;
    struct SumPlan {
        int group = -1;  // the sums sharing rows; -1: searched over rows of its own
        std::int64_t from = 0;
        std::int64_t to = -1;
    };

    engine::Problem problemOf(int sum) const;
    void plan();
    std::vector<Combination> alone(int sum, std::int64_t most, const StopRequest& stop);
    std::vector<Combination> shared(int sum, std::int64_t most, const StopRequest& stop);

    std::vector<ExactDecimal> amounts_;
    std::vector<std::optional<ExactDecimal>> sums_;
    ExactDecimal variance_;
    engine::EntryRange items_;
    std::size_t budget_;
    std::vector<SumPlan> plans_;
    std::vector<std::unique_ptr<Group>> groups_;
    int rowSetsBuilt_ = 0;
};

}  // namespace quorvane::statement
