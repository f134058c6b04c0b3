#pragma once
// The statement matcher's assignment: several sums over one list of amounts,
// for each sum at most one of its candidate combinations, no amount in two of
// the chosen combinations, as many sums matched as possible.
//
// The order of preference. An assignment gives each sum one of its
// candidates or none. Of all assignments matching the most sums, the one
// chosen is the first in this fixed order: compare the sums in the order
// given; of two assignments that differ first at sum s, the one giving s the
// candidate the run lists earlier comes first, and one giving s a candidate
// comes before one leaving s unmatched.
//
// What each sum is told:
//   matched    it has a combination, and every best assignment (one matching
//              as many sums) gives it that same combination
//   ambiguous  it has a combination, and another best assignment gives it a
//              different one or leaves it unmatched: a human should look
//   conflict   it has candidates, but each shares an amount with a chosen
//              combination of another sum; those sums are named
//   no match   it has no candidate at all
// Examples over the amounts 10 (entry 0), 20 (entry 1) and 30 (entry 2); the
// run lists 30 as {2} (K = 4) before {0, 1} (K = 3):
//   sums 30, 20:     30 {2}, 20 {1}: both matched (30 {0, 1} would take the
//                    20's amount), entry 0 unused
//   sums 30, 30:     the first 30 {2}, the second {0, 1}; swapped they are as
//                    good: both ambiguous
//   sums 60, 30, 5:  one sum at most: 60 {0, 1, 2} first in order, ambiguous
//                    (30 {2} alone is as good: its alternative is none); 30
//                    conflict with sum 60; 5 no match
//   (sums 30, 30: the first's alternative is {0, 1}, the second's {2})

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "statement/candidates.h"

namespace quorvane::statement {

// What the search is given: the number of amounts and, per sum in the order
// given, its candidates in the run's order (distinct, entries ascending, each
// below entryCount).
struct Statement {
    int entryCount = 0;
    std::vector<std::vector<Combination>> candidates;
};

enum class SumStatus { Matched, Ambiguous, Conflict, NoMatch };

// "matched", "ambiguous", "conflict", "no match".
const char* statusName(SumStatus status);

struct SumOutcome {
    SumStatus status = SumStatus::NoMatch;
    int candidate = -1;        // the chosen candidate's index, -1 when unmatched
    Combination combination;   // the chosen candidate's entries
    // Conflict: the matched sums (indices, ascending) whose combination shares
    // an amount with one of this sum's candidates.
    std::vector<int> collidesWith;
    // Ambiguous: what another best assignment gives it instead, the first
    // the check met: a candidate's index, or -1 for none (that assignment
    // leaves it unmatched). Empty for every other status.
    std::optional<int> alternative;
    Combination alternativeCombination;  // that candidate's entries (empty for none)
};

struct Assignment {
    std::vector<SumOutcome> sums;
    int matched = 0;                 // sums given a combination
    std::vector<int> unused;         // entries in no chosen combination, ascending
    // False when the work limit cut the search short: the assignment is the
    // best found, not proven best (it is still one in which no unmatched sum
    // has a free candidate).
    bool proven = true;
    // False when the work limit cut an ambiguity check short: a sum shown as
    // matched may then still be ambiguous (one shown ambiguous is).
    bool ambiguityComplete = true;
    std::int64_t work = 0;           // candidate tests spent, both searches together
};

// Each of the two searches (the best assignment; the ambiguity checks
// together) may test this many candidates against the amounts in use.
// At about 10^8 tests a second on this machine's cores, well under a second.
inline constexpr std::int64_t kDefaultWorkLimit = 50'000'000;

// The best assignment and each sum's status (see above), by branch and bound
// (assignment.cpp). A sum without candidates is "no match"; no sums give an
// empty assignment.
//   the examples above -> as shown there
//   sums 30, 30 with workLimit 1 -> proven false; best found: the first 30
//     {2}, the second {0, 1} (what still fits is taken, in order)
// `start`, when given, is an assignment known to be valid (one choice per
// sum, -1 for none, no amount twice): the search then looks only for one at
// least as large, and where the work limit cuts it short before finding one
// the answer is `start` (with its free candidates added, 4). Without a cut
// the answer is the same as without `start`.
Assignment assign(const Statement& statement, std::int64_t workLimit = kDefaultWorkLimit,
                  const std::vector<int>* start = nullptr);

// Collects the candidates of `sumCount` sums from `source`, at most `most`
// per sum (at least 1).
Statement gatherCandidates(int entryCount, int sumCount, std::int64_t most, const CandidateSource& source);

}  // namespace quorvane::statement
