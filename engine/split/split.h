#pragma once
// The split search's tables: the low half's partial sums, sorted, and for
// each high pattern the ranks of the low table whose combinations match the
// 48-bit test, found by searching instead of folding every combination.
// The argument is in engine/split/split.cpp; overflow's part in engine/split/overflow.cpp.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "amount/real48.h"
#include "engine/common/merge.h"
#include "engine/common/problem.h"
#include "engine/common/store.h"

namespace quorvane::engine {

// The match test in its two monotone halves (split.cpp, 4), in doubles: the
// sums, the target and the variance are stored values (or infinities), each
// exact as a double.
class MatchTest {
public:
    MatchTest(Wide target, Wide variance)
        : target_(static_cast<double>(target)), variance_(static_cast<double>(variance)) {}

    // A: the sum is at or above the lower edge of the matching sums.
    bool reachesLowEdge(double sum) const { return sum >= target_ || difference(sum) >= -variance_; }
    // B: the sum is above the upper edge of the matching sums.
    bool passesHighEdge(double sum) const { return sum > target_ && difference(sum) > variance_; }
    // The whole test: A and not B.
    bool matches(double sum) const { return reachesLowEdge(sum) && !passesHighEdge(sum); }
    // The stored difference from the target; an infinity where it overflows
    // (and for an infinite sum).
    double difference(double sum) const { return storedSumOrInfinity(sum, -target_); }
    // Where the edges lie, roughly; only used as the start of a search.
    double lowEdgeGuess() const { return target_ - std::max(variance_, 0.0); }
    double highEdgeGuess() const { return target_ + std::max(variance_, 0.0); }

private:
    double target_;
    double variance_;
};

// The first rank in [lo, hi) where the non-decreasing predicate holds (hi
// when none): gallops from the guess, then halves what is left.
//   holds = rank >= 5, lo 0, hi 10, any guess -> 5;  holds never -> 10
template <class Predicate>
std::size_t firstTrue(std::size_t lo, std::size_t hi, std::size_t guess, Predicate holds) {
    guess = std::clamp(guess, lo, hi);
    // Ranks below `lo` fail and ranks from `hi` on hold; the answer lies in [lo, hi].
    if (guess == hi || holds(guess)) {
        hi = guess;
        for (std::size_t step = 1; hi > lo; step *= 2) {
            const std::size_t probe = hi - std::min(step, hi - lo);
            if (!holds(probe)) {
                lo = probe + 1;
                break;
            }
            hi = probe;
        }
    } else {
        lo = guess + 1;
        for (std::size_t step = 1; lo < hi; step *= 2) {
            const std::size_t probe = lo + std::min(step, hi - lo) - 1;
            if (holds(probe)) {
                hi = probe;
                break;
            }
            lo = probe + 1;
        }
    }
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (holds(mid)) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

// One low pattern and its partial sum. A stored amount is exact as a double
// (40 of its 53 significand bits, 2^-128..2^127 inside its normal range).
using LowPartial = SumEntry<double>;

// The partial sums of all 2^lowCount patterns of the first lowCount entries,
// ascending (equal sums side by side), each the fold of its entries in list
// order from 0; an infinity where an addition overflows.
std::vector<LowPartial> buildLowTable(const std::vector<Wide>& entries, int lowCount);

// Entries in the low half: one more than half, because a bigger table is
// built in linear time while every high pattern costs a search (measured: 20
// entries take about half the time of an even split).
//   n = 30 -> 16     n = 1 -> 1     n = 40 -> 21
inline int lowEntriesFor(int n) { return std::min(n, n / 2 + 1); }

// The combination number of a high and a low pattern.
inline std::int64_t combinationOf(std::uint32_t high, std::uint32_t low, int lowCount) {
    return static_cast<std::int64_t>((std::uint64_t{high} << lowCount) | low);
}

// Whether the list holds every combination of 1..n entries (no range narrows it).
inline bool rangeNarrows(const EntryRange& items, int n) { return items.least > 1 || items.most < n; }

// What the split finds for one high pattern in one low table.
struct HighPatternRanks {
    std::size_t first = 0;  // the matching ranks of the low table: [first, end)
    std::size_t end = 0;
    // The highest low pattern whose combination raises the overflow (a sum or
    // the difference beyond the range), or -1 when none does.
    std::int64_t overflowPattern = -1;
};

// The sorted low partial sums of one set of low patterns, and for the
// overflow search the highest pattern over every prefix and suffix.
struct LowTable {
    std::vector<LowPartial> sums;
    std::vector<std::int32_t> prefixMaximum;  // [r]: the highest pattern among the ranks below r; -1 none
    std::vector<std::int32_t> suffixMaximum;  // [r]: among the ranks from r on
};

// The low tables of a list and the 48-bit match test, and for each high
// pattern the ranks that match and the first combination that overflows.
// When the combinations are limited to a range of entry counts, the low
// patterns are kept in one table per entry count (each still sorted: the
// full table split in its order), and a high pattern of h entries meets only
// the tables of counts least - h .. most - h. The problem must outlive it.
class Split {
public:
    Split(const Problem& problem, int lowCount, bool overflowPossible);

    int lowCount() const { return lowCount_; }
    int highCount() const { return static_cast<int>(entries_.size()) - lowCount_; }

    // The tables whose patterns join the high pattern: [first, second).
    std::pair<std::size_t, std::size_t> tablesFor(std::uint32_t high) const;
    std::uint32_t patternAt(std::size_t table, std::size_t rank) const { return tables_[table].sums[rank].pattern; }
    // The sorted low partial sums of every low pattern, when one table holds
    // them all (no range of entry counts); none otherwise.
    const std::vector<LowPartial>* wholeTable() const { return byCount_ ? nullptr : &tables_[0].sums; }
    // Hands the whole table over where one holds them all, leaving it empty
    // (the split is then done with); an empty table otherwise.
    std::vector<LowPartial> releaseWholeTable() { return byCount_ ? std::vector<LowPartial>{} : std::move(tables_[0].sums); }

    HighPatternRanks scan(std::uint32_t high, std::size_t tableIndex) const;

    // The 48-bit test of one combination of a high and a low pattern.
    bool matches(std::uint32_t high, std::uint32_t low) const;

    // Offers the ranks of a table to `offer(rank, difference)` outward from
    // where the difference of the high pattern's combinations turns from
    // negative to non-negative: first upward, then downward, each side for as
    // long as `offer` returns true. The magnitudes of the differences grow
    // (or stay) along each side, so the nearest ranks are offered first.
    template <class Offer>
    void walkFromTarget(std::uint32_t high, std::size_t tableIndex, Offer offer) const {
        const std::vector<LowPartial>& low = tables_[tableIndex].sums;
        const std::size_t size = low.size();
        if (size == 0) return;
        HighFold fold(*this, high, low);
        const auto difference = [&](std::size_t rank) { return test_.difference(fold.finalSum(rank)); };
        const double key = test_.lowEdgeGuess() - fold.roughHigh();
        const auto guess =
            static_cast<std::size_t>(std::lower_bound(low.begin(), low.end(), key, sumBelow) - low.begin());
        const std::size_t turn = firstTrue(0, size, guess, [&](std::size_t rank) { return difference(rank) >= 0; });
        for (std::size_t rank = turn; rank < size && offer(rank, difference(rank)); ++rank) {
        }
        for (std::size_t rank = turn; rank-- > 0 && offer(rank, difference(rank));) {
        }
    }

private:
    // The rest of the fold for one high pattern: its entries in list order,
    // applied to the low partial sum of a rank of one table.
    class HighFold {
    public:
        HighFold(const Split& split, std::uint32_t high, const std::vector<LowPartial>& low);
        // The plain sum of the high entries; only a guess's start.
        double roughHigh() const { return roughHigh_; }
        // The exact final sum for a low partial sum (an infinity where an
        // addition overflows).
        double foldFrom(double sum) const {
            for (std::size_t i = 0; i < stepCount_; ++i) sum = storedSumOrInfinity(sum, steps_[i]);
            return sum;
        }
        // The same for the low partial sum of a rank. The searches for both
        // edges probe the same ranks around the edges again, so the last few
        // folds are kept.
        double finalSum(std::size_t rank) {
            Probe& probe = probes_[rank % probes_.size()];
            if (probe.rank == rank) return probe.sum;
            const double sum = foldFrom(low_[rank].sum);
            probe = {rank, sum};
            return sum;
        }
        // The two ranks the lower edge's search starts with, folded side by
        // side: two independent chains of additions run in about the time of one.
        void foldTwo(std::size_t rank, std::size_t other);

    private:
        struct Probe {
            std::size_t rank = SIZE_MAX;
            double sum = 0;
        };
        const std::vector<LowPartial>& low_;
        std::array<double, kSplitEntryLimit> steps_;  // only the first stepCount_ are used
        std::size_t stepCount_ = 0;
        double roughHigh_ = 0;
        std::array<Probe, 4> probes_{};
    };

    static bool sumBelow(const LowPartial& p, double key) { return p.sum < key; }
    static bool belowSum(double key, const LowPartial& p) { return key < p.sum; }

    // The highest low pattern of the table whose combination with the high
    // pattern overflows, or -1 (engine/split/overflow.cpp).
    std::int64_t firstOverflowingPattern(HighFold& fold, const LowTable& table) const;
    static void buildPatternMaxima(LowTable& table);

    const std::vector<Wide>& entries_;
    const int lowCount_;
    const MatchTest test_;
    const bool overflowPossible_;
    const EntryRange items_;
    const bool byCount_;
    std::vector<LowTable> tables_;
};

// True when an overflow is possible somewhere in the search: the magnitudes
// of the entries and of the target add up to 2^126 or more. Below that no
// sum and no difference can reach 2^127 (engine/split/overflow.cpp), and the split
// search leaves out its probes for the first overflowing combination.
//   entries 1E37 x 8, target 0: 8E37 < 2^126 (about 8.5E37)  -> false
//   entries 1E37 x 9, target 0: 9E37 >= 2^126                -> true
//   entries 5E37, target -4E37: 9E37                         -> true
bool OverflowPossible(const std::vector<Wide>& entries, Wide target);

}  // namespace quorvane::engine
