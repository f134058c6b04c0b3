#pragma once
// The exact test's matches of the split without an exact table: for each
// high pattern, the exact test of the few low ranks of the 48-bit table whose
// sums bring the combination into the window of every match
// (engine/split/reach.h). The argument and the measurements are in
// engine/exact/exact_window.cpp.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/exact/exact_split.h"
#include "engine/common/problem.h"
#include "engine/split/reach.h"
#include "engine/split/split.h"

namespace quorvane::engine {

// The exact side for a split whose high patterns reach passes over (the
// 48-bit test on, one table of every low pattern, no overflow possible):
// `low` is the split's whole table or the plain low table (engine/split/reach.h,
// plainHalves), split after `lowCount` entries, and `window` the problem's
// match window. The table must outlive it.
//   10.10, 20.20 (low), 5 (high), target 35.30, variance 0:
//     high 1 (plain sum 5): the ranks with sums in about [30.30, 30.30] hold
//     pattern 3 (10.10 + 20.20, stored 2^-35 away from 30.30, inside the
//     window); its exact total 353 tenths is the target's: pattern 3 matches
std::unique_ptr<ExactMatches> makeExactInWindow(const Problem& problem, const std::vector<LowPartial>& low,
                                                int lowCount, MatchWindow window);

// Whether the windows of the high patterns that `reach` lets through hold
// more low ranks of the plain table `low` in all than an exact table or the
// exact halves take to build (2^m + 2^(n - m) sums, m = lowCount): testing
// each of those ranks exactly then costs more than searching an exact
// table. The ranks are counted up to that bound, two binary searches a
// pattern. The choice decides only the speed: both find the same matches.
//   40 amounts near 8E14 in cents (windows about 6E9 cents wide): true
//   40 amounts of about 1,000.00 in even cents, an odd target (windows
//   6E-5 wide): false
bool windowsCrowded(const Problem& problem, int lowCount, const HighReach& reach, const std::vector<LowPartial>& low);

}  // namespace quorvane::engine
