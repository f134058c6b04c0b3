// Every input and option of quorvane-cli has a bound: the lines it reads,
// the texts its messages quote, --nearest's N and the memory it may ask for.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/nearest_bound.h"
#include "tests/cli/run_program.h"
#include "tests/support/sanitizers.h"

namespace {

using quorvane::testing::lines;
using quorvane::testing::ProgramRun;
using quorvane::testing::ProgramSetup;
using quorvane::testing::runInProcess;
using quorvane::testing::runProgram;
using quorvane::testing::runProgramMerged;

const std::string kUsage =
    "usage: quorvane-cli --sum=TEXT [--variance=TEXT] [--max=N] [--] [AMOUNT ...]\n"
    "Try \"quorvane-cli --help\" for more.\n";
const std::string kSevens = std::string(64, '7') + "...";

struct MessageCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string err;
    int status = 2;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class Issue24_QuotedTexts : public ::testing::TestWithParam<MessageCase> {};

// A megabyte of input makes a message of a line: every text a message quotes
// is cut to 64 characters and "...".
TEST_P(Issue24_QuotedTexts, AreCutToSixtyFourCharacters) {
    const MessageCase& c = GetParam();
    ProgramRun run = runInProcess(c.args, {}, c.input);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Rows, Issue24_QuotedTexts, ::testing::Values(
    MessageCase{"LineOfAMebibyteOfDigits", {"--sum=5"}, std::string(std::size_t{1} << 20, '7') + "\n",
                lines({"quorvane-cli: line 1 \"" + kSevens + "\": '" + kSevens + "' is not a valid floating point value."})},
    MessageCase{"SkippedLineOfAMebibyteOfDigits", {"--sum=5", "--skip-invalid"},
                std::string(std::size_t{1} << 20, '7') + "\n-\n",
                lines({"quorvane-cli: line 1 \"" + kSevens + "\" not added: '" + kSevens +
                           "' is not a valid floating point value.",
                       "quorvane-cli: line 2 \"-\" not added: '-' is not a valid floating point value.",
                       "quorvane-cli: no amounts were read from standard input: 2 lines left out (not amounts, "
                       "--skip-invalid)"}),
                2},
    MessageCase{"LongSum", {"--sum=" + std::string(5000, '7'), "1"}, "",
                lines({"quorvane-cli: --sum \"" + kSevens + "\": '" + kSevens + "' is not a valid floating point value."})},
    MessageCase{"LongUnknownOption", {"--" + std::string(131000, 'x')}, "",
                "quorvane-cli: unknown option \"--" + std::string(62, 'x') + "...\"\n" + kUsage},
    MessageCase{"LongOptionValue", {"--limit=" + std::string(131000, '4')}, "",
                "quorvane-cli: \"--limit\" needs a whole number from 31 to 10000, not \"" + std::string(64, '4') +
                    "...\"\n" + kUsage},
    MessageCase{"LongHeaderName", {"--sum=1", "--csv", "--column=" + std::string(131000, 'x')}, "a\n1\n",
                lines({"quorvane-cli: no record has a cell \"" + std::string(64, 'x') +
                       "...\"; row 1, the record with the most cells, holds \"a\""})},
    MessageCase{"LongFileName", {"--sum=1", "--input=/nonexistent/" + std::string(200, 'x')}, "",
                lines({"quorvane-cli: cannot open \"/nonexistent/" + std::string(51, 'x') +
                       "...\": No such file or directory"})}),
    [](const auto& row) { return std::string(row.param.name); });

// Bidirectional controls in a message are escapes; the JSON keeps the text.
TEST(Issue24_Bidi, MessageShowsEscapesAndJsonKeepsTheText) {
    ProgramRun refused = runInProcess({"--sum=5"}, {"1\xE2\x80\xAE" "2"});
    EXPECT_EQ(refused.err, lines({"quorvane-cli: amount 1 \"1\\u202e2\" not added: an amount holds only digits, "
                                  "\".\" and \"-\""}));
    EXPECT_EQ(refused.status, 2);
    ProgramRun json = runInProcess({"--sum=5", "--csv", "--format=json"}, {}, "5,\xE2\x81\xA6x\xE2\x81\xA9\n");
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out.substr(0, json.out.find('\n')),
              "{\"match\":1,\"combination\":1,\"rows\":[1],\"texts\":[\"5\"],\"values\":[\"5.00\"],\"total\":\"5.00\"}");
    ProgramRun header = runInProcess({"--sum=5", "--csv", "--column=\xE2\x80\xAE" "A"}, {}, "B\n5\n");
    EXPECT_EQ(header.err,
              lines({"quorvane-cli: no record has a cell \"\\u202eA\"; row 1, the record with the most cells, holds \"B\""}));
}

