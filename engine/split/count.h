#pragma once
// Counting: the number of combinations the listing walk would report if
// every one were taken, without listing them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/split/nearest.h"
#include "engine/common/problem.h"

namespace quorvane::engine {

// For a problem of 1 to 40 entries: the matches of every high pattern from
// the lengths of its matching intervals (the 48-bit and the exact one, their
// union), in about the time of a search without matches. Throws
// FloatOverflowError where the 48-bit test is on and any combination
// overflows, as a run through every combination would.
//   10, 20, 30, target 30:                  2 (30; 10 + 20)
//   30 x 1, target 15:                      155117520 (30 choose 15)
//   10, 20, 30, target 30, variance -1:     2 (only exact totals)
//   10.10, 20.20, 30.30, target 30.30:      2 with the exact test (30.30; 10.10 + 20.20), 1 without
//   1E38, -1E38, 1E38, target 0:            FloatOverflowError (K = 5 overflows)
std::int64_t CountMatches(const Problem& problem);

// The count and the `nearestCount` nearest combinations (engine/split/nearest.h),
// the same as CountMatches and NearestCombinations one after the other;
// where the count splits the list with reach and the plain sums round to
// units (engine/exact/exact_halves.h), the nearest take the count's two sorted
// tables instead of building their own.
//   10, 20, 30.01, target 30, 2 nearest: 1 match (10 + 20); K = 3 (0), K = 4 (+0.01)
struct CountWithNearest {
    std::int64_t matches = 0;
    std::vector<NearCombination> nearest;
};
CountWithNearest CountMatchesWithNearest(const Problem& problem, std::size_t nearestCount);

}  // namespace quorvane::engine
