#pragma once
// quorvane-cli --jobs: reconciliations in a batch. Each line of standard
// input is one job, a JSON object; each gives one line of standard output, a
// JSON object of its own, in the same order.
//
// A job: "amounts" (a list of texts), "sum" (a text) or "sums" (a list of
// texts), "variance" (a text), and the search options by their long names:
// "max": 1 (a whole number or its text), "count": true (a flag: true gives
// it, false leaves it out), "items": "2..5", "limit", "nearest", "clean",
// "skip-invalid", "decimal", "records", "skip-rows", "binary-only",
// "candidates", "work"; "id" (any JSON value) is copied to the result
// (cli/job_keys.h holds the table; the lists beside the amounts and sums,
// "labels", "groups", "dates", "sum_group", ..., are cli/job_cells.h's).
// Amounts, sums and the variance are texts, never JSON numbers: 10.10 as a
// JSON number is the double 10.1 and loses the text.
//   {"id":7,"amounts":["10","20","30"],"sum":"30","max":1}
// A result: "job" (the line's number), "id" when given, "exit" (the status
// the same command would exit with), then the lines the command writes with
// --format=json: "matches" (the match objects) or, with several sums, "sums",
// and "summary" (the summary object without its "summary" member); any
// message of the command (--skip-invalid's) under "messages":
//   {"job":1,"id":7,"exit":0,"matches":[{"match":1,"combination":4,"rows":[3],...}],
//    "summary":{"total":"60.00",...,"status":"Success","matches":1}}
// A job that fails gives its error instead, and the next job goes on: a line
// that is no JSON or no object, an empty line, a line nested deeper than 64
// arrays and objects, a key given twice, a key that is no option of a job
// (any other option, a key holding "=", the options that name a file or the
// batch: "input", "sums-input", "jobs", ...), an amount that is no number, a
// text given as a JSON number, anything that makes the command exit with 2:
//   {"job":2,"error":"line 2 is no JSON"}
//   {"job":3,"error":"\"input=/dev/stdin\" is not an option of a job"}
//   {"job":4,"exit":2,"error":"amount 2 \"x\" not added: ..."}
//
// Memory: a job holds its result (the lines --format=json writes) up to
// kMostJobResultBytes; a job whose result would pass it stops there and its
// line is the error "the result would pass 64 MiB after N matches: ...".
// The searches' own tables keep the bounds they have on the command line.
//
// Each result line is written and flushed when its job ends, so whatever
// ends the batch (a signal, a crash) leaves every line computed before it.
// SIGHUP, SIGINT and SIGTERM end the batch at once, in a job or between
// jobs: no line of the job being run, "interrupted", 128 + the signal.

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "cli/line_reader.h"

namespace quorvane::cli {

// The most of its result one job holds: 64 MiB.
inline constexpr std::size_t kMostJobResultBytes = std::size_t{64} << 20;

// One job's result line in pieces, so that its matches are not copied into
// a line of their own: the head, the blocks of the body and the tail written
// one after the other make the line, "\n" included.
struct JobResult {
    std::string head;
    std::vector<std::string> body;
    std::string tail;
    bool failed = false;  // the line is an error
};

// The result of one line. A job shares nothing with another (each has its
// own reconciliation state), so jobs may run side by side, their results
// written in the order of their lines. `resultLimit` is what the job's
// result may hold (tests pass less). While `stop` says true the job's
// command ends as at SIGINT (the Python module's KeyboardInterrupt).
JobResult runJob(const Line& line, std::size_t resultLimit = kMostJobResultBytes,
                 const std::function<bool()>& stop = nullptr);

// The result line --jobs writes for line `number` holding `text`, without
// its line end; a text holding a line end is refused, as two lines would be.
//   (1, R"({"amounts":["10","20","30"],"sum":"30","max":1})")
//     -> {"job":1,"exit":0,"matches":[{"match":1,"combination":4,...}],"summary":{...}}
//   (2, "[1]") -> {"job":2,"error":"a job is a JSON object, not array"}
std::string jobResult(long number, std::string_view text, const std::function<bool()>& stop = nullptr);

// One job taken apart for a caller that runs its command itself (the Python
// module's lazy search hands over each listed object as it is written): its
// options when its text is a job, and its result so far as JSON text,
// {"job":N} with its "id", or the whole result of a text that is no job.
struct JobStart {
    std::optional<CliOptions> options;
    std::string result;
};
// The job of line `number` holding `text`, checked as runJob checks it.
JobStart startJob(long number, std::string_view text);
// The result line, without its line end, of a started job whose command
// (runOptions) ended with `status` having written `out` (what it wrote and
// the caller did not take: the summary line) and `err` (its messages).
std::string finishJob(const JobStart& job, int status, const std::string& out, const std::string& err);

// Writes the result's line (its pieces in order) to `out`, without a flush.
void writeJobResult(std::ostream& out, const JobResult& result);

// Runs every job of `io.in` (read from io.inFd when it is set), on up to
// `threads` threads, each job whole on one of them, the results in the order
// of the lines (cli/job_pool.h); returns 0 when every job gave a result, 2
// when one gave an error or the input could not be read or the output
// written (the message says why), 128 + the signal when one ended the batch.
int runJobs(const Streams& io, int threads = 1);

}  // namespace quorvane::cli
