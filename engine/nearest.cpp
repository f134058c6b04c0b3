#include "engine/nearest.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <queue>

#include "amount/errors.h"
#include "engine/exact_split.h"
#include "engine/split.h"

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why the walk beside the target finds the nearest combinations
//
// 1. By the stored difference. For a fixed high pattern D is non-decreasing
//    in the rank (engine/split.cpp, 5; engine/overflow.cpp), so |D| grows or stays
//    going up from the first rank with D >= 0 and going down from the rank
//    below it. Both sides are walked outward and each rank offered to a heap
//    of the `count` best so far (smaller |D| first, then the higher K, which
//    the run tests first). A side ends at the first rank that is farther
//    than the farthest kept, or as far but tested after it: every rank
//    beyond is no nearer, and when the farthest kept belongs to a higher
//    pattern every combination of this pattern is tested after it. So
//    nothing that belongs among the nearest is passed by. A list where any
//    combination overflows raises the error, as a run through every
//    combination would.
//    Example: 10, 20, 30.01 and target 30, count 3: D of K = 3 is 0, of
//    K = 4 +0.01, of K = 2 -10 and of K = 5 +10.01: K = 3, 4, 2.
//
// 2. By the exact difference. The same walk over the exact table, whose
//    differences L - (T - H) grow in magnitude going outward from the turn
//    (engine/exact_split.cpp, 6), with the exact magnitudes in the heap. An
//    overflow anywhere still raises the error where the 48-bit test is on:
//    the run through every combination would raise it.
// ---------------------------------------------------------------------------

namespace {

// Nearer first: the smaller magnitude of the difference, and of two equally
// near the one the run tests first (the higher K).
template <class Distance>
struct NearCandidate {
    Distance distance;
    std::int64_t k;
    NearCombination near;
};

template <class Distance>
struct Nearer {
    bool operator()(const NearCandidate<Distance>& a, const NearCandidate<Distance>& b) const {
        return a.distance < b.distance || (a.distance == b.distance && a.k > b.k);
    }
};

// The `count` nearest so far, the farthest on top, and the rule that ends a
// side of the walk.
template <class Distance>
class Keeper {
public:
    Keeper(std::size_t count, int lowCount) : count_(count), lowCount_(lowCount) {}

    // Offers a candidate of high pattern `high`; false when this side of the
    // walk can end.
    bool offer(NearCandidate<Distance> candidate, std::uint32_t high) {
        if (candidate.k == 0) return true;  // the empty combination is not tested
        if (kept_.size() < count_) {
            kept_.push(std::move(candidate));
            return true;
        }
        if (Nearer<Distance>()(candidate, kept_.top())) {
            kept_.pop();
            kept_.push(std::move(candidate));
            return true;
        }
        // Farther ranks on this side are no nearer. An equally near one can
        // still come first in the run's order only when the farthest kept is
        // of this high pattern (one of a higher pattern comes before every
        // combination of this one).
        return candidate.distance == kept_.top().distance &&
               static_cast<std::uint64_t>(kept_.top().k) >> lowCount_ == high;
    }

    std::vector<NearCombination> nearestFirst() {
        std::vector<NearCombination> nearest;
        for (; !kept_.empty(); kept_.pop()) nearest.push_back(kept_.top().near);
        std::reverse(nearest.begin(), nearest.end());
        return nearest;
    }

private:
    std::size_t count_;
    int lowCount_;
    std::priority_queue<NearCandidate<Distance>, std::vector<NearCandidate<Distance>>, Nearer<Distance>> kept_;
};

// Raises the overflow where any combination of the high pattern overflows.
void checkOverflow(const std::optional<Split>& split, std::uint32_t high) {
    if (!split) return;
    const auto [firstTable, endTable] = split->tablesFor(high);
    for (std::size_t table = firstTable; table < endTable; ++table) {
        if (split->scan(high, table).overflowPattern >= 0) throw FloatOverflowError();
    }
}

std::vector<NearCombination> nearestByStored(const Split& split, std::size_t count) {
    Keeper<Wide> keeper(count, split.lowCount());
    for (std::uint32_t high = std::uint32_t{1} << split.highCount(); high-- > 0;) {
        const auto [firstTable, endTable] = split.tablesFor(high);
        for (std::size_t table = firstTable; table < endTable; ++table) {
            if (split.scan(high, table).overflowPattern >= 0) throw FloatOverflowError();
            split.walkFromTarget(high, table, [&](std::size_t rank, Wide difference) {
                const std::int64_t k = combinationOf(high, split.patternAt(table, rank), split.lowCount());
                return keeper.offer({abs(difference), k, NearCombination{k, difference, std::nullopt}}, high);
            });
        }
    }
    return keeper.nearestFirst();
}

// The stored difference of combination k: its entries folded in list order,
// rounding after every addition, then the difference rounded.
Wide storedDifferenceOf(const Problem& problem, std::int64_t k) {
    Wide sum = 0;
    for (auto bits = static_cast<std::uint64_t>(k); bits != 0; bits &= bits - 1) {
        sum = storedOrInfinity(sum + problem.entries[static_cast<std::size_t>(std::countr_zero(bits))]);
    }
    return storedOrInfinity(sum - problem.target);
}

std::vector<NearCombination> nearestByExact(const Problem& problem, std::size_t count) {
    const int n = problem.size();
    const int lowCount = lowEntriesFor(n);
    std::optional<Split> split;
    if (problem.binaryTest) split.emplace(problem, lowCount, OverflowPossible(problem.entries, problem.target));
    const std::unique_ptr<ExactSide> exact = makeExactSide(problem, lowCount);
    Keeper<BigInt> keeper(count, lowCount);
    for (std::uint32_t high = std::uint32_t{1} << (n - lowCount); high-- > 0;) {
        checkOverflow(split, high);
        const auto [firstTable, endTable] = exact->tablesFor(high);
        for (std::size_t table = firstTable; table < endTable; ++table) {
            exact->walkFromTarget(high, table, [&](std::uint32_t low, const BigInt& difference) {
                const std::int64_t k = combinationOf(high, low, lowCount);
                return keeper.offer({BigInt(abs(difference)), k, NearCombination{k, 0, difference}}, high);
            });
        }
    }
    std::vector<NearCombination> nearest = keeper.nearestFirst();
    if (split) {
        for (NearCombination& near : nearest) near.storedDifference = storedDifferenceOf(problem, near.k);
    }
    return nearest;
}

}  // namespace

std::size_t NearestBytesPerCombination() {
    const std::size_t heapEntry = std::max(sizeof(NearCandidate<BigInt>), sizeof(NearCandidate<Wide>));
    return 2 * heapEntry + 2 * sizeof(NearCombination);
}

std::vector<NearCombination> NearestCombinations(const Problem& problem, std::size_t count) {
    if (count == 0 || problem.size() < 1 || problem.size() > kSplitEntryLimit) return {};
    if (problem.exact) return nearestByExact(problem, count);
    const Split split(problem, lowEntriesFor(problem.size()), OverflowPossible(problem.entries, problem.target));
    return nearestByStored(split, count);
}

}  // namespace quorvane::engine
