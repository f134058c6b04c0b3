#include "cli/jobs.h"

#include <atomic>

#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/arguments.h"
#include "cli/byte_source.h"
#include "cli/interrupt.h"
#include "cli/job_pool.h"
#include "cli/line_reader.h"
#include "engine/common/problem.h"

namespace quorvane::cli {
namespace {

using Json = nlohmann::ordered_json;

// What a job's line is wrong with, as its error line says it.
struct JobError {
    std::string message;
};

const std::string kPrefix = std::string(kProgramName) + ": ";

// The keys that are not options, or that only the command line gives.
bool refusedKey(const std::string& key) {
    for (const char* k : {"csv", "input", "column", "delimiter", "header", "sums-input", "sums-column", "format",
                          "rows", "jobs", "help", "version"}) {
        if (key == k) return true;
    }
    return false;
}

std::string textOf(const Json& value, const std::string& key) {
    if (!value.is_string()) {
        throw JobError{"\"" + key + "\" is a text (\"10.10\"), not " + std::string(value.type_name())};
    }
    return value.get<std::string>();
}

std::vector<std::string> textsOf(const Json& value, const std::string& key) {
    if (!value.is_array()) throw JobError{"\"" + key + "\" is a list of texts, not " + std::string(value.type_name())};
    std::vector<std::string> texts;
    for (const Json& item : value) {
        if (!item.is_string()) {
            throw JobError{"\"" + key + "\" holds texts (\"10.10\"), not " + std::string(item.type_name())};
        }
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

// One option as the command line gives it: "--max=1", "--count", or none
// for a flag that is false.
std::optional<std::string> argumentOf(const std::string& key, const Json& value) {
    if (value.is_boolean()) {
        if (!value.get<bool>()) return std::nullopt;
        return "--" + key;
    }
    if (value.is_number_integer() || value.is_number_unsigned()) return "--" + key + "=" + value.dump();
    if (value.is_string()) return "--" + key + "=" + value.get<std::string>();
    throw JobError{"\"" + key + "\" is a whole number, a text or true, not " + std::string(value.type_name())};
}

// "--sums=30;45" for the texts of "sums"; a text holding ";" is no number
// (nor an empty one), so joining loses nothing.
std::string sumsArgument(const std::vector<std::string>& sums) {
    if (sums.empty()) throw JobError{"\"sums\" needs at least one sum"};
    std::string argument = "--sums=";
    for (std::size_t i = 0; i < sums.size(); ++i) {
        if (sums[i].empty() || sums[i].find(kSumsSeparator) != std::string::npos) {
            throw JobError{"sum " + std::to_string(i + 1) + " of \"sums\" is empty or holds \";\": no number"};
        }
        argument += (i > 0 ? ";" : "") + sums[i];
    }
    return argument;
}

// The job as the command line would give it, parsed and checked as that is:
// the options, then "--" and the amounts.
CliOptions optionsOf(const Json& job) {
    if (!job.is_object()) throw JobError{"a job is a JSON object, not " + std::string(job.type_name())};
    std::vector<std::string> arguments = {"--format=json"};
    std::vector<std::string> amounts;
    for (const auto& [key, value] : job.items()) {
        if (key == "id") continue;
        if (key == "amounts") amounts = textsOf(value, key);
        else if (key == "sums") arguments.push_back(sumsArgument(textsOf(value, key)));
        else if (key == "sum" || key == "variance") arguments.push_back("--" + key + "=" + textOf(value, key));
        else if (refusedKey(key)) throw JobError{"\"" + key + "\" is not an option of a job"};
        else if (auto argument = argumentOf(key, value)) arguments.push_back(*argument);
    }
    arguments.push_back("--");
    arguments.insert(arguments.end(), amounts.begin(), amounts.end());
    std::vector<std::string_view> views(arguments.begin(), arguments.end());
    ParsedArguments parsed = parseArguments(views);
    if (parsed.action != Action::Run) throw JobError{parsed.error.empty() ? "not an option of a job" : parsed.error};
    return parsed.options;
}

// A job's messages without the program's name.
std::vector<std::string> messagesOf(const std::string& err) {
    std::vector<std::string> messages;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        messages.push_back(line.starts_with(kPrefix) ? line.substr(kPrefix.size()) : line);
    }
    return messages;
}

std::string joined(const std::vector<std::string>& messages) {
    std::string all;
    for (const std::string& m : messages) all += (all.empty() ? "" : "; ") + m;
    return all;
}

// Runs one job in its own reconciliation state and makes its result line.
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

Json resultOf(const CliOptions& options, Json result) {
    std::istringstream in;
    std::ostringstream out, err;
    auto state = std::make_unique<ReconcileState>();
    const int status = runAlongside(options, *state, Streams{.in = in, .out = out, .err = err});
    result["exit"] = status;
    const std::vector<std::string> messages = messagesOf(err.str());
    if (status == kExitFailure) {
        result["error"] = joined(messages);
        return result;
    }
    Json listed = Json::array();
    Json summary = Json::object();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        Json object = Json::parse(line);
        if (object.contains("summary")) {
            object.erase("summary");
            summary = std::move(object);
        } else {
            listed.push_back(std::move(object));
        }
    }
    result[options.statement() ? "sums" : "matches"] = std::move(listed);
    result["summary"] = std::move(summary);
    if (!messages.empty()) result["messages"] = messages;
    return result;
}

Json runJob(long number, const Line& line) {
    Json result = {{"job", number}};
    if (line.tooLong) {
        result["error"] = "line " + std::to_string(number) + " is longer than 1 MiB";
        return result;
    }
    if (line.text.find_first_not_of(" \t") == std::string::npos) {
        result["error"] = "line " + std::to_string(number) + " is empty: a job is a JSON object";
        return result;
    }
    Json job = Json::parse(line.text, nullptr, false);
    if (job.is_discarded()) {
        result["error"] = "line " + std::to_string(number) + " is no JSON";
        return result;
    }
    if (job.is_object() && job.contains("id")) result["id"] = job["id"];
    try {
        CliOptions options = optionsOf(job);
        options.threads = 1;  // each job on one thread; the batch spreads the jobs
        return resultOf(options, std::move(result));
    } catch (const JobError& error) {
        result["error"] = error.message;
        return result;
    }
}

std::string dumped(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

int runJobs(const Streams& io, int threads) {
    std::unique_ptr<ByteSource> source;
    if (io.inFd >= 0) source = std::make_unique<FdSource>(io.inFd, "standard input", false);
    else source = std::make_unique<StreamSource>(io.in, "standard input");
    LineReader reader(*source);
    std::atomic<bool> anyError{false};
    try {
        runJobsInOrder(
            [&](Line& line) { return reader.next(line); },
            [&](const Line& line) {
                const Json result = runJob(line.number, line);
                if (result.contains("error")) anyError = true;
                return dumped(result) + '\n';
            },
            [&](const std::string& result) {
                io.out << result;
                if (io.outIsTerminal) io.out.flush();
                return static_cast<bool>(io.out);
            },
            threads, [&io] { return io.catchSignals && InterruptGuard::received() != 0; });
    } catch (const ReadError& error) {
        io.out.flush();
        io.err << kPrefix << error.what() << '\n' << std::flush;
        return kExitFailure;
    }
    io.out.flush();
    if (const int signal = io.catchSignals ? InterruptGuard::received() : 0) {
        // The results of the jobs read before it are written whole.
        io.err << kPrefix << "interrupted\n" << std::flush;
        return kExitSignalBase + signal;
    }
    if (!io.out) {
        io.err << kPrefix << "cannot write standard output\n" << std::flush;
        return kExitFailure;
    }
    return anyError ? kExitFailure : kExitMatch;
}

}  // namespace quorvane::cli
