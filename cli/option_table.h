#pragma once
// The table of quorvane-cli's options, kept in one file per group of the
// help (options_search.cpp, options_input.cpp, options_output.cpp,
// options_statements.cpp, options_batches.cpp) and put together in
// option_table.cpp in the help's order. A new option is one row in its
// group's file, with its help line, and a field in CliOptions
// (cli/arguments.h). Only the files of the command line include this.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/arguments.h"

namespace quorvane::cli::options {

// A value a message quotes, cut as every quoted text is (a 131,000-character
// argument makes a line, not a 131 KB message).
std::string quoted(std::string_view text);

// Stores an option's value (empty for a flag) into the options; returns what
// is wrong with the value, or nothing.
using Store = std::optional<std::string> (*)(CliOptions& o, std::string_view value);

enum class Takes { Nothing, Value };

struct OptionRow {
    std::string_view name;   // "--sum"
    Takes takes;
    std::string_view shown;  // "--sum=TEXT" in the help
    std::string_view help;   // its line in the help; several lines joined by "\n"
    Store store;             // nullptr for --help and --version
    Action action = Action::Run;
};

// One group of the help: its heading ("Search:"; empty for the last, --help
// and --version, which follow a blank line) and its options in order.
struct OptionGroup {
    std::string_view heading;
    std::span<const OptionRow> rows;
};

inline std::optional<std::string> none() { return std::nullopt; }

// Each group's rows, in the order of the help text.
std::span<const OptionRow> searchOptions();
std::span<const OptionRow> inputOptions();
std::span<const OptionRow> outputOptions();
std::span<const OptionRow> statementOptions();
std::span<const OptionRow> batchOptions();

// The groups in the order of the help text; the option of that name, or nullptr.
std::span<const OptionGroup> optionGroups();
const OptionRow* optionNamed(std::string_view name);

// Checks and stores that more than one group's options share.
bool isColumnNumber(std::string_view v);
std::optional<std::string> encodingOf(std::optional<std::string>& encoding, std::string& shown, std::string_view name,
                                      std::string_view v);
std::optional<std::string> storeSheet(std::optional<std::string>& sheet, std::string_view name, std::string_view v);
std::optional<std::string> storeCount(std::optional<std::int64_t>& field, std::string_view name, std::string_view v);
// A column beside the amounts' (cli/row_columns.h): N from 1 or a header's text.
std::optional<std::string> storeColumnOf(std::optional<std::string>& field, std::string_view name,
                                         std::string_view v);

// Several sums, and the jobs: what they exclude and need; the first mistake, or nothing.
std::optional<std::string> checkStatement(const CliOptions& o);

}  // namespace quorvane::cli::options
