// The search modes' options (--count, --limit, --items, --nearest) given
// wrongly: the parser names the mistake, and the command says it with its
// prefix, prints nothing on standard output and ends with status 2.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "tests/cli/run_program.h"
#include "tests/support/row_name.h"

namespace {

struct UsageCase {
    std::string name;
    std::vector<std::string> args;
    std::string error;
};

class ModeUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ModeUsage, Issue12_13_IsAUsageError) {
    const UsageCase& c = GetParam();
    const std::vector<std::string_view> views(c.args.begin(), c.args.end());
    const quorvane::cli::ParsedArguments parsed = quorvane::cli::parseArguments(views);
    EXPECT_EQ(parsed.action, quorvane::cli::Action::UsageError);
    EXPECT_EQ(parsed.error, c.error);
    const quorvane::testing::ProgramRun run = quorvane::testing::runInProcess(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("quorvane-cli: " + c.error + "\n")) << run.err;
}

const std::string kCountWithMax = "\"--count\" and \"--max\" cannot be given together";
const std::string kLimit = "\"--limit\" needs a whole number from 31 to 10000, not ";
const std::string kItems = "\"--items\" needs MIN..MAX, whole numbers from 1 to 10000 (either may be left out), not ";

INSTANTIATE_TEST_SUITE_P(
    Mistakes, ModeUsage,
    ::testing::Values(
        UsageCase{"CountWithMax", {"--sum=1", "--count", "--max=2", "1"}, kCountWithMax},
        UsageCase{"CountAfterMax", {"--max=1", "--count", "--sum=1", "1"}, kCountWithMax},
        UsageCase{"CountWithAValue", {"--sum=1", "--count=3", "1"}, "unknown option \"--count=3\""},
        UsageCase{"CountTwice", {"--sum=1", "--count", "--count", "1"}, "\"--count\" given twice"},
        UsageCase{"Issue19_LimitAboveTenThousand", {"--limit=10001", "--sum=1", "1"}, kLimit + "\"10001\""},
        UsageCase{"LimitThirtyIsTheDefault", {"--limit=30", "--sum=1", "1"}, kLimit + "\"30\""},
        UsageCase{"LimitNotANumber", {"--limit=many", "--sum=1", "1"}, kLimit + "\"many\""},
        UsageCase{"LimitTwice", {"--limit=31", "--limit=32", "--sum=1", "1"}, "\"--limit\" given twice"},
        UsageCase{"LimitWithoutValue", {"--sum=1", "--limit"}, "\"--limit\" needs a value"},
        UsageCase{"ItemsReversed", {"--sum=1", "--items=5..2", "1"}, "\"--items\" needs MIN at most MAX, not \"5..2\""},
        UsageCase{"ItemsNoRange", {"--sum=1", "--items=3", "1"}, kItems + "\"3\""},
        UsageCase{"ItemsZero", {"--sum=1", "--items=0..2", "1"}, kItems + "\"0..2\""},
        UsageCase{"Issue19_ItemsAboveTenThousand", {"--sum=1", "--items=..10001", "1"}, kItems + "\"..10001\""},
        UsageCase{"ItemsNotNumbers", {"--sum=1", "--items=a..b", "1"}, kItems + "\"a..b\""},
        UsageCase{"NearestZero", {"--sum=1", "--nearest=0", "1"}, "\"--nearest\" needs a whole number from 1 up, not \"0\""},
        UsageCase{"NearestWithMax", {"--sum=1", "--nearest=2", "--max=1", "1"},
                  "\"--nearest\" and \"--max\" cannot be given together"},
        UsageCase{"NearestWithCount", {"--sum=1", "--nearest=2", "--count", "1"},
                  "\"--nearest\" and \"--count\" cannot be given together"}),
    quorvane::testsupport::rowName<UsageCase>);

}  // namespace
