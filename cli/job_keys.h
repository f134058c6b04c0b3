#pragma once
// The keys a job of --jobs may hold, and the command line each becomes. The
// keys are one table (kJobKeys in job_keys.cpp): a new key is one row there.
// A job asks only for what a job may: its amounts, its sum or sums, its
// variance, its id, and the search options that make sense for one job.
// Every other key is the job's own error, the batch going on:
// - a key of no option, and a key holding "=" ("input=FILE": true);
// - every option that names a file, a device or the batch itself ("input",
//   "sums-input", "jobs"), reads a text ("csv", "column", "header",
//   "delimiter", "encoding", "sums-column": a job's amounts are its list),
//   or shapes the output ("format", "rows": a result is always JSON).
// (A key given twice is refused before, by jobLineProblem.)

#include <string>
#include <vector>

#include "cli/job_line.h"

namespace quorvane::cli {

// What a job's key or value is wrong with, as its error line says it.
struct JobError {
    std::string message;
};

// The job's keys in the table's order, for the help and the tests:
// "amounts", "sum", "sums", "variance", "id", "max", ...
std::vector<std::string> jobKeyNames();

// The command line of a job: "--format=json", its options in the order of
// its keys, "--", its amounts. Throws JobError:
//   {"amounts":["10","20"],"sum":"30","max":1} -> "--format=json", "--sum=30", "--max=1", "--", "10", "20"
//   {"count":false}                            -> "--format=json", "--"
//   {"input":"x.txt"}                          -> "\"input\" is not an option of a job"
//   {"input=/dev/stdin":true}                  -> "\"input=/dev/stdin\" is not an option of a job"
//   {"sum":30}                                 -> "\"sum\" is a text (\"10.10\"), not number"
//   {"count":"yes"}                            -> "\"count\" is true or false, not string"
//   [1,2]                                      -> "a job is a JSON object, not array"
std::vector<std::string> argumentsOfJob(const JsonValue& job);

}  // namespace quorvane::cli
