// quorvane-cli --items=MIN..MAX: only the combinations of MIN to MAX amounts,
// in the run's order, listed or counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/command.h"
#include "core/state.h"
#include "tests/cli/run_program.h"
#include "tests/support/row_name.h"

namespace {

using Texts = std::vector<std::string>;

using quorvane::testing::ProgramRun;
using quorvane::testing::runInProcess;

const Texts kOneToFive{"1", "2", "3", "4", "5"};

struct ItemsCase {
    std::string name;
    std::string items;
    std::string matches;  // the lines before the summary
    std::string count;
};

class ItemsOption : public ::testing::TestWithParam<ItemsCase> {};

// 1..5 with the sum 6: {1, 5} (K = 17), {2, 4} (K = 10), {1, 2, 3} (K = 7).
TEST_P(ItemsOption, Issue13_ListsAndCountsOnlyThatManyAmounts) {
    const ItemsCase& c = GetParam();
    const ProgramRun listed = runInProcess({"--sum=6", "--items=" + c.items}, kOneToFive);
    EXPECT_EQ(listed.out.substr(0, listed.out.find("Total: ")), c.matches);
    const ProgramRun counted = runInProcess({"--sum=6", "--count", "--items=" + c.items}, kOneToFive);
    EXPECT_EQ(counted.out, "Matches: " + c.count + "\nStatus: " + (c.count == "0" ? "Solution Not Found" : "Success") + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ItemsOption,
    ::testing::Values(ItemsCase{"Pairs", "2..2", "1.00\n5.00\n-----\n2.00\n4.00\n-----\n", "2"},
                      ItemsCase{"ThreeAndMore", "3..", "1.00\n2.00\n3.00\n-----\n", "1"},
                      ItemsCase{"UpToTwo", "..2", "1.00\n5.00\n-----\n2.00\n4.00\n-----\n", "2"},
                      ItemsCase{"Everything", "1..40", "1.00\n5.00\n-----\n2.00\n4.00\n-----\n1.00\n2.00\n3.00\n-----\n", "3"},
                      ItemsCase{"Singles", "1..1", "", "0"}),
    quorvane::testsupport::rowName<ItemsCase>);

// The combinations of other counts are passed over: the summary counts them
// as tried, in the run's order.
TEST(Issue13_Items, TheSummaryCountsInTheRunsOrder) {
    const ProgramRun run = runInProcess({"--sum=6", "--items=2..2", "--max=1"}, kOneToFive);
    EXPECT_NE(run.out.find("\nCombination: 14 of 31\n"), std::string::npos) << run.out;  // 31 - 17
}

TEST(Issue13_Items, FortyOnesInAWindowOfCounts) {
    const ProgramRun run = runInProcess({"--limit=40", "--sum=20", "--items=19..21", "--count"}, Texts(40, "1"));
    EXPECT_EQ(run.out, "Matches: 137846528820\nStatus: Success\n");
    const ProgramRun pairs = runInProcess({"--limit=40", "--sum=2", "--variance=100", "--items=..2", "--count"},
                                        Texts(40, "1"));
    EXPECT_EQ(pairs.out, "Matches: 820\nStatus: Success\n");  // 40 singles and 780 pairs
}

}  // namespace
