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
// reader appends, the workers take the next untaken line and fill its slot,
// the writer takes the first one out once it is done.
class InFlight {
public:
    explicit InFlight(std::size_t most) : most_(most) {}

    // Waits for room, then appends `line` for a worker; false (and nothing
    // appended) once the writer has given up.
    bool add(Line line) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return slots_.size() < most_ || abandoned_; });
        if (abandoned_) return false;
        Slot slot;
        slot.line = std::move(line);
        slots_.push_back(std::move(slot));
        work_.notify_one();
        return true;
    }
    // The reader is done: workers end once every line is taken, the writer
    // once every slot is written.
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        work_.notify_all();
        finished_.notify_all();
    }
    // The writer writes no more: the reader reads no more.
    void abandon() {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
        room_.notify_all();
    }
    bool abandoned() {
        std::lock_guard lock(mutex_);
        return abandoned_;
    }
    // Waits until the first line's job is done and takes its slot out; none
    // when the reader is done and every slot was taken out.
    std::optional<Slot> takeFirst() {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return (!slots_.empty() && slots_.front().done) || (closed_ && slots_.empty()); });
        if (slots_.empty()) return std::nullopt;
        Slot first = std::move(slots_.front());
        slots_.pop_front();
        --taken_;
        room_.notify_one();
        return first;
    }
    // A worker's loop: the next untaken line, its job run unlocked.
    void serve(const JobFunction& job) {
        std::unique_lock lock(mutex_);
        for (;;) {
            work_.wait(lock, [&] { return taken_ < slots_.size() || closed_; });
            if (taken_ >= slots_.size()) return;
            // A deque keeps its elements where they are while it grows at
            // the back and loses others at the front; this one is taken out
            // only once done.
            Slot& slot = slots_[taken_++];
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
    std::condition_variable room_, work_, finished_;
    std::deque<Slot> slots_;
    std::size_t taken_ = 0;  // slots_[0 .. taken_) are taken by workers
    bool closed_ = false;
    bool abandoned_ = false;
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

// The writer's loop: each result in the order of the lines, as soon as it
// is done; at the first job error or failed write it writes no more, and
// keeps what a job or the write threw.
void writeInOrder(InFlight& inFlight, const WriteResult& write, std::exception_ptr& failure) {
    bool writing = true;
    while (std::optional<Slot> first = inFlight.takeFirst()) {
        if (!writing) continue;
        try {
            if (first->error) std::rethrow_exception(first->error);
            writing = write(first->result);
        } catch (...) {
            failure = std::current_exception();
            writing = false;
        }
        if (!writing) inFlight.abandon();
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
    std::exception_ptr failure;  // of a job or a write; the writer's alone until it ends
    std::vector<std::thread> workers;
    std::optional<std::thread> writer;
    {
        // The reading stays on the calling thread, where a signal interrupts
        // a read as it does without threads.
        const SignalsBlocked blocked;
        try {
            writer.emplace([&] { writeInOrder(inFlight, write, failure); });
            for (std::size_t t = 0; t < count; ++t) {
                workers.emplace_back([&] {
                    setDecimalSeparator(separator);
                    inFlight.serve(job);
                });
            }
        } catch (const std::system_error&) {
            if (!writer || workers.empty()) {  // nothing to run the jobs or write them: end what started
                inFlight.close();
                for (std::thread& worker : workers) worker.join();
                if (writer) writer->join();
                throw;
            }
        }
    }
    // What `next` throws comes after the results of the lines before it.
    std::exception_ptr readError;
    try {
        for (Line line; !inFlight.abandoned() && !(stop && stop()) && next(line);) {
            if (!inFlight.add(std::move(line))) break;
        }
    } catch (...) {
        readError = std::current_exception();
    }
    inFlight.close();
    for (std::thread& worker : workers) worker.join();
    writer->join();
    // The first error in the order of the lines: a job's (or a write's)
    // comes before the reader's, which is met after every line in flight.
    if (failure) std::rethrow_exception(failure);
    if (readError) std::rethrow_exception(readError);
}

}  // namespace quorvane::cli
