#include "statement/full_assignment.h"

#include <algorithm>

namespace quorvane::statement {
namespace {

std::vector<int> choicesOf(const Assignment& a) {
    std::vector<int> choices;
    for (const SumOutcome& s : a.sums) choices.push_back(s.candidate);
    return choices;
}

void take(std::vector<bool>& taken, const Combination& c) {
    for (int e : c) taken[static_cast<std::size_t>(e)] = true;
}

// The candidate's index in the list, added at its end when it is new.
int indexIn(std::vector<Combination>& list, const Combination& c) {
    const auto at = std::find(list.begin(), list.end(), c);
    if (at != list.end()) return static_cast<int>(at - list.begin());
    list.push_back(c);
    return static_cast<int>(list.size() - 1);
}

// One round: the choices with every sum gained over the free amounts; false
// when none was.
bool gainOver(Statement& statement, const std::vector<bool>& complete, const FreeSearch& search,
              std::vector<int>& choices) {
    std::vector<bool> taken(static_cast<std::size_t>(statement.entryCount), false);
    for (std::size_t s = 0; s < choices.size(); ++s) {
        if (choices[s] >= 0) take(taken, statement.candidates[s][static_cast<std::size_t>(choices[s])]);
    }
    bool gained = false;
    for (std::size_t s = 0; s < choices.size(); ++s) {
        // A sum whose candidates are all its matches has none free: the
        // assignment would have taken it (assignment.cpp, 5).
        if (choices[s] >= 0 || complete[s]) continue;
        const std::vector<Combination> found = search(static_cast<int>(s), taken);
        if (found.empty()) continue;
        for (const Combination& c : found) indexIn(statement.candidates[s], c);
        choices[s] = indexIn(statement.candidates[s], found.front());
        take(taken, found.front());
        gained = true;
    }
    return gained;
}

}  // namespace

FullAssignment assignFully(Statement& statement, const std::vector<bool>& complete, const FreeSearch& search,
                           std::int64_t workLimit) {
    FullAssignment full;
    full.assignment = assign(statement, workLimit);
    const int sums = static_cast<int>(statement.candidates.size());
    bool cut = !full.assignment.proven;
    for (int round = 0; round < sums && full.assignment.matched < sums; ++round) {
        std::vector<int> choices = choicesOf(full.assignment);
        if (!gainOver(statement, complete, search, choices)) break;
        full.assignment = assign(statement, workLimit, &choices);
        cut = !full.assignment.proven;
        ++full.rounds;
    }
    const bool allComplete = std::all_of(complete.begin(), complete.end(), [](bool c) { return c; });
    full.proven = full.assignment.matched == sums || (!cut && allComplete);
    full.assignment.proven = full.proven;
    return full;
}

}  // namespace quorvane::statement
