// quorvane-cli --nearest=N: the N combinations nearest to the sum, each with
// its difference, nearest first, ties in the run's order.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "core/state.h"
#include "tests/cli/run_program.h"
#include "tests/support/row_name.h"

namespace {

using Texts = std::vector<std::string>;

using quorvane::testing::ProgramRun;
using quorvane::testing::runInProcess;

Texts evenAmounts() {
    Texts amounts;
    for (int i = 1; i <= 30; ++i) amounts.push_back(std::to_string(2 * i));
    return amounts;
}

struct NearestCase {
    std::string name;
    Texts options;
    Texts amounts;
    std::string out;
    int status;
};

class NearestOption : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestOption, Issue13_ListsTheNearestWithTheirDifferences) {
    const NearestCase& c = GetParam();
    const ProgramRun run = runInProcess(c.options, c.amounts);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, NearestOption,
    ::testing::Values(
        NearestCase{"ExactFirstThenTheNearMisses", {"--sum=30", "--nearest=3"}, {"10", "20", "30.01"},
                    "10.00\n20.00\nDifference: 0.00\nMatches: yes\n-----\n30.01\nDifference: 0.01\nMatches: no\n-----\n"
                    "20.00\nDifference: -10.00\nMatches: no\n-----\nTotal: 60.01\nStatus: Success\n",
                    0},
        // Every total of thirty even amounts is even: 3.01 is missed by 0.99 and 1.01.
        NearestCase{"MissedByOneCentEitherWay", {"--sum=3.01", "--nearest=2"}, evenAmounts(),
                    "4.00\nDifference: 0.99\nMatches: no\n-----\n2.00\nDifference: -1.01\nMatches: no\n-----\n"
                    "Total: 930.00\nStatus: Solution Not Found\n",
                    1},
        // 2.01 is one cent above each pair of ones (K = 6, 5 and 3, nearer than
        // the three ones, 0.99 above): the first two in the run's order.
        NearestCase{"TiesInTheRunsOrder", {"--sum=2.01", "--nearest=2", "--variance=0.01"}, {"1", "1", "1"},
                    "1.00\n1.00\nDifference: -0.01\nMatches: yes\n-----\n1.00\n1.00\nDifference: -0.01\nMatches: yes\n-----\n"
                    "Total: 3.00\nStatus: Success\n",
                    0},
        // 10.10 + 20.20 lies 2^-35 above 30.30 as the 48-bit search adds it:
        // with that test alone shown as 0.00, yet no match, and said so.
        NearestCase{"Issue23_ADifferenceShownAsZeroThatMisses", {"--sum=30.30", "--nearest=1", "--binary-only"},
                    {"10.10", "20.20"},
                    "10.10\n20.20\nDifference: 0.00\nMatches: no\n-----\nTotal: 30.30\nStatus: Solution Not Found\n",
                    1},
        // Exactly the two add up: the difference is 0 and the pair matches.
        NearestCase{"Issue18_AnExactDifferenceOfZeroMatches", {"--sum=30.30", "--nearest=1"}, {"10.10", "20.20"},
                    "10.10\n20.20\nDifference: 0.00\nMatches: yes\n-----\nTotal: 30.30\nStatus: Success\n", 0},
        // The exact difference carries every decimal it has.
        NearestCase{"Issue18_TheExactDifferenceHasEveryDecimal", {"--sum=30", "--nearest=1"}, {"30.001"},
                    "30.00\nDifference: 0.001\nMatches: no\n-----\nTotal: 30.00\nStatus: Solution Not Found\n", 1},
        NearestCase{"FewerCombinationsThanAsked", {"--sum=1", "--nearest=9"}, {"1"},
                    "1.00\nDifference: 0.00\nMatches: yes\n-----\nTotal: 1.00\nStatus: Success\n", 0},
        NearestCase{"HonoursItems", {"--sum=30", "--nearest=1", "--items=1..1"}, {"10", "20", "30.01"},
                    "30.01\nDifference: 0.01\nMatches: no\n-----\nTotal: 60.01\nStatus: Solution Not Found\n", 1}),
    quorvane::testsupport::rowName<NearestCase>);

TEST(Issue13_Nearest, AnOverflowFailsAsTheListingRun) {
    const std::string big = std::string(1, '1').append(38, '0');
    const std::string negative = std::string("-1").append(38, '0');
    const ProgramRun run = runInProcess({"--sum=0", "--nearest=2"}, {big, negative, big});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "quorvane-cli: the total of a combination, or its difference from the sum: Floating point overflow.\n");
    EXPECT_EQ(run.status, 2);
}

}  // namespace
