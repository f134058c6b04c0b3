#include "engine/split/listing.h"

#include "engine/exact/exact_window.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why the walk lists the run's matches in the run's order
//
// 1. The order. The run tests K from 2^n - 1 down to 1. With K = high * 2^m
//    + low, the high patterns go descending, and within one the matching low
//    patterns (engine/split/split.cpp, 5; engine/exact/exact_split.cpp, 4 and 5) are
//    reported descending: that is descending K. Between two reported matches
//    every combination failed the match test (the exact one where it is on,
//    else the 48-bit one; engine/common/problem.h), so a caller counting the
//    combinations passed over moves as the run does.
//    Example: 10, 20, 30 and target 30 split as 10, 20 (low, m = 2) and 30
//    (high): high 1 matches low 0 (K = 4, 30 alone); high 0 matches low 3
//    (K = 3, 10 + 20). The empty combination (K = 0) is never reported.
//
// 2. Overflow. Where the 48-bit fold is on and a combination of a high
//    pattern overflows, the matches above the highest such combination are
//    reported, then the overflow (engine/split/overflow.cpp): the run raises it
//    there, whatever the exact test says, and tests nothing below it. An
//    exact match below it is never reached, as in the run. With the exact
//    test on, the 48-bit split is then built for its overflow alone: its
//    intervals of 48-bit matches are not listed (a 48-bit match need not
//    add up: 1E12 + 0.49 is stored as 1E12), the exact side's are.
//
// 3. Checkpoints. After every 16th high pattern (high % 16 == 0, high > 0)
//    every combination from high * 2^m up has been tested, so a caller may
//    handle events there with the run's state after combination high * 2^m.
//    Where reach passes over whole blocks of 16 in a row (4), only the last
//    of them has its checkpoint: passing a block over takes a few
//    nanoseconds, and a caller reads its clock at every checkpoint.
//
// 4. Reach. Where no overflow is possible and one table holds every low
//    pattern, a high pattern that cannot bring any low sum into the window
//    of every match (engine/split/reach.cpp) has no match by either test: it is
//    passed over unsearched. The sweep that finds the others reads both
//    halves once, in order; a binary search per high pattern missed the
//    cache at every probe (engine/split/reach.h: 40 amounts, 564-712 ms for a
//    mid-range target against 252-276 ms for 0.01). The exact test then
//    tests only the low ranks inside the window (engine/exact/exact_window.cpp)
//    and builds no exact table, and from 20 entries the halves are even
//    (engine/split/reach.h, lowEntriesWithReach). The sweep runs over the plain
//    sums of both halves, before the table of stored sums: where no high
//    pattern reaches, the run has no match and that table is not built.
//    Building it was 64 of the 141 million instructions of a search over
//    40 amounts without a match, the plain sums of a half take 37 million.
//
// 5. Small ranges. Where the walk over the combinations of the range is the
//    smaller work (engine/split/enumerate.h), it lists the matches instead of the
//    split, in the same order (engine/split/enumerate.cpp, 1), with a checkpoint
//    every 4096 of its steps: every combination from the checkpoint up has
//    been tested.
//
// 6. Windows. Where reach lets only a few high patterns through (at most
//    one per 256 low ranks, engine/split/binary_window.h), the 48-bit matches of
//    each are found among the ranks of the plain low table inside its
//    window, each combination folded and tested as the run tests it
//    (engine/split/binary_window.cpp), and the table of stored sums is not built.
//    A window of more than 4,096 ranks builds that table after all, and
//    the split serves from that pattern on: the same matches either way.
//
// 7. The exact test alone. Where the exact test is on and reach applies,
//    its matches are the exactly tested ranks of the plain low table inside
//    each reaching pattern's window (engine/exact/exact_window.cpp, 1: the table
//    of stored folds or the plain one, either holds them), however many
//    patterns reach; no overflow is possible there, so the 48-bit split has
//    nothing to give and is not built. Once the windows scanned hold more
//    ranks in all than the exact table has sums to build (2^m + 2^(n - m);
//    amounts near 8E14 in cents give windows of billions of cents, and
//    40 of them took 10 s in windows, 0.5 s with the table), the exact table
//    serves from that pattern on: it never costs more than the windows
//    already took, and the walk's first matches do not wait for it. Both
//    give the same matches. Without reach the split is built only where an
//    overflow is possible (2), for its overflow alone.
// ---------------------------------------------------------------------------

