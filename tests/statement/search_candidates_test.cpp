// The candidates from the search run: its header's examples, errors, and
// random lists of amounts against the brute force over every combination,
// and the whole statement (candidates, then assignment) against the brute
// force over every assignment.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "amount/errors.h"
#include "statement/assignment.h"
#include "statement/search_candidates.h"
#include "tests/statement/brute_force.h"

namespace quorvane::statementtest {
namespace {

using statement::SearchInput;
using statement::searchCandidates;

TEST(SearchCandidates, HeaderExamples) {
    const auto thirty = searchCandidates({{"10", "20", "30"}, {"30"}, "0", {1, 40}});
    EXPECT_EQ(thirty(0, 5), (std::vector<Combination>{{2}, {0, 1}}));
    EXPECT_EQ(thirty(0, 1), (std::vector<Combination>{{2}}));
    const auto tens = searchCandidates({{"10", "10"}, {"10"}, "0", {1, 40}});
    EXPECT_EQ(tens(0, 5), (std::vector<Combination>{{1}, {0}}));
}

TEST(SearchCandidates, TheVarianceAndTheItemRangeApply) {
    // 10 + 10.05 lies exactly 0.05 above 20: in with 0.05 and 0.06, out with 0.04.
    EXPECT_EQ(searchCandidates({{"10", "10.05"}, {"20"}, "0.06", {1, 40}})(0, 5),
              (std::vector<Combination>{{0, 1}}));
    EXPECT_EQ(searchCandidates({{"10", "10.05"}, {"20"}, "0.05", {1, 40}})(0, 5),
              (std::vector<Combination>{{0, 1}}));
    EXPECT_TRUE(searchCandidates({{"10", "10.05"}, {"20"}, "0.04", {1, 40}})(0, 5).empty());
    EXPECT_EQ(searchCandidates({{"10", "20", "30"}, {"30"}, "0", {2, 40}})(0, 5),
              (std::vector<Combination>{{0, 1}}));
}

TEST(SearchCandidates, Issue20_BinaryOnlyLeavesTheExactTestOut) {
    const SearchInput input{{"10.10", "20.20"}, {"30.30"}, "0", {1, 40}};
    EXPECT_EQ(searchCandidates(input)(0, 5), (std::vector<Combination>{{0, 1}}));
    EXPECT_TRUE(searchCandidates(input, {}, statement::MatchTests::BinaryOnly)(0, 5).empty());
}

TEST(SearchCandidates, ASumThatIsNoNumberThrowsTheRunsError) {
    const auto source = searchCandidates({{"10", "20"}, {"30", "x"}, "0", {1, 40}});
    EXPECT_EQ(source(0, 5), (std::vector<Combination>{{0, 1}}));
    try {
        (void)source(1, 5);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'x' is not a valid floating point value");
    }
}

// Past 40 amounts the search over reachable totals takes over (tests in
// long_candidates_test.cpp): 41 amounts "1" and the sum 1 give the 41
// single amounts, the last first.
TEST(SearchCandidates, Issue20_MoreThan40AmountsAreSearched) {
    const auto source = searchCandidates({std::vector<std::string>(41, "1"), {"1"}, "0", {1, 40}});
    EXPECT_EQ(source(0, 3), (std::vector<Combination>{{40}, {39}, {38}}));
    EXPECT_EQ(source(0, 100).size(), 41u);
}

TEST(SearchCandidates, AnOverflowBeforeTheWantedMatchesThrowsTheRunsError) {
    // Combination 6 ({1, 2}) totals 0; combination 5 ({0, 2}) overflows.
    const auto source = searchCandidates({{"1E38", "-1E38", "1E38"}, {"0"}, "0", {1, 40}});
    EXPECT_EQ(source(0, 1), (std::vector<Combination>{{1, 2}}));
    EXPECT_THROW((void)source(0, 5), FloatOverflowError);
}

TEST(SearchCandidates, AnAmountThatIsNoNumberFailsEverySumsSearch) {
    const auto source = searchCandidates({{"10", "y"}, {"10", "20"}, "0", {1, 40}});
    for (int sum : {0, 1}) EXPECT_THROW((void)source(sum, 5), ConversionError) << "sum " << sum;
}

TEST(SearchCandidates, AnEmptySumIsRefusedAsTheRunButtonDoes) {
    const auto source = searchCandidates({{"10", "20"}, {""}, "0", {1, 40}});
    try {
        (void)source(0, 5);
        FAIL() << "no refusal";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Please Enter a Sum value");
    }
}

// Whole amounts below 2^40 add exactly in 48 bits, so these runs do not
// depend on which match test holds beyond the binary one.
std::vector<std::string> randomAmounts(std::mt19937& random, int n) {
    std::uniform_int_distribution<int> amount(1, 99);
    std::vector<std::string> amounts;
    for (int i = 0; i < n; ++i) amounts.push_back(std::to_string(amount(random)));
    return amounts;
}

// Sums planted from disjoint groups of the amounts, plus one that is random.
std::vector<std::string> plantedSums(std::mt19937& random, const std::vector<std::string>& amounts, int sums) {
    std::vector<int> order(amounts.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), random);
    std::vector<std::string> all;
    std::size_t next = 0;
    for (int s = 0; s + 1 < sums && next < order.size(); ++s) {
        int total = 0;
        for (int k = 0; k < 1 + s % 3 && next < order.size(); ++k) total += std::stoi(amounts[static_cast<std::size_t>(order[next++])]);
        all.push_back(std::to_string(total));
    }
    all.push_back(std::to_string(std::uniform_int_distribution<int>(1, 300)(random)));
    return all;
}

TEST(SearchCandidates, AgainstBruteForceOnRandomStatements) {
    std::mt19937 random(18);
    std::uniform_int_distribution<int> entries(2, 14), sums(1, 5), most(1, 6);
    std::map<std::string, int> seen;
    for (int round = 0; round < 300; ++round) {
        const std::vector<std::string> amounts = randomAmounts(random, entries(random));
        const std::vector<std::string> sumTexts = plantedSums(random, amounts, sums(random));
        const std::string variance = round % 4 == 0 ? "1" : "0";
        const std::int64_t cap = most(random);
        const auto source = searchCandidates({amounts, sumTexts, variance, {1, 40}});
        std::vector<std::vector<Combination>> expected;
        for (const std::string& sum : sumTexts) {
            expected.push_back(bruteCandidates(amounts, sum, variance, static_cast<std::size_t>(cap)));
        }
        const statement::Statement gathered = statement::gatherCandidates(
            static_cast<int>(amounts.size()), static_cast<int>(sumTexts.size()), cap, source);
        ASSERT_EQ(gathered.candidates, expected) << "round " << round;

        const BruteAnswer answer = bruteForce(static_cast<int>(amounts.size()), expected);
        const statement::Assignment a = statement::assign(gathered);
        expectAssignedAsBrute(a, answer, round, seen);
        if (HasFailure()) return;
    }
    // The planted statements meet every status.
    for (const char* status : {"matched", "ambiguous", "conflict", "no match"}) EXPECT_GE(seen[status], 10) << status;
}

// Past 10 amounts the listing walk splits the list and walks its high
// patterns; its matches still come in the brute force's order.
TEST(SearchCandidates, Issue20_TwentyAmountsAgainstBruteForce) {
    std::mt19937 random(20);
    for (int round = 0; round < 3; ++round) {
        const std::vector<std::string> amounts = randomAmounts(random, 16 + round);
        const std::vector<std::string> sumTexts = plantedSums(random, amounts, 3);
        const auto source = searchCandidates({amounts, sumTexts, "0", {1, 40}});
        for (std::size_t s = 0; s < sumTexts.size(); ++s) {
            EXPECT_EQ(source(static_cast<int>(s), 40), bruteCandidates(amounts, sumTexts[s], "0", 40))
                << "round " << round << " sum " << s;
        }
    }
}

}  // namespace
}  // namespace quorvane::statementtest
