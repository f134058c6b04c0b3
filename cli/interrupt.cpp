#include "cli/interrupt.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <atomic>
#include <csignal>
#include <ctime>
#include <utility>

namespace quorvane::cli {
namespace {

constexpr std::array kCaught{SIGHUP, SIGINT, SIGTERM};
constexpr long kGraceNanoseconds = 30'000'000;  // 30 ms for what is still to be written
constexpr long kRetryNanoseconds = 10'000'000;  // then every blocking call is interrupted every 10 ms
constexpr int kExitSignalBase = 128;
constexpr char kMessage[] = "quorvane-cli: interrupted\n";

// Lock-free atomics, which a handler may read and write, where threads read
// and write them too (jobs and a statement's sums on several threads).
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> gReceived{0};
// The ImmediateExitScopes alive (jobs on several threads may each hold one).
std::atomic<int> gImmediate{0};
std::atomic<int> gGraceBegun{0};
// Set by the first thread that exits at once; another one waits for the exit.
std::atomic<int> gExiting{0};
std::atomic<int> gGraceOver{0};  // a batch's writer thread takes the ticks too
bool gGuarded = false;
timer_t gTimer{};
bool gTimerMade = false;
std::array<struct sigaction, kCaught.size()> gBefore{};
std::array<bool, kCaught.size()> gInstalled{};
struct sigaction gAlarmBefore {};

// Async-signal-safe: timer_settime and write are, and nothing else is called.
void armGraceTimer() {
    if (!gTimerMade || gGraceBegun.exchange(1) != 0) return;
    itimerspec period{};
    period.it_value.tv_nsec = kGraceNanoseconds;
    period.it_interval.tv_nsec = kRetryNanoseconds;
    timer_settime(gTimer, 0, &period, nullptr);
}

[[noreturn]] void exitAtOnce(int signal) {
    if (gExiting.exchange(1) != 0) {
        for (;;) pause();  // the first one says it once and ends the process
    }
    armGraceTimer();  // a standard error nobody reads cannot hold the exit
    ssize_t ignored = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    (void)ignored;
    ::_exit(kExitSignalBase + signal);
}

// Each handler leaves errno as it found it (the call it interrupted reads it).
extern "C" void recordSignal(int signal) {
    const int savedErrno = errno;
    int none = 0;
    gReceived.compare_exchange_strong(none, signal);
    if (gImmediate.load() != 0) exitAtOnce(gReceived.load());
    errno = savedErrno;
}

extern "C" void graceTick(int) {
    const int savedErrno = errno;
    gGraceOver = 1;
    errno = savedErrno;
}

// No SA_RESTART: a blocked read or write returns with EINTR.
struct sigaction handlerAction(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    return action;
}

}  // namespace

InterruptGuard::InterruptGuard() {
    gReceived = 0;
    gGraceBegun = 0;
    gGraceOver = 0;
    struct sigaction tick = handlerAction(&graceTick);
    sigaction(SIGALRM, &tick, &gAlarmBefore);
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    gTimerMade = timer_create(CLOCK_MONOTONIC, &event, &gTimer) == 0;
    struct sigaction record = handlerAction(&recordSignal);
    for (std::size_t i = 0; i < kCaught.size(); ++i) {
        sigaction(kCaught[i], nullptr, &gBefore[i]);
        gInstalled[i] = gBefore[i].sa_handler != SIG_IGN;  // what the caller ignores stays ignored
        if (gInstalled[i]) sigaction(kCaught[i], &record, nullptr);
    }
    gGuarded = true;
}

InterruptGuard::~InterruptGuard() {
    for (std::size_t i = 0; i < kCaught.size(); ++i) {
        if (gInstalled[i]) sigaction(kCaught[i], &gBefore[i], nullptr);
    }
    if (gTimerMade) timer_delete(gTimer);
    gTimerMade = false;
    sigaction(SIGALRM, &gAlarmBefore, nullptr);
    gGuarded = false;
    gReceived = 0;
    gGraceBegun = 0;
    gGraceOver = 0;
}

int InterruptGuard::received() { return gReceived; }

void InterruptGuard::beginGracePeriod() {
    if (gGuarded) armGraceTimer();
}

bool InterruptGuard::graceOver() { return gGraceOver != 0; }

ImmediateExitScope::ImmediateExitScope() {
    ++gImmediate;
    if (gGuarded && gReceived != 0) exitAtOnce(gReceived);
}

ImmediateExitScope::~ImmediateExitScope() { end(); }

void ImmediateExitScope::end() {
    if (std::exchange(active_, false)) --gImmediate;
}

}  // namespace quorvane::cli
