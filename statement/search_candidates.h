#pragma once
// The candidates of each sum from the engine's own search: for one sum, the
// matches of the run over the amounts with that sum and the variance, in the
// run's order, the first that many of them. This is the one place that says
// which search finds the candidates.
//
// Up to 40 amounts: the listing walk (engine/split/listing.h), both match tests as
// the Run button applies them (the 48-bit total or the exact one). Past 40:
// the walk over reachable totals (engine/long/long_listing.h), the exact test
// alone, as quorvane-cli's single-sum run past 40 amounts; its rows of
// reachable totals are built once for all sums where that is less work than
// building them for each (statement/long_candidates.h).

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "statement/candidates.h"

namespace quorvane::statement {

// Any number of entries in a combination.
inline constexpr int kAnyCount = std::numeric_limits<int>::max();

// What every sum's run is given.
struct SearchInput {
    std::vector<std::string> amounts;  // the texts of the numbers list, in order
    std::vector<std::string> sums;     // one text per sum, in the order given
    std::string variance = "0";        // for every sum
    std::pair<int, int> items{1, kAnyCount};  // the entry counts a combination may hold
};

// Which test a combination matches by up to 40 amounts: the exact one (the
// Run button's), or the 48-bit one alone (quorvane-cli --binary-only; past
// 40 amounts only the exact test can be searched, and the caller refuses),
// or the exact test without the 48-bit fold (what a part of a combination
// can be searched by: the 48-bit total of the whole is not that of its
// parts, so the part's fold says nothing of the whole's overflow).
enum class MatchTests { Exact, BinaryOnly, ExactOfPart };

// A source over `input` (copied). A call for sum s loads as the Run button
// does: an empty sum is refused (std::invalid_argument, "Please Enter a Sum
// value") before anything is read; then the amounts top first, each added
// to a running 48-bit total, then the variance, then sums[s]. A text that is
// no number throws ConversionError, an amount or total out of range
// FloatOverflowError (up to 40 amounts also a combination whose 48-bit total
// overflows before the wanted matches are listed). Past 40 amounts a span of
// totals too wide to hold throws engine::SpanRefusal (engine/long/reachable.h).
// Where `stop` says so between matches, SearchStopped.
//   amounts 10, 20, 30, sums {"30"}: (0, 5) -> {{2}, {0, 1}}; (0, 1) -> {{2}}
//   amounts 10, 10, sums {"10"}:     (0, 5) -> {{1}, {0}}  (K = 2 before K = 1)
//   amounts 1E38, -1E38, 1E38, sums {"0"}: (0, 1) -> {{1, 2}}; (0, 5) -> throws
//     FloatOverflowError (combination 6 matches, combination 5 overflows)
//   amounts 10.10, 20.20, sums {"30.30"}, BinaryOnly: (0, 5) -> {} (the
//     48-bit total of 10.10 + 20.20 is not that of 30.30); Exact and
//     ExactOfPart: {{0, 1}}
CandidateSource searchCandidates(SearchInput input, StopRequest stop = {}, MatchTests tests = MatchTests::Exact);

}  // namespace quorvane::statement
