// The options of the help's "Batches:": jobs read as JSON Lines.
#include "cli/option_table.h"

namespace quorvane::cli::options {
namespace {

// In the order of the help text.
const OptionRow kRows[] = {
    {"--jobs", Takes::Nothing, "--jobs",
     "read jobs as JSON Lines on standard input, one result\n"
     "line each (see below)",
     [](CliOptions& o, std::string_view) { o.jobs = true; return none(); }},
};

}  // namespace

std::span<const OptionRow> batchOptions() { return kRows; }

}  // namespace quorvane::cli::options
