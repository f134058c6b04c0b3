#include "cli/interrupt.h"

#include <csignal>

namespace quorvane::cli {
namespace {

volatile std::sig_atomic_t gReceived = 0;
struct sigaction gOldInt, gOldTerm;

extern "C" void recordSignal(int signal) {
    if (gReceived == 0) gReceived = signal;
}

}  // namespace

InterruptGuard::InterruptGuard() {
    gReceived = 0;
    struct sigaction action {};
    action.sa_handler = &recordSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a write in progress goes on; the search looks at the flag
    sigaction(SIGINT, &action, &gOldInt);
    sigaction(SIGTERM, &action, &gOldTerm);
}

InterruptGuard::~InterruptGuard() {
    sigaction(SIGINT, &gOldInt, nullptr);
    sigaction(SIGTERM, &gOldTerm, nullptr);
}

int InterruptGuard::received() { return gReceived; }

}  // namespace quorvane::cli
