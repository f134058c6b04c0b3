#pragma once
// The two halves of the split as exact sums, ascending, for the nearest
// combinations' sweep: built by merging, or read off the plain tables a
// count has already built, where those are close enough to round to units.
// The argument is in engine/exact/exact_halves.cpp.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/common/merge.h"
#include "engine/common/problem.h"
#include "engine/split/reach.h"
#include "engine/split/split.h"

namespace quorvane::engine {

// A pattern (bit i: entry i of its half) and its exact sum in the problem's unit.
using ExactSum = SumEntry<std::int64_t>;

// One half of the split in exact units, ascending by sum (equal sums in any
// order): its entries by rank, each by value.
class ExactHalf {
public:
    using Units = std::int64_t;
    explicit ExactHalf(std::vector<ExactSum> sums) : sums_(std::move(sums)) {}
    std::size_t size() const { return sums_.size(); }
    ExactSum operator[](std::size_t rank) const { return sums_[rank]; }

private:
    std::vector<ExactSum> sums_;
};

// A half of plain sums as a count built them (ascending), rounded in
// place to whole units where plainSumsRoundToUnits holds: each is then a
// whole number below 2^31 + 1, held exactly in its double, and the table
// needs no memory of its own (converted into a fresh table of 12 MiB a half
// at 40 amounts, the page faults took what the merge it replaces had). With a target
// below 2^52 units every sum, difference and distance of the sweep is exact
// in doubles too.
//   plain sums 0, 10.1 (pattern 1), unit 0.1 -> (0, 0), (101, 1)
class PlainHalfInUnits {
public:
    using Units = double;
    PlainHalfInUnits(std::vector<SumEntry<double>> sums, std::int64_t unitExponent);
    std::size_t size() const { return sums_.size(); }
    SumEntry<double> operator[](std::size_t rank) const { return sums_[rank]; }

private:
    std::vector<SumEntry<double>> sums_;
};

// Every pattern of the first `lowCount` entries and every pattern of the
// others, as one kind of half.
template <class Half>
struct ExactHalves {
    Half low;
    Half high;
};

// The halves of a problem whose exact entries are at most 2^57 units each
// (small exact units, or a count's, engine/exact/exact_count.h), built one entry
// at a time as the split's table is (engine/common/merge.h): a half of up to 20
// entries sums below 2^62, held in 64-bit integers.
//   units 101, 202, 303 (10.10, 20.20, 30.30), lowCount 1:
//     low (0, 0), (101, 1); high (0, 0), (202, 1), (303, 2), (505, 3)
ExactHalves<ExactHalf> exactHalvesOf(const Problem& problem, int lowCount);

// Whether every sum of a plain table of the problem (a stored fold of some
// entries, or their sum in doubles) lies within a quarter unit of the exact
// sum of the same entries: when 2^-30 W + 2^-98 is at most one unit, W the
// sum of the entries' stored magnitudes, and the unit 10^-22 to 10^22.
// Needs small exact units.
//   40 amounts of about 1,000.01 (W 40,000, unit 0.01)        -> true
//   amounts 10,000,000.01 and 1.01 (W 10,000,001, unit 0.01)  -> true (2^-30 W is 0.0093)
//   amounts 11,000,000.01 and 1.01 (W 11,000,001, unit 0.01)  -> false (0.0102)
//   an amount of 23 decimals (unit 10^-23)                    -> false (10^23 is no exact double)
//   no exact units                                            -> false
bool plainSumsRoundToUnits(const Problem& problem);
// The same test for another W (`magnitude`): small exact units of 10^-22 to
// 10^22 and 2^-30 W + 2^-98 at most one unit.
//   unit 0.01, W 40,000 -> true;  W 11,000,001 -> false
bool withinQuarterUnit(const Problem& problem, double magnitude);

// Whole numbers of units below this are exact in doubles, and so are their
// sums and differences.
inline constexpr std::int64_t kUnitsExactInDoubles = std::int64_t{1} << 52;

// The halves of a count's tables where plainSumsRoundToUnits holds: the
// plain sums of the patterns of the first lowCount entries and of the
// others, each ascending (engine/split/reach.h, plainHalves), rounded in place.
//   low sums 0, 10.1 (pattern 1), high 0, 20.2 (pattern 1), unit 0.1 ->
//     low (0, 0), (101, 1); high (0, 0), (202, 1)
ExactHalves<PlainHalfInUnits> exactHalvesOfPlain(const Problem& problem, std::vector<PatternSum> low,
                                                 std::vector<PatternSum> high);

}  // namespace quorvane::engine
