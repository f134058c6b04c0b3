// Counting and the nearest combinations past 40 amounts against the brute force.
#include <gtest/gtest.h>

#include "engine/long/long_count.h"
#include "engine/long/long_listing.h"
#include "engine/long/long_nearest.h"
#include "tests/long/long_problem.h"
#include "tests/support/row_name.h"

namespace quorvane::engine {
namespace {

using testing::LongCase;
using testing::bruteMatches;
using testing::bruteNearest;
using testing::problemOf;
using testing::shown;

const LongCase kCases[] = {
    {"ThirtyAmongTen_Twenty_Thirty", {"10", "20", "30"}, "30"},
    {"CentsThatMissIn48Bits", {"10.10", "20.20", "30.30", "5.05", "25.25"}, "30.30"},
    {"NegativeAmounts", {"-5", "5", "10", "-10", "15", "-2.50", "2.5"}, "10"},
    {"CreditNotesAgainstZero", {"5", "-5", "3", "-3", "0.01"}, "0"},
    {"Duplicates", {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1"}, "5"},
    {"UnreachableSum", {"2", "4", "6", "8", "10"}, "5"},
    {"SumOfAllAmounts", {"1", "2", "3", "4", "5", "6.75"}, "21.75"},
    {"VarianceWiderThanTheRange", {"1", "-2", "3", "-4", "5"}, "0", "1000"},
    {"ItemsTwoToThree", {"1", "2", "3", "4", "5", "6"}, "7", "1", 2, 3},
    {"ItemsNegativesMixed", {"-1", "2", "-3", "4", "-5", "6", "1"}, "1", "0", 2, 4},
    {"FarTarget", {"1", "2", "3"}, "100000"},
    {"EvenCentsOddSum", {"0.02", "0.04", "0.06", "1.00", "0.10"}, "1.03"},
    {"CommonDivisorThreeWithVariance", {"0.03", "0.06", "-0.09", "0.3", "0.12"}, "0.27", "0.02"},
    {"FarNegativeTarget", {"0.01", "0.02", "-0.03", "5000"}, "-7000"},
};

class Issue19_LongCount : public ::testing::TestWithParam<LongCase> {};

TEST_P(Issue19_LongCount, BothWaysCountWhatTheBruteForceLists) {
    const Problem problem = problemOf(GetParam());
    const auto expected = static_cast<std::int64_t>(bruteMatches(problem).size());
    EXPECT_EQ(countByListing(problem, 1 << 20).value(), expected);
    EXPECT_EQ(countByTotals(longTermsOf(problem)), expected);
    EXPECT_EQ(countLong(problem), expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, Issue19_LongCount, ::testing::ValuesIn(kCases),
                         quorvane::testsupport::rowName<LongCase>);

std::string shownNear(const std::vector<LongNear>& all) {
    std::string text;
    for (const LongNear& near : all) text += shown({near.entries}) + std::to_string(near.difference) + "; ";
    return text;
}

class Issue19_LongNearest : public ::testing::TestWithParam<LongCase> {};

TEST_P(Issue19_LongNearest, TheNearestInTheBruteForcesOrder) {
    const Problem problem = problemOf(GetParam());
    for (std::int64_t count : {1, 3, 7, 1000}) {
        EXPECT_EQ(shownNear(nearestLong(problem, count)), shownNear(bruteNearest(problem, count))) << count;
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, Issue19_LongNearest, ::testing::ValuesIn(kCases),
                         quorvane::testsupport::rowName<LongCase>);

TEST(Issue19_LongNearestExamples, TiesAndSignsAsTheHeaderSays) {
    EXPECT_EQ(shownNear(nearestLong(problemOf({"a", {"10", "20", "30.01"}, "30"}), 3)),
              "{0,1} 0; {2} 1; {1} -1000; ");
    EXPECT_EQ(shownNear(nearestLong(problemOf({"b", {"5", "15"}, "10"}), 2)), "{1} 5; {0} -5; ");
}

// Counts past 64 bits: 100 ones choose 50, by the programme (the walk
// would list 10^29 matches).
TEST(Issue19_LongCountLarge, HundredOnesChooseFifty) {
    const Problem problem = problemOf({"ones", std::vector<std::string>(100, "1"), "50"});
    EXPECT_EQ(countLong(problem).str(), "100891344545564193334812497256");
}

TEST(Issue19_LongCountLarge, ItemsLayersCountOnlyTheirCounts) {
    // 60 ones, target 2 to 3 via variance 0.5 around 2.5, items 3..3: 60 choose 3.
    const Problem problem = problemOf({"ones", std::vector<std::string>(60, "1"), "2.5", "0.5", 3, 3});
    EXPECT_EQ(countByTotals(longTermsOf(problem)), 34220);
    EXPECT_EQ(countByListing(problem, 100000).value(), 34220);
}

}  // namespace
}  // namespace quorvane::engine
