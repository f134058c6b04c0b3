#pragma once
// SIGINT, SIGTERM and SIGHUP (a closed terminal) from the start of the
// command to its exit: the handler records the signal, the command ends at
// its next check, the matches listed so far go out whole where the reader
// takes them, "interrupted" is said, and the exit status is 128 + the signal
// (129, 130, 143). A signal the caller ignores stays ignored (nohup ignores
// SIGHUP, a shell SIGINT for a job in the background).
//
// No call is restarted after a signal: a read or a write blocked when it
// comes returns at once. What is still to be written after it gets a grace
// period: from the moment the command sees the signal, blocking calls run
// freely for 30 ms and are then interrupted every 10 ms, so a reader that has
// stopped reading holds the command about 40 ms at most.

#include <exception>

namespace quorvane::cli {

// While it lives, SIGINT, SIGTERM and SIGHUP are recorded instead of ending
// the process; the dispositions before it are restored when it goes. One at
// a time (the program's main() holds it).
class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    // The signal received while this guard lives (SIGHUP 1, SIGINT 2,
    // SIGTERM 15), or 0; 0 again once it is gone.
    static int received();
    // The command has seen the signal: the grace period of what is still to
    // be written begins (the first call only; nothing without a guard).
    static void beginGracePeriod();
    // The grace period is over: a write that has not finished gives up.
    static bool graceOver();
};

// Work that cannot stop at a pause (counting the matches, finding the
// nearest combinations) while nothing is waiting to be written: while one of
// these lives, a signal ends the process at once from the handler, with the
// message "quorvane-cli: interrupted" and 128 + the signal. A signal received
// before it began is acted on the same way when it begins. Scopes nest (a
// job of --jobs runs in one, and its count in another): signals are
// recorded again once every scope has ended.
class ImmediateExitScope {
public:
    ImmediateExitScope();
    ~ImmediateExitScope();
    // Something may wait to be written from now on (as far as this scope
    // goes): signals are recorded again unless an outer scope lives.
    void end();
    ImmediateExitScope(const ImmediateExitScope&) = delete;
    ImmediateExitScope& operator=(const ImmediateExitScope&) = delete;

private:
    bool active_ = true;  // counted among the scopes alive until end()
};

// Thrown by a read that a signal ended (see FdSource).
class Interrupted : public std::exception {
public:
    const char* what() const noexcept override { return "interrupted"; }
};

}  // namespace quorvane::cli
