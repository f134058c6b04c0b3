#pragma once
// The matches of a list past 40 entries, one at a time in the run's order:
// combination numbers from 2^n - 1 down, that is the combination holding the
// highest entries first. A combination matches by the exact test alone: its
// exact total lies in [target - variance, target + variance] (the target
// alone for a negative variance), and it holds least..most entries.
//
// A walk from entry n-1 down to entry 0 that takes an entry before leaving
// it out, and goes into a branch only where the rows of reachable totals
// (engine/long/reachable.h) say the entries left below can still complete a
// match, so no branch without a match is entered: each next match costs at
// most about 2n queries of the rows.
//
// Examples (exact test, variance 0):
//   10, 20, 30, target 30: {2} (30), then {0, 1} (10 + 20), then none
//   -5, 5, 10, target 10:  {0, 1, 2}, then {2}
//   1, 1, 1, target 2:     {1, 2}, {0, 2}, {0, 1}
//   target 0 with 5, -5:   {0, 1} only (the empty combination is never tested)

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/common/problem.h"
#include "engine/long/reachable.h"

namespace quorvane::engine {

class LongListing {
public:
    // Builds the rows over the entries some match can hold (the matches
    // name the list's own indices); throws SpanRefusal (before searching)
    // where they cannot be held.
    explicit LongListing(const Problem& problem, std::size_t budget = kReachableBudgetBytes);
    // The matches with exact total in [from, to] (within the rows' own
    // [low, high]) over rows already built: the nearest combinations walk
    // one exact total at a time.
    LongListing(std::shared_ptr<ReachableTotals> totals, const LongTerms& terms, std::int64_t from, std::int64_t to);

    // The next match in the run's order, or none when the run is done.
    std::optional<Entries> next();
    const LongTerms& terms() const { return terms_; }
    const ReachableTotals& totals() const { return *totals_; }

private:
    bool completes(int level, std::int64_t partial, int count);
    void descend();
    bool backtrack();

    LongTerms terms_;
    std::shared_ptr<ReachableTotals> totals_;
    std::int64_t from_ = 0;
    std::int64_t to_ = 0;
    bool started_ = false;
    bool done_ = false;
    int level_ = 0;                 // entries level_..n-1 are decided
    std::int64_t partial_ = 0;      // their total in the combination
    int count_ = 0;                 // and how many of them it holds
    std::vector<char> taken_;       // taken_[i]: entry i is in the combination
    // The list's index of each entry searched (entries no match can hold are
    // passed over); empty where the walk shares rows built elsewhere.
    std::vector<int> kept_;
};

// The number of sets of entry counts the rows keep for these terms: 1 when
// every count from 1 to n is allowed, else most + 1.
int layersFor(const LongTerms& terms);

}  // namespace quorvane::engine
