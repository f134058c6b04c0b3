// quorvane-cli as a process under signals, wherever they find it: listing,
// reading, counting, writing to a reader that has stopped reading, a reader
// that has gone, a signal its caller ignores, and the progress line on a
// terminal while the matches go elsewhere.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/interrupt.h"
#include "cli/nearest_bound.h"
#include "tests/cli/process_watch.h"
#include "tests/cli/run_program.h"

namespace {

using namespace std::chrono_literals;
using quorvane::testing::Fifo;
using quorvane::testing::fileHasBytes;
using quorvane::testing::hasEnded;
using quorvane::testing::isBlocked;
using quorvane::testing::lines;
using quorvane::testing::pipeFullAndBlocked;
using quorvane::testing::ProgramRun;
using quorvane::testing::ProgramSetup;
using quorvane::testing::runProgram;
using quorvane::testing::waitFor;

// 30 amounts of 1 and the sum 15: 155,117,520 matches, far more than are
// listed before a signal comes.
std::vector<std::string> manyMatches() {
    std::vector<std::string> args{"--sum=15"};
    for (int i = 0; i < 30; ++i) args.push_back("1");
    return args;
}

// 1..40 and the most combinations nearest to 400 that --nearest takes: many
// seconds of work that cannot stop at a pause.
std::vector<std::string> longNearest() {
    std::vector<std::string> args{"--limit=40", "--sum=400", "--nearest=" + std::to_string(quorvane::cli::maxNearest())};
    for (int i = 1; i <= 40; ++i) args.push_back(std::to_string(i));
    return args;
}

// Sends the signal and waits (at most 10 s) for the end; a process that is
// still there is killed so that the test reports instead of hanging.
void signalAndExpectEnd(pid_t pid, int signal) {
    kill(pid, signal);
    const bool ended = waitFor([pid] { return hasEnded(pid); }, 10s);
    EXPECT_TRUE(ended) << "still running 10 s after signal " << signal;
    if (!ended) kill(pid, SIGKILL);
}

// The complete lines of `out` are whole matches of 15 lines "1.00" and a
// "-----"; what follows the last complete match is the beginning of one.
void expectWholeMatchesThenAPart(const std::string& out) {
    const std::size_t end = out.rfind("-----\n");
    ASSERT_NE(end, std::string::npos) << "no whole match";
    std::string match;
    for (int i = 0; i < 15; ++i) match += "1.00\n";
    match += "-----\n";
    const std::string whole = out.substr(0, end + 6);
    ASSERT_EQ(whole.size() % match.size(), 0u);
    for (std::size_t at = 0; at < whole.size(); at += match.size()) {
        ASSERT_EQ(whole.compare(at, match.size(), match), 0) << "at byte " << at;
    }
    EXPECT_EQ(match.compare(0, out.size() - whole.size(), out, whole.size()), 0) << out.substr(whole.size());
}

// The guard itself: it records the first signal, leaves what the caller
// ignores ignored, and puts every disposition back when it goes.
TEST(Issue24_InterruptGuard, RecordsTheSignalAndRestoresTheDispositions) {
    using quorvane::cli::InterruptGuard;
    struct sigaction ignore {}, termBefore {}, hupBefore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTERM, &ignore, &termBefore);
    sigaction(SIGHUP, nullptr, &hupBefore);
    {
        InterruptGuard guard;
        EXPECT_EQ(InterruptGuard::received(), 0);
        raise(SIGHUP);
        raise(SIGTERM);  // ignored
        EXPECT_EQ(InterruptGuard::received(), SIGHUP);
        struct sigaction term {};
        sigaction(SIGTERM, nullptr, &term);
        EXPECT_EQ(term.sa_handler, SIG_IGN);
    }
    EXPECT_EQ(InterruptGuard::received(), 0);
    struct sigaction hupAfter {};
    sigaction(SIGHUP, nullptr, &hupAfter);
    EXPECT_EQ(hupAfter.sa_handler, hupBefore.sa_handler);
    sigaction(SIGTERM, &termBefore, nullptr);
}

// A closed terminal: SIGHUP ends a listing as SIGINT and SIGTERM do.
TEST(Issue24_Signals, HangupWritesWholeMatchesAndExits129) {
    ProgramSetup setup;
    setup.args = manyMatches();
    setup.defaultSignals = {SIGHUP};
    setup.whileRunning = [](pid_t pid, const std::string& outputFile) {
        waitFor([&] { return fileHasBytes(outputFile); }, 60s);
        signalAndExpectEnd(pid, SIGHUP);
    };
    ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.err, lines({"quorvane-cli: interrupted"}));
    EXPECT_EQ(run.status, 129);
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.size() % (15 * 5 + 6), 0u);
    EXPECT_TRUE(run.out.ends_with("1.00\n-----\n"));
}

