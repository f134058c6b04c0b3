// The options of the help's "Output:": the format of the matches.
#include "cli/option_table.h"

namespace quorvane::cli::options {
namespace {

std::optional<std::string> storeFormat(CliOptions& o, std::string_view v) {
    if (v == "text") o.format = OutputFormat::Text;
    else if (v == "csv") o.format = OutputFormat::Csv;
    else if (v == "json") o.format = OutputFormat::Json;
    else return "\"--format\" is text, csv or json, not " + quoted(v);
    o.formatGiven = true;
    return none();
}

// In the order of the help text.
const OptionRow kRows[] = {
    {"--format", Takes::Value, "--format=FORMAT",
     "text (default), csv (a header, then one record per match)\n"
     "or json (JSON Lines: one object per match, then a summary)",
     &storeFormat},
    {"--rows", Takes::Nothing, "--rows", "write each amount of a match as ROW: VALUE",
     [](CliOptions& o, std::string_view) { o.rows = true; return none(); }},
};

}  // namespace

std::span<const OptionRow> outputOptions() { return kRows; }

}  // namespace quorvane::cli::options
