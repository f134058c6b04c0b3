#include "engine/split/nearest.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>
#include <optional>
#include <queue>

#include "amount/errors.h"
#include "engine/exact/exact_halves.h"
#include "engine/exact/exact_split.h"
#include "engine/common/merge.h"
#include "engine/split/reach.h"
#include "engine/split/split.h"

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why the walk beside the target finds the nearest combinations
//
// 1. By the stored difference. For a fixed high pattern D is non-decreasing
//    in the rank (engine/split/split.cpp, 5; engine/split/overflow.cpp), so |D| grows or stays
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
//    (engine/exact/exact_split.cpp, 6), with the exact magnitudes in the heap. An
//    overflow anywhere still raises the error where the 48-bit test is on:
//    the run through every combination would raise it.
//
// 3. The nearest are one set, whatever order the patterns come in. Nearer
//    (below) orders every pair of combinations (no two share a K), and the
//    walk ends a side only where nothing further on it can beat the
//    farthest kept (1), so the heap ends with the `count` first
//    combinations of that order, however the walk reached them. Hence any
//    high pattern none of whose combinations is as near as the `count`-th
//    nearest distance D can be left out unwalked: none of its
//    combinations is among them.
//
// 4. D in one sweep (64-bit exact units, no overflow possible, no range of
//    entry counts). With the high patterns' exact sums H ascending, the turn
//    T - H descends, so the first low rank at or above it only moves down:
//    one pass over both sorted halves, in order, offers every high pattern
//    its nearest low ranks on both sides to a heap of distances alone, each
//    side ending at the first rank no nearer than the farthest kept. That
//    heap ends holding the `count` smallest distances, the largest being D.
//    The same pass marks each high pattern whose nearest combination comes
//    within the farthest kept at its turn, which is never below D: every
//    pattern within D is marked, and only the marked are walked as in 2, in
//    the run's order.
//    Why the sweep (measured, 40 amounts of whole even cents, --nearest=10 against
//    the full search): walking every one of the 2^19 high patterns made a
//    binary search in a table of 2^21 exact sums for each (its last probes
//    cache misses, as in engine/split/reach.h) and a 48-bit search besides that
//    only looked for an overflow none could raise; with the exact table
//    (80 MiB) and the split's (32 MiB) built, it took 2.95x the full search.
//
// 5. Settled. The walk goes through the high patterns descending, so every
//    combination of a later pattern comes after every one kept. Once the
//    keeper is full, its farthest at D and holding all the combinations
//    nearer than D (the sweep counts them), a later combination is either
//    farther than D, or at D and tested after all those kept: none can
//    enter, and the walk ends. With whole even cents and an odd target
//    every nearest combination is one cent away, nearly every high pattern
//    has one, and the walk used to make a binary search in each.
//
// 6. The halves. quorvane-cli counts the matches before it lists the
//    nearest, and where that count splits the list with reach, the plain
//    halves its reach sweeps (engine/split/reach.h) are the sweep's. Where those round
//    to units (engine/exact/exact_halves.cpp) the sweep takes them, rounded in
//    place, instead of merging its own: at 40 amounts the merges were 73
//    of the 147 million instructions of the nearest's own work, the
//    rounding is 17 million.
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

    // From here on the keeper counts the kept combinations nearer than `distance`.
    void countNearerThan(Distance distance) { threshold_ = std::move(distance); }
    // Whether the keeper is full, its farthest at `farthest`, and `nearer`
    // of its combinations nearer than the threshold.
    bool holds(std::size_t nearer, const Distance& farthest) const {
        return kept_.size() == count_ && nearer_ == nearer && kept_.top().distance == farthest;
    }

    // Offers a candidate of high pattern `high`; false when this side of the
    // walk can end.
    bool offer(NearCandidate<Distance> candidate, std::uint32_t high) {
        if (candidate.k == 0) return true;  // the empty combination is not tested
        if (kept_.size() < count_) {
            keep(std::move(candidate));
            return true;
        }
        if (Nearer<Distance>()(candidate, kept_.top())) {
            if (threshold_ && kept_.top().distance < *threshold_) --nearer_;
            kept_.pop();
            keep(std::move(candidate));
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
    void keep(NearCandidate<Distance> candidate) {
        if (threshold_ && candidate.distance < *threshold_) ++nearer_;
        kept_.push(std::move(candidate));
    }

    std::size_t count_;
    int lowCount_;
    std::priority_queue<NearCandidate<Distance>, std::vector<NearCandidate<Distance>>, Nearer<Distance>> kept_;
    std::optional<Distance> threshold_;
    std::size_t nearer_ = 0;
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
    return storedSumOrInfinity(storedFoldOf(problem.entries, static_cast<std::uint64_t>(k)),
                               -static_cast<double>(problem.target));
}

// The split's two halves as exact sums, and the sweep over them (4).
template <class Half>
class ExactSweep {
public:
    // Sums, differences and distances in units, exact in this type.
    using Units = typename Half::Units;

    ExactSweep(const Problem& problem, int lowCount, ExactHalves<Half> halves)
        : lowCount_(lowCount), low_(std::move(halves.low)), high_(std::move(halves.high)) {
        for (const BigInt& entry : problem.exact->entries) entries_.push_back(entry.convert_to<std::int64_t>());
        target_ = problem.exact->target.convert_to<std::int64_t>();
    }

    // The high patterns ascending by sum, each with `visit(high, turnSum,
    // turn)`: turnSum = T - H and turn the first low rank at or above it.
    template <class Visit>
    void sweep(Visit visit) const {
        const auto target = static_cast<Units>(target_);
        std::size_t turn = low_.size();
        for (std::size_t rank = 0; rank < high_.size(); ++rank) {
            const auto high = high_[rank];
            const Units turnSum = target - high.sum;
            while (turn > 0 && low_[turn - 1].sum >= turnSum) --turn;
            visit(high.pattern, turnSum, turn);
        }
    }

    // One pass: one bit per high pattern, whether its nearest combination
    // (the empty one left out) lies within the `count`-th smallest distance
    // |L + H - T| of the combinations swept before it, or fewer than `count`
    // had been swept. That distance only shrinks as the sweep goes on and
    // ends as D, so every high pattern with a combination within D is
    // marked, and a few beyond it that the walk then passes through for
    // nothing (about count * ln(2^20) of 2^20 for 40 amounts, where the
    // distances are spread evenly). A second pass to mark exactly those
    // within D read both halves again: 40 amounts took 1.75 times the full
    // search, where the goal is 1.5.
    struct NearPatterns {
        std::vector<bool> marks;
        std::optional<std::int64_t> distance;  // D; none with fewer than `count` combinations
        std::size_t nearer = 0;                // how many combinations lie nearer than D
    };
    NearPatterns nearPatterns(std::size_t count) const {
        std::vector<bool> marks(high_.size(), false);
        std::priority_queue<Units> kept;  // the farthest on top
        const auto offer = [&](Units distance, bool empty) {
            if (empty) return true;
            if (kept.size() < count) {
                kept.push(distance);
                return true;
            }
            if (distance >= kept.top()) return false;
            kept.pop();
            kept.push(distance);
            return true;
        };
        const std::size_t size = low_.size();
        constexpr Units kNone = std::numeric_limits<Units>::max();
        sweep([&](std::uint32_t high, Units turnSum, std::size_t turn) {
            if (high != 0 && kept.size() == count) {
                // The usual case, in a few comparisons: no empty combination
                // here, and where neither nearest rank is nearer than the
                // farthest kept, both sides' first offers would fail.
                const Units farthest = kept.top();
                const Units above = turn < size ? low_[turn].sum - turnSum : kNone;
                const Units below = turn > 0 ? turnSum - low_[turn - 1].sum : kNone;
                if (above >= farthest && below >= farthest) {
                    // Unmarked unless one is exactly as near (marks start false).
                    if (above == farthest || below == farthest) marks[high] = true;
                    return;
                }
                marks[high] = true;  // one side is nearer than the farthest kept
            }
            std::size_t up = turn;
            while (up < low_.size() && isEmpty(high, up)) ++up;
            std::size_t down = turn;
            while (down > 0 && isEmpty(high, down - 1)) --down;
            const bool within = kept.size() < count ||
                                (up < low_.size() && low_[up].sum - turnSum <= kept.top()) ||
                                (down > 0 && turnSum - low_[down - 1].sum <= kept.top());
            marks[high] = within;
            for (std::size_t r = turn; r < low_.size() && offer(low_[r].sum - turnSum, isEmpty(high, r)); ++r) {
            }
            for (std::size_t r = turn; r-- > 0 && offer(turnSum - low_[r].sum, isEmpty(high, r));) {
            }
        });
        if (kept.size() < count) return {std::move(marks), std::nullopt, 0};
        const Units distance = kept.top();
        std::size_t nearer = 0;
        for (; !kept.empty(); kept.pop()) nearer += kept.top() < distance ? 1U : 0U;
        return {std::move(marks), static_cast<std::int64_t>(distance), nearer};
    }

    // The walk of 2 over one high pattern: `offer(low pattern, S - T)` from
    // its turn outward, upward, then downward, each side while it returns true.
    template <class Offer>
    void walkFromTarget(std::uint32_t high, Offer offer) const {
        std::int64_t turnUnits = target_;
        for (std::uint32_t bits = high; bits != 0; bits &= bits - 1) {
            turnUnits -= entries_[static_cast<std::size_t>(lowCount_ + std::countr_zero(bits))];
        }
        const auto turnSum = static_cast<Units>(turnUnits);
        const auto difference = [&](std::size_t r) { return static_cast<std::int64_t>(low_[r].sum - turnSum); };
        std::size_t turn = 0;  // the first rank at or above turnSum
        for (std::size_t end = low_.size(); turn < end;) {
            const std::size_t mid = turn + (end - turn) / 2;
            if (low_[mid].sum < turnSum) turn = mid + 1;
            else end = mid;
        }
        for (std::size_t r = turn; r < low_.size() && offer(low_[r].pattern, difference(r)); ++r) {
        }
        for (std::size_t r = turn; r-- > 0 && offer(low_[r].pattern, difference(r));) {
        }
    }

    std::size_t highPatterns() const { return high_.size(); }

private:
    bool isEmpty(std::uint32_t high, std::size_t rank) const { return high == 0 && low_[rank].pattern == 0; }

    int lowCount_;
    std::vector<std::int64_t> entries_;
    std::int64_t target_ = 0;
    Half low_;
    Half high_;
};

template <class Half>
std::vector<NearCombination> nearestBySweep(const Problem& problem, std::size_t count, ExactHalves<Half> halves) {
    const int lowCount = lowEntriesWithReach(problem);  // as the count before it splits
    const ExactSweep<Half> sweep(problem, lowCount, std::move(halves));
    const typename ExactSweep<Half>::NearPatterns candidates = sweep.nearPatterns(count);
    Keeper<BigInt> keeper(count, lowCount);
    if (candidates.distance) keeper.countNearerThan(BigInt(*candidates.distance));
    for (std::uint32_t high = static_cast<std::uint32_t>(sweep.highPatterns()); high-- > 0;) {
        if (!candidates.marks[high]) continue;  // nothing of it among the nearest (3)
        sweep.walkFromTarget(high, [&](std::uint32_t low, std::int64_t difference) {
            const std::int64_t k = combinationOf(high, low, lowCount);
            const BigInt exact(difference);
            return keeper.offer({BigInt(abs(exact)), k, NearCombination{k, 0, exact}}, high);
        });
        if (candidates.distance && keeper.holds(candidates.nearer, BigInt(*candidates.distance))) break;  // settled (5)
    }
    std::vector<NearCombination> nearest = keeper.nearestFirst();
    if (problem.binaryTest) {
        for (NearCombination& near : nearest) near.storedDifference = storedDifferenceOf(problem, near.k);
    }
    return nearest;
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

bool nearestSweepApplies(const Problem& problem) {
    return problem.size() >= 1 && problem.size() <= kSplitEntryLimit && problem.exact && problem.exact->small &&
           !rangeNarrows(problem.items, problem.size()) &&
           !(problem.binaryTest && OverflowPossible(problem.entries, problem.target));
}

std::vector<NearCombination> NearestCombinations(const Problem& problem, std::size_t count,
                                                ExactHalves<PlainHalfInUnits> halves) {
    if (count == 0) return {};
    return nearestBySweep(problem, count, std::move(halves));
}

std::vector<NearCombination> NearestCombinations(const Problem& problem, std::size_t count) {
    if (count == 0 || problem.size() < 1 || problem.size() > kSplitEntryLimit) return {};
    if (nearestSweepApplies(problem)) {
        return nearestBySweep(problem, count, exactHalvesOf(problem, lowEntriesWithReach(problem)));
    }
    if (problem.exact) return nearestByExact(problem, count);
    const Split split(problem, lowEntriesFor(problem.size()), OverflowPossible(problem.entries, problem.target));
    return nearestByStored(split, count);
}

}  // namespace quorvane::engine
