#pragma once
// A batch of jobs on several threads, the results written in input order.
// The lines are read on the calling thread and handed out one at a time;
// each job runs whole on one thread, which makes its result with state of
// its own; a writer thread writes the results in the order of the lines,
// each as soon as it and all before it are done, also while the reader waits
// for the next line (a job typed on a terminal gets its result at once). One
// line per thread is read ahead of the next one to write, so a batch of any
// length holds at most that many results.
//
// The result of each line is what `job` gives it alone, so the output is
// the same for any number of threads:
//   lines "a", "b", "c", job = upper case, 3 threads -> writes "A", "B", "C"
// The threads started block every signal: a signal reaches the calling
// thread, as without threads. When `stop` says so (asked before each line is
// read, and every 10 ms while the reader waits), no more lines are read; the
// jobs under way finish and are written. A write that blocks (a reader that
// has stopped reading) is interrupted, every 10 ms, once `interruptWrites`
// says so: the writer thread takes SIGALRM for that alone, as a write on
// the calling thread takes it from the interrupt guard's grace timer.

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "amount/text.h"
#include "cli/line_reader.h"

namespace quorvane::cli {

// One job line -> its result. Called on any thread, for several lines at
// once: it must share nothing that changes.
template <class Result>
using JobFunction = std::function<Result(const Line& line)>;

// The next line into `line`; false at the end. May throw (ReadError).
using NextLine = std::function<bool(Line& line)>;

// Writes one result; false when the output failed and the batch should end.
// Called on the writer thread (one at a time, in order) where there are
// several threads.
template <class Result>
using WriteResult = std::function<bool(const Result& result)>;

namespace detail {

// Threads started while this lives block every signal (they inherit the
// mask); the calling thread's mask comes back.
class SignalsBlocked {
public:
    SignalsBlocked();
    ~SignalsBlocked();
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t saved_{};
};

// The lines between the next to write and the last read, in order. The
// reader appends, the workers take the next untaken line and fill its slot,
// the writer takes the first one out once it is done.
template <class Result>
class InFlight {
public:
    struct Slot {
        Line line;
        bool done = false;
        Result result{};
        std::exception_ptr error;
    };

    explicit InFlight(std::size_t most) : most_(most) {}

    // Waits for room, then appends `line` for a worker; false (and nothing
    // appended) once the writer has given up or `stop` says so.
    bool add(Line line, const std::function<bool()>& stop) {
        std::unique_lock lock(mutex_);
        while (!room_.wait_for(lock, std::chrono::milliseconds(10), [&] { return slots_.size() < most_ || abandoned_; })) {
            if (stop && stop()) return false;
        }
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
    // The writer is done.
    void writerDone() {
        std::lock_guard lock(mutex_);
        writerDone_ = true;
        ended_.notify_all();
    }
    // Waits up to 10 ms for the writer to be done; whether it is.
    bool waitForWriter() {
        std::unique_lock lock(mutex_);
        return ended_.wait_for(lock, std::chrono::milliseconds(10), [&] { return writerDone_; });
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
    void serve(const JobFunction<Result>& job) {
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
            std::optional<Result> result;
            std::exception_ptr error;
            try {
                result.emplace(job(line));
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (result) slot.result = std::move(*result);
            slot.error = error;
            slot.done = true;
            finished_.notify_all();
        }
    }

private:
    const std::size_t most_;
    std::mutex mutex_;
    std::condition_variable room_, work_, finished_, ended_;
    std::deque<Slot> slots_;
    std::size_t taken_ = 0;  // slots_[0 .. taken_) are taken by workers
    bool closed_ = false;
    bool abandoned_ = false;
    bool writerDone_ = false;
};

// Lets SIGALRM through to the thread that calls it (the writer: its blocked
// write is interrupted by one sent to it).
void takeAlarms();
// Sends SIGALRM to `thread`.
void alarm(std::thread& thread);

// The writer's loop: each result in the order of the lines, as soon as it
// is done; at the first job error or failed write it writes no more, and
// keeps what a job or the write threw.
template <class Result>
void writeInOrder(InFlight<Result>& inFlight, const WriteResult<Result>& write, std::exception_ptr& failure) {
    bool writing = true;
    while (std::optional<typename InFlight<Result>::Slot> first = inFlight.takeFirst()) {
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
    inFlight.writerDone();
}

}  // namespace detail

// Runs the jobs of every line `next` gives on up to `threads` threads (1:
// each in turn on the calling thread, as a loop would). What `next` throws
// is thrown again once the results of the lines before it are written;
// what `job` throws goes out the same way at its line.
template <class Result>
void runJobsInOrder(const NextLine& next, const JobFunction<Result>& job, const WriteResult<Result>& write,
                    int threads, const std::function<bool()>& stop = {},
                    const std::function<bool()>& interruptWrites = {}) {
    if (threads <= 1) {
        for (Line line; !(stop && stop()) && next(line);) {
            if (!write(job(line))) return;
        }
        return;
    }
    const auto count = static_cast<std::size_t>(threads);
    detail::InFlight<Result> inFlight(2 * count);  // one line ahead per thread
    const std::string separator = decimalSeparator();
    std::exception_ptr failure;  // of a job or a write; the writer's alone until it ends
    std::vector<std::thread> workers;
    std::optional<std::thread> writer;
    {
        // The reading stays on the calling thread, where a signal interrupts
        // a read as it does without threads.
        const detail::SignalsBlocked blocked;
        try {
            writer.emplace([&] {
                detail::takeAlarms();
                detail::writeInOrder(inFlight, write, failure);
            });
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
            if (!inFlight.add(std::move(line), stop)) break;
        }
    } catch (...) {
        readError = std::current_exception();
    }
    inFlight.close();
    while (!inFlight.waitForWriter()) {
        if (interruptWrites && interruptWrites()) detail::alarm(*writer);
    }
    for (std::thread& worker : workers) worker.join();
    writer->join();
    // The first error in the order of the lines: a job's (or a write's)
    // comes before the reader's, which is met after every line in flight.
    if (failure) std::rethrow_exception(failure);
    if (readError) std::rethrow_exception(readError);
}

}  // namespace quorvane::cli