// nohup: a SIGHUP the caller ignores stays ignored, and a later SIGTERM
// still ends the listing.
TEST(Issue24_Signals, IgnoredHangupStaysIgnored) {
    ProgramSetup setup;
    setup.args = manyMatches();
    setup.ignoredSignals = {SIGHUP};
    setup.whileRunning = [](pid_t pid, const std::string& outputFile) {
        waitFor([&] { return fileHasBytes(outputFile); }, 60s);
        kill(pid, SIGHUP);
        EXPECT_FALSE(waitFor([pid] { return hasEnded(pid); }, 300ms)) << "ended by an ignored SIGHUP";
        signalAndExpectEnd(pid, SIGTERM);
    };
    ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.err, lines({"quorvane-cli: interrupted"}));
    EXPECT_EQ(run.status, 143);
}

// Outside the search: while the nearest combinations are worked out (SIGINT
// at its default, as `env --default-signal=INT` sets it).
TEST(Issue24_Signals, InterruptWhileFindingTheNearestExits130) {
    ProgramSetup setup;
    setup.args = longNearest();
    setup.defaultSignals = {SIGINT};
    setup.whileRunning = [](pid_t pid, const std::string&) {
        std::this_thread::sleep_for(500ms);
        ASSERT_FALSE(hasEnded(pid)) << "the nearest were found too soon for this test";
        signalAndExpectEnd(pid, SIGINT);
    };
    ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.err, lines({"quorvane-cli: interrupted"}));
    EXPECT_EQ(run.status, 130);
    EXPECT_EQ(run.out, "");
}

// Several sums past 40 amounts with entry counts kept: 200 amounts of 1.00 to
// 5,000.00 and 10 sums of 8 of them, --items=2..8: about 6 s of work a sum.
std::vector<std::string> longStatement() {
    std::mt19937 random(20);
    std::uniform_int_distribution<int> cents(100, 500000);
    std::vector<int> values(200);
    for (int& v : values) v = cents(random);
    const auto text = [](long c) { return std::to_string(c / 100) + "." + std::to_string(c % 100 / 10) + std::to_string(c % 10); };
    std::string sums = "--sums=";
    for (std::size_t s = 0; s < 10; ++s) {
        long total = 0;
        for (std::size_t k = 0; k < 8; ++k) total += values[s * 8 + k];
        if (s > 0) sums += ";";
        sums += text(total);
    }
    std::vector<std::string> args{"--limit=200", "--items=2..8", sums};
    for (int v : values) args.push_back(text(v));
    return args;
}

// While the candidates of several sums are searched for: the search stops
// between matches.
TEST(Issue20_Signals, TerminateWhileAStatementIsSearchedExits143) {
    ProgramSetup setup;
    setup.args = longStatement();
    setup.whileRunning = [](pid_t pid, const std::string&) {
        std::this_thread::sleep_for(1500ms);
        ASSERT_FALSE(hasEnded(pid)) << "the statement was searched too soon for this test";
        signalAndExpectEnd(pid, SIGTERM);
    };
    ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.err, lines({"quorvane-cli: interrupted"}));
    EXPECT_EQ(run.status, 143);
    EXPECT_EQ(run.out, "");
}

// While the amounts are awaited: a read that blocks ends at the signal.
TEST(Issue24_Signals, HangupWhileReadingExits129) {
    Fifo fifo("quorvane-cli-fifo");
    const int writer = open(fifo.path().c_str(), O_RDWR | O_CLOEXEC);  // holds it open, writes nothing
    ASSERT_GE(writer, 0);
    ProgramSetup setup;
    setup.args = {"--sum=3"};
    setup.inputPath = fifo.path();
    setup.defaultSignals = {SIGHUP};
    setup.whileRunning = [](pid_t pid, const std::string&) {
        std::this_thread::sleep_for(100ms);
        waitFor([pid] { return isBlocked(pid); }, 10s);
        signalAndExpectEnd(pid, SIGHUP);
    };
    ProgramRun run = runProgram(setup);
    close(writer);
    EXPECT_EQ(run.err, lines({"quorvane-cli: interrupted"}));
    EXPECT_EQ(run.status, 129);
    EXPECT_EQ(run.out, "");
}

