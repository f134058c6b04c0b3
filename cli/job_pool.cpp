#include "cli/job_pool.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <csignal>
#include <pthread.h>

#include "amount/text.h"

namespace quorvane::cli {
namespace {

// Lines read ahead per thread: enough that no thread waits for the writer
// while one long job holds up the order, few enough to keep memory small.
constexpr std::size_t kAheadPerThread = 4;

// One line in flight: its text, then its result or what its job threw.
struct Slot {
    Line line;
    bool done = false;
    std::string result;
    std::exception_ptr error;
};

// The lines between the next to write and the last read, in order. The
// calling thread appends and writes; the workers take the next untaken line
// and fill its slot.
class InFlight {
public:
    explicit InFlight(std::size_t most) : most_(most) {}

    // Appends `line` for a worker (the caller makes room first).
    void add(Line line) {
        std::lock_guard lock(mutex_);
        Slot slot;
        slot.line = std::move(line);
        slots_.push_back(std::move(slot));
        work_.notify_one();
    }
    bool full() {
        std::lock_guard lock(mutex_);
        return slots_.size() >= most_;
    }
    bool firstDone() {
        std::lock_guard lock(mutex_);
        return !slots_.empty() && slots_.front().done;
    }
    // The reader is done: workers end once every line is taken.
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        work_.notify_all();
    }
    bool empty() {
        std::lock_guard lock(mutex_);
        return slots_.empty();
    }
    // Waits until the first line's job is done and takes its slot out.
    Slot takeFirst() {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return slots_.front().done; });
        Slot first = std::move(slots_.front());
        slots_.pop_front();
        --taken_;
        return first;
    }
    // A worker's loop: the next untaken line, its job run unlocked.
    void serve(const JobFunction& job) {
        std::unique_lock lock(mutex_);
        for (;;) {
            work_.wait(lock, [&] { return taken_ < slots_.size() || closed_; });
            if (taken_ >= slots_.size()) return;
            Slot& slot = slots_[taken_++];  // a deque keeps its elements where they are as it grows at the back
            const Line line = slot.line;
            lock.unlock();
            std::string result;
            std::exception_ptr error;
            try {
                result = job(line);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            slot.result = std::move(result);
            slot.error = error;
            slot.done = true;
            finished_.notify_all();
        }
    }

private:
    const std::size_t most_;
    std::mutex mutex_;
    std::condition_variable work_, finished_;
    std::deque<Slot> slots_;
    std::size_t taken_ = 0;  // slots_[0 .. taken_) are taken by workers
    bool closed_ = false;
};

// Threads started while this lives block every signal (they inherit the
// mask); the calling thread's mask comes back.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &saved_);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t saved_{};
};

void runInTurn(const NextLine& next, const JobFunction& job, const WriteResult& write,
               const std::function<bool()>& stop) {
    for (Line line; !(stop && stop()) && next(line);) {
        if (!write(job(line))) return;
    }
}

}  // namespace

void runJobsInOrder(const NextLine& next, const JobFunction& job, const WriteResult& write, int threads,
                    const std::function<bool()>& stop) {
    if (threads <= 1) {
        runInTurn(next, job, write, stop);
        return;
    }
    const auto count = static_cast<std::size_t>(threads);
    InFlight inFlight(count * kAheadPerThread);
    const std::string separator = decimalSeparator();
    std::vector<std::thread> workers;
    {
        const SignalsBlocked blocked;
        try {
            for (std::size_t t = 0; t < count; ++t) {
                workers.emplace_back([&] {
                    setDecimalSeparator(separator);
                    inFlight.serve(job);
                });
            }
        } catch (const std::system_error&) {
            if (workers.empty()) throw;  // not one thread: nothing can run the jobs
        }
    }
    // The calling thread reads while there is room and writes what is done.
    // The first error in the order of the lines goes out: a job's comes
    // before the reader's, which is met after every line in flight.
    std::exception_ptr jobError, readError;
    bool writing = true;
    const auto writeFirst = [&] {
        Slot first = inFlight.takeFirst();
        if (!writing) return;
        if (first.error) {
            jobError = first.error;
            writing = false;
            return;
        }
        writing = write(first.result);
    };
    // What `next` throws is kept for after the lines before it; anything
    // else (a write that throws) ends the writing at once.
    const auto read = [&](Line& line) {
        try {
            return next(line);
        } catch (...) {
            readError = std::current_exception();
            return false;
        }
    };
    try {
        for (Line line; writing && !(stop && stop()) && read(line);) {
            inFlight.add(std::move(line));
            while (writing && (inFlight.full() || inFlight.firstDone())) writeFirst();
        }
        while (writing && !inFlight.empty()) writeFirst();
    } catch (...) {
        if (!jobError) jobError = std::current_exception();
        writing = false;
    }
    inFlight.close();
    while (!inFlight.empty()) writeFirst();
    for (std::thread& worker : workers) worker.join();
    if (jobError) std::rethrow_exception(jobError);
    if (readError) std::rethrow_exception(readError);
}

}  // namespace quorvane::cli
