#pragma once
// Counting where every 48-bit match is an exact match: the count is then the
// number of combinations whose exact total lies within the variance, found
// in one pass over the two sorted halves in units, whatever the number of
// matches. The argument is in engine/exact/exact_count.cpp.

#include <cstddef>
#include <cstdint>

#include "engine/exact/exact_halves.h"
#include "engine/common/problem.h"

namespace quorvane::engine {

// Whether the exact count holds: small exact units of 10^-22 to 10^22, every
// entry count (no range), no overflow for the 48-bit test to meet, and
// 2^-30 W + 2^-98 at most one unit, W the sum of the stored magnitudes of
// the entries, the target and the variance; the target and the variance
// below 2^52 units.
//   40 amounts of about 1,000.01, target 17,871.02 -> true
//   the same with --items=2..5                      -> false
//   10, 20, 30 (no exact units)                     -> false
bool exactCountApplies(const Problem& problem);

// The pairs of a low and a high rank whose sums in units add up to between
// `least` and `most`: each half ascending, with size() and operator[] (the
// entry's .sum). One pass: the high sums ascending, both ends of the low
// ranks that pair with each only move down.
//   low 0, 1, 2, high 0, 1, 2 (units), 2 to 3: 0+2, 1+1, 2+0, 1+2, 2+1 -> 5
//   the same, 5 to 9 -> 0
template <class Half, class Units>
std::int64_t pairsWithin(const Half& low, const Half& high, Units least, Units most) {
    std::size_t first = low.size();  // the first low rank at or above least - H
    std::size_t end = low.size();    // the first low rank above most - H
    std::int64_t pairs = 0;
    for (std::size_t rank = 0; rank < high.size(); ++rank) {
        const Units h = high[rank].sum;
        while (first > 0 && low[first - 1].sum >= least - h) --first;
        while (end > 0 && low[end - 1].sum > most - h) --end;
        if (end > first) pairs += static_cast<std::int64_t>(end - first);
    }
    return pairs;
}

// Whether the count over the halves in exact units built by merging
// (exactHalvesOf) holds, where their plain sums need not round to units:
// every entry at most 2^57 units in magnitude and the magnitudes of the
// target and the variance at most 2^61 together (splitFitsInt64: a half of
// up to 20 entries sums below 2^61.4, so each edge less such a sum stays
// below 2^62.3 in 64-bit integers),
// every entry count, 1 to 40 entries, and no overflow for the 48-bit fold
// to meet.
//   40 amounts near 8E14 in cents, a target of 20 of them (1.6E18 cents,
//   past the small units' 2^57)  -> true (exactCountApplies: false)
//   the same with --items=2..5    -> false
bool exactHalvesCountApplies(const Problem& problem);

// The count where exactCountApplies: the combinations (the empty one left
// out) whose exact total lies within the variance of the target, the same
// as CountMatches.
//   10.10, 20.20, 30.30, target 30.30: 2 (30.30; 10.10 + 20.20)
//   40 amounts of whole even cents, an odd target: 0
std::int64_t exactCount(const Problem& problem);
// The same over the two halves already rounded (split after
// lowEntriesWithReach(problem) entries), which the nearest then take.
std::int64_t exactCount(const Problem& problem, const ExactHalves<PlainHalfInUnits>& halves);
// The same over halves in exact units, where exactHalvesCountApplies.
std::int64_t exactCount(const Problem& problem, const ExactHalves<ExactHalf>& halves);

}  // namespace quorvane::engine
