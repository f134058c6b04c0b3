#include "engine/split/binary_window.h"

#include <bit>
#include <span>

#include "engine/common/store.h"

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why the window's ranks hold every 48-bit match
//
// 1. A combination that matches has the real sum of its stored entries
//    within the window, and so, in doubles, window.low - H <= L <= window.high
//    - H for its high pattern's plain sum H and its low pattern's plain sum L
//    (engine/split/reach.cpp, 1 to 3). The plain low table is ascending, so those
//    low patterns are one run of ranks (engine/split/reach.h, windowRanks).
// 2. Each is then tested as the run tests it: its entries folded in list
//    order from 0 (the low ones, then the high ones), rounding after every
//    addition, and the match test on the sum. So the matches found are the
//    run's, and no other, whatever order the table gives them in.
//    Example: 10, 20 (low) and 5 (high) with target 35: the window about 35
//    holds the low pattern 10 + 20 beside the high 5, and its fold 10 + 20
//    + 5 is 35: a match.
// 3. Why (measured, 40 amounts without a match): the table of stored sums
//    was 64 of the 141 million instructions of the search, the plain low
//    table 37 million. Where reach lets a few high patterns through, their
//    windows hold a few ranks each, and folding those costs microseconds.
// ---------------------------------------------------------------------------

BinaryInWindow::BinaryInWindow(const Problem& problem, const std::vector<PatternSum>& low, int lowCount,
                               MatchWindow window)
    : low_(low), lowCount_(lowCount), window_(window), test_(problem.target, problem.variance) {
    for (const Wide entry : problem.entries) entries_.push_back(static_cast<double>(entry));
    highEntries_.assign(entries_.begin() + lowCount, entries_.end());
}

bool BinaryInWindow::appendMatches(std::uint32_t high, std::vector<std::uint32_t>& patterns, std::size_t limit) const {
    const RankRange ranks = windowRanks(low_, highEntries_, high, window_);
    if (ranks.end - ranks.first > limit) return false;
    for (std::size_t rank = ranks.first; rank < ranks.end; ++rank) {
        const std::uint32_t low = low_[rank].pattern;
        const double sum = storedFoldOf(entries_, static_cast<std::uint64_t>(combinationOf(high, low, lowCount_)));
        if (test_.matches(sum)) patterns.push_back(low);
    }
    return true;
}

}  // namespace quorvane::engine
