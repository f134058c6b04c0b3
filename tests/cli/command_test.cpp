// The command run in-process, where a test can set the decimal separator
// (this machine may have no locale with a comma to run the program under).
#include "cli/command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string_view>
#include <vector>

#include "amount/text.h"
#include "core/state.h"

namespace {

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

CommandRun runCommand(std::vector<std::string_view> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    quorvane::ReconcileState state;
    int status = quorvane::cli::runCommand(args, state, {.in = in, .out = out, .err = err});
    return {status, out.str(), err.str()};
}

class CommaSeparator : public ::testing::Test {
protected:
    void SetUp() override { quorvane::setDecimalSeparator(","); }
    void TearDown() override { quorvane::setDecimalSeparator("."); }
};

TEST_F(CommaSeparator, Issue5_AmountsAndTotalsUseTheRegionalSeparator) {
    CommandRun run = runCommand({"--sum=3", "--variance=0,0", "1,5", "1,5"});
    EXPECT_EQ(run.out, "1,50\n1,50\n-----\nTotal: 3,00\nCombination total: 3,00\nCombination: 3 of 3\nStatus: Success\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

TEST_F(CommaSeparator, Issue5_RefusalNamesTheSeparatorToo) {
    CommandRun run = runCommand({"--sum=3"}, "1e3\n");
    EXPECT_EQ(run.err,
              "quorvane-cli: line 1 \"1e3\" not added: an amount holds only digits, \".\", \",\" and \"-\"\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 2);
}

}  // namespace
