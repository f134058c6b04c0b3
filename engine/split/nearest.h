#pragma once
// The combinations nearest to the target, whether or not they match.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "amount/real48.h"
#include "engine/common/exact.h"
#include "engine/exact/exact_halves.h"
#include "engine/common/problem.h"

namespace quorvane::engine {

// One of the nearest combinations: its number and its difference from the
// target (total - target): the stored 48-bit one, and with the exact test on
// the exact one, in the problem's unit.
struct NearCombination {
    std::int64_t k = 0;
    Wide storedDifference = 0;
    std::optional<BigInt> exactDifference;
};

// The `count` combinations (K from 1 to 2^n - 1, of the range's entry counts)
// nearest to the target: by the exact difference where the problem has exact
// units, else by the stored difference; nearest first, and of equally near
// ones first the one the run tests first (the higher K); fewer when there
// are fewer combinations. Throws FloatOverflowError where the 48-bit test is
// on and any combination overflows (as a run testing every combination
// would); none for count 0. For 1 to 40 entries.
//   10, 20, 30.01, target 30, count 3, exact: K = 3 (0), K = 4 (+0.01),
//     K = 2 (-10; K = 5, 10 + 30.01, is +10.01)
//   1, 1, target 1, count 2: K = 2 then K = 1 (both 0: the run's order)
std::vector<NearCombination> NearestCombinations(const Problem& problem, std::size_t count);

// Whether the nearest are found by one sweep over the split's two halves in
// exact units (engine/split/nearest.cpp, 4): 1 to 40 entries, small exact units,
// no range of entry counts, and no overflow for the 48-bit test to raise.
//   10, 20, 30.01, target 30 -> true;  the same with --items=1..2 -> false
bool nearestSweepApplies(const Problem& problem);

// The same nearest combinations where the sweep applies, from a count's
// tables read in units (engine/exact/exact_halves.h), split after
// lowEntriesWithReach(problem) entries: a count passes its tables on.
std::vector<NearCombination> NearestCombinations(const Problem& problem, std::size_t count,
                                                ExactHalves<PlainHalfInUnits> halves);

// The most memory one of the `count` kept combinations takes at its worst:
// its entry in the bounded heap and in the result, each in a vector that may
// have grown to twice what it needs (x86-64: 2 * 128 + 2 * 80 = 416 bytes).
std::size_t NearestBytesPerCombination();

}  // namespace quorvane::engine
