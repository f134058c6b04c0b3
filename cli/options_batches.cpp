// The options of the help's "Batches:": jobs read as JSON Lines, and the
// threads that statements and jobs are searched on.
#include "cli/option_table.h"
#include "cli/threads.h"

namespace quorvane::cli::options {
namespace {

// In the order of the help text.
const OptionRow kRows[] = {
    {"--jobs", Takes::Nothing, "--jobs",
     "read jobs as JSON Lines on standard input, one result\n"
     "line each (see below)",
     [](CliOptions& o, std::string_view) { o.jobs = true; return none(); }},
    {"--threads", Takes::Value, "--threads=N",
     "search the sums of a statement and the jobs on N threads\n"
     "(default: every core this process may use; 1: one after\n"
     "another); the output is the same",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         auto n = parseMaxMatches(v);
         if (!n || *n > kMostThreads) return "\"--threads\" needs a whole number from 1 to 1024, not " + quoted(v);
         o.threads = static_cast<int>(*n);
         return none();
     }},
};

}  // namespace

std::span<const OptionRow> batchOptions() { return kRows; }

}  // namespace quorvane::cli::options
