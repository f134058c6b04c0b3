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

void release(std::vector<bool>& taken, const Combination& c) {
    for (int e : c) taken[static_cast<std::size_t>(e)] = false;
}

bool meet(const Combination& a, const Combination& b) {
    return std::any_of(a.begin(), a.end(), [&](int e) { return std::find(b.begin(), b.end(), e) != b.end(); });
}

// How many of a sum's matches over the released amounts are tried.
constexpr std::size_t kTriedExchanges = 3;

// A sum s without a free match, gained by an exchange: a matched sum t whose
// combination meets one of s's candidates gives up its amounts; s takes a
// match over the free amounts and those, and t a match over what is left.
bool exchange(Statement& statement, const FreeSearch& search, std::vector<int>& choices, std::vector<bool>& taken,
              std::size_t s) {
    const std::vector<Combination>& own = statement.candidates[s];
    for (std::size_t t = 0; t < choices.size(); ++t) {
        if (choices[t] < 0) continue;
        const Combination theirs = statement.candidates[t][static_cast<std::size_t>(choices[t])];
        if (std::none_of(own.begin(), own.end(), [&](const Combination& c) { return meet(c, theirs); })) continue;
        release(taken, theirs);
        const std::vector<Combination> found = search(static_cast<int>(s), taken);
        for (std::size_t i = 0; i < found.size() && i < kTriedExchanges; ++i) {
            take(taken, found[i]);
            const std::vector<Combination> again = search(static_cast<int>(t), taken);
            if (!again.empty()) {
                choices[s] = indexIn(statement.candidates[s], found[i]);
                choices[t] = indexIn(statement.candidates[t], again.front());
                take(taken, again.front());
                return true;
            }
            release(taken, found[i]);
        }
        take(taken, theirs);
    }
    return false;
}

// How many stuck sums a round tries to gain by an exchange or displacing.
constexpr std::size_t kExchangedSums = 8;

// How many of a stuck sum's candidates are tried by displacing the sums they meet.
constexpr std::size_t kTriedDisplacements = 8;

// The matched sums whose combination meets `c`.
std::vector<std::size_t> metBy(const Statement& statement, const std::vector<int>& choices, const Combination& c) {
    std::vector<std::size_t> met;
    for (std::size_t t = 0; t < choices.size(); ++t) {
        if (choices[t] >= 0 && meet(c, statement.candidates[t][static_cast<std::size_t>(choices[t])])) met.push_back(t);
    }
    return met;
}

// A sum s gained by displacing: s takes one of its candidates, and every
// matched sum that candidate meets gives up its combination and takes a
// match over what is then free, in order; where one of them finds none,
// everything is put back. The candidates meeting the fewest sums are tried
// first.
bool displace(Statement& statement, const FreeSearch& search, std::vector<int>& choices, std::vector<bool>& taken,
              std::size_t s) {
    std::vector<std::pair<std::size_t, int>> order;  // (sums met, candidate)
    for (std::size_t c = 0; c < statement.candidates[s].size(); ++c) {
        order.emplace_back(metBy(statement, choices, statement.candidates[s][c]).size(), static_cast<int>(c));
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < order.size() && i < kTriedDisplacements; ++i) {
        const Combination mine = statement.candidates[s][static_cast<std::size_t>(order[i].second)];
        const std::vector<std::size_t> met = metBy(statement, choices, mine);
        const std::vector<int> before = choices;
        const std::vector<bool> takenBefore = taken;
        for (std::size_t t : met) {
            release(taken, statement.candidates[t][static_cast<std::size_t>(choices[t])]);
            choices[t] = -1;
        }
        take(taken, mine);
        bool placed = true;
        for (std::size_t t : met) {
            const std::vector<Combination> again = search(static_cast<int>(t), taken);
            if (again.empty()) {
                placed = false;
                break;
            }
            choices[t] = indexIn(statement.candidates[t], again.front());
            take(taken, again.front());
        }
        if (placed) {
            choices[s] = order[i].second;
            return true;
        }
        choices = before;
        taken = takenBefore;
    }
    return false;
}

// One round: the choices with every sum gained over the free amounts, or
// by an exchange with a matched sum, or by displacing; false when none was.
bool gainOver(Statement& statement, const std::vector<bool>& complete, const FreeSearch& search,
              std::vector<int>& choices) {
    std::vector<bool> taken(static_cast<std::size_t>(statement.entryCount), false);
    for (std::size_t s = 0; s < choices.size(); ++s) {
        if (choices[s] >= 0) take(taken, statement.candidates[s][static_cast<std::size_t>(choices[s])]);
    }
    bool gained = false;
    std::vector<std::size_t> stuck;
    for (std::size_t s = 0; s < choices.size(); ++s) {
        if (choices[s] >= 0) continue;
        // A sum whose candidates are all its matches has none free: the
        // assignment would have taken it (assignment.cpp, 5).
        const std::vector<Combination> found = complete[s] ? std::vector<Combination>{}
                                                           : search(static_cast<int>(s), taken);
        if (found.empty()) {
            if (!statement.candidates[s].empty()) stuck.push_back(s);
            continue;
        }
        for (const Combination& c : found) indexIn(statement.candidates[s], c);
        choices[s] = indexIn(statement.candidates[s], found.front());
        take(taken, found.front());
        gained = true;
    }
    // Each exchange costs searches (a few per sum it meets): a round tries
    // them for at most as many stuck sums as kExchangedSums.
    for (std::size_t i = 0; i < stuck.size() && i < kExchangedSums; ++i) {
        const std::size_t s = stuck[i];
        gained = exchange(statement, search, choices, taken, s) || displace(statement, search, choices, taken, s) ||
                 gained;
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
    const bool allComplete = std::all_of(complete.begin(), complete.end(), [](bool c) { return c; });
    // Over all of every sum's matches, an assignment the search did not cut
    // short is the best there is: nothing to search again.
    for (int round = 0; round < sums && full.assignment.matched < sums && (cut || !allComplete); ++round) {
        std::vector<int> choices = choicesOf(full.assignment);
        if (!gainOver(statement, complete, search, choices)) break;
        full.assignment = assign(statement, workLimit, &choices);
        cut = !full.assignment.proven;
        ++full.rounds;
    }
    full.proven = full.assignment.matched == sums || (!cut && allComplete);
    full.assignment.proven = full.proven;
    return full;
}

}  // namespace quorvane::statement
