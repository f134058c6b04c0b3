#include "cli/arguments.h"

#include <limits>
#include <set>

#include "cli/option_table.h"
#include "cli/row_columns.h"

namespace quorvane::cli {
namespace {

using options::checkStatement;
using options::OptionRow;
using options::optionNamed;
using options::quoted;
using options::Takes;

// What one option asks of the others; the first mistake, or nothing.
std::optional<std::string> checkTogether(const CliOptions& o) {
    if (o.count && o.maxMatches) return std::string("\"--count\" and \"--max\" cannot be given together");
    if (o.nearest && (o.maxMatches || o.count)) {
        return std::string("\"--nearest\" and ") + (o.count ? "\"--count\"" : "\"--max\"") + " cannot be given together";
    }
    const bool fromText = o.readsCsv() || o.input || o.inputKind;
    if (o.csv && o.inputKind && *o.inputKind != "csv") {
        return "\"--csv\" and \"--input-kind=" + *o.inputKind + "\" cannot be given together";
    }
    if (o.sheet && !o.mayReadTable()) return std::string("\"--sheet\" is for a spreadsheet: it needs \"--input\"");
    if (!o.readsCsv()) {
        // A file's content may make it a spreadsheet or a statement, whose
        // columns are chosen as a CSV text's are.
        if (o.column && !o.mayReadTable()) return std::string("\"--column\" needs \"--csv\"");
        if (o.delimiter) return std::string("\"--delimiter\" needs \"--csv\"");
        if (o.header && !o.mayReadTable()) return std::string("\"--header\" needs \"--csv\"");
    }
    if (o.encoding && !o.amounts.empty()) {
        return std::string("\"--encoding\" is for a text read, so no amounts may be given as arguments");
    }
    if (fromText && !o.amounts.empty()) {
        return std::string(o.csv ? "\"--csv\"" : "\"--input\"") + " reads the amounts, so none may be given as arguments";
    }
    if (o.rows && o.format != OutputFormat::Text) {
        return std::string("\"--rows\" is for the text format: csv and json always carry the rows");
    }
    if (auto mistake = rowColumnsMistake(o)) return mistake;
    return checkStatement(o);
}

class Parser {
public:
    explicit Parser(std::span<const std::string_view> args, const JobCells& cells = {}) : args_(args) {
        result_.options.jobCells = cells;
    }

    ParsedArguments run() {
        bool amountsOnly = false;
        for (next_ = 0; next_ < args_.size() && result_.action == Action::Run;) {
            std::string_view arg = args_[next_++];
            if (!amountsOnly && (arg == "-h" || arg == "-V")) {
                result_.action = arg == "-h" ? Action::Help : Action::Version;
            } else if (amountsOnly || !arg.starts_with("--")) {
                if (!amountsOnly && arg == kStandardInputName) dashAt_ = result_.options.amounts.size();
                result_.options.amounts.emplace_back(arg);
            } else if (arg == "--") {
                amountsOnly = true;
            } else {
                option(arg);
            }
        }
        // "-" alone, before any "--", is standard input as for cat(1); among
        // other amounts it stays an amount.
        if (result_.action == Action::Run && dashAt_ == 0 && result_.options.amounts.size() == 1) standardInput();
        if (result_.action == Action::Run) {
            if (auto mistake = checkTogether(result_.options)) fail(*mistake);
        }
        return result_;
    }

private:
    void fail(std::string message) {
        result_.action = Action::UsageError;
        result_.error = std::move(message);
    }

    // One argument beginning with "--": "--name=value", "--name value" or a flag.
    void option(std::string_view arg) {
        std::size_t equals = arg.find('=');
        std::string_view name = arg.substr(0, equals);
        const OptionRow* row = optionNamed(name);
        if (!row || (row->takes == Takes::Nothing && equals != std::string_view::npos)) {
            fail("unknown option " + quoted(arg));
            return;
        }
        if (row->action != Action::Run) {
            result_.action = row->action;
            return;
        }

        std::string_view value;
        if (row->takes == Takes::Nothing) {
            // no value
        } else if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (next_ < args_.size() && !args_[next_].starts_with("--")) {
            // A value never begins with "--": "--sum --max=1" lacks the sum.
            value = args_[next_++];
        } else {
            fail(quoted(name) + " needs a value");
            return;
        }
        if (!given_.insert(row->name).second && !repeatable(row->name)) {
            fail(quoted(name) + " given twice");
            return;
        }
        if (auto mistake = row->store(result_.options, value)) fail(*mistake);
    }

    // "-" alone: standard input, as "--input=-" says.
    void standardInput() {
        result_.options.amounts.clear();
        if (!given_.insert("--input").second) {
            fail("\"--input\" given twice (\"-\" is --input=-)");
            return;
        }
        result_.options.input = std::string(kStandardInputName);
    }

    static bool repeatable(std::string_view name) { return name == "--skip-rows"; }

    std::span<const std::string_view> args_;
    std::size_t next_ = 0;
    std::optional<std::size_t> dashAt_;  // the place among the amounts of a "-" before "--"
    std::set<std::string_view> given_;
    ParsedArguments result_;
};

}  // namespace

std::vector<std::string_view> argumentsOf(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
}

ParsedArguments parseArguments(std::span<const std::string_view> args) { return Parser(args).run(); }

ParsedArguments parseArguments(std::span<const std::string_view> args, const JobCells& cells) {
    return Parser(args, cells).run();
}

std::optional<std::int64_t> parseMaxMatches(std::string_view text) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    if (text.empty()) return std::nullopt;
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        int digit = c - '0';
        n = (n > (kMax - digit) / 10) ? kMax : n * 10 + digit;
    }
    if (n == 0) return std::nullopt;
    return n;
}

std::optional<std::pair<std::string, std::string>> splitColumns(std::string_view value) {
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos || value.find(',', comma + 1) != std::string_view::npos) return std::nullopt;
    return std::pair{std::string(value.substr(0, comma)), std::string(value.substr(comma + 1))};
}

std::optional<std::string> iconvName(std::string_view name) {
    std::string lower;
    for (char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower == "utf-8" || lower == "utf8") return std::nullopt;
    if (lower == "latin1" || lower == "latin-1" || lower == "iso-8859-1" || lower == "iso8859-1") return "ISO-8859-1";
    if (lower == "cp1252" || lower == "windows-1252") return "CP1252";
    if (lower == "utf-16" || lower == "utf16") return "UTF-16";
    return std::string(name);
}

std::optional<char> parseDelimiter(std::string_view text) {
    if (text == "tab" || text == "\\t") return '\t';
    if (text.size() != 1) return std::nullopt;
    char c = text[0];
    if (c == '"' || c == '\r' || c == '\n') return std::nullopt;
    return c;
}

std::vector<std::string> optionNames() {
    std::vector<std::string> names;
    for (const options::OptionGroup& group : options::optionGroups()) {
        for (const OptionRow& row : group.rows) {
            names.push_back(std::string(row.name) + (row.takes == Takes::Value ? "=" : ""));
        }
    }
    return names;
}

}  // namespace quorvane::cli
