#pragma once
// The engine's problem read off the reconciliation state.

#include <cstdint>

#include "core/state.h"
#include "engine/common/problem.h"

namespace quorvane {

// The engine's problem for a run over the first n entries of the state: the
// stored values, target and variance, the range of entry counts, and with
// ExactTest on the exact values in one unit, left out where they cannot add a
// match to the 48-bit test's (whole numbers that add up below 2^40, such as
// 30 x "1": engine/common/exact.h).
engine::Problem ProblemOf(const ReconcileState& state, std::int32_t n);

}  // namespace quorvane
