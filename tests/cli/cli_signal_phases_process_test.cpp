// quorvane-cli as a process, signalled in the phases of long work that has no
// place to pause: counting and finding the nearest past 40 amounts, the
// estimate before a count is refused, a count of a range of entry counts,
// the candidates of many sums, and a listing past 40 between its matches.
// Each ends with 128 + the signal, "interrupted" as its last message and
// whole lines only (a count or a nearest cut short prints nothing). The
// time to exit is printed; it is asserted only against a generous bound, as
// a loaded machine may take its time (the promise is 100 ms).
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/run_program.h"
#include "tests/support/row_name.h"

namespace {

using namespace std::chrono_literals;
using quorvane::testing::ProgramRun;
using quorvane::testing::ProgramSetup;
using quorvane::testing::runProgram;

// `count` amounts of 0.00 to 99.99, one a line, and the sum of about half of
// their total: far more matches than any count or listing gets through.
struct Amounts {
    std::string lines;
    std::string halfTotal;
};

std::string centsText(std::int64_t cents) {
    const std::int64_t rest = cents % 100;
    std::string text = std::to_string(cents / 100);
    text += rest < 10 ? ".0" : ".";
    text += std::to_string(rest);
    return text;
}

Amounts amountsOf(int count, unsigned seed) {
    std::mt19937 random(seed);
    Amounts amounts;
    std::int64_t total = 0;
    for (int i = 0; i < count; ++i) {
        const std::int64_t cents = static_cast<std::int64_t>(random() % 10000);
        total += cents;
        amounts.lines += centsText(cents) + "\n";
    }
    amounts.halfTotal = centsText(total / 2);
    return amounts;
}

// 60 sums of 3,000.00 and up over 40 amounts: each sum's tables of 2^20
// sums, a few seconds in all.
std::string manySums() {
    std::string sums = "--sums=";
    for (int i = 0; i < 60; ++i) {
        if (i > 0) sums += ';';
        sums += centsText(300000 + 3737 * i + i);
    }
    return sums;
}

bool hasEnded(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

struct PhaseCase {
    const char* name;
    std::vector<std::string> args;
    int amounts;  // how many amounts on standard input
    std::chrono::milliseconds delay;  // from the start to the signal
    int signal;
    bool printsNothing;  // a count or a nearest: no line at all
};

void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

class Issue31_SignalInEveryPhase : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(Issue31_SignalInEveryPhase, EndsSoonWithItsStatusAndWholeLines) {
    const PhaseCase& c = GetParam();
    const Amounts amounts = amountsOf(c.amounts, 31);
    ProgramSetup setup;
    setup.args = c.args;
    for (std::string& arg : setup.args) {
        if (arg == "--sum=HALF") arg = "--sum=" + amounts.halfTotal;
    }
    setup.input = amounts.lines;
    setup.defaultSignals = {c.signal};
    std::chrono::milliseconds toExit{};
    setup.whileRunning = [&](pid_t pid, const std::string&) {
        std::this_thread::sleep_for(c.delay);
        ASSERT_FALSE(hasEnded(pid)) << "the work ended before the signal: this row tests nothing";
        const auto sent = std::chrono::steady_clock::now();
        kill(pid, c.signal);
        while (!hasEnded(pid) && std::chrono::steady_clock::now() - sent < 10s) std::this_thread::sleep_for(1ms);
        toExit = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
        if (!hasEnded(pid)) kill(pid, SIGKILL);
    };
    const ProgramRun run = runProgram(setup);
    std::cout << "[ time to exit ] " << c.name << ": " << toExit.count() << " ms\n";
    RecordProperty("time_to_exit_ms", static_cast<int>(toExit.count()));
    EXPECT_LT(toExit, 5s);
    EXPECT_EQ(run.status, 128 + c.signal);
    EXPECT_TRUE(run.err.ends_with("quorvane-cli: interrupted\n")) << run.err;
    if (c.printsNothing) {
        EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(run.out.empty() || run.out.ends_with("\n")) << "a line cut short";
}

INSTANTIATE_TEST_SUITE_P(Rows, Issue31_SignalInEveryPhase, ::testing::Values(
    PhaseCase{"CountPastForty", {"--limit=10000", "--count", "--sum=HALF"}, 300, 300ms, SIGTERM, true},
    PhaseCase{"NearestPastForty", {"--limit=10000", "--nearest=5", "--sum=HALF"}, 300, 300ms, SIGINT, true},
    // Up to 200,000 matches are listed before the count is refused as too costly.
    PhaseCase{"CountRefusalEstimate", {"--limit=10000", "--count", "--sum=HALF"}, 1500, 150ms, SIGHUP, true},
    PhaseCase{"CountOfARangePastForty", {"--limit=10000", "--items=2..8", "--count", "--sum=300.00"}, 300, 300ms,
              SIGTERM, true},
    PhaseCase{"CandidatesOfManySums", {"--limit=40", manySums()}, 40, 300ms, SIGTERM, true},
    PhaseCase{"ListingPastFortyBetweenMatches", {"--limit=10000", "--sum=HALF"}, 300, 300ms, SIGINT, false}),
    quorvane::testsupport::rowName<PhaseCase>);

}  // namespace
