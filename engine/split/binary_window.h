#pragma once
// The 48-bit test's matches of the split without a table of stored sums:
// for each high pattern that reach lets through, the few ranks of the plain
// low table inside the window of every match, each combination folded in
// full and tested. The argument is in engine/split/binary_window.cpp.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/common/problem.h"
#include "engine/split/reach.h"
#include "engine/split/split.h"

namespace quorvane::engine {

// Over a split with reach (the 48-bit test on, no range of entry counts, no
// overflow possible): `low` is the plain low table (plainHalves, split after
// `lowCount` entries), `window` the problem's match window. The table must
// outlive it.
//   10, 20 (low), 5 (high), target 35, variance 0: high 1 (plain sum 5):
//     the ranks with sums in about [30, 30] hold pattern 3, whose fold
//     10 + 20 + 5 is 35: it matches
//   the same, target 36: no rank in the window, no match
//   the same, target 35, limit 0: one rank in the window: false
class BinaryInWindow {
public:
    BinaryInWindow(const Problem& problem, const std::vector<PatternSum>& low, int lowCount, MatchWindow window);

    // Appends every low pattern whose combination with `high` matches the
    // 48-bit test, in rank order, and returns true; where the window holds
    // more than `limit` ranks, appends nothing and returns false (a table
    // of stored sums then finds them in a few searches instead).
    bool appendMatches(std::uint32_t high, std::vector<std::uint32_t>& patterns, std::size_t limit) const;

    // How many ranks a window may hold before a table of stored sums pays:
    // folding one combination costs about what a search of the table does.
    static constexpr std::size_t kRankLimit = 4096;

private:
    const std::vector<PatternSum>& low_;
    int lowCount_;
    MatchWindow window_;
    MatchTest test_;
    std::vector<double> entries_;      // every stored entry, in list order
    std::vector<double> highEntries_;  // the high ones, for the window
};

// Whether a search whose reach lets `reaching` of its high patterns through
// tests their windows (BinaryInWindow) instead of building the table of
// stored sums: building that table costs about one search of it per low
// rank, a window's search and folds a few hundred: at most one reaching
// pattern per 256 low ranks.
//   40 amounts (2^20 low ranks): up to 4,096 reaching;  32 amounts: up to 256
inline bool windowsPay(std::uint64_t reaching, std::size_t lowRanks) { return reaching * 256 <= lowRanks; }

}  // namespace quorvane::engine
