#pragma once
// A full assignment where one exists: the candidates of each sum are only
// its first matches (in the run's order, or --prefer's), and the first
// matches of many sums all take the list's last amounts; so a sum the best
// assignment over them leaves unmatched is searched again over the amounts
// the chosen combinations leave free.
//
// One round: every unmatched sum in order is searched over the amounts left
// free by the chosen combinations and by the ones this round has taken for
// earlier sums; its matches there join its candidates, and the first of them
// is taken. The sums so gained and the chosen ones form a valid assignment,
// larger than the last, which starts the next best assignment over all the
// candidates (assignment.h, `start`). Rounds go on while a sum is gained.
//
// Proven best: when every sum is matched, or when the last search was not
// cut short and every sum's candidates were all its matches (its search gave
// fewer than it was asked for): no assignment over all combinations can
// then match more. Otherwise the answer is the best found.
//
// Example (amounts 10, 20, 30, 40, 50, 60; each sum's first match only):
// sum 60 takes {5} (60), and sum 90's first match, {2, 5} (30 + 60), collides
// with it; searched again over 10, 20, 30, 40 and 50, sum 90 finds {3, 4}
// (40 + 50) first: both matched, and so proven best.

#include <cstdint>
#include <functional>
#include <vector>

#include "statement/assignment.h"

namespace quorvane::statement {

// The matches of sum `sum` over the amounts `taken` leaves free (taken[e]:
// entry e is in use), in the order they are preferred, at most a few.
using FreeSearch = std::function<std::vector<Combination>(int sum, const std::vector<bool>& taken)>;

struct FullAssignment {
    Assignment assignment;
    bool proven = true;  // see above
    int rounds = 0;      // the rounds of searching again that gained a sum
};

// `complete[s]`: sum s's candidates are all of its matches. The candidates
// found again are added to `statement`. Throws what `search` throws.
FullAssignment assignFully(Statement& statement, const std::vector<bool>& complete, const FreeSearch& search,
                           std::int64_t workLimit = kDefaultWorkLimit);

}  // namespace quorvane::statement
