#include "cli/job_run.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "cli/command.h"
#include "cli/jobs.h"
#include "core/state.h"

namespace quorvane::cli {

struct JobRun::Shared {
    long number = 0;
    std::string text;  // kept for a job whose listed objects stay in its result
    JobStart job;
    bool handOver = true;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> ready;  // listed objects written and not yet taken
    std::int64_t asked = 0;         // listed objects the caller has asked for
    std::int64_t given = 0;         // listed objects put into `ready`
    bool started = false;
    bool done = false;
    std::atomic<bool> stopping{false};
    std::string tail;    // the lines that are not listed objects: the summary
    std::string result;  // once done
};

namespace {

using Shared = JobRun::Shared;

// The command's standard output: each whole line as it is written, a listed
// object handed over when the caller has asked for it (the command waits
// till then), any other line kept for the result.
class LinePipe : public std::streambuf {
public:
    explicit LinePipe(Shared& shared) : shared_(shared) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

protected:
    int_type overflow(int_type c) override {
        drain();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        drain();
        return 0;
    }

private:
    void drain() {
        pending_.append(pbase(), pptr());
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        std::size_t begin = 0;
        for (std::size_t end; (end = pending_.find('\n', begin)) != std::string::npos; begin = end + 1) {
            lineWritten(pending_.substr(begin, end - begin));
        }
        pending_.erase(0, begin);
    }

    void lineWritten(std::string line) {
        const auto object = nlohmann::ordered_json::parse(line, nullptr, false);
        if (object.is_discarded() || object.contains("summary")) {
            shared_.tail += line + '\n';
            return;
        }
        std::unique_lock lock(shared_.mutex);
        shared_.changed.wait(lock, [&] { return shared_.given < shared_.asked || shared_.stopping; });
        if (shared_.stopping) return;
        shared_.ready.push_back(std::move(line));
        ++shared_.given;
        shared_.changed.notify_all();
    }

    Shared& shared_;
    std::array<char, 4096> buffer_{};
    std::string pending_;
};

// The job whose listed objects are handed over: its command run here, its
// output through the pipe.
std::string handedOverResult(Shared& shared) {
    LinePipe pipe(shared);
    std::ostream out(&pipe);
    std::istringstream in;
    std::ostringstream err;
    auto state = std::make_unique<ReconcileState>();
    // As on a terminal: each match goes out before its question, so the
    // search waits there for the caller.
    const int status = runOptions(*shared.job.options, *state,
                                  Streams{.in = in, .out = out, .err = err, .outIsTerminal = true,
                                          .stopWhen = [&shared] { return shared.stopping.load(); }});
    out.flush();
    // Nobody waits for the result of a stopped job.
    if (shared.stopping) return "";
    return finishJob(shared.job, status, shared.tail, err.str());
}

void runJobCommand(const std::shared_ptr<Shared>& shared) {
    std::string result;
    try {
        if (shared->handOver) {
            result = handedOverResult(*shared);
        } else {
            // The whole job as --jobs runs it, its result held within its bound.
            result = jobResult(shared->number, shared->text, [&shared] { return shared->stopping.load(); });
        }
    } catch (const std::exception& error) {
        result = finishJob(shared->job, kExitFailure, "", std::string(kProgramName) + ": internal error: " + error.what());
    }
    const std::scoped_lock lock(shared->mutex);
    shared->result = std::move(result);
    shared->done = true;
    shared->changed.notify_all();
}

}  // namespace

JobRun::JobRun(long number, std::string_view text, Listed listed) : shared_(std::make_shared<Shared>()) {
    shared_->handOver = listed == Listed::HandedOver;
    shared_->number = number;
    if (shared_->handOver) shared_->job = startJob(number, text);
    else shared_->text = std::string(text);
}

JobRun::~JobRun() { stop(); }

void JobRun::stop() {
    const std::scoped_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->changed.notify_all();
}

JobRun::Step JobRun::next(std::string& line, std::chrono::milliseconds wait) {
    std::unique_lock lock(shared_->mutex);
    if (!shared_->started) {
        shared_->started = true;
        if (!shared_->handOver || shared_->job.options) {
            // The thread holds the state it shares: a caller gone before the
            // command ends leaves it to end on its own.
            std::thread(runJobCommand, shared_).detach();
        } else {
            shared_->result = shared_->job.result;
            shared_->done = true;
        }
    }
    if (shared_->ready.empty() && !shared_->done) {
        shared_->asked = std::max(shared_->asked, shared_->given + 1);
        shared_->changed.notify_all();
        shared_->changed.wait_for(lock, wait, [&] { return !shared_->ready.empty() || shared_->done; });
    }
    if (!shared_->ready.empty()) {
        line = std::move(shared_->ready.front());
        shared_->ready.pop_front();
        return Step::Listed;
    }
    return shared_->done ? Step::Done : Step::Waiting;
}

const std::string& JobRun::result() const { return shared_->result; }

}  // namespace quorvane::cli
