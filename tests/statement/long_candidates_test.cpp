// The candidates past 40 amounts: the same as the single-sum run's walk over
// reachable totals for each sum, whether the sums share rows or not; planted
// statements checked against the brute force over every assignment; shared
// rows built once; totals too wide to hold refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "amount/exact_decimal.h"
#include "engine/common/exact.h"
#include "engine/long/long_listing.h"
#include "engine/long/reachable.h"
#include "statement/assignment.h"
#include "statement/long_candidates.h"
#include "statement/search_candidates.h"
#include "tests/statement/brute_force.h"
#include "tests/support/row_name.h"

namespace quorvane::statementtest {
namespace {

using statement::LongCandidates;
using statement::searchCandidates;

ExactDecimal exactOf(const std::string& text) { return *exactDecimalOf(text); }

std::vector<ExactDecimal> exactOf(const std::vector<std::string>& texts) {
    std::vector<ExactDecimal> exact;
    for (const std::string& t : texts) exact.push_back(exactOf(t));
    return exact;
}

std::vector<std::optional<ExactDecimal>> optionalOf(const std::vector<std::string>& sums) {
    std::vector<std::optional<ExactDecimal>> exact;
    for (const std::string& s : sums) exact.push_back(exactOf(s));
    return exact;
}

// The single-sum run past 40 amounts: its own walk over its own rows.
std::vector<Combination> singleSumRun(const std::vector<std::string>& amounts, const std::string& sum,
                                      const std::string& variance, std::size_t most) {
    engine::Problem problem;
    problem.binaryTest = false;
    problem.exact = engine::toCommonUnit(exactOf(amounts), exactOf(sum), exactOf(variance));
    engine::LongListing listing(problem);
    std::vector<Combination> found;
    while (found.size() < most) {
        auto entries = listing.next();
        if (!entries) break;
        found.push_back(*entries);
    }
    return found;
}

std::string cents(int value) {
    std::string digits = std::to_string(value);
    while (digits.size() < 3) digits.insert(0, "0");
    return digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
}

// `n` amounts of 1.00 to 999.99 and sums of planted disjoint groups of 2 to
// 5 of them, then one sum no group gives.
struct Planted {
    std::vector<std::string> amounts;
    std::vector<std::string> sums;
};

Planted planted(std::mt19937& random, int n, int sums) {
    std::uniform_int_distribution<int> value(100, 99999);
    std::vector<int> values(static_cast<std::size_t>(n));
    for (int& v : values) v = value(random);
    values[1] = values[0];  // an equal pair: the sums holding one of them may be ambiguous
    std::vector<int> order(values.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), random);
    Planted p;
    std::size_t next = 0;
    for (int s = 0; s < sums; ++s) {
        int total = 0;
        for (int k = 0; k < 2 + s % 4; ++k) total += values[static_cast<std::size_t>(order[next++])];
        p.sums.push_back(cents(total));
    }
    p.sums.push_back(cents(value(random) * 3));
    for (int v : values) p.amounts.push_back(cents(v));
    return p;
}

TEST(Issue20_PastFortyAmounts, EachSumsCandidatesAreTheSingleSumRunsOnSharedRows) {
    std::mt19937 random(2020);
    for (const int n : {41, 60, 120, 200}) {
        const Planted p = planted(random, n, 8);
        const auto source = searchCandidates({p.amounts, p.sums, "0", {1, statement::kAnyCount}});
        LongCandidates direct(exactOf(p.amounts), optionalOf(p.sums), exactOf("0"), {});
        for (std::size_t s = 0; s < p.sums.size(); ++s) {
            const std::vector<Combination> expected = singleSumRun(p.amounts, p.sums[s], "0", 30);
            EXPECT_EQ(source(static_cast<int>(s), 30), expected) << n << " amounts, sum " << s;
            EXPECT_EQ(direct.candidates(static_cast<int>(s), 30), expected) << n << " amounts, sum " << s;
            if (s + 1 < p.sums.size()) {
                EXPECT_FALSE(expected.empty()) << "a planted sum has its group";
            }
        }
        // Sums of 2 to 5 amounts of up to 999.99 lie close together: one set of rows for all.
        EXPECT_TRUE(direct.sharesRows(0));
        EXPECT_EQ(direct.rowSetsBuilt(), 1) << n << " amounts";
    }
}

TEST(Issue20_PastFortyAmounts, AVarianceAndAnItemRangeApplyAsInTheSingleSumRun) {
    std::mt19937 random(7);
    const Planted p = planted(random, 80, 5);
    const auto source = searchCandidates({p.amounts, p.sums, "0.03", {2, 3}});
    for (std::size_t s = 0; s < p.sums.size(); ++s) {
        engine::Problem problem;
        problem.binaryTest = false;
        problem.items = {2, 3};
        problem.exact = engine::toCommonUnit(exactOf(p.amounts), exactOf(p.sums[s]), exactOf("0.03"));
        engine::LongListing listing(problem);
        std::vector<Combination> expected;
        while (expected.size() < 25) {
            auto entries = listing.next();
            if (!entries) break;
            expected.push_back(*entries);
        }
        EXPECT_EQ(source(static_cast<int>(s), 25), expected) << "sum " << s;
    }
}

// Amounts above every sum cannot be part of a match (all are positive), so
// the matches are those of the small amounts alone, which the brute force
// lists; the small ones stand at random places among the large.
TEST(Issue20_PastFortyAmounts, PlantedStatementsAgainstTheBruteForce) {
    std::mt19937 random(41);
    std::uniform_int_distribution<int> smallCount(6, 13), large(1000, 9999), sumCount(2, 5), cap(1, 5);
    std::map<std::string, int> seen;
    for (int round = 0; round < 60; ++round) {
        std::vector<std::string> small;
        for (int i = smallCount(random); i > 0; --i) small.push_back(std::to_string(std::uniform_int_distribution<int>(1, 99)(random)));
        std::vector<std::string> sums;
        std::vector<int> order(small.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        std::shuffle(order.begin(), order.end(), random);
        std::size_t next = 0;
        for (int s = sumCount(random); s > 0 && next + 2 <= order.size(); --s) {
            sums.push_back(std::to_string(std::stoi(small[static_cast<std::size_t>(order[next])]) +
                                          std::stoi(small[static_cast<std::size_t>(order[next + 1])])));
            next += 2;
        }
        sums.push_back(std::to_string(std::uniform_int_distribution<int>(1, 300)(random)));

        const int n = 41 + static_cast<int>(random() % 100);
        std::vector<int> smallAt(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) smallAt[static_cast<std::size_t>(i)] = i;
        std::shuffle(smallAt.begin(), smallAt.end(), random);
        smallAt.resize(small.size());
        std::sort(smallAt.begin(), smallAt.end());
        std::vector<std::string> amounts(static_cast<std::size_t>(n));
        for (std::string& a : amounts) a = std::to_string(large(random));
        for (std::size_t i = 0; i < small.size(); ++i) amounts[static_cast<std::size_t>(smallAt[i])] = small[i];

        const std::int64_t most = cap(random);
        std::vector<std::vector<Combination>> expected;
        for (const std::string& sum : sums) {
            std::vector<Combination> found = bruteCandidates(small, sum, "0", static_cast<std::size_t>(most));
            for (Combination& c : found) {
                for (int& e : c) e = smallAt[static_cast<std::size_t>(e)];
            }
            expected.push_back(found);
        }
        const auto source = searchCandidates({amounts, sums, "0", {1, statement::kAnyCount}});
        const statement::Statement gathered =
            statement::gatherCandidates(n, static_cast<int>(sums.size()), most, source);
        ASSERT_EQ(gathered.candidates, expected) << "round " << round;

        const BruteAnswer answer = bruteForce(n, expected);
        const statement::Assignment a = statement::assign(gathered);
        expectAssignedAsBrute(a, answer, round, seen);
        EXPECT_EQ(a.unused, answer.unused) << "round " << round;
        if (HasFailure()) return;
    }
    for (const char* status : {"matched", "ambiguous", "conflict", "no match"}) EXPECT_GE(seen[status], 5) << status;
}

// Whether the sums share rows: the union of their windows against their own.
struct SharingCase {
    const char* name;
    std::vector<std::string> amounts;
    std::vector<std::string> sums;
    bool shared;
    int rowSets;  // after every sum's candidates
};

class Issue20_SharedRows : public ::testing::TestWithParam<SharingCase> {};

TEST_P(Issue20_SharedRows, AreBuiltOnceWhereThatPays) {
    const SharingCase& c = GetParam();
    LongCandidates candidates(exactOf(c.amounts), optionalOf(c.sums), exactOf("0"), {});
    for (std::size_t s = 0; s < c.sums.size(); ++s) {
        EXPECT_EQ(candidates.sharesRows(static_cast<int>(s)), c.shared) << "sum " << s;
        EXPECT_EQ(candidates.candidates(static_cast<int>(s), 5), singleSumRun(c.amounts, c.sums[s], "0", 5))
            << "sum " << s;
    }
    EXPECT_EQ(candidates.rowSetsBuilt(), c.rowSets);
}

std::vector<std::string> repeated(int n, const std::string& text) { return std::vector<std::string>(static_cast<std::size_t>(n), text); }

std::vector<std::string> upTo(int n) {
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i) texts.push_back(std::to_string(1 + i % 10));
    return texts;
}

INSTANTIATE_TEST_SUITE_P(
    Statements, Issue20_SharedRows,
    ::testing::Values(SharingCase{"CloseSums", repeated(100, "1"), {"2", "3", "2"}, true, 1},
                      SharingCase{"FarApart", upTo(100), {"2", "1000000"}, false, 2},
                      // Amounts in cents, sums in tenths of a cent: another unit, each alone.
                      SharingCase{"OtherUnits", repeated(50, "0.01"), {"0.02", "0.025"}, false, 1},
                      SharingCase{"OneSum", repeated(50, "1"), {"3"}, false, 1}),
    quorvane::testsupport::rowName<SharingCase>);

TEST(Issue20_PastFortyAmounts, TotalsTooWideToHoldAreRefusedForThatSum) {
    // Amounts of 10^12 at both ends: the rows between reach every total up to
    // 10^12 that a match of 10^12 + 1 may need, far past 384 MiB. The sum 2
    // has narrow rows of its own and is searched.
    std::vector<std::string> amounts = repeated(46, "1");
    amounts.front() = amounts.back() = "1000000000000";
    const auto source = searchCandidates({amounts, {"2", "1000000000001"}, "0", {1, statement::kAnyCount}});
    try {
        (void)source(1, 5);
        FAIL() << "no refusal";
    } catch (const engine::SpanRefusal& refusal) {
        EXPECT_STREQ(refusal.what(), "the totals to be searched span 1.0E12 units of 1; at most 2.5E8 can be "
                                     "searched over 46 amounts");
    }
    EXPECT_EQ(source(0, 2), (std::vector<Combination>{{43, 44}, {42, 44}}));
}

// 130 amounts "1", sums 60 and 70: each sum's rows are at most 61 bits wide
// (one word), the union's up to 71 (two), and the union's rows hold fewer
// bits than both sums' (4,986 against 2 x 4,331), so they are shared where
// they can be held. 1,300 bytes hold 17 rows (a working one and 16 kept in
// levels) of 64 bytes' overhead and one word, not of two: the union is
// refused and each sum gets rows of its own; 1,200 bytes hold 16, and the
// sum itself is refused.
TEST(Issue20_PastFortyAmounts, AUnionTooWideToHoldFallsBackToEachSumsOwnRows) {
    const std::vector<std::string> amounts = repeated(130, "1");
    LongCandidates oneWord(exactOf(amounts), optionalOf({"60", "70"}), exactOf("0"), {}, 1300);
    EXPECT_TRUE(oneWord.sharesRows(0));
    EXPECT_EQ(oneWord.candidates(0, 5), singleSumRun(amounts, "60", "0", 5));
    EXPECT_EQ(oneWord.candidates(1, 5), singleSumRun(amounts, "70", "0", 5));
    EXPECT_FALSE(oneWord.sharesRows(0));
    EXPECT_EQ(oneWord.rowSetsBuilt(), 2);
    LongCandidates none(exactOf(amounts), optionalOf({"60", "70"}), exactOf("0"), {}, 1200);
    EXPECT_THROW((void)none.candidates(0, 5), engine::SpanRefusal);
}

// The stop request is asked between matches: up to 40 amounts and past 40,
// the matches before it are listed and then the search ends.
TEST(Issue20_PastFortyAmounts, AStopRequestEndsTheSearchBetweenMatches) {
    for (const int n : {20, 60}) {
        int asked = 0;
        const auto source = searchCandidates({repeated(n, "1"), {"2"}, "0", {1, statement::kAnyCount}},
                                             [&asked] { return ++asked > 3; });
        EXPECT_THROW((void)source(0, 100), statement::SearchStopped) << n << " amounts";
        EXPECT_GE(asked, 4) << n << " amounts";
        const auto unstopped = searchCandidates({repeated(n, "1"), {"2"}, "0", {1, statement::kAnyCount}},
                                                [] { return false; });
        EXPECT_EQ(unstopped(0, 100).size(), 100u) << n << " amounts";
    }
}

}  // namespace
}  // namespace quorvane::statementtest