namespace {

constexpr std::uint32_t kCheckpointMask = 15;
constexpr std::uint64_t kWalkStepsPerCheckpoint = 4096;
}  // namespace

Listing::Listing(Problem problem)
    : problem_(std::move(problem)),
      lowCount_(lowEntriesWithReach(problem_)),
      nextHigh_((std::int64_t{1} << (problem_.size() - lowCount_)) - 1) {
    if (enumerationPays(problem_)) {
        walk_.emplace(problem_);
        return;
    }
    const bool overflowPossible = OverflowPossible(problem_.entries, problem_.target);
    if (reachApplies(problem_, overflowPossible)) {
        PlainHalves halves = plainHalves(problem_, lowCount_);
        reach_ = plainReach(problem_, halves);
        if (reach_->count() == 0) return;  // no match anywhere: no table is needed (4)
        if (problem_.exact) {
            plainLow_ = std::move(halves.low);  // the exact test alone, in windows (7)
            window_ = matchWindow(problem_);
            exact_ = makeExactInWindow(problem_, plainLow_, lowCount_, window_);
            exactInWindows_ = true;
            windowRankBudget_ = (std::uint64_t{1} << lowCount_) + (std::uint64_t{1} << (problem_.size() - lowCount_));
            for (std::size_t i = static_cast<std::size_t>(lowCount_); i < problem_.entries.size(); ++i) {
                highPlain_.push_back(static_cast<double>(problem_.entries[i]));
            }
            return;
        }
        if (windowsPay(reach_->count(), halves.low.size())) {
            // A few high patterns reach: their windows in the plain table (6).
            plainLow_ = std::move(halves.low);
            binaryWindow_.emplace(problem_, plainLow_, lowCount_, matchWindow(problem_));
            return;
        }
    }
    // The 48-bit split: the matches without the exact test, else its overflow alone (2, 7).
    if (problem_.binaryTest && (!problem_.exact || overflowPossible)) split_.emplace(problem_, lowCount_, overflowPossible);
    if (problem_.exact) exact_ = makeExactSide(problem_, lowCount_);
}

// The walk's steps as the listing's; its checkpoints from 2^n on (before the
// first combination) are no places to stop.
Listing::Step Listing::nextOfWalk() {
    const std::int64_t total = (std::int64_t{1} << problem_.size()) - 1;
    for (;;) {
        const EnumerationStep step = walk_->next(kWalkStepsPerCheckpoint);
        switch (step.kind) {
            case EnumerationStep::Kind::Match: return {Step::Kind::Match, step.k};
            case EnumerationStep::Kind::Checkpoint:
                if (step.k <= total) return {Step::Kind::Checkpoint, step.k};
                break;
            case EnumerationStep::Kind::End: return {Step::Kind::End, 0};
        }
    }
}

Listing::Step Listing::next() {
    if (walk_) return nextOfWalk();
    for (;;) {
        if (pendingAt_ < pending_.size()) {
            return {Step::Kind::Match, combinationOf(currentHigh_, pending_[pendingAt_++], lowCount_)};
        }
        if (overflow_) return {Step::Kind::Overflow, *std::exchange(overflow_, std::nullopt)};
        if (checkpoint_) return {Step::Kind::Checkpoint, *std::exchange(checkpoint_, std::nullopt)};
        if (nextHigh_ < 0) return {Step::Kind::End, 0};
        if (reach_ && !passUnreached()) {
            // No pattern of the block reaches, nor of the blocks below it up
            // to one that does: the lowest of the last such block is the
            // checkpoint, as scanHighPattern would report it there (3).
            std::int64_t blockLowest = nextHigh_ + 1;
            while (nextHigh_ >= 0 && !passUnreached()) blockLowest = nextHigh_ + 1;
            if (blockLowest != 0) {
                return {Step::Kind::Checkpoint, combinationOf(static_cast<std::uint32_t>(blockLowest), 0, lowCount_)};
            }
            continue;
        }
        scanHighPattern(static_cast<std::uint32_t>(nextHigh_--));
    }
}

