// Whole statements with groups, dates and references, against a brute force
// that shares no code with the matcher: each sum's matches listed over every
// combination of the whole list (the run's order, K from 2^n - 1 down) that
// its scope allows, then every assignment listed in the order of
// preference. Compared: the size of the best assignment, the chosen
// combinations, the statuses and the alternatives; and with only the first
// match or two of each sum as candidates, that the search again over the
// free amounts never claims "best" for less than the best.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "statement/full_assignment.h"
#include "statement/narrowing.h"
#include "statement/scoped_candidates.h"

namespace quorvane::statementtest {
namespace {

using statement::Combination;

struct Case {
    std::vector<int> amounts;
    std::vector<std::string> groups;
    std::vector<int> days;
    std::vector<int> sums;
    std::vector<std::string> sumGroups;
    std::vector<int> sumDays;
    std::vector<std::string> references;
    statement::Narrowing narrowing;
};

std::string labelOf(int e) { return "L" + std::to_string(e); }

Case randomCase(std::mt19937& random) {
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Case c;
    const int n = pick(4, 14);
    for (int e = 0; e < n; ++e) {
        c.amounts.push_back(pick(1, 12));
        c.groups.push_back(pick(0, 1) ? "A" : "b");
        c.days.push_back(pick(0, 30));
    }
    const int sums = pick(1, 5);
    for (int s = 0; s < sums; ++s) {
        int total = 0;
        for (int e = 0; e < n; ++e) total += pick(0, 3) == 0 ? c.amounts[static_cast<std::size_t>(e)] : 0;
        c.sums.push_back(std::max(total, pick(1, 20)));
        c.sumGroups.push_back(pick(0, 1) ? "a" : "B ");
        c.sumDays.push_back(pick(10, 40));
        c.references.push_back(pick(0, 2) == 0 ? "for " + labelOf(pick(0, n - 1)) : "");
    }
    c.narrowing.byGroup = pick(0, 1) == 1;
    c.narrowing.byDate = pick(0, 1) == 1;
    if (c.narrowing.byDate && pick(0, 1)) c.narrowing.days = pick(3, 20);
    c.narrowing.byReference = pick(0, 1) == 1;
    return c;
}

// ---- The brute force ------------------------------------------------------

bool inScope(const Case& c, std::size_t s, std::size_t e) {
    const bool sameGroup = (c.groups[e] == "A") == (c.sumGroups[s] == "a");
    if (c.narrowing.byGroup && !sameGroup) return false;
    if (!c.narrowing.byDate) return true;
    const int before = c.sumDays[s] - c.days[e];
    return before >= 0 && (!c.narrowing.days || before <= *c.narrowing.days);
}

std::vector<Combination> bruteMatches(const Case& c, std::size_t s) {
    const auto n = static_cast<int>(c.amounts.size());
    std::vector<int> required;
    int requiredTotal = 0;
    if (c.narrowing.byReference && !c.references[s].empty()) {
        for (int e = 0; e < n; ++e) {
            if (c.references[s] == "for " + labelOf(e) && inScope(c, s, static_cast<std::size_t>(e))) {
                required.push_back(e);
                requiredTotal += c.amounts[static_cast<std::size_t>(e)];
            }
        }
        if (requiredTotal > c.sums[s]) required.clear();  // more than the sum: ignored
        if (!required.empty() && requiredTotal == c.sums[s]) return {required};
    }
    std::vector<Combination> all;
    for (std::int64_t k = (std::int64_t{1} << n) - 1; k >= 1; --k) {
        Combination entries;
        int total = 0;
        bool allowed = true;
        for (int e = 0; e < n; ++e) {
            if (((k >> e) & 1) == 0) continue;
            allowed = allowed && inScope(c, s, static_cast<std::size_t>(e));
            entries.push_back(e);
            total += c.amounts[static_cast<std::size_t>(e)];
        }
        for (int r : required) allowed = allowed && ((k >> r) & 1) == 1;
        if (allowed && total == c.sums[s]) all.push_back(entries);
    }
    return all;
}

struct Brute {
    int best = 0;
    std::vector<int> first;
    std::vector<std::string> status;
    std::vector<std::optional<int>> alternative;
};

bool disjoint(const Combination& a, const std::vector<bool>& used) {
    return std::none_of(a.begin(), a.end(), [&](int e) { return used[static_cast<std::size_t>(e)]; });
}

// Every assignment, in the order of preference.
void listAll(const std::vector<std::vector<Combination>>& candidates, std::size_t s, std::vector<int>& choice,
             std::vector<bool>& used, std::vector<std::vector<int>>& all) {
    if (s == candidates.size()) {
        all.push_back(choice);
        return;
    }
    for (std::size_t i = 0; i < candidates[s].size(); ++i) {
        if (!disjoint(candidates[s][i], used)) continue;
        for (int e : candidates[s][i]) used[static_cast<std::size_t>(e)] = true;
        choice[s] = static_cast<int>(i);
        listAll(candidates, s + 1, choice, used, all);
        choice[s] = -1;
        for (int e : candidates[s][i]) used[static_cast<std::size_t>(e)] = false;
    }
    listAll(candidates, s + 1, choice, used, all);
}

int sizeOf(const std::vector<int>& choice) {
    return static_cast<int>(std::count_if(choice.begin(), choice.end(), [](int x) { return x >= 0; }));
}

Brute bruteForce(int entries, const std::vector<std::vector<Combination>>& candidates) {
    std::vector<std::vector<int>> all;
    std::vector<int> choice(candidates.size(), -1);
    std::vector<bool> used(static_cast<std::size_t>(entries), false);
    listAll(candidates, 0, choice, used, all);
    Brute b;
    for (const auto& a : all) b.best = std::max(b.best, sizeOf(a));
    std::vector<std::vector<int>> best;
    for (const auto& a : all) {
        if (sizeOf(a) == b.best) best.push_back(a);
    }
    b.first = best.front();
    b.alternative.assign(candidates.size(), std::nullopt);
    for (std::size_t s = 0; s < candidates.size(); ++s) {
        if (b.first[s] < 0 || b.alternative[s]) continue;
        const auto other = std::find_if(best.begin(), best.end(), [&](const auto& a) { return a[s] != b.first[s]; });
        if (other == best.end()) continue;
        for (std::size_t t = 0; t < candidates.size(); ++t) {
            if (b.first[t] >= 0 && (*other)[t] != b.first[t] && !b.alternative[t]) b.alternative[t] = (*other)[t];
        }
    }
    for (std::size_t s = 0; s < candidates.size(); ++s) {
        if (b.first[s] >= 0) b.status.push_back(b.alternative[s] ? "ambiguous" : "matched");
        else b.status.push_back(candidates[s].empty() ? "no match" : "conflict");
    }
    return b;
}

// ---- The matcher ----------------------------------------------------------

struct Answer {
    statement::FullAssignment full;
    statement::Statement statement;
};

Answer matched(const Case& c, std::int64_t most) {
    statement::SearchInput input;
    std::vector<statement::AmountFacts> amounts;
    for (std::size_t e = 0; e < c.amounts.size(); ++e) {
        input.amounts.push_back(std::to_string(c.amounts[e]));
        amounts.push_back({labelOf(static_cast<int>(e)), c.groups[e], c.days[e]});
    }
    std::vector<statement::SumFacts> sums;
    for (std::size_t s = 0; s < c.sums.size(); ++s) {
        input.sums.push_back(std::to_string(c.sums[s]));
        sums.push_back({"", c.sumGroups[s], c.sumDays[s], c.references[s]});
    }
    statement::ScopedCandidates source(input, statement::scopesOf(amounts, sums, c.narrowing));
    Answer answer;
    answer.statement.entryCount = static_cast<int>(c.amounts.size());
    std::vector<bool> complete;
    for (std::size_t s = 0; s < c.sums.size(); ++s) {
        answer.statement.candidates.push_back(source.candidates(static_cast<int>(s), most));
        complete.push_back(static_cast<std::int64_t>(answer.statement.candidates.back().size()) < most);
    }
    answer.full = statement::assignFully(
        answer.statement, complete,
        [&](int s, const std::vector<bool>& taken) { return source.freeCandidates(s, taken, 20); });
    return answer;
}

class Issue33_NarrowedStatement : public ::testing::TestWithParam<int> {};

TEST_P(Issue33_NarrowedStatement, AgreesWithTheBruteForce) {
    std::mt19937 random(static_cast<std::uint32_t>(GetParam()));
    int tried = 0, reached = 0;
    for (int round = 0; round < 40; ++round) {
        const Case c = randomCase(random);
        std::vector<std::vector<Combination>> all;
        for (std::size_t s = 0; s < c.sums.size(); ++s) all.push_back(bruteMatches(c, s));
        const Brute brute = bruteForce(static_cast<int>(c.amounts.size()), all);
        const Answer every = matched(c, 1'000'000);
        ASSERT_EQ(every.statement.candidates, all) << round;
        const statement::Assignment& a = every.full.assignment;
        EXPECT_EQ(a.matched, brute.best) << round;
        EXPECT_TRUE(every.full.proven) << round;
        for (std::size_t s = 0; s < c.sums.size(); ++s) {
            EXPECT_EQ(a.sums[s].candidate, brute.first[s]) << round << " sum " << s;
            EXPECT_EQ(statement::statusName(a.sums[s].status), brute.status[s]) << round << " sum " << s;
            EXPECT_EQ(a.sums[s].alternative, brute.alternative[s]) << round << " sum " << s;
        }
        for (std::int64_t most : {1, 2}) {
            const Answer few = matched(c, most);
            const statement::Assignment& f = few.full.assignment;
            EXPECT_LE(f.matched, brute.best) << round;
            ++tried;
            if (f.matched == brute.best) ++reached;
            if (few.full.proven) {
                EXPECT_EQ(f.matched, brute.best) << round << " most " << most;
            }
            std::vector<bool> used(c.amounts.size(), false);
            for (std::size_t s = 0; s < c.sums.size(); ++s) {
                if (f.sums[s].candidate < 0) continue;
                const Combination& chosen = f.sums[s].combination;
                EXPECT_NE(std::find(all[s].begin(), all[s].end(), chosen), all[s].end()) << round << " sum " << s;
                EXPECT_TRUE(disjoint(chosen, used)) << round << " sum " << s;
                for (int e : chosen) used[static_cast<std::size_t>(e)] = true;
            }
        }
    }
    // With one or two candidates a sum, the search again over the free
    // amounts and the exchanges reach the best size in 75 to 80 of these 80
    // statements a seed; without the search again 55 to 74 do, without the
    // exchanges 68 to 79.
    EXPECT_EQ(tried, 80);
    EXPECT_GE(reached, 75);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Issue33_NarrowedStatement, ::testing::Range(1, 9));

// full_assignment.h's example: with the first match of each sum only, 60
// takes {5} and 90's first, {2, 5}, collides; searched again over the free
// amounts 90 finds {3, 4}, and every sum matched is proven best.
TEST(Issue33_FullAssignment, HeaderExample) {
    statement::ScopedCandidates source({{"10", "20", "30", "40", "50", "60"}, {"60", "90"}, "0", {1, 40}}, {});
    statement::Statement s;
    s.entryCount = 6;
    s.candidates = {source.candidates(0, 1), source.candidates(1, 1)};
    ASSERT_EQ(s.candidates, (std::vector<std::vector<Combination>>{{{5}}, {{2, 5}}}));
    EXPECT_EQ(statement::assign(s).matched, 1);
    const statement::FullAssignment full = statement::assignFully(
        s, {false, false}, [&](int sum, const std::vector<bool>& taken) { return source.freeCandidates(sum, taken, 1); });
    EXPECT_EQ(full.assignment.sums[0].combination, (Combination{5}));
    EXPECT_EQ(full.assignment.sums[1].combination, (Combination{3, 4}));
    EXPECT_EQ(full.assignment.matched, 2);
    EXPECT_TRUE(full.proven);
    EXPECT_EQ(full.rounds, 1);
}

}  // namespace
}  // namespace quorvane::statementtest
