// quorvane-cli as a process when things go wrong around it: outputs that
// cannot be written, inputs that cannot be read, hostile bytes, huge lines,
// and signals.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/run_program.h"

namespace {

using quorvane::testing::lines;
using quorvane::testing::ProgramRun;
using quorvane::testing::ProgramSetup;
using quorvane::testing::runProgram;

std::vector<std::string> withAmounts(std::vector<std::string> args, int count, const std::string& amount = "") {
    for (int i = 1; i <= count; ++i) args.push_back(amount.empty() ? std::to_string(i) : amount);
    return args;
}

// Every combination of 1..30 matches: listing them all would take hours.
// The first failed write must end the search (a fault makes this case hang
// until the test's time limit).
TEST(Issue15_FailedWrite, FullOutputEndsTheSearchWithOneMessage) {
    ProgramSetup setup;
    setup.args = withAmounts({"--sum=0", "--variance=1e30"}, 30);
    setup.outputPath = "/dev/full";
    ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.err, lines({"quorvane-cli: cannot write standard output: No space left on device"}));
    EXPECT_EQ(run.status, 2);
}

TEST(Issue15_FailedWrite, ClosedOutputEndsTheSearchWithOneMessage) {
    ProgramSetup setup;
    setup.args = withAmounts({"--sum=0", "--variance=1e30", "--format=json"}, 30);
    setup.outputClosed = true;
    ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.err, lines({"quorvane-cli: cannot write standard output: Bad file descriptor"}));
    EXPECT_EQ(run.status, 2);
}

// A reader that goes away: with SIGPIPE ignored (inherited from here) the
// write fails with EPIPE, and that ends the search as well.
TEST(Issue15_FailedWrite, BrokenPipeWithSigpipeIgnoredEndsTheSearch) {
    const std::string fifo = ::testing::TempDir() + "/quorvane-cli-fifo-" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // the program must not hold it
    ASSERT_GE(reader, 0);
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &before);

    ProgramSetup setup;
    setup.args = withAmounts({"--sum=0", "--variance=1e30"}, 30);
    setup.outputPath = fifo;
    setup.whileRunning = [&](pid_t, const std::string&) {
        pollfd p{reader, POLLIN, 0};
        poll(&p, 1, 60000);  // the first match has arrived
        char buffer[256];
        EXPECT_GT(read(reader, buffer, sizeof buffer), 0);
        close(reader);
    };
    ProgramRun run = runProgram(setup);
    sigaction(SIGPIPE, &before, nullptr);
    unlink(fifo.c_str());
    EXPECT_EQ(run.err, lines({"quorvane-cli: cannot write standard output: Broken pipe"}));
    EXPECT_EQ(run.status, 2);
}

