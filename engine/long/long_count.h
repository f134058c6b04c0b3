#pragma once
// The number of matches of a list past 40 entries: how many combinations a
// run answering every match with Yes would list, exact at any size.
//
// Two ways, the cheaper that is bounded: counting along the walk of
// engine/long/long_listing.h (a few matches, or none: its cost follows the
// matches), or a dynamic programme that counts, for every total of every
// row's window, the subsets of the prefix reaching it, in integers of
// ceil((n + 1) / 64) words (a prefix of i entries has at most 2^i subsets).
//   10, 20, 30, target 30:             2
//   50 x "1", target 25 (items 1..50): 126410606437752 (50 choose 25)
//   1000 x "1", target 500:            1000 choose 500 (300 digits)
// Throws SpanRefusal before counting where the walk would list more than
// kCountListingLimit matches and the programme would take more than
// kCountWorkLimit word additions or more memory than the rows' budget.

#include <cstdint>
#include <optional>

#include "engine/common/problem.h"
#include "engine/long/reachable.h"

namespace quorvane::engine {

inline constexpr std::int64_t kCountListingLimit = 200000;
inline constexpr std::int64_t kCountWorkLimit = std::int64_t{2000000000};
// The most additions a cost counts up to (a refusal then says "more than").
inline constexpr std::int64_t kCountWorkShownLimit = std::int64_t{1000000000000000000};

BigInt countLong(const Problem& problem);

// The walk's count, or none once it passes `limit` matches.
std::optional<BigInt> countByListing(const Problem& problem, std::int64_t limit);
// The programme's count; SpanRefusal where it would pass the limits above.
BigInt countByTotals(const LongTerms& terms);
// The programme's word additions and bytes for `terms`.
struct CountCost {
    std::int64_t work = 0;
    std::int64_t bytes = 0;
    bool affordable() const;
};
CountCost countCostOf(const LongTerms& terms);

}  // namespace quorvane::engine