// Endless line input stops at the first line past the limit, without
// --skip-invalid; a line of exactly 1 MiB is read (and then is no number).
TEST(Issue24_LineLimit, EndlessInputStopsAtTheFirstLongLine) {
    ProgramRun run = runProgram({"--sum=5", "--input=/dev/zero"});
    std::string zeros;
    for (int i = 0; i < 64; ++i) zeros += "\\x00";
    EXPECT_EQ(run.err, lines({"quorvane-cli: line 1 \"" + zeros + "...\" not added: a line longer than 1 MiB is no amount"}));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
}

// --nearest keeps its N combinations in memory: N is bounded, and the
// usage error names the largest.
TEST(Issue24_NearestBound, LargestNIsTakenOneMoreIsAUsageError) {
    const std::int64_t largestN = quorvane::cli::maxNearest();
    EXPECT_EQ(largestN, static_cast<std::int64_t>((std::size_t{128} << 20) / quorvane::cli::bytesPerNearest()));
    const std::string error = "quorvane-cli: \"--nearest\" can be at most " + std::to_string(largestN) +
                              " (the combinations it keeps take " + std::to_string(quorvane::cli::bytesPerNearest()) +
                              " bytes each, within 128 MiB)\n" + kUsage;
    for (const std::string& n : {std::to_string(largestN + 1), std::string("9223372036854775807"),
                                std::string("99999999999999999999999")}) {
        ProgramRun run = runInProcess({"--sum=3", "--nearest=" + n}, {"1", "2"});
        EXPECT_EQ(run.err, error) << n;
        EXPECT_EQ(run.status, 2) << n;
        EXPECT_EQ(run.out, "") << n;
    }
    ProgramRun largest = runInProcess({"--sum=3", "--nearest=" + std::to_string(largestN)}, {"1", "2"});
    EXPECT_EQ(largest.err, "");
    EXPECT_EQ(largest.out, lines({"1.00", "2.00", "Difference: 0.00", "Matches: yes", "-----", "2.00",
                                  "Difference: -1.00", "Matches: no", "-----", "1.00", "Difference: -2.00",
                                  "Matches: no", "-----", "Total: 3.00", "Status: Success"}));
    EXPECT_EQ(largest.status, 0);
}

// An allocation that fails is "out of memory", never an internal error: 40
// amounts need a table of 32 MiB, more than an address space of 16 MiB
// leaves, where a small search still runs. (AddressSanitizer reserves far
// more address space than that for itself.)
TEST(Issue24_OutOfMemory, IsReportedAsSuchWithStatus2) {
#if QUORVANE_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizers need more address space than the limit";
#else
    if (access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "no prlimit";
    ProgramSetup small;
    small.launcher = {"/usr/bin/prlimit", "--as=16777216"};
    small.args = {"--sum=3", "1", "2"};
    EXPECT_EQ(runProgram(small).status, 0);
    ProgramSetup large = small;
    large.args = {"--limit=40", "--sum=400", "--count"};
    for (int i = 1; i <= 40; ++i) large.args.push_back(std::to_string(i));
    ProgramRun run = runProgram(large);
    EXPECT_EQ(run.err, lines({"quorvane-cli: out of memory"}));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
#endif
}

// The messages of --skip-invalid are buffered, and with 2>&1 they keep
// their order with the matches and the summary.
TEST(Issue24_BufferedMessages, KeepTheirOrderWithStandardOutput) {
    std::string input;
    for (int i = 0; i < 20000; ++i) input += "x\n";
    input += "5\n";
    ProgramRun run = runProgramMerged({"--sum=5", "--skip-invalid"}, input);
    std::string expected;
    for (int i = 1; i <= 20000; ++i) {
        expected += "quorvane-cli: line " + std::to_string(i) +
                    " \"x\" not added: an amount holds only digits, \".\" and \"-\"\n";
    }
    expected += lines({"5.00", "-----", "Total: 5.00", "Combination total: 5.00", "Combination: 1 of 1",
                       "Status: Success"});
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.status, 0);
}

}  // namespace
