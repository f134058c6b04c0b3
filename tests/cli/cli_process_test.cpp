// quorvane-cli run as a process: what a script sees on standard output and
// standard error, and the exit status.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/run_program.h"

namespace {

using quorvane::testing::lines;
using quorvane::testing::ProgramRun;
using quorvane::testing::runProgram;

using Case = quorvane::testing::ProcessCase;
using quorvane::testing::summary;

class CliRun : public ::testing::TestWithParam<Case> {};

TEST_P(CliRun, WritesExactlyThisAndExits) {
    quorvane::testing::expectRunAsCase(GetParam());
}

// Searches that run to their end: exit 0 with a match, 1 without.
INSTANTIATE_TEST_SUITE_P(Issue5_Searches, CliRun, ::testing::Values(
    Case{"TheExampleStopsAtTheFirstMatch", {"--sum=30", "--max=1", "10", "20", "30"}, "", 0,
         lines({"30.00", "-----"}) + summary("60.00", "30.00", "3 of 7", "Success"), ""},
    Case{"WithoutMaxEveryMatchIsListed", {"--sum=30", "10", "20", "30"}, "", 0,
         lines({"30.00", "-----", "10.00", "20.00", "-----"}) + summary("60.00", "30.00", "7 of 7", "Success"), ""},
    Case{"MaxTwoStopsAtTheSecondMatch", {"--sum=30", "--max=2", "10", "20", "30"}, "", 0,
         lines({"30.00", "-----", "10.00", "20.00", "-----"}) + summary("60.00", "30.00", "4 of 7", "Success"), ""},
    Case{"MaxAboveTheMatchesFoundListsThemAll", {"--max=99999999999999999999", "--sum=30", "10", "20", "30"}, "", 0,
         lines({"30.00", "-----", "10.00", "20.00", "-----"}) + summary("60.00", "30.00", "7 of 7", "Success"), ""},
    Case{"AmountsFromStandardInput", {"--sum", "30", "--max", "1"}, "10\r\n\n \t\n20\r\n30", 0,
         lines({"30.00", "-----"}) + summary("60.00", "30.00", "3 of 7", "Success"), ""},
    Case{"NoAmountArgumentAfterDashDashReadsStandardInput", {"--sum=30", "--max=1", "--"}, "10\n20\n30\n", 0,
         lines({"30.00", "-----"}) + summary("60.00", "30.00", "3 of 7", "Success"), ""},
    Case{"NoMatchExitsOne", {"--sum=100", "10", "20", "30"}, "", 1,
         summary("60.00", "0", "7", "Solution Not Found"), ""},
    Case{"DashThreeIsAnAmount", {"--sum", "-1", "-3", "2"}, "", 0,
         lines({"-3.00", "2.00", "-----"}) + summary("-1.00", "-1.00", "3 of 3", "Success"), ""},
    // 10.00 + 10.05 lies about 0.0500000000175 from 20 after rounding to 40
    // bits, just above 0.05 rounded (about 0.0500000000000114); exactly the
    // difference is 0.05, within the variance.
    Case{"Issue18_VarianceOfExactlyTheDifference", {"--sum=20", "--variance=0.05", "10.00", "10.05"}, "", 0,
         lines({"10.00", "10.05", "-----"}) + summary("20.05", "20.05", "3 of 3", "Success"), ""},
    Case{"Issue18_VarianceTooSmallByTheRoundingBinaryOnly",
         {"--binary-only", "--sum=20", "--variance=0.05", "10.00", "10.05"}, "", 1,
         summary("20.05", "0", "3", "Solution Not Found"), ""},
    Case{"Issue18_TheNewUsersStatement", {"--sum=1955.54", "1337.30", "618.24", "1200.00", "455.10"}, "", 0,
         lines({"1337.30", "618.24", "-----"}) + summary("3610.64", "1955.54", "15 of 15", "Success"), ""},
    Case{"Issue18_TheNewUsersStatementBinaryOnly", {"--binary-only", "--sum=1955.54", "1337.30", "618.24"}, "", 1,
         summary("1955.54", "0", "3", "Solution Not Found"), ""},
    Case{"VarianceWideEnough", {"--sum=20", "--variance=0.06", "10.00", "10.05"}, "", 0,
         lines({"10.00", "10.05", "-----"}) + summary("20.05", "20.05", "3 of 3", "Success"), ""},
    // Nothing read is no search: no "Solution Not Found" as if one had run.
    Case{"EmptyInputSearchesNothing", {"--sum=0"}, "\n\n", 2, "",
         "quorvane-cli: no amounts were read from standard input\n"}),
    quorvane::testing::processCaseName);

// A combination matches when its amounts, as written, add up: 1E12 + 0.49
// and 1E12 are one 48-bit value, and only --binary-only takes one for the other.
INSTANTIATE_TEST_SUITE_P(Issue31_AMatchAddsUp, CliRun, ::testing::Values(
    Case{"StoredAlikeButHalfADollarOff", {"--sum=1000000000000.00", "1000000000000.49", "5"}, "", 1,
         summary("1E12", "0", "3", "Solution Not Found"), ""},
    Case{"StoredAlikeBinaryOnly", {"--binary-only", "--sum=1000000000000.00", "1000000000000.49", "5"}, "", 0,
         lines({"1E12", "-----"}) + summary("1E12", "1E12", "3 of 3", "Success"), ""},
    Case{"StoredAlikeCountsNothing", {"--count", "--sum=1000000000000.00", "1000000000000.49", "5"}, "", 1,
         lines({"Matches: 0", "Status: Solution Not Found"}), ""},
    Case{"StoredAlikeIsNoNearestMatch", {"--nearest=1", "--sum=1000000000000.00", "1000000000000.49", "5"}, "", 1,
         lines({"1E12", "Difference: 0.49", "Matches: no", "-----", "Total: 1E12", "Status: Solution Not Found"}), ""},
    // In 48 bits K = 7, 5, 3 and 1 all match; only K = 3 adds up.
    Case{"OneOfFourAddsUp", {"--sum=123456789012345.67", "123456789012345.60", "0.07", "0.05"}, "", 0,
         lines({"1.23456789E14", "0.07", "-----"}) + summary("1.23456789E14", "1.23456789E14", "7 of 7", "Success"), ""},
    Case{"OneOfFourIsCounted", {"--count", "--sum=123456789012345.67", "123456789012345.60", "0.07", "0.05"}, "", 0,
         lines({"Matches: 1", "Status: Success"}), ""},
    // Near 8E14 a 48-bit value is off by up to 64: every pair "matches" in 48 bits.
    Case{"NearEightE14NoPairIsOffByCents", {"--sum=1600000000000000.00", "800000000000000.01", "800000000000000.02",
                                            "800000000000000.03"}, "", 1,
         summary("2.4E15", "0", "7", "Solution Not Found"), ""},
    Case{"NearEightE14TheOnePairThatAddsUp", {"--sum=1600000000000000.03", "800000000000000.01", "800000000000000.02",
                                              "800000000000000.03"}, "", 0,
         lines({"8E14", "8E14", "-----"}) + summary("2.4E15", "1.6E15", "7 of 7", "Success"), ""}),
    quorvane::testing::processCaseName);

// Where no amount was read there is nothing to search: the command says so,
// with the rows left out and why, and exits 2.
const std::string kNothingFromInput = "quorvane-cli: no amounts were read from standard input";
INSTANTIATE_TEST_SUITE_P(Issue31_NothingRead, CliRun, ::testing::Values(
    Case{"EmptyInput", {"--sum=30"}, "", 2, "", kNothingFromInput + "\n"},
    Case{"EmptyInputCounted", {"--sum=30", "--count"}, "", 2, "", kNothingFromInput + "\n"},
    Case{"EmptyInputNearest", {"--sum=30", "--nearest=2"}, "", 2, "", kNothingFromInput + "\n"},
    Case{"CsvHeaderAlone", {"--sum=30", "--csv", "--header"}, "Amount\n", 2, "", kNothingFromInput + "\n"},
    Case{"EveryLineNotAnAmount", {"--sum=30", "--skip-invalid"}, "x\ny\n", 2, "",
         lines({"quorvane-cli: line 1 \"x\" not added: an amount holds only digits, \".\" and \"-\"",
                "quorvane-cli: line 2 \"y\" not added: an amount holds only digits, \".\" and \"-\"",
                kNothingFromInput + ": 2 lines left out (not amounts, --skip-invalid)"})},
    Case{"EveryCsvRowOutsideTheRecords", {"--sum=30", "--csv", "--records=5.."}, "1\n2\n", 2, "",
         kNothingFromInput + ": 2 rows left out (outside --records)\n"},
    Case{"ReasonsTogether", {"--sum=30", "--skip-invalid", "--records=2.."}, "1\nx\n", 2, "",
         lines({"quorvane-cli: line 2 \"x\" not added: an amount holds only digits, \".\" and \"-\"",
                kNothingFromInput + ": 2 lines left out (1 not an amount, --skip-invalid; 1 outside --records)"})},
    Case{"EveryArgumentSkipped", {"--sum=30", "--skip-rows=total", "TOTAL"}, "", 2, "",
         "quorvane-cli: no amounts were read from the arguments: 1 argument left out (equal to --skip-rows)\n"},
    Case{"CsvTotalsRowAlone", {"--sum=5", "--csv", "--column=Amount"}, "Item,Amount\nTotal,5.00\n", 2, "",
         lines({"quorvane-cli: left out row 2 (\"Total\"), a total or balance; --keep-total-rows keeps it",
                kNothingFromInput + ": 1 row left out (a totals row)"})},
    Case{"StatementWithoutAmounts", {"--sums=1;2"}, "\n", 2, "", kNothingFromInput + "\n"}),
    quorvane::testing::processCaseName);

TEST(Issue31_AMatchAddsUp, AJobListsOnlyWhatAddsUp) {
    const ProgramRun run =
        runProgram({"--jobs"}, "{\"amounts\":[\"1000000000000.49\",\"5\"],\"sum\":\"1000000000000.00\"}\n");
    EXPECT_EQ(run.out, "{\"job\":1,\"exit\":1,\"matches\":[],\"summary\":{\"total\":\"1E12\",\"combination_total\":\"0\","
                       "\"combination\":\"3\",\"status\":\"Solution Not Found\",\"matches\":0}}\n");
    EXPECT_EQ(run.status, 0);
}

const std::string kNotAmountChars = "an amount holds only digits, \".\" and \"-\"";

std::vector<std::string> thirtyOneAmounts() {
    std::vector<std::string> args{"--sum=1"};
    for (int i = 1; i <= 31; ++i) args.push_back(std::to_string(i));
    return args;
}

// Amounts that Add would drop or refuse: the command stops before searching.
INSTANTIATE_TEST_SUITE_P(Issue5_AmountsNotAdded, CliRun, ::testing::Values(
    Case{"Comma", {"--sum=1", "5", "1,000"}, "", 2, "",
         lines({"quorvane-cli: amount 2 \"1,000\" not added: " + kNotAmountChars +
                " (with --clean \"1,000\" is read as 1000)"})},
    Case{"Exponent", {"--sum=1", "1e3"}, "", 2, "",
         lines({"quorvane-cli: amount 1 \"1e3\" not added: " + kNotAmountChars})},
    Case{"Zero", {"--sum=1", "0"}, "", 2, "",
         lines({"quorvane-cli: amount 1 \"0\" not added: \"0\" is not accepted as an amount"})},
    Case{"EmptyArgument", {"--sum=1", ""}, "", 2, "",
         lines({"quorvane-cli: amount 1 \"\" not added: an amount cannot be empty"})},
    Case{"ShortOptionLooksLikeAnAmount", {"--sum=1", "-e"}, "", 2, "",
         lines({"quorvane-cli: amount 1 \"-e\" not added: " + kNotAmountChars + " (options begin with \"--\")"})},
    Case{"OptionAfterDashDashIsAnAmount", {"--sum=1", "--", "5", "--max=2"}, "", 2, "",
         lines({"quorvane-cli: amount 2 \"--max=2\" not added: " + kNotAmountChars})},
    Case{"SpaceOnALineOfInput", {"--sum=1"}, "1\n\n5 \n7\n", 2, "",
         lines({"quorvane-cli: line 3 \"5 \" not added: " + kNotAmountChars + " (with --clean \"5 \" is read as 5)"})},
    Case{"TheThirtyFirst", thirtyOneAmounts(), "", 2, "",
         lines({"quorvane-cli: amount 31 \"31\" not added: Maximum number of items reached (the limit in force is 30 "
                "amounts; --limit=N takes up to 10000)"})}),
    quorvane::testing::processCaseName);

// Messages and amount errors of the run: exit 2, the summary is not written.
INSTANTIATE_TEST_SUITE_P(Issue5_RunErrors, CliRun, ::testing::Values(
    Case{"NoSum", {"10", "20"}, "", 2, "", lines({"quorvane-cli: Please Enter a Sum value"})},
    Case{"EmptySum", {"--sum=", "10"}, "", 2, "", lines({"quorvane-cli: Please Enter a Sum value"})},
    Case{"AmountNotANumber", {"--sum=3", "1", "1/2"}, "", 2, "",
         lines({"quorvane-cli: amount 2 \"1/2\": '1/2' is not a valid floating point value."})},
    Case{"SumNotANumber", {"--sum=abc", "1"}, "", 2, "", lines({"quorvane-cli: --sum \"abc\": 'abc' is not a valid floating point value."})},
    Case{"LoneMinusFromStandardInput", {"--sum=3"}, "1\n2\n-\n", 2, "",
         lines({"quorvane-cli: line 3 \"-\": '-' is not a valid floating point value."})},
    Case{"EmptyVariance", {"--sum=1", "--variance=", "1"}, "", 2, "",
         lines({"quorvane-cli: --variance \"\": '' is not a valid floating point value."})}),
    quorvane::testing::processCaseName);

std::string usageError(const std::string& first) {
    return lines({"quorvane-cli: " + first,
                  "usage: quorvane-cli --sum=TEXT [--variance=TEXT] [--max=N] [--] [AMOUNT ...]",
                  "Try \"quorvane-cli --help\" for more."});
}

INSTANTIATE_TEST_SUITE_P(Issue5_UsageErrors, CliRun, ::testing::Values(
    Case{"UnknownOption", {"--sum=1", "--frob", "5"}, "", 2, "", usageError("unknown option \"--frob\"")},
    Case{"ValueForAFlag", {"--help=x"}, "", 2, "", usageError("unknown option \"--help=x\"")},
    Case{"SumWithoutValue", {"5", "--sum"}, "", 2, "", usageError("\"--sum\" needs a value")},
    Case{"OptionWhereTheValueShouldBe", {"--sum", "--max=1", "5"}, "", 2, "", usageError("\"--sum\" needs a value")},
    Case{"SumTwice", {"--sum=1", "--sum=2", "5"}, "", 2, "", usageError("\"--sum\" given twice")},
    Case{"MaxZero", {"--sum=1", "--max=0", "5"}, "", 2, "",
         usageError("\"--max\" needs a whole number from 1 up, not \"0\"")},
    Case{"MaxNegative", {"--sum=1", "--max", "-1", "5"}, "", 2, "",
         usageError("\"--max\" needs a whole number from 1 up, not \"-1\"")},
    Case{"MaxFraction", {"--sum=1", "--max=1.5", "5"}, "", 2, "",
         usageError("\"--max\" needs a whole number from 1 up, not \"1.5\"")},
    Case{"MaxEmpty", {"--sum=1", "--max=", "5"}, "", 2, "",
         usageError("\"--max\" needs a whole number from 1 up, not \"\"")}),
    quorvane::testing::processCaseName);

const std::string kCombinationOverflow =
    "the total of a combination, or its difference from the sum: Floating point overflow.";

// 1e38 + 1e38 passes 2^127 (about 1.7e38). The first combination, all three
// entries, sums -1e38 + 1e38 + 1e38 = 1e38 exactly and matches; the second,
// entries 1 and 2, overflows at its second addition.
TEST(Issue5_CliErrors, OverflowAfterAMatchKeepsTheMatchAndSkipsTheSummary) {
    const std::string big = "1" + std::string(38, '0');
    ProgramRun run = runProgram({"--sum=" + big, "-" + big, big, big});
    EXPECT_EQ(run.out, lines({"-1E38", "1E38", "1E38", "-----"}));
    EXPECT_EQ(run.err, lines({"quorvane-cli: " + kCombinationOverflow}));
    EXPECT_EQ(run.status, 2);
}

// With 2>&1 into one file, the lines of the match come before the error
// (standard output is buffered: a message written without flushing it first
// would overtake them).
TEST(Issue5_CliErrors, OverflowAfterAMatchInOneStreamKeepsTheOrder) {
    const std::string big = "1" + std::string(38, '0');
    ProgramRun run = quorvane::testing::runProgramMerged({"--sum=" + big, "-" + big, big, big});
    EXPECT_EQ(run.out, lines({"-1E38", "1E38", "1E38", "-----", "quorvane-cli: " + kCombinationOverflow}));
    EXPECT_EQ(run.status, 2);
}

// ---- --help and --version ---------------------------------------------------

// The example of the help text, run: its output is the output shown.
TEST(Issue5_CliHelp, HelpShowsUsageAndAnExampleThatHolds) {
    ProgramRun help = runProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    ASSERT_TRUE(help.out.starts_with(
        "usage: quorvane-cli --sum=TEXT [--variance=TEXT] [--max=N] [--] [AMOUNT ...]\n"));

    const std::string prompt = "  $ quorvane-cli ";
    std::size_t at = help.out.find(prompt);
    ASSERT_NE(at, std::string::npos) << help.out;
    std::istringstream rest(help.out.substr(at + prompt.size()));
    std::string commandLine;
    std::getline(rest, commandLine);
    std::vector<std::string> args;
    std::istringstream words(commandLine);
    for (std::string word; words >> word;) args.push_back(word);
    std::string shown;
    for (std::string line; std::getline(rest, line) && line.starts_with("  ");) shown += line.substr(2) + "\n";

    ProgramRun example = runProgram(args);
    EXPECT_EQ(example.out, shown);
    EXPECT_EQ(example.status, 0);
}

TEST(Issue5_CliHelp, HelpWinsOverTheRestWhenItComesFirst) {
    ProgramRun run = runProgram({"--help", "--frob"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("usage: quorvane-cli ")) << run.out;
}

TEST(Issue5_CliHelp, VersionIsTheProjectVersion) {
    ProgramRun run = runProgram({"--version"});
    EXPECT_EQ(run.out, std::string("quorvane-cli ") + QUORVANE_VERSION + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

}  // namespace
