#pragma once
// The statement matcher's answer worked out the slow way: every assignment
// (each sum one of its candidates or none, no amount twice) is listed, and
// the best size, the first best assignment, the ambiguity flags and the
// conflicts are read off the whole list. Shares no code with the search.

#include <map>
#include <string>
#include <vector>

#include "statement/assignment.h"

namespace quorvane::statementtest {

using statement::Combination;

struct BruteAnswer {
    int bestSize = 0;
    std::vector<int> first;                  // per sum: candidate index or -1
    std::vector<std::string> status;         // per sum: "matched", "ambiguous", "conflict", "no match"
    std::vector<std::vector<int>> collides;  // per sum: for a conflict, the matched sums it meets
    std::vector<int> unused;
};

BruteAnswer bruteForce(int entryCount, const std::vector<std::vector<Combination>>& candidates);

// Every combination of the amounts whose 48-bit total (added in list order,
// rounded after each addition) equals the sum or lies within the variance,
// K from 2^n - 1 down to 1, at most `most` of them.
std::vector<Combination> bruteCandidates(const std::vector<std::string>& amounts, const std::string& sum,
                                         const std::string& variance, std::size_t most);

// Expects the assignment to match as many sums as the brute force and to give
// each sum its first best candidate, its status and its collisions (each
// failure naming the round and the sum); counts the statuses in `seen`.
void expectAssignedAsBrute(const statement::Assignment& a, const BruteAnswer& answer, int round,
                           std::map<std::string, int>& seen);

}  // namespace quorvane::statementtest
