#pragma once
// Where a match can lie, and which high patterns of the split can reach it.
//
// Every combination that matches has the real sum of its stored entries
// within one window around the target (the argument is in reach.cpp), so a
// search may pass over, untested, whatever cannot come into that window.
// The walk over small combinations prunes its branches by it; the split
// search finds, in one sweep over its two sorted halves, the few high
// patterns that can reach it, and searches its table for those alone.
//
// Why the sweep (measured, 40 amounts without a match, 2^19 high patterns
// over a table of 2^21 sums, 32 MiB): a binary search per high pattern
// probes about 21 ranks spread over the whole table. With the target 0.01
// every search ends at the table's first ranks, which stay in the cache:
// 252-276 ms. With a mid-range target each one lands elsewhere, and its
// probes are cache misses (callgrind, 36 amounts: 1.44 million first-level
// data misses in the scan against 31 with 0.01, for 25 % more instructions):
// 564-712 ms. A sweep reads both halves once, in order, as the plain
// meet-in-the-middle does, whatever the target.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "amount/real48.h"
#include "engine/common/merge.h"
#include "engine/common/problem.h"
#include "engine/split/split.h"

namespace quorvane::engine {

// The plain sums every match lies within: [low, high].
struct MatchWindow {
    double low = 0;
    double high = 0;
};

// W, the sum of the magnitudes of the stored entries, the target and the
// variance, in doubles.
//   entries 10, -20, target 30, variance 0.5 -> 60.5
double magnitudeOf(const Problem& problem);

// The window of a problem: the target less and plus the variance (none when
// it is negative) and a margin of 2^-30 W + 2^-100, W the sum of the
// magnitudes of the entries, the target and the variance.
//   entries 10, 20, 30, target 30, variance 0 -> 30 -/+ (2^-30 * 90 + 2^-100),
//     about [29.99999992, 30.00000008]
//   entries 10, 20, target 30, variance 0.5   -> about [29.5, 30.5]
//   variance -1                               -> as variance 0
MatchWindow matchWindow(const Problem& problem);

// The sums of every pattern of `entries` (bit i: entry i), added in plain
// doubles, ascending: built one entry at a time, each step one merge of the
// sums so far with the same sums plus the entry (sorted alike).
//   entries 20, 30 -> (0, 0), (20, 1), (30, 2), (50, 3)
using PatternSum = SumEntry<double>;
std::vector<PatternSum> sortedPatternSums(std::span<const Wide> entries);

// The high patterns (bit i: entry i of the high half) for which some sum of
// the low table (ascending, `lowSize` ranks, `sumAt(rank)` the plain value
// of each) plus the pattern's plain sum (`high`, the high half's
// sortedPatternSums) lies in the window: one bit per pattern. Every pattern with a match in the split is among them
// (reach.cpp, 3). One sweep: the high sums ascending against the low ranks
// descending, each read once.
//   low sums 0, 10, high entries 20, 30, window about 30:
//     pattern 0 (0 + {0, 10}): no; 1 (20 + {0, 10}): 30, yes;
//     2 (30 + {0, 10}): 30, yes; 3 (50 + ...): no  -> patterns 1 and 2
class HighReach {
public:
    template <class SumAt>
    HighReach(std::size_t lowSize, SumAt sumAt, std::span<const PatternSum> high, MatchWindow window) {
        bits_.assign((high.size() + 63) / 64, 0);
        // first: the first low rank at or above window.low - sum, for the
        // high sums ascending (so it only moves down).
        std::size_t first = lowSize;
        for (const PatternSum& h : high) {
            const double from = window.low - h.sum;
            while (first > 0 && sumAt(first - 1) >= from) --first;
            if (first < lowSize && sumAt(first) <= window.high - h.sum) {
                bits_[h.pattern >> 6] |= std::uint64_t{1} << (h.pattern & 63);
            }
        }
    }

    bool reaches(std::uint64_t pattern) const { return (bits_[static_cast<std::size_t>(pattern >> 6)] >> (pattern & 63)) & 1; }
    // The highest pattern in [from, to] that reaches, or -1 when none does;
    // from and to lie in one aligned block of 64 patterns.
    //   patterns 1 and 2 reach: [0, 3] -> 2;  [3, 3] -> -1
    std::int64_t highestReachingIn(std::uint64_t from, std::uint64_t to) const {
        const std::uint64_t word = bits_[static_cast<std::size_t>(to >> 6)];
        const std::uint64_t upTo = (to & 63) == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << ((to & 63) + 1)) - 1;
        const std::uint64_t within = word & upTo & (~std::uint64_t{0} << (from & 63));
        if (within == 0) return -1;
        return static_cast<std::int64_t>((to & ~std::uint64_t{63}) + 63 - static_cast<std::uint64_t>(std::countl_zero(within)));
    }
    // How many patterns reach the window.
    std::uint64_t count() const;

private:
    std::vector<std::uint64_t> bits_;
};

// The split's low entries for a search that reach will thin out (the 48-bit
// test on, no range of entry counts, no overflow possible) over 20 entries
// or more: half of them. With almost every high pattern passed over, a
// search per high pattern no longer outweighs the bigger table (the reason
// for n/2 + 1, engine/split/split.h), and the tables are the run's cost: 40
// amounts need 12 MiB for the low sums and 12 MiB for the high sums, where 21
// low entries took 24 + 6 MiB; 32 amounts took 690 page faults against 816.
// Below 20 entries the whole search takes microseconds. Otherwise
// lowEntriesFor(n).
//   40 entries, reach applies -> 20      40 entries, --items=2..5 -> 21
//   30 entries, reach applies -> 15      19 entries -> 10 (lowEntriesFor)
int lowEntriesWithReach(const Problem& problem);

// Whether passing high patterns over is sound for a split of the problem:
// the 48-bit test on, no range of entry counts (one table of every low
// pattern) and no overflow possible (the run must meet the first overflow
// wherever it lies). Otherwise every high pattern is searched.
//   10, 20, 30, target 30 -> true;  --items=1..2 -> false;  1E38, -1E38 -> false
bool reachApplies(const Problem& problem, bool overflowPossible);

// The ranks of an ascending plain low table (or of the split's table of
// stored folds) that bring a high pattern into the window: window.low - H
// <= sum <= window.high - H in doubles, H the pattern's plain sum (its
// entries `highEntries` added in doubles in list order, as sortedPatternSums
// adds them). One run of ranks, [first, end); empty where none.
//   low sums 0, 10, 20, high entries 20, 30, window about 30:
//     pattern 1 (20): ranks [1, 2) (10);  pattern 3 (50): none, [0, 0)
struct RankRange {
    std::size_t first = 0;
    std::size_t end = 0;
};
RankRange windowRanks(std::span<const SumEntry<double>> low, std::span<const double> highEntries, std::uint32_t high,
                      MatchWindow window);

// The two halves of the split in plain sums, each ascending
// (sortedPatternSums of the first lowCount entries and of the others).
struct PlainHalves {
    std::vector<PatternSum> low;
    std::vector<PatternSum> high;
};
PlainHalves plainHalves(const Problem& problem, int lowCount);

// The reach of the split's high patterns from its plain halves, before any
// table of stored sums is built (reach.cpp, 3): where no high pattern
// reaches, the search has no match and needs no table at all.
//   10, 20, 30 split after 2, target 30 -> patterns 0 (10 + 20) and 1 (30)
//   the same, target 100 -> none
HighReach plainReach(const Problem& problem, const PlainHalves& halves);

}  // namespace quorvane::engine
