#pragma once
// Counting: the number of combinations the listing walk would report if
// every one were taken, without listing them.

#include <cstdint>

#include "engine/problem.h"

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

}  // namespace quorvane::engine
