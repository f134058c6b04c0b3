#pragma once
// What a job of --jobs gives beside its amounts and sums: "labels",
// "groups" and "dates" (lists of texts, one per amount) stand for
// --label-column, --group-column and --date-column; each sum may carry its
// own, with "sums" as objects {"sum": "30", "label": ..., "group": ...,
// "date": ..., "reference": ...}, or "sum_label", "sum_group", "sum_date",
// "sum_reference" as lists beside "sums" ("sum_group" beside "sum" is a
// text: that sum's --group). The rules of the columns (cli/row_columns.h)
// hold for them, told in these keys:
//   {"amounts":["10","20"],"groups":["A","B"],"sums":["30"]}
//     -> "\"groups\" needs \"sum_group\""
//   {"amounts":["10","20"],"labels":["x"],"sum":"30"}
//     -> "\"labels\" holds 1 texts for 2 amounts"

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/job_line.h"

namespace quorvane::cli {

// The job's lists; `arguments` (argumentsOfJob's, ending in "--" and the
// amounts) gains "--group=TEXT" before "--" for "sum_group" beside "sum".
// Throws JobError.
JobCells cellsOfJob(const JsonValue& job, std::vector<std::string>& arguments);

// A usage error of the options, with the columns' options named by the
// job's keys: "\"--group-column\" needs ..." -> "\"groups\" needs ...".
std::string inJobKeys(std::string message);

}  // namespace quorvane::cli
