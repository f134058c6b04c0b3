// The option table put together: each group's rows, in the help's order,
// and the checks and stores that more than one group shares.
#include "cli/option_table.h"

#include <iconv.h>

#include <algorithm>

#include "cli/terminal_text.h"

namespace quorvane::cli::options {
namespace {

// --help and --version, after the last group.
const OptionRow kProgramRows[] = {
    {"--help", Takes::Nothing, "--help, -h", "show this help and exit", nullptr, Action::Help},
    {"--version", Takes::Nothing, "--version, -V", "show the version and exit", nullptr, Action::Version},
};

}  // namespace

std::string quoted(std::string_view text) { return quotedText(text); }

std::span<const OptionGroup> optionGroups() {
    static const OptionGroup kGroups[] = {
        {"Search:", searchOptions()},
        {"Input:", inputOptions()},
        {"Output:", outputOptions()},
        {"Statements (several sums):", statementOptions()},
        {"Batches:", batchOptions()},
        {"", kProgramRows},
    };
    return kGroups;
}

const OptionRow* optionNamed(std::string_view name) {
    for (const OptionGroup& group : optionGroups()) {
        for (const OptionRow& row : group.rows) {
            if (row.name == name) return &row;
        }
    }
    return nullptr;
}

bool isColumnNumber(std::string_view v) {
    return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> encodingOf(std::optional<std::string>& encoding, std::string& shown, std::string_view name,
                                      std::string_view v) {
    // iconv takes suffixes after the name ("//TRANSLIT", "//IGNORE") that
    // would replace or drop what cannot be read instead of refusing it, and
    // an empty name as the locale's own: both would read other amounts than
    // the file's, so only a plain name is taken.
    if (v.empty() || v.find('/') != std::string_view::npos) {
        return quoted(name) + " needs the plain name of an encoding (utf-8, latin1, cp1252, utf-16, ...), not " +
               quoted(v);
    }
    shown = std::string(v);
    encoding = iconvName(v);
    if (!encoding) return none();
    iconv_t probe = iconv_open("UTF-8", encoding->c_str());
    if (probe == reinterpret_cast<iconv_t>(-1)) {
        return quoted(name) + " names no encoding iconv knows (utf-8, latin1, cp1252, utf-16, ...), not " + quoted(v);
    }
    iconv_close(probe);
    return none();
}

std::optional<std::string> storeSheet(std::optional<std::string>& sheet, std::string_view name, std::string_view v) {
    if (v.empty()) return quoted(name) + " needs a sheet's name or its number from 1";
    if (isColumnNumber(v) && !parseMaxMatches(v)) return quoted(name) + " counts from 1, not " + quoted(v);
    sheet = std::string(v);
    return none();
}

std::optional<std::string> storeCount(std::optional<std::int64_t>& field, std::string_view name, std::string_view v) {
    auto n = parseMaxMatches(v);
    if (!n) return quoted(name) + " needs a whole number from 1 up, not " + quoted(v);
    field = *n;
    return none();
}

// A column beside the amounts' (cli/row_columns.h): N from 1 or a header's text.
std::optional<std::string> storeColumnOf(std::optional<std::string>& field, std::string_view name,
                                         std::string_view v) {
    if (v.empty()) return quoted(name) + " needs a number from 1 up or a header's text";
    if (isColumnNumber(v) && !parseMaxMatches(v)) return quoted(name) + " counts from 1, not " + quoted(v);
    field = std::string(v);
    return none();
}

}  // namespace quorvane::cli::options