// The high patterns that reach no match (4) are passed over a block at a
// time, down to the lowest of the current block of 16: nextHigh_ becomes the
// highest that reaches (true) or, when none does, the pattern below the
// block (false). 40 amounts leave about one high pattern in a thousand, and
// a scan of each of the others, with a checkpoint every 16, cost more than
// the sweep that found them.
bool Listing::passUnreached() {
    const auto blockLowest = static_cast<std::uint64_t>(nextHigh_) & ~std::uint64_t{kCheckpointMask};
    const std::int64_t reaching = reach_->highestReachingIn(blockLowest, static_cast<std::uint64_t>(nextHigh_));
    nextHigh_ = reaching >= 0 ? reaching : static_cast<std::int64_t>(blockLowest) - 1;
    return reaching >= 0;
}

void Listing::scanHighPattern(std::uint32_t high) {
    currentHigh_ = high;
    pending_.clear();
    pendingAt_ = 0;
    std::int64_t overflowPattern = -1;
    const bool reachable = !reach_ || reach_->reaches(high);  // engine/split/reach.cpp, 3
    if (binaryWindow_ && !split_ && reachable &&
        !binaryWindow_->appendMatches(high, pending_, BinaryInWindow::kRankLimit)) {
        split_.emplace(problem_, lowCount_, false);  // a crowded window: the table pays from here on (6)
    }
    if (split_ && reachable) {
        const auto [firstTable, endTable] = split_->tablesFor(high);
        for (std::size_t table = firstTable; table < endTable; ++table) {
            const HighPatternRanks ranks = split_->scan(high, table);
            overflowPattern = std::max(overflowPattern, ranks.overflowPattern);
            if (exact_) continue;  // the exact test alone matches (2)
            for (std::size_t rank = ranks.first; rank < ranks.end; ++rank) pending_.push_back(split_->patternAt(table, rank));
        }
    }
    if (exact_ && reachable) {
        if (exactInWindows_) {
            const RankRange ranks = windowRanks(plainLow_, highPlain_, high, window_);
            windowRanksTested_ += ranks.end - ranks.first;
            if (windowRanksTested_ > windowRankBudget_) {
                exact_ = makeExactSide(problem_, lowCount_);  // crowded windows: the table from here on (7)
                exactInWindows_ = false;
            }
        }
        exact_->appendMatches(high, pending_);
    }
    std::sort(pending_.begin(), pending_.end(), std::greater<>());
    pending_.erase(std::unique(pending_.begin(), pending_.end()), pending_.end());
    // Only the matches above the first overflowing combination are reached (2),
    // and the empty combination is not tested.
    const auto reached = std::find_if(pending_.begin(), pending_.end(), [&](std::uint32_t low) {
        return static_cast<std::int64_t>(low) <= overflowPattern || (high == 0 && low == 0);
    });
    pending_.erase(reached, pending_.end());
    if (overflowPattern >= 0) {
        overflow_ = combinationOf(high, static_cast<std::uint32_t>(overflowPattern), lowCount_);
    } else if ((high & kCheckpointMask) == 0 && high != 0) {
        checkpoint_ = combinationOf(high, 0, lowCount_);
    }
}

bool CombinationMatches(const Problem& problem, std::uint64_t k) {
    if (problem.exact) return ExactTest(*problem.exact).matches(k);  // the exact test alone
    return problem.binaryTest && MatchTest(problem.target, problem.variance).matches(storedFoldOf(problem.entries, k));
}

}  // namespace quorvane::engine
