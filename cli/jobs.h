#pragma once
// quorvane-cli --jobs: reconciliations in a batch. Each line of standard
// input is one job, a JSON object; each gives one line of standard output, a
// JSON object of its own, in the same order.
//
// A job: "amounts" (a list of texts), "sum" (a text) or "sums" (a list of
// texts), "variance" (a text), and any search option by its long name:
// "max": 1 (a whole number or its text), "count": true (a flag: true gives
// it, false leaves it out), "items": "2..5", "limit", "nearest", "clean",
// "skip-invalid", "decimal", "candidates", "work"; "id" (any JSON value) is
// copied to the result. Amounts, sums and the variance are texts, never JSON
// numbers: 10.10 as a JSON number is the double 10.1 and loses the text.
//   {"id":7,"amounts":["10","20","30"],"sum":"30","max":1}
// A result: "job" (the line's number), "id" when given, "exit" (the status
// the same command would exit with), then the lines the command writes with
// --format=json: "matches" (the match objects) or, with several sums, "sums",
// and "summary" (the summary object without its "summary" member); any
// message of the command (--skip-invalid's) under "messages":
//   {"job":1,"id":7,"exit":0,"matches":[{"match":1,"combination":4,"rows":[3],...}],
//    "summary":{"total":"60.00",...,"status":"Success","matches":1}}
// A job that fails (a line that is no JSON or no object, an empty line, an
// unknown option, an amount that is no number, a text given as a JSON
// number, anything that makes the command exit with 2) gives its error
// instead, and the next job goes on:
//   {"job":2,"error":"line 2 is no JSON: ..."}
//   {"job":3,"exit":2,"error":"amount 2 \"x\" not added: ..."}

#include <optional>
#include <string>
#include <string_view>

#include "cli/command.h"

namespace quorvane::cli {

// One job taken apart for a caller that runs its command itself (the Python
// module's lazy search): its options when its text is a job, and its result
// object so far as JSON text: {"job":N} with its "id", or the whole result
// of a text that is no job ({"job":N,"error":"..."}).
struct JobStart {
    std::optional<CliOptions> options;
    std::string result;
};
// The job of line `number` holding `text` (without its line end; a text
// holding one is refused, as it would be two lines).
JobStart startJob(long number, std::string_view text);
// The result line of a started job whose command (runOptions) ended with
// `status`, having written `out` (its JSON lines) and `err` (its messages):
// the line --jobs writes. For a text that was no job, its error result.
std::string finishJob(const JobStart& job, int status, const std::string& out, const std::string& err);

// The result line --jobs writes for line `number` holding `text`.
//   (1, R"({"amounts":["10","20","30"],"sum":"30","max":1})")
//     -> {"job":1,"exit":0,"matches":[{"match":1,"combination":4,...}],"summary":{...}}
//   (2, "[1]") -> {"job":2,"error":"a job is a JSON object, not array"}
std::string jobResult(long number, std::string_view text);

// Runs every job of `io.in` (read from io.inFd when it is set); returns 0
// when every job gave a result, 2 when one gave an error or the input could
// not be read or the output written.
int runJobs(const Streams& io);

}  // namespace quorvane::cli
