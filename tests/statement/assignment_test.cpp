// The assignment search: its header's examples, and random statements of up
// to 5 sums over up to 14 amounts checked against the brute force over every
// assignment (best size, the chosen assignment, ambiguity, conflicts).

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "statement/assignment.h"
#include "tests/statement/brute_force.h"

namespace quorvane::statementtest {
namespace {

using statement::Assignment;
using statement::assign;
using statement::Statement;
using statement::statusName;

std::vector<std::string> statuses(const Assignment& a) {
    std::vector<std::string> all;
    for (const auto& s : a.sums) all.push_back(statusName(s.status));
    return all;
}

std::vector<int> choices(const Assignment& a) {
    std::vector<int> all;
    for (const auto& s : a.sums) all.push_back(s.candidate);
    return all;
}

// Candidates are over the amounts 10 (entry 0), 20 (1), 30 (2), 10 (3), ...
struct Example {
    std::string name;
    Statement statement;
    std::vector<int> chosen;
    std::vector<std::string> status;
    std::vector<std::vector<int>> collides;
    std::vector<int> unused;
};

class HeaderExample : public ::testing::TestWithParam<Example> {};

TEST_P(HeaderExample, ChoosesAndTellsAsDocumented) {
    const Example& e = GetParam();
    const Assignment a = assign(e.statement);
    EXPECT_EQ(choices(a), e.chosen);
    EXPECT_EQ(statuses(a), e.status);
    for (std::size_t s = 0; s < a.sums.size(); ++s) EXPECT_EQ(a.sums[s].collidesWith, e.collides[s]) << s;
    EXPECT_EQ(a.unused, e.unused);
    EXPECT_TRUE(a.proven);
    EXPECT_TRUE(a.ambiguityComplete);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, HeaderExample,
    ::testing::Values(
        Example{"Sums30And20", {3, {{{2}, {0, 1}}, {{1}}}}, {0, 0}, {"matched", "matched"}, {{}, {}}, {0}},
        Example{"Sums30And30", {3, {{{2}, {0, 1}}, {{2}, {0, 1}}}}, {0, 1}, {"ambiguous", "ambiguous"}, {{}, {}}, {}},
        Example{"Sums60And30And5", {3, {{{0, 1, 2}}, {{2}, {0, 1}}, {}}}, {0, -1, -1},
                {"ambiguous", "conflict", "no match"}, {{}, {0}, {}}, {}},
        Example{"EqualAmountsSwapped", {4, {{{3}, {0}}, {{3}, {0}}}}, {0, 1}, {"ambiguous", "ambiguous"}, {{}, {}},
                {1, 2}},
        Example{"NoSums", {3, {}}, {}, {}, {}, {0, 1, 2}},
        // Taking the first sum's first candidate would cost two sums: the
        // best gives the first sum its second candidate.
        Example{"FirstChoiceCostsTwo", {4, {{{0, 1}, {2}}, {{0}}, {{1, 3}}}}, {1, 0, 0},
                {"matched", "matched", "matched"}, {{}, {}, {}}, {}},
        // One amount, two sums: the earlier sum takes it; a later sum with
        // its own amount is unaffected.
        Example{"EarlierSumFirst", {2, {{{0}}, {{0}}, {{1}}}}, {0, -1, 0},
                {"ambiguous", "conflict", "matched"}, {{}, {0}, {}}, {}}),
    [](const auto& row) { return row.param.name; });

TEST(WorkLimit, CutShortGivesBestFoundNotProven) {
    // Sums 30, 30 over 10, 20, 30 (the header's example) with one unit of work.
    const Statement statement{3, {{{2}, {0, 1}}, {{2}, {0, 1}}}};
    const Assignment a = assign(statement, 1);
    EXPECT_FALSE(a.proven);
    EXPECT_EQ(choices(a), (std::vector<int>{0, 1}));
    EXPECT_EQ(a.matched, 2);
    EXPECT_TRUE(a.unused.empty());
}

TEST(WorkLimit, ACutAssignmentLeavesNoFreeCandidate) {
    // A cut can stop before any leaf: what still fits is taken in order.
    const Statement statement{6, {{{0, 1}, {2}}, {{0}}, {{1, 3}}, {{4, 5}}}};
    for (std::int64_t limit : {1, 2, 3, 5, 8}) {
        const Assignment a = assign(statement, limit);
        for (std::size_t s = 0; s < a.sums.size(); ++s) {
            if (a.sums[s].candidate >= 0) continue;
            EXPECT_EQ(a.sums[s].status, statement::SumStatus::Conflict) << "limit " << limit << " sum " << s;
            EXPECT_FALSE(a.sums[s].collidesWith.empty()) << "limit " << limit << " sum " << s;
        }
    }
}

// A random statement: each sum gets up to `most` distinct candidates of 1 to
// 4 amounts (entries ascending).
Statement randomStatement(std::mt19937& random, int entryCount, int sums, int most) {
    std::uniform_int_distribution<int> entry(0, entryCount - 1), size(1, std::min(4, entryCount)),
        count(0, most);
    Statement statement{entryCount, {}};
    for (int s = 0; s < sums; ++s) {
        std::vector<Combination> list;
        for (int tries = count(random); tries > 0; --tries) {
            std::vector<bool> in(static_cast<std::size_t>(entryCount), false);
            for (int k = size(random); k > 0; --k) in[static_cast<std::size_t>(entry(random))] = true;
            Combination c;
            for (int e = 0; e < entryCount; ++e) {
                if (in[static_cast<std::size_t>(e)]) c.push_back(e);
            }
            if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
        }
        statement.candidates.push_back(list);
    }
    return statement;
}

// How often each status came out, so that a sweep shows it met every one.
using StatusCounts = std::map<std::string, int>;

void expectAsBruteForce(const Statement& statement, const std::string& what, StatusCounts& seen) {
    const BruteAnswer expected = bruteForce(statement.entryCount, statement.candidates);
    const Assignment a = assign(statement);
    ASSERT_TRUE(a.proven) << what;
    ASSERT_TRUE(a.ambiguityComplete) << what;
    EXPECT_EQ(a.matched, expected.bestSize) << what;
    EXPECT_EQ(choices(a), expected.first) << what;
    EXPECT_EQ(statuses(a), expected.status) << what;
    for (std::size_t s = 0; s < a.sums.size(); ++s) {
        EXPECT_EQ(a.sums[s].collidesWith, expected.collides[s]) << what << " sum " << s;
        if (a.sums[s].candidate >= 0) {
            EXPECT_EQ(a.sums[s].combination,
                      statement.candidates[s][static_cast<std::size_t>(a.sums[s].candidate)]) << what;
        }
    }
    EXPECT_EQ(a.unused, expected.unused) << what;
    for (const std::string& status : expected.status) ++seen[status];
}

void expectEveryStatusSeen(const StatusCounts& seen) {
    for (const char* status : {"matched", "ambiguous", "conflict", "no match"}) {
        EXPECT_GE(seen.count(status) ? seen.at(status) : 0, 100) << status;
    }
}

TEST(AgainstBruteForce, RandomStatementsUpTo5SumsAnd14Amounts) {
    std::mt19937 random(20);
    std::uniform_int_distribution<int> entries(1, 14), sums(1, 5), most(0, 6);
    StatusCounts seen;
    for (int round = 0; round < 3000; ++round) {
        const Statement statement = randomStatement(random, entries(random), sums(random), most(random));
        expectAsBruteForce(statement, "round " + std::to_string(round), seen);
        if (HasFailure()) return;
    }
    expectEveryStatusSeen(seen);
}

// Crowded: few amounts, many candidates each, so that most statements have
// collisions, ties and several best assignments.
TEST(AgainstBruteForce, CrowdedStatements) {
    std::mt19937 random(2020);
    std::uniform_int_distribution<int> entries(3, 7);
    StatusCounts seen;
    for (int round = 0; round < 2000; ++round) {
        const Statement statement = randomStatement(random, entries(random), 5, 7);
        expectAsBruteForce(statement, "round " + std::to_string(round), seen);
        if (HasFailure()) return;
    }
    expectEveryStatusSeen(seen);
}

}  // namespace
}  // namespace quorvane::statementtest
