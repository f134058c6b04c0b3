#include "statement/parallel_candidates.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <string>
#include <thread>

#include "amount/text.h"

#if defined(__unix__)
#include <csignal>
#include <pthread.h>
#endif

namespace quorvane::statement {
namespace {

// The sums not yet taken, and the lowest one whose search threw.
class SumQueue {
public:
    explicit SumQueue(std::size_t sums) : sums_(sums), firstError_(sums) {}

    // The next sum to search, or `sums` when none is left before an error.
    std::size_t take() {
        const std::size_t s = next_.fetch_add(1);
        return s < firstError_.load() ? s : sums_;
    }
    void failedAt(std::size_t s) {
        std::size_t seen = firstError_.load();
        while (s < seen && !firstError_.compare_exchange_weak(seen, s)) {
        }
    }
    std::size_t end() const { return sums_; }

private:
    const std::size_t sums_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> firstError_;
};

void searchFromQueue(const CandidateSource& source, SumQueue& queue, std::int64_t most,
                     std::vector<SumCandidates>& results) {
    for (std::size_t s; (s = queue.take()) < queue.end();) {
        SumCandidates& result = results[s];
        try {
            result.candidates = source(static_cast<int>(s), most);
        } catch (...) {
            result.error = std::current_exception();
            queue.failedAt(s);
        }
        result.searched = true;
    }
}

// Threads started while this lives block every signal (they inherit the
// mask of the thread that starts them); the calling thread's mask comes back.
class SignalsBlocked {
public:
    SignalsBlocked() {
#if defined(__unix__)
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &saved_);
#endif
    }
    ~SignalsBlocked() {
#if defined(__unix__)
        pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
#endif
    }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
#if defined(__unix__)
    sigset_t saved_{};
#endif
};

}  // namespace

std::vector<SumCandidates> candidatesOfEverySum(const SourceMaker& makeSource, std::size_t sums, std::int64_t most,
                                                int threads) {
    std::vector<SumCandidates> results(sums);
    SumQueue queue(sums);
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(threads, 1)), std::max<std::size_t>(sums, 1));
    if (count == 1) {
        searchFromQueue(makeSource(), queue, most, results);
        return results;
    }
    // Each thread's source is made here, in order, before any search starts.
    std::vector<CandidateSource> sources;
    for (std::size_t t = 0; t < count; ++t) sources.push_back(makeSource());
    // Each thread reads the texts with the separator of the calling one.
    const std::string separator = decimalSeparator();
    std::vector<std::thread> workers;
    {
        const SignalsBlocked blocked;
        try {
            for (std::size_t t = 1; t < count; ++t) {
                workers.emplace_back([&, t] {
                    setDecimalSeparator(separator);
                    searchFromQueue(sources[t], queue, most, results);
                });
            }
        } catch (const std::system_error&) {
            // No more threads to be had: the ones started and this one share the sums.
        }
    }
    searchFromQueue(sources[0], queue, most, results);
    for (std::thread& worker : workers) worker.join();
    return results;
}

}  // namespace quorvane::statement
