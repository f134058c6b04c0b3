#pragma once
// The Run button's fast combination loop: the engine library's listing walk
// (engine/split/listing.h) driven over the reconciliation state, with the window's
// work done here (flags and digit texts, ShowMatch, the question, the gauge,
// pending events), giving the same matches in the same order as SearchLiteral
// in milliseconds instead of hours. Counting and the nearest combinations
// read the state the same way.

#include <cstdint>
#include <optional>
#include <vector>

#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "core/search.h"
#include "core/state.h"
#include "core/window.h"

namespace quorvane {


// The combination loop (a SearchLoop): identical in what can be observed to
// SearchLiteral (matches, their order, the listed values, CombTot, Tried, the
// questions and the handling of their answers, the flags and digit texts left
// behind by SetSelectionFlags), except that pending events are handled after
// every match and about every 10 ms of search work instead of after every
// combination. The gauge stands where the literal run has it at every event
// handling and at every match: when a match is listed and its question asked
// it shows the combinations tried before it.
//
// A combination matches by the exact test where ExactTest is on (the
// window: always), else by the 48-bit one. Examples, each entry list with
// variance 0:
//   10, 20, 30, target 30: K = 4 (30) matches, then K = 3 (10 + 20); answering
//     No to the first question gives Tried 3, Yes to every one Tried 7.
//   549755813888 (2^39), 0.5, 0.5, target 549755813889: exactly only K = 7
//     adds up to the target (its 48-bit sum, each halfway addition rounded
//     away from zero, is 549755813890, as CombTot shows). The 48-bit test
//     alone takes K = 5 and K = 3 instead (2^39 + 0.5, a tie, rounds to
//     2^39 + 1), which are 0.5 short.
//   1000000000000.49, 5, target 1000000000000.00: no match (0.49 off), though
//     the 48-bit test alone takes K = 1: both are stored as 1E12.
//   2.95E-39, 1, target 3E-39: no match; the 48-bit test alone takes K = 1,
//     its difference, -5E-41, storing as zero.
//   1E38, -1E38, 1E38, target 0: K = 7 gives 1E38, K = 6 gives 0 and matches;
//     after Yes, K = 5 (1E38 + 1E38) overflows: FloatOverflowError, thrown
//     where the literal run throws it, with the flags and digit texts of
//     K = 5 and the gauge after K = 6.
// Lists of up to kLiteralEntryLimit entries take the literal run itself: it
// is done within milliseconds there and handles events after every combination.
inline constexpr std::int32_t kLiteralEntryLimit = 10;
SearchResult SearchFast(ReconcileState& state, WindowOperations& window, std::int32_t n,
                        std::int64_t total);

// The loop the Run button uses when none is given: the one place to switch
// the program to another engine (SearchFast).
SearchLoop defaultSearchLoop();

// The Run button with that loop: run1Click(state, window, defaultSearchLoop()).
void run1Click(ReconcileState& state, WindowOperations& window);

// SearchFast without that hand-over: the split search for every list where it
// is provably the same as the literal run (at least one entry, no Stop pressed
// before the first combination, a canonical target), overflowing lists
// included; the literal run otherwise. The differential tests run it from one
// entry up.
SearchResult SearchSplit(ReconcileState& state, WindowOperations& window, std::int32_t n,
                         std::int64_t total);

// The counting loop (a SearchLoop): the number of matches the combination
// loop would list if every question were answered Yes, without listing them,
// from the lengths of the matching intervals of the split search, in about the
// time of a search without matches. It lists nothing, asks nothing, handles no
// events and leaves the flags and digit texts alone; it returns {Tried total,
// AnyMatch count > 0, Matches count}. Where any combination overflows it throws
// FloatOverflowError, as that listing run would (after its earlier matches).
//   10, 20, 30, target 30:            2 (30; 10 + 20)
//   30 x 1, target 15:                155117520 (30 choose 15)
//   10, 20, 30, target 30, variance -1: 2 (only exact totals)
//   1E38, -1E38, 1E38, target 0:      FloatOverflowError (K = 5 overflows)
//   no entries:                       0 (no combination is tested)
SearchResult SearchCount(ReconcileState& state, WindowOperations& window, std::int32_t n,
                         std::int64_t total);

// The `count` combinations (K from 1 to 2^n - 1, of LeastItems..MostItems
// entries) whose differences from the target (the exact ones with ExactTest
// on, else the stored ones) are smallest in magnitude, whether or not they lie within the variance: nearest first, and
// of equally near ones first the one the run tests first (the higher K);
// fewer when there are fewer combinations. For each high pattern of the split
// the differences grow outward from the rank where they turn non-negative, so
// only the ranks beside it are looked at, and a bounded heap keeps the best.
// Throws FloatOverflowError when any combination overflows (as a run testing
// every combination would); none for count <= 0 or no entries.
//   10, 20, 30.01, target 30, count 3: K = 3 (10 + 20, 0), K = 4 (30.01,
//     exactly +0.01), K = 2 (20, -10; K = 5, 10 + 30.01, is +10.01)
//   1, 1, target 1, count 2: K = 2 then K = 1 (both 0: the run's order)
std::vector<NearCombination> NearestCombinations(const ReconcileState& state, std::int32_t n, std::int64_t count);

// The counting loop that also finds the NearestWanted nearest combinations
// (a SearchLoop): its result is SearchCount's, and NearestFound is left
// holding NearestCombinations(state, n, NearestWanted), nothing when
// NearestWanted <= 0. Where the count's sorted tables serve the nearest
// (engine/split/count.h) they are built once for both. An overflow throws before
// NearestFound is filled.
//   10, 20, 30.01, target 30, NearestWanted 2: 1 match; K = 3 (0), K = 4 (+0.01)
SearchResult SearchCountAndNearest(ReconcileState& state, WindowOperations& window, std::int32_t n,
                                   std::int64_t total);

// Whether combination k of the first n entries matches by the run's tests:
// its total added in list order with rounding after every addition equals
// TargetSum or lies within Variance of it, or (with ExactTest on) its exact
// decimal total does. Whatever its entry count.
//   10.10, 20.20, target 30.30: k = 3 -> true; with ExactTest off -> false
bool CombinationMatches(const ReconcileState& state, std::int32_t n, std::int64_t k);

// True when an overflow is possible somewhere in the search: the magnitudes of
// the first n entries and of the target add up to 2^126 or more. Below that no
// sum and no difference can reach 2^127 (see engine.cpp), and the split search
// leaves out its probes for the first overflowing combination.
//   entries 1E37 x 8, target 0: 8E37 < 2^126 (about 8.5E37)  -> false
//   entries 1E37 x 9, target 0: 9E37 >= 2^126                -> true
//   entries 5E37, target -4E37: 9E37                         -> true
bool OverflowPossible(const ReconcileState& state, std::int32_t n);

// The stored value of a wider number as a wider number again:
// Real48::fromWide(x).toWide(), bit for bit, without the six bytes between.
// Nearest 40-bit significand, a tie away from zero; below 2^-128 zero;
// throws FloatOverflowError at 2^127 and above, for infinities and for NaNs.
//   1 + 2^-41            -> 1               (below the halfway point)
//   1 + 2^-40            -> 1 + 2^-39       (a tie: away from zero)
//   -(1 + 2^-40)         -> -(1 + 2^-39)    (a tie: away from zero)
//   1 + 2^-40 + 2^-63    -> 1 + 2^-39       (just above halfway)
//   1 + 2^-40 - 2^-63    -> 1               (just below halfway)
//   2^-128 * (1 - 2^-40) -> 0               (exact in 40 bits, below the range)
//   2^-128 * (1 - 2^-41) -> 2^-128          (a tie rounds up into the range)
//   2^127                -> FloatOverflowError
//   NaN (any payload)    -> FloatOverflowError
Wide StoreWide(Wide x);

}  // namespace quorvane
