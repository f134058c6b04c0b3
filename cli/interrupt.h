#pragma once
// SIGINT and SIGTERM during a search: the handler only records the signal;
// the search ends at its next event pause, the matches listed so far are
// written whole, and the command exits with 128 + the signal.

namespace quorvane::cli {

// While it lives, SIGINT and SIGTERM are recorded instead of ending the
// process; the dispositions before it are restored when it goes.
class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    // The signal received while a guard lived (SIGINT 2, SIGTERM 15), or 0.
    static int received();
};

}  // namespace quorvane::cli
