// quorvane-cli --count: the number of matches in place of the listing, with
// the listing run's status and errors.
#include <gtest/gtest.h>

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

using quorvane::testing::ProgramRun;

// The command in this process with these arguments and standard input.
ProgramRun runCommand(const std::vector<std::string>& args, const std::string& input = "") {
    return quorvane::testing::runInProcess(args, {}, input);
}

// The number of matches a listing run prints: its "-----" lines.
long listedMatches(const std::string& out) {
    long count = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) count += line == "-----";
    return count;
}

std::vector<std::string> with(std::vector<std::string> options, const std::vector<std::string>& amounts) {
    options.insert(options.end(), amounts.begin(), amounts.end());
    return options;
}

const std::string kTenTo38 = "1" + std::string(38, '0');

struct CountCase {
    std::string name;
    std::vector<std::string> options;  // --sum, --variance
    std::vector<std::string> amounts;
    std::string out;                   // what --count prints
    int status;
};

class CountOption : public ::testing::TestWithParam<CountCase> {};

// --count prints the count and the status; the listing run without it lists
// as many matches and ends with the same status (or the same error).
TEST_P(CountOption, Issue12_CountsWhatTheListingPrints) {
    const CountCase& c = GetParam();
    std::vector<std::string> counting = c.options;
    counting.push_back("--count");
    const ProgramRun counted = runCommand(with(counting, c.amounts));
    EXPECT_EQ(counted.out, c.out);
    EXPECT_EQ(counted.status, c.status);
    const ProgramRun listed = runCommand(with(c.options, c.amounts));
    EXPECT_EQ(listed.status, counted.status);
    EXPECT_EQ(listed.err, counted.err);
    if (c.status != 2) {
        EXPECT_EQ("Matches: " + std::to_string(listedMatches(listed.out)) + "\n" +
                      listed.out.substr(listed.out.rfind("Status: ")),
                  counted.out);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CountOption,
    ::testing::Values(
        CountCase{"TwoMatches", {"--sum=30"}, {"10", "20", "30"}, "Matches: 2\nStatus: Success\n", 0},
        CountCase{"NoMatch", {"--sum=1"}, {"2", "4", "8"}, "Matches: 0\nStatus: Solution Not Found\n", 1},
        CountCase{"Duplicates", {"--sum=2"}, {"1", "1", "1", "1"}, "Matches: 6\nStatus: Success\n", 0},
        CountCase{"NegativeVariance", {"--sum=30", "--variance=-1"}, {"10", "20", "30", "29.99"},
                  "Matches: 2\nStatus: Success\n", 0},
        CountCase{"Tolerance", {"--sum=30", "--variance=0.02"}, {"10", "20", "30", "29.99"},
                  "Matches: 3\nStatus: Success\n", 0},
        CountCase{"ZeroEntries", {"--sum=5"}, {"0.00", "5", "0.00", "5"}, "Matches: 8\nStatus: Success\n", 0},
        CountCase{"ElevenEntriesTakeTheSplit", {"--sum=6", "--variance=1"},
                  {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, "Matches: 12\nStatus: Success\n", 0},
        CountCase{"OverflowFailsAsTheListingRun", {"--sum=0"}, {kTenTo38, "-" + kTenTo38, kTenTo38}, "", 2}),
    quorvane::testsupport::rowName<CountCase>);

TEST(CountOption, Issue12_OverflowCountsNothing) {
    const ProgramRun run = runCommand({"--sum=0", "--count", kTenTo38, "-" + kTenTo38, kTenTo38});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "quorvane-cli: the total of a combination, or its difference from the sum: Floating point overflow.\n");
    EXPECT_EQ(run.status, 2);
}

TEST(CountOption, Issue12_ThirtyOnesWithoutListingThem) {
    const ProgramRun run = runCommand(with({"--sum=15", "--count"}, std::vector<std::string>(30, "1")));
    EXPECT_EQ(run.out, "Matches: 155117520\nStatus: Success\n");
    EXPECT_EQ(run.status, 0);
}

TEST(CountOption, Issue12_MessagesOfTheRunStay) {
    const ProgramRun run = runCommand({"--count", "10"});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quorvane-cli: Please Enter a Sum value\n");
    EXPECT_EQ(run.status, 2);
}

TEST(CountOption, Issue12_ParsedAsAFlag) {
    const std::vector<std::string_view> args{"--count", "--sum=1", "5"};
    const quorvane::cli::ParsedArguments parsed = quorvane::cli::parseArguments(args);
    EXPECT_EQ(parsed.action, quorvane::cli::Action::Run);
    EXPECT_TRUE(parsed.options.count);
    EXPECT_EQ(parsed.options.amounts, std::vector<std::string>{"5"});
}

TEST(CountOption, Issue12_HelpNamesIt) {
    EXPECT_NE(quorvane::cli::helpText().find("  --count          print only the number of matches and the status\n"),
              std::string::npos);
}

}  // namespace
