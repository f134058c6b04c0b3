// quorvane-cli past 40 amounts: the exact test alone, the run's order and
// output, combination numbers and counts of any length, and the refusal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/run_program.h"

namespace {

using Texts = std::vector<std::string>;
using quorvane::testing::ProgramRun;
using quorvane::testing::runInProcess;

Texts ones(int n) { return Texts(static_cast<std::size_t>(n), "1"); }

TEST(Issue19_LongCli, FiftyOnesTheFirstThreePairsInTheRunsOrder) {
    const ProgramRun run = runInProcess({"--limit=50", "--sum=2", "--max=3"}, ones(50));
    EXPECT_EQ(run.status, 0);
    // {48, 49}, {47, 49}, {46, 49}; passed over: 2^50 - 1 - (2^49 + 2^46).
    EXPECT_EQ(run.out,
              "1.00\n1.00\n-----\n1.00\n1.00\n-----\n1.00\n1.00\n-----\n"
              "Total: 50.00\nCombination total: 2.00\nCombination: 492581209243647 of 1125899906842623\n"
              "Status: Success\n");
    EXPECT_EQ(run.err, "");
}

TEST(Issue19_LongCli, CombinationNumbersPastSixtyFourBitsInJson) {
    const ProgramRun run = runInProcess({"--limit=100", "--sum=50", "--max=1", "--format=json"}, ones(100));
    EXPECT_EQ(run.status, 0);
    // The 50 highest entries: 2^100 - 2^50.
    EXPECT_NE(run.out.find("{\"match\":1,\"combination\":1267650600228228275596796362752,\"rows\":[51,52,"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\n{\"summary\":true,\"total\":\"100.00\",\"combination_total\":\"50.00\","
                           "\"combination\":\"1125899906842623 of 1267650600228229401496703205375\","
                           "\"status\":\"Success\",\"matches\":1}\n"),
              std::string::npos)
        << run.out;
}

TEST(Issue19_LongCli, CountPastSixtyFourBits) {
    const ProgramRun run = runInProcess({"--limit=100", "--sum=50", "--count"}, ones(100));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Matches: 100891344545564193334812497256\nStatus: Success\n");  // 100 choose 50
    const ProgramRun json = runInProcess({"--limit=100", "--sum=50", "--count", "--format=json"}, ones(100));
    EXPECT_EQ(json.out, "{\"summary\":true,\"status\":\"Success\",\"matches\":100891344545564193334812497256}\n");
}

TEST(Issue19_LongCli, CentsAddUpExactlyPastFortyAmounts) {
    Texts amounts = {"10.10", "20.20"};
    for (int i = 0; i < 39; ++i) amounts.push_back("7");
    const ProgramRun run = runInProcess({"--limit=41", "--sum=30.30", "--format=csv"}, amounts);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "match,combination,rows,texts,values,total\n"
                       "\"1\",\"3\",\"1;2\",\"10.10;20.20\",\"10.10;20.20\",\"30.30\"\n");
}

TEST(Issue19_LongCli, NoMatchShowsEveryCombination) {
    const ProgramRun run = runInProcess({"--limit=45", "--sum=3", "--rows"}, Texts(45, "2"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Total: 90.00\nCombination total: 0\nCombination: 35184372088831\n"
                       "Status: Solution Not Found\n");
}

TEST(Issue19_LongCli, NegativeAmountsWithRows) {
    Texts amounts = ones(41);
    amounts[0] = "-5";
    amounts[40] = "5";
    const ProgramRun run = runInProcess({"--limit=41", "--sum=0", "--rows", "--max=1"}, amounts);
    EXPECT_EQ(run.status, 0);
    // Every combination holding entry 40 (5) comes first; with it only -5
    // and no one totals 0, so {0, 40} is the first match.
    EXPECT_EQ(run.out.substr(0, run.out.find("Total: ")), "1: -5.00\n41: 5.00\n-----\n");
}

TEST(Issue19_LongCli, NearestByExactDifference) {
    const ProgramRun run = runInProcess({"--limit=50", "--sum=2.5", "--nearest=2"}, ones(50));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "1.00\n1.00\n1.00\nDifference: 0.50\nMatches: no\n-----\n"
                       "1.00\n1.00\n1.00\nDifference: 0.50\nMatches: no\n-----\n"
                       "Total: 50.00\nStatus: Solution Not Found\n");
}

TEST(Issue19_LongCli, RefusesTotalsItCannotHold) {
    Texts amounts(42, "100000000");
    amounts.back() = "0.001";
    const ProgramRun run = runInProcess({"--limit=42", "--sum=2000000000"}, amounts);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quorvane-cli: the totals to be searched span 2.0E12 units of 0.001; at most 2.5E8 can be "
                       "searched over 42 amounts\n");
}

TEST(Issue19_LongCli, AnAmountThatIsNoNumberEndsTheRunAsUpToForty) {
    Texts amounts = ones(45);
    amounts[3] = "1.2.3";
    const ProgramRun run = runInProcess({"--limit=45", "--sum=2"}, amounts);
    amounts.resize(35);
    const ProgramRun shortRun = runInProcess({"--limit=45", "--sum=2"}, amounts);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("'1.2.3' is not a valid floating point value."), std::string::npos) << run.err;
    EXPECT_EQ(run.err, shortRun.err);
}

TEST(Issue19_LongCli, BinaryOnlyIsRefusedPastForty) {
    const ProgramRun run = runInProcess({"--limit=45", "--sum=2", "--binary-only"}, ones(45));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quorvane-cli: \"--binary-only\" takes up to 40 amounts: past 40 only the exact test can be "
                       "searched\n");
}

// A raised limit with 40 amounts or fewer keeps the split search.
TEST(Issue19_LongCli, AHighLimitOverFewAmountsIsTheSplitSearch) {
    const ProgramRun high = runInProcess({"--limit=5000", "--sum=20", "--max=3"}, ones(35));
    const ProgramRun forty = runInProcess({"--limit=40", "--sum=20", "--max=3"}, ones(35));
    EXPECT_EQ(high.status, 0);
    EXPECT_EQ(high.out, forty.out);
    EXPECT_EQ(high.err, "");
}

}  // namespace
