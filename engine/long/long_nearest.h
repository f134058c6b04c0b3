#pragma once
// The combinations of a list past 40 entries nearest to the target by exact
// difference, whether or not they lie within the variance: nearest first,
// and of equally near ones (a difference of +d and one of -d included) the
// one the run tests first (the higher combination number). Fewer when there
// are fewer combinations of least..most entries.
//   10, 20, 30.01, target 30, count 3: {0, 1} (0), {2} (+0.01), {1} (-10)
//   1, 1, target 1, count 2:           {1} then {0} (both 0: the run's order)
//   5, 15, target 10, count 2:         {1} (+5) then {0} (-5)
// Throws SpanRefusal when the totals as far from the target as the count
// needs cannot be held (the refusal comes before anything is returned).

#include <cstdint>
#include <vector>

#include "engine/common/problem.h"
#include "engine/long/reachable.h"

namespace quorvane::engine {

struct LongNear {
    Entries entries;
    std::int64_t difference = 0;  // exact total minus target, in units
};

std::vector<LongNear> nearestLong(const Problem& problem, std::int64_t count);

}  // namespace quorvane::engine
