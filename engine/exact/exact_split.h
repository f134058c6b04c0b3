#pragma once
// The exact test's side of the split search: the low half's exact partial
// sums in one decimal unit, sorted, and for each high pattern the low
// patterns whose combinations match exactly. The argument is in
// engine/exact/exact_split.cpp.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/common/exact.h"
#include "engine/common/problem.h"

namespace quorvane::engine {

// The exact test's matches for one high pattern of the split at a time, as
// the listing and the count ask for them: from the exact table below, or
// from the low ranks inside the window of every match (engine/exact/exact_window.h).
class ExactMatches {
public:
    virtual ~ExactMatches() = default;

    // Appends every low pattern whose combination with `high` matches exactly.
    virtual void appendMatches(std::uint32_t high, std::vector<std::uint32_t>& patterns) const = 0;
    // The number of low patterns whose combination with `high` matches exactly.
    virtual std::int64_t count(std::uint32_t high) const = 0;
    // Whether one combination matches exactly.
    virtual bool matches(std::uint32_t high, std::uint32_t low) const = 0;
};

class ExactSide : public ExactMatches {
public:
    // The tables whose patterns join the high pattern: [first, second) (one
    // per entry count when a range narrows the counts, as in the 48-bit split).
    virtual std::pair<std::size_t, std::size_t> tablesFor(std::uint32_t high) const = 0;
    // Offers the low patterns of a table to `offer(pattern, difference)`, the
    // exact total minus the target in units, outward from where the difference
    // turns non-negative: upward, then downward, each side for as long as
    // `offer` returns true (the magnitudes grow or stay along each side).
    using Offer = std::function<bool(std::uint32_t pattern, const BigInt& difference)>;
    virtual void walkFromTarget(std::uint32_t high, std::size_t table, const Offer& offer) const = 0;
};

// The exact side for a problem with exact units, split after `lowCount`
// entries as the 48-bit split is; 64-bit sums where the units are small.
std::unique_ptr<ExactSide> makeExactSide(const Problem& problem, int lowCount);

}  // namespace quorvane::engine