struct TextCase {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class Issue15_HelpAndVersion : public ::testing::TestWithParam<TextCase> {};

TEST_P(Issue15_HelpAndVersion, ReportAFailedWrite) {
    ProgramSetup full;
    full.args = GetParam().args;
    full.outputPath = "/dev/full";
    ProgramRun run = runProgram(full);
    EXPECT_EQ(run.err, lines({"quorvane-cli: cannot write standard output: No space left on device"}));
    EXPECT_EQ(run.status, 2);

    ProgramSetup closed;
    closed.args = GetParam().args;
    closed.outputClosed = true;
    run = runProgram(closed);
    EXPECT_EQ(run.err, lines({"quorvane-cli: cannot write standard output: Bad file descriptor"}));
    EXPECT_EQ(run.status, 2);
}

INSTANTIATE_TEST_SUITE_P(Rows, Issue15_HelpAndVersion,
                         ::testing::Values(TextCase{"Help", {"--help"}}, TextCase{"Version", {"--version"}}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Read errors -------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::vector<std::string> args;
    const char* inputPath;  // nullptr: standard input closed
    std::string err;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class Issue15_ReadError : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Issue15_ReadError, IsAnErrorWithoutSummary) {
    const ReadCase& c = GetParam();
    ProgramSetup setup;
    setup.args = c.args;
    if (c.inputPath) setup.inputPath = c.inputPath;
    else setup.inputClosed = true;
    ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, 2);
}

INSTANTIATE_TEST_SUITE_P(Rows, Issue15_ReadError, ::testing::Values(
    ReadCase{"StandardInputIsADirectory", {"--sum=10"}, "/",
             lines({"quorvane-cli: cannot read standard input: Is a directory"})},
    ReadCase{"StandardInputClosed", {"--sum=10"}, nullptr,
             lines({"quorvane-cli: cannot read standard input: Bad file descriptor"})},
    ReadCase{"CsvFromADirectory", {"--sum=10", "--csv"}, "/",
             lines({"quorvane-cli: cannot read standard input: Is a directory"})},
    ReadCase{"InputFileMissing", {"--sum=10", "--input=/nonexistent/ledger.csv"}, "/dev/null",
             lines({"quorvane-cli: cannot open \"/nonexistent/ledger.csv\": No such file or directory"})},
    ReadCase{"InputFileIsADirectory", {"--sum=10", "--csv", "--input=/"}, "/dev/null",
             lines({"quorvane-cli: cannot read \"/\": Is a directory"})}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Issue11_InputFile, ReadsTheAmountsFromTheFile) {
    const std::string path = ::testing::TempDir() + "/quorvane-cli-input-" + std::to_string(getpid()) + ".csv";
    {
        std::ofstream(path) << "Amount\n10\n20\n30\n";
    }
    ProgramRun run = runProgram({"--sum=30", "--csv", "--column=Amount", "--rows", "--input=" + path, "--max=1"});
    EXPECT_EQ(run.out, lines({"4: 30.00", "-----", "Total: 60.00", "Combination total: 30.00", "Combination: 3 of 7",
                              "Status: Success"}));
    EXPECT_EQ(run.status, 0);
    std::remove(path.c_str());
}

// ---- Hostile bytes -----------------------------------------------------------

struct MessageCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string err;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class Issue15_SafeMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(Issue15_SafeMessages, ShowControlBytesAsEscapes) {
    ProgramRun run = runProgram(GetParam().args, GetParam().input);
    EXPECT_EQ(run.err, GetParam().err);
    EXPECT_EQ(run.status, 2);
}

const std::string kChars = "an amount holds only digits, \".\" and \"-\"";

INSTANTIATE_TEST_SUITE_P(Rows, Issue15_SafeMessages, ::testing::Values(
    MessageCase{"ClearScreenInAnArgument", {"--sum=1", "\x1b[2J\r5"}, "",
                lines({"quorvane-cli: amount 1 \"\\x1b[2J\\r5\" not added: " + kChars})},
    MessageCase{"NulAndInvalidByteOnALine", {"--sum=1"}, std::string("5\0\xff\n", 4),
                lines({"quorvane-cli: line 1 \"5\\x00\\xff\" not added: " + kChars})},
    MessageCase{"EscapeInACsvCell", {"--sum=1", "--csv"}, "\"\x1b]0;owned\x07\"\n",
                lines({"quorvane-cli: row 1 \"\\x1b]0;owned\\x07\" not added: " + kChars})},
    MessageCase{"CarriageReturnInTheCoresMessage", {"--sum=1\r2", "5"}, "",
                lines({"quorvane-cli: --sum \"1\\r2\": '1\\r2' is not a valid floating point value."})},
    MessageCase{"UnknownOptionWithAnEscape", {"--\x1b[31m"}, "",
                lines({"quorvane-cli: unknown option \"--\\x1b[31m\"",
                       "usage: quorvane-cli --sum=TEXT [--variance=TEXT] [--max=N] [--] [AMOUNT ...]",
                       "Try \"quorvane-cli --help\" for more."})}),
    [](const auto& row) { return std::string(row.param.name); });

// The JSON output keeps the texts exactly; JSON escapes them itself.
TEST(Issue15_SafeMessages, JsonKeepsTheTextExactly) {
    ProgramRun run = runProgram({"--sum=5", "--clean", "--format=json", "\t5\xc2\xa0"});
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "{\"match\":1,\"combination\":1,\"rows\":[1],\"texts\":[\"\\t5\xc2\xa0\"],\"values\":[\"5.00\"],"
              "\"total\":\"5.00\"}");
    EXPECT_EQ(run.status, 0);
}

// ---- Huge lines ----------------------------------------------------------------

const std::string kHugeLine = "1\n" + std::string(2 << 20, '7') + "\n2\n";
const std::string kHugeMessage =
    "quorvane-cli: line 2 \"" + std::string(64, '7') + "...\" not added: a line longer than 1 MiB is no amount\n";

TEST(Issue15_HugeLine, IsRefusedWithItsLineNumber) {
    ProgramRun run = runProgram({"--sum=3"}, kHugeLine);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, kHugeMessage);
    EXPECT_EQ(run.status, 2);
}

