// quorvane-cli --jobs as a process under SIGHUP, SIGINT and SIGTERM: inside
// the job being run (work that has no pause, and a listing without end),
// while the next line is awaited and while a write blocks, the batch ends at
// once with 128 + the signal, "interrupted" as its last message and whole
// result lines only. The time from the signal to the exit is recorded in the
// test's report ("exit_ms"); it is asserted only within a generous bound.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cli/nearest_bound.h"
#include "tests/cli/process_watch.h"
#include "tests/cli/run_program.h"
#include "tests/support/row_name.h"

namespace quorvane::testing {
namespace {

using namespace std::chrono_literals;

const std::string kQuickJob = R"({"amounts":["10","20","30"],"sum":"30","max":1})";
const std::string kQuickResult =
    R"({"job":1,"exit":0,"matches":[{"match":1,"combination":4,"rows":[3],"texts":["30"],"values":["30.00"],"total":"30.00"}],"summary":{"total":"60.00","combination_total":"30.00","combination":"3 of 7","status":"Success","matches":1}})";

// 1..40 and the most combinations nearest to 400: seconds of work without a pause.
std::string longNearestJob() {
    std::string amounts;
    for (int i = 1; i <= 40; ++i) amounts += std::string(i > 1 ? "," : "") + "\"" + std::to_string(i) + "\"";
    return R"({"limit":40,"sum":"400","nearest":)" + std::to_string(cli::maxNearest()) + R"(,"amounts":[)" + amounts + "]}";
}

// Thirty amounts of 1 against 15: a listing without end, cut at the job's bound.
std::string thirtyOnesJob() {
    std::string amounts;
    for (int i = 0; i < 30; ++i) amounts += std::string(i > 0 ? "," : "") + "\"1\"";
    return R"({"amounts":[)" + amounts + R"(],"sum":"15"})";
}

// The signal-to-exit time is read to a few milliseconds.
constexpr auto kPoll = 2ms;

// Sends the signal, records how long the exit took and expects it within
// 2 s (100 ms on an idle machine; the bound leaves room for a loaded one
// and the sanitizers); a process still there after 10 s is killed.
void signalAndTimeTheEnd(pid_t pid, int signal) {
    const auto sent = std::chrono::steady_clock::now();
    kill(pid, signal);
    const bool ended = waitFor([pid] { return hasEnded(pid); }, 10s, kPoll);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    ::testing::Test::RecordProperty("exit_ms", static_cast<int>(took.count()));
    EXPECT_TRUE(ended) << "still running 10 s after signal " << signal;
    if (!ended) kill(pid, SIGKILL);
    EXPECT_LT(took, 2000ms) << "signal " << signal;
}

struct SignalCase {
    const char* name;
    int signal;
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class Issue31_JobsSignals : public ::testing::TestWithParam<SignalCase> {};

// The first job's line is out; the second job works without a pause.
TEST_P(Issue31_JobsSignals, EndTheJobBeingRunAtOnceAndKeepTheLinesBefore) {
    const int signal = GetParam().signal;
    ProgramSetup setup;
    setup.args = {"--jobs"};
    setup.input = lines({kQuickJob, longNearestJob(), kQuickJob});
    setup.defaultSignals = {signal};
    setup.whileRunning = [signal](pid_t pid, const std::string& out) {
        ASSERT_TRUE(waitFor([&] { return fileHasBytes(out); }, 10s, kPoll));
        std::this_thread::sleep_for(200ms);
        ASSERT_FALSE(hasEnded(pid)) << "the nearest were found too soon for this test";
        signalAndTimeTheEnd(pid, signal);
    };
    const ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.out, lines({kQuickResult}));
    EXPECT_EQ(run.err, "quorvane-cli: interrupted\n");
    EXPECT_EQ(run.status, 128 + signal);
}

INSTANTIATE_TEST_SUITE_P(Each, Issue31_JobsSignals,
                         ::testing::Values(SignalCase{"Hangup", SIGHUP}, SignalCase{"Interrupt", SIGINT},
                                           SignalCase{"Terminate", SIGTERM}),
                         testsupport::rowName<SignalCase>);

// Jobs of thirty amounts of 1: each stops at its bound; a signal ends the
// one being listed, and every line written is a whole one.
TEST(Issue31_JobsSignal, InterruptsAListingWithoutEnd) {
    const std::string job = thirtyOnesJob();
    ProgramSetup setup;
    // One thread: with a job on every core, each holding its 64 MiB, the
    // first line waits for the first job among eight, which under the
    // sanitizers on a busy machine took longer than the test waits.
    setup.args = {"--jobs", "--threads=1"};
    setup.input = lines(std::vector<std::string>(40, job));
    setup.defaultSignals = {SIGINT};
    setup.whileRunning = [](pid_t pid, const std::string& out) {
        ASSERT_TRUE(waitFor([&] { return fileHasBytes(out); }, 60s, kPoll));
        ASSERT_FALSE(hasEnded(pid)) << "forty listings ended too soon for this test";
        signalAndTimeTheEnd(pid, SIGINT);
    };
    const ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.err, "quorvane-cli: interrupted\n");
    EXPECT_EQ(run.status, 130);
    ASSERT_FALSE(run.out.empty());
    ASSERT_EQ(run.out.back(), '\n');
    long number = 0;
    for (std::size_t start = 0; start < run.out.size();) {
        const std::size_t end = run.out.find('\n', start);
        EXPECT_EQ(run.out.substr(start, end - start),
                  R"({"job":)" + std::to_string(++number) +
                      R"x(,"exit":2,"error":"the result would pass 64 MiB after 227719 matches: ask for fewer (\"max\") or their number (\"count\")"})x");
        start = end + 1;
    }
    EXPECT_LT(number, 40);
}

// Between jobs: the next line is awaited on a pipe that stays open.
TEST(Issue31_JobsSignal, HangupWhileTheNextLineIsAwaited) {
    Fifo fifo("quorvane-jobs-fifo");
    const int writer = open(fifo.path().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string first = kQuickJob + "\n";
    ASSERT_EQ(write(writer, first.data(), first.size()), static_cast<ssize_t>(first.size()));
    ProgramSetup setup;
    setup.args = {"--jobs"};
    setup.inputPath = fifo.path();
    setup.defaultSignals = {SIGHUP};
    setup.whileRunning = [](pid_t pid, const std::string& out) {
        ASSERT_TRUE(waitFor([&] { return fileHasBytes(out) && isBlocked(pid); }, 10s, kPoll));
        signalAndTimeTheEnd(pid, SIGHUP);
    };
    const ProgramRun run = runProgram(setup);
    close(writer);
    EXPECT_EQ(run.out, lines({kQuickResult}));
    EXPECT_EQ(run.err, "quorvane-cli: interrupted\n");
    EXPECT_EQ(run.status, 129);
}

// A reader that has stopped reading: the write that blocks ends at the
// signal; every line in the pipe is whole (each is written by one write of
// less than the pipe's atomic size, so none is cut).
TEST(Issue31_JobsSignal, TerminateWhileAWriteBlocks) {
    Fifo fifo("quorvane-jobs-fifo");
    const int reader = open(fifo.path().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);  // reads only at the end
    ASSERT_GE(reader, 0);
    ProgramSetup setup;
    setup.args = {"--jobs"};
    setup.input = lines(std::vector<std::string>(5000, kQuickJob));
    setup.outputPath = fifo.path();
    setup.defaultSignals = {SIGTERM, SIGPIPE};
    setup.whileRunning = [reader](pid_t pid, const std::string&) {
        waitFor([reader, pid] { return pipeFullAndBlocked(reader, pid); }, 60s, kPoll);
        std::this_thread::sleep_for(100ms);
        signalAndTimeTheEnd(pid, SIGTERM);
    };
    const ProgramRun run = runProgram(setup);
    std::string out;
    char buffer[65536];
    for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(got));
    close(reader);
    EXPECT_EQ(run.err, "quorvane-cli: interrupted\n");
    EXPECT_EQ(run.status, 143);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n');
    long number = 0;
    for (std::size_t start = 0; start < out.size();) {
        const std::size_t end = out.find('\n', start);
        std::string expected = kQuickResult;
        expected.replace(7, 1, std::to_string(++number));
        ASSERT_EQ(out.substr(start, end - start), expected);
        start = end == std::string::npos ? out.size() : end + 1;
    }
    EXPECT_LT(number, 5000);
}

}  // namespace
}  // namespace quorvane::testing