// A reader that has stopped reading: the write that blocks ends at SIGTERM,
// within the grace period, and the pipe holds whole matches and at most the
// beginning of one more.
TEST(Issue24_Signals, TerminateWhileAWriteBlocksExits143) {
    Fifo fifo("quorvane-cli-fifo");
    const int reader = open(fifo.path().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);  // reads only at the end
    ASSERT_GE(reader, 0);
    ProgramSetup setup;
    setup.args = manyMatches();
    setup.outputPath = fifo.path();
    setup.defaultSignals = {SIGTERM, SIGPIPE};
    setup.whileRunning = [reader](pid_t pid, const std::string&) {
        waitFor([reader, pid] { return pipeFullAndBlocked(reader, pid); }, 60s);
        std::this_thread::sleep_for(100ms);
        signalAndExpectEnd(pid, SIGTERM);
    };
    ProgramRun run = runProgram(setup);
    std::string out;
    char buffer[65536];
    for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(got));
    close(reader);
    EXPECT_EQ(run.err, lines({"quorvane-cli: interrupted"}));
    EXPECT_EQ(run.status, 143);
    expectWholeMatchesThenAPart(out);
}

// A reader that has gone (`| head -1`): the program ends quietly by SIGPIPE,
// as Unix tools do.
TEST(Issue24_Signals, ClosedPipeEndsQuietlyBySigpipe) {
    Fifo fifo("quorvane-cli-fifo");
    int reader = open(fifo.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ProgramSetup setup;
    setup.args = manyMatches();
    setup.outputPath = fifo.path();
    setup.defaultSignals = {SIGPIPE};
    setup.whileRunning = [&reader](pid_t pid, const std::string&) {
        pollfd p{reader, POLLIN, 0};
        poll(&p, 1, 60000);  // the first match has arrived
        char buffer[256];
        EXPECT_GT(read(reader, buffer, sizeof buffer), 0);
        close(reader);
        reader = -1;
        EXPECT_TRUE(waitFor([pid] { return hasEnded(pid); }, 10s));
    };
    ProgramRun run = runProgram(setup);
    if (reader >= 0) close(reader);
    EXPECT_EQ(run.signal, SIGPIPE);
    EXPECT_EQ(run.err, "");
}

// The progress line on a terminal stays standing while the matches go to a
// file: it is redrawn in place, and wiped only before "interrupted".
TEST(Issue24_Progress, StaysWhileMatchesGoElsewhere) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) GTEST_SKIP() << "no pseudo-terminal on this system";
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    std::string screen;
    auto readFor = [&](const std::function<bool()>& enough, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        char buffer[4096];
        while (!enough() && std::chrono::steady_clock::now() < end) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            ssize_t got = read(master, buffer, sizeof buffer);
            if (got <= 0) break;
            screen.append(buffer, static_cast<std::size_t>(got));
        }
    };
    auto redraws = [&] {
        std::size_t count = 0;
        for (std::size_t at = 0; (at = screen.find("\rSearching... ", at)) != std::string::npos; ++at) ++count;
        return count;
    };
    ProgramSetup setup;
    setup.args = manyMatches();
    setup.outputPath = "/dev/null";
    setup.errorPath = ptsname(master);
    setup.whileRunning = [&](pid_t pid, const std::string&) {
        readFor([&] { return redraws() >= 3; }, std::chrono::seconds(60));
        kill(pid, SIGINT);
        readFor([&] { return screen.find("interrupted\r\n") != std::string::npos; }, std::chrono::seconds(60));
    };
    ProgramRun run = runProgram(setup);
    close(master);
    EXPECT_EQ(run.status, 130);
    ASSERT_GE(redraws(), 3u) << screen;
    // From the first drawing on, the only "\r" not followed by the progress
    // text is the wipe before the message.
    const std::string shown = screen.substr(screen.find("\rSearching... "));
    std::size_t others = 0;
    for (std::size_t at = 0; (at = shown.find('\r', at)) != std::string::npos; ++at) {
        if (shown.compare(at, 14, "\rSearching... ") != 0) ++others;
    }
    const std::size_t message = shown.rfind("quorvane-cli: interrupted\r\n");
    ASSERT_NE(message, std::string::npos);
    EXPECT_EQ(others, 3u) << shown;  // the wipe's two and the terminal's "\r\n"
    EXPECT_EQ(shown[message - 1], '\r');
}

}  // namespace
