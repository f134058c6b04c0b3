#include "cli/job_pool.h"

#include <pthread.h>

namespace quorvane::cli::detail {

SignalsBlocked::SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &saved_);
}

SignalsBlocked::~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

void takeAlarms() {
    sigset_t alarms;
    sigemptyset(&alarms);
    sigaddset(&alarms, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &alarms, nullptr);
}

void alarm(std::thread& thread) { pthread_kill(thread.native_handle(), SIGALRM); }

}  // namespace quorvane::cli::detail