TEST(Issue15_HugeLine, SkipInvalidGoesOnAfterIt) {
    ProgramRun run = runProgram({"--sum=3", "--skip-invalid"}, kHugeLine);
    EXPECT_EQ(run.out, lines({"1.00", "2.00", "-----", "Total: 3.00", "Combination total: 3.00", "Combination: 3 of 3",
                              "Status: Success"}));
    EXPECT_EQ(run.err, kHugeMessage);
    EXPECT_EQ(run.status, 0);
}

TEST(Issue15_HugeLine, AHugeCsvFieldIsRefused) {
    ProgramRun run = runProgram({"--sum=3", "--csv"}, "1\n\"" + std::string(3 << 20, '7') + "\"\n");
    EXPECT_EQ(run.err, lines({"quorvane-cli: row 2: a field longer than 1 MiB"}));
    EXPECT_EQ(run.status, 2);
}

// ---- Signals -------------------------------------------------------------------

// Waits until the file has some bytes (the search is listing), at most a minute.
void waitForOutput(const std::string& path) {
    for (int i = 0; i < 6000; ++i) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && info.st_size > 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// 30 amounts of 1 and the sum 15: 155,117,520 matches, far more than are
// listed before the signal comes.
ProgramRun interruptedBy(int signal) {
    ProgramSetup setup;
    setup.args = withAmounts({"--sum=15"}, 30, "1");
    setup.whileRunning = [signal](pid_t pid, const std::string& outputFile) {
        waitForOutput(outputFile);
        kill(pid, signal);
    };
    return runProgram(setup);
}

// The matches written are whole: 15 lines of "1.00" and "-----" each.
void expectWholeMatches(const std::string& out) {
    ASSERT_FALSE(out.empty());
    std::istringstream in(out);
    int linesInMatch = 0, matches = 0;
    for (std::string line; std::getline(in, line);) {
        if (line == "-----") {
            EXPECT_EQ(linesInMatch, 15) << "match " << matches + 1;
            linesInMatch = 0;
            ++matches;
        } else {
            ASSERT_EQ(line, "1.00") << "match " << matches + 1;
            ++linesInMatch;
        }
    }
    EXPECT_EQ(linesInMatch, 0);
    EXPECT_EQ(out.back(), '\n');
    EXPECT_GT(matches, 0);
}

TEST(Issue15_Interrupted, SigintWritesWholeMatchesAndExits130) {
    ProgramRun run = interruptedBy(SIGINT);
    expectWholeMatches(run.out);
    EXPECT_EQ(run.err, lines({"quorvane-cli: interrupted"}));
    EXPECT_EQ(run.status, 130);
}

TEST(Issue15_Interrupted, SigtermExits143) {
    ProgramRun run = interruptedBy(SIGTERM);
    expectWholeMatches(run.out);
    EXPECT_EQ(run.err, lines({"quorvane-cli: interrupted"}));
    EXPECT_EQ(run.status, 143);
}

// On a terminal the progress line is wiped before "interrupted". Standard
// error is a pseudo-terminal here; its output is read until the line shows.
TEST(Issue15_Interrupted, ProgressLineIsWipedOnATerminal) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) GTEST_SKIP() << "no pseudo-terminal on this system";
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    std::string screen;
    // Reads what the terminal shows until `seen` is on it or the time is up.
    auto readUntil = [&](const std::string& seen, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        char buffer[4096];
        while (screen.find(seen) == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            ssize_t got = read(master, buffer, sizeof buffer);
            if (got <= 0) break;
            screen.append(buffer, static_cast<std::size_t>(got));
        }
    };
    ProgramSetup setup;
    setup.args = withAmounts({"--sum=15"}, 30, "1");
    setup.outputPath = "/dev/null";
    setup.errorPath = ptsname(master);
    setup.whileRunning = [&](pid_t pid, const std::string&) {
        readUntil("Searching... ", std::chrono::seconds(60));
        kill(pid, SIGINT);
        readUntil("interrupted\r\n", std::chrono::seconds(60));
    };
    ProgramRun run = runProgram(setup);
    close(master);
    EXPECT_EQ(run.status, 130);
    const std::size_t shown = screen.rfind("\rSearching... ");
    ASSERT_NE(shown, std::string::npos) << screen;
    // The terminal turns "\n" into "\r\n".
    const std::string rest = screen.substr(shown + 1);
    const std::size_t wipe = rest.find('\r');
    ASSERT_NE(wipe, std::string::npos) << rest;
    EXPECT_EQ(rest.substr(wipe), "\r" + std::string(wipe, ' ') + "\rquorvane-cli: interrupted\r\n");
}

}  // namespace
