#include "cli/jobs.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <shared_mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/bounded_text.h"
#include "cli/byte_source.h"
#include "cli/interrupt.h"
#include "cli/job_cells.h"
#include "cli/job_keys.h"
#include "cli/job_pool.h"
#include "cli/job_line.h"
#include "cli/messages.h"
#include "cli/nearest_bound.h"
#include "cli/progress_line.h"
#include "engine/common/problem.h"

namespace quorvane::cli {
namespace {

std::string dumped(const JsonValue& json) { return json.dump(-1, ' ', false, JsonValue::error_handler_t::replace); }

// The job as the command line would give it, parsed and checked as that is.
CliOptions optionsOf(const JsonValue& job) {
    std::vector<std::string> arguments = argumentsOfJob(job);
    const JobCells cells = cellsOfJob(job, arguments);
    std::vector<std::string_view> views(arguments.begin(), arguments.end());
    ParsedArguments parsed = parseArguments(views, cells);
    if (parsed.action == Action::Run) {
        if (auto error = nearestBoundError(parsed.options.nearest)) throw JobError{*error};
    }
    if (parsed.action != Action::Run) {
        throw JobError{parsed.error.empty() ? "not an option of a job" : inJobKeys(parsed.error)};
    }
    return parsed.options;
}

// A job's messages without the program's name.
std::vector<std::string> messagesOf(const std::string& err) {
    std::vector<std::string> messages;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        messages.push_back(line.starts_with(kMessagePrefix) ? line.substr(kMessagePrefix.size()) : line);
    }
    return messages;
}

std::string joined(const std::vector<std::string>& messages) {
    std::string all;
    for (const std::string& m : messages) all += (all.empty() ? "" : "; ") + m;
    return all;
}

JobResult errorResult(JsonValue result, const std::string& error) {
    result["error"] = error;
    return {dumped(result) + "\n", {}, "", true};
}

// "{"job":1,"exit":0" (the object left open).
std::string openedHead(const JsonValue& result) {
    std::string head = dumped(result);
    head.pop_back();
    return head;
}

// The lines the command wrote, made the members of the result: every line
// but the summary joined by "," in place of its line end, in place.
JobResult listedResult(const CliOptions& options, JsonValue result, BoundedText& lines,
                       const std::vector<std::string>& messages) {
    JsonValue summary = JsonValue::object();
    const std::size_t start = lines.lastLineStart();
    JsonValue object = JsonValue::parse(lines.from(start), nullptr, false);
    if (object.is_object() && object.contains("summary")) {
        object.erase("summary");
        summary = std::move(object);
        lines.truncate(start);
    }
    if (lines.size() > 0) lines.truncate(lines.size() - 1);  // the last listed line's end
    lines.replace('\n', ',');
    JobResult job;
    job.head = openedHead(result) + ",\"" + (options.statement() ? "sums" : "matches") + "\":[";
    job.body = lines.takeBlocks();
    job.tail = "],\"summary\":" + dumped(summary);
    if (!messages.empty()) job.tail += ",\"messages\":" + dumped(JsonValue(messages));
    job.tail += "}\n";
    return job;
}

// Jobs on several threads share the memory of one: a job that may hold more
// than 40 amounts (--limit past 40) keeps rows of totals of up to 512 MiB,
// so it runs alone, while jobs of up to 40 amounts (two tables of at most
// 12 MiB each) run side by side. The batch then takes at most what its
// largest job takes on one thread, or the small jobs of all threads.
std::shared_mutex gJobMemory;

int runAlongside(const CliOptions& options, ReconcileState& state, const Streams& streams) {
    if (options.limit && *options.limit > engine::kSplitEntryLimit) {
        const std::unique_lock alone(gJobMemory);
        return runOptions(options, state, streams);
    }
    const std::shared_lock together(gJobMemory);
    return runOptions(options, state, streams);
}

// Runs one job in its own reconciliation state, its output held in memory
// up to the limit.
JobResult resultOf(const CliOptions& options, JsonValue result, std::size_t resultLimit,
                   const std::function<bool()>& stop) {
    std::istringstream in;
    BoundedText held(resultLimit);
    std::ostream out(&held);
    std::ostringstream err;
    auto state = std::make_unique<ReconcileState>();
    const int status = runAlongside(options, *state, Streams{.in = in, .out = out, .err = err, .stopWhen = stop});
    result["exit"] = status;
    if (held.full()) {
        const bool wholeMiB = resultLimit % (std::size_t{1} << 20) == 0;
        const std::string mib = wholeMiB ? std::to_string(resultLimit >> 20) + " MiB" : std::to_string(resultLimit) + " bytes";
        if (options.statement()) return errorResult(std::move(result), "the result would pass " + mib);
        return errorResult(std::move(result), "the result would pass " + mib + " after " +
                                                  std::to_string(held.count('\n')) +
                                                  " matches: ask for fewer (\"max\") or their number (\"count\")");
    }
    const std::vector<std::string> messages = messagesOf(err.str());
    if (status == kExitFailure) return errorResult(std::move(result), joined(messages));
    return listedResult(options, std::move(result), held, messages);
}

// A line taken apart: its options when it is a job, and its result so far
// ("job" and "id"), or its error.
struct Started {
    std::optional<CliOptions> options;
    JsonValue result;
    std::optional<std::string> error;
};

Started startedOf(const Line& line) {
    const std::string number = std::to_string(line.number);
    Started started{std::nullopt, {{"job", line.number}}, std::nullopt};
    if (line.tooLong) {
        started.error = "line " + number + " is longer than 1 MiB";
        return started;
    }
    if (line.text.find_first_not_of(" \t") == std::string::npos) {
        started.error = "line " + number + " is empty: a job is a JSON object";
        return started;
    }
    if (auto problem = jobLineProblem(line.text, line.number)) {
        started.error = *problem;
        return started;
    }
    const JsonValue job = jobDocument(line.text);
    if (job.is_object() && job.contains("id")) started.result["id"] = job.at("id");
    try {
        started.options = optionsOf(job);
        started.options->threads = 1;  // each job on one thread; the batch spreads the jobs
    } catch (const JobError& error) {
        started.error = error.message;
    }
    return started;
}

JobResult jobOf(const Line& line, std::size_t resultLimit, const std::function<bool()>& stop) {
    Started started = startedOf(line);
    if (started.error) return errorResult(std::move(started.result), *started.error);
    return resultOf(*started.options, std::move(started.result), resultLimit, stop);
}

// A line of one job given as a text: a line end in it would make it two.
Line lineOf(long number, std::string_view text) {
    return {number, std::string(text.substr(0, kMaxLineBytes)), text.size() > kMaxLineBytes};
}

std::optional<std::string> lineEndProblem(long number, std::string_view text) {
    if (text.find_first_of("\r\n") == std::string_view::npos) return std::nullopt;
    return "line " + std::to_string(number) + " holds a line end: a job is one line";
}

std::string joinedLine(const JobResult& result) {
    std::ostringstream line;
    writeJobResult(line, result);
    std::string text = line.str();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// A signal the command has caught (0 without one, or in-process).
int signalOf(const Streams& io) { return io.catchSignals ? InterruptGuard::received() : 0; }

}  // namespace

JobResult runJob(const Line& line, std::size_t resultLimit, const std::function<bool()>& stop) {
    try {
        return jobOf(line, resultLimit, stop);
    } catch (const std::bad_alloc&) {
        return errorResult(JsonValue{{"job", line.number}}, "out of memory");
    }
}

std::string jobResult(long number, std::string_view text, const std::function<bool()>& stop) {
    if (auto problem = lineEndProblem(number, text)) return joinedLine(errorResult(JsonValue{{"job", number}}, *problem));
    return joinedLine(runJob(lineOf(number, text), kMostJobResultBytes, stop));
}

JobStart startJob(long number, std::string_view text) {
    JobStart start;
    if (auto problem = lineEndProblem(number, text)) {
        start.result = joinedLine(errorResult(JsonValue{{"job", number}}, *problem));
        return start;
    }
    Started started = startedOf(lineOf(number, text));
    if (started.error) {
        start.result = joinedLine(errorResult(std::move(started.result), *started.error));
        return start;
    }
    start.options = std::move(started.options);
    start.result = dumped(started.result);
    return start;
}

std::string finishJob(const JobStart& job, int status, const std::string& out, const std::string& err) {
    if (!job.options) return job.result;
    JsonValue result = JsonValue::parse(job.result);
    result["exit"] = status;
    const std::vector<std::string> messages = messagesOf(err);
    if (status == kExitFailure) return joinedLine(errorResult(std::move(result), joined(messages)));
    BoundedText held(kMostJobResultBytes);
    std::ostream lines(&held);
    lines << out << std::flush;
    return joinedLine(listedResult(*job.options, std::move(result), held, messages));
}

void writeJobResult(std::ostream& out, const JobResult& result) {
    const auto write = [&out](const std::string& piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    };
    write(result.head);
    for (const std::string& block : result.body) write(block);
    write(result.tail);
}

int runJobs(const Streams& io, int threads) {
    ProgressLine noProgress(io.err, false);
    Messages messages(io, noProgress);
    std::unique_ptr<ByteSource> source;
    if (io.inFd >= 0) source = std::make_unique<FdSource>(io.inFd, "standard input", false);
    else source = std::make_unique<StreamSource>(io.in, "standard input");
    LineReader reader(*source);
    std::atomic<bool> anyError{false};
    try {
        runJobsInOrder<JobResult>(
            [&](Line& line) { return reader.next(line); },
            [&](const Line& line) {
                // While a job runs a signal ends the batch at once, whatever
                // the job is doing: on one thread nothing waits to be written
                // then (every line before it is out, its own is in memory);
                // on several, the results done but not yet written go with it.
                std::optional<ImmediateExitScope> atOnce;
                if (io.catchSignals) atOnce.emplace();
                JobResult result = runJob(line);
                if (result.failed) anyError = true;
                return result;
            },
            [&](const JobResult& result) {
                if (signalOf(io) != 0) return false;
                writeJobResult(io.out, result);
                io.out.flush();
                return static_cast<bool>(io.out);
            },
            threads, [&io] { return signalOf(io) != 0; },
            [&io] {
                // After a signal, what is still being written has the grace
                // period a write on this thread has.
                if (signalOf(io) == 0) return false;
                InterruptGuard::beginGracePeriod();
                return InterruptGuard::graceOver();
            });
    } catch (const Interrupted&) {
        return messages.interrupted(signalOf(io));
    } catch (const ReadError& error) {
        if (int signal = signalOf(io)) return messages.interrupted(signal);
        messages.say(error.what());
        return kExitFailure;
    }
    if (int signal = signalOf(io)) return messages.interrupted(signal);
    if (!io.out) return messages.writeFailure();
    return anyError ? kExitFailure : kExitMatch;
}

}  // namespace quorvane::cli
