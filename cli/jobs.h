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

#include "cli/command.h"

namespace quorvane::cli {

// Runs every job of `io.in` (read from io.inFd when it is set), on up to
// `threads` threads, each job on one of them, the results in the order of
// the lines (cli/job_pool.h); returns 0 when every job gave a result, 2 when
// one gave an error or the input could not be read or the output written.
int runJobs(const Streams& io, int threads = 1);

}  // namespace quorvane::cli
