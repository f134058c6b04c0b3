// The options of the help's "Input:": where the amounts come from and how
// their text is read.
#include <algorithm>
#include <limits>

#include "cli/option_table.h"
#include "readers/file_kind.h"

namespace quorvane::cli::options {
namespace {

// FROM..TO, either end left out; rows from 1, FROM at most TO.
std::optional<std::string> storeRecords(CliOptions& o, std::string_view v) {
    const auto end = [](std::string_view text, long absent) -> std::optional<long> {
        if (text.empty()) return absent;
        const std::optional<std::int64_t> n = parseMaxMatches(text);
        if (!n || *n > std::numeric_limits<long>::max()) return std::nullopt;
        return static_cast<long>(*n);
    };
    const std::size_t dots = v.find("..");
    std::optional<long> first;
    std::optional<long> last;
    if (dots != std::string_view::npos) {
        first = end(v.substr(0, dots), 1);
        last = end(v.substr(dots + 2), std::numeric_limits<long>::max());
    }
    if (!first || !last) {
        return "\"--records\" needs FROM..TO, row numbers from 1 (either may be left out), not " + quoted(v);
    }
    if (*first > *last) return "\"--records\" needs FROM at most TO, not " + quoted(v);
    o.records = std::pair{*first, *last};
    return none();
}

std::optional<std::string> storeColumn(CliOptions& o, std::string_view v) {
    if (v.empty()) return std::string("\"--column\" needs a number from 1 up or a header's text");
    std::vector<std::string> parts;
    if (auto two = splitColumns(v)) parts = {two->first, two->second};
    else if (v.find(',') != std::string_view::npos) return "\"--column\" takes one or two columns joined by \",\", not " + quoted(v);
    else parts = {std::string(v)};
    for (const std::string& part : parts) {
        if (part.empty()) return "\"--column\" needs two columns around the \",\", not " + quoted(v);
        if (isColumnNumber(part) && !parseMaxMatches(part)) return "\"--column\" counts from 1, not " + quoted(v);
    }
    o.column = std::string(v);
    return none();
}

std::optional<std::string> storeEncoding(CliOptions& o, std::string_view v) {
    return encodingOf(o.encoding, o.encodingShown, "--encoding", v);
}

std::optional<std::string> storeInputKind(CliOptions& o, std::string_view v) {
    if (!readers::kindNamed(v)) return "\"--input-kind\" is lines, csv, xlsx, ods, camt, mt940 or ofx, not " + quoted(v);
    o.inputKind = std::string(v);
    return none();
}

// In the order of the help text.
const OptionRow kRows[] = {
    {"--csv", Takes::Nothing, "--csv", "read the amounts from a CSV text, one per record",
     [](CliOptions& o, std::string_view) { o.csv = true; return none(); }},
    {"--input", Takes::Value, "--input=FILE",
     "read the amounts from FILE, not standard input (\"-\", and\n"
     "the argument \"-\", is standard input)",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v.empty()) return std::string("\"--input\" needs a file name");
         o.input = std::string(v);
         return none();
     }},
    {"--input-kind", Takes::Value, "--input-kind=KIND",
     "read the input as KIND: lines, csv, xlsx, ods, camt, mt940\n"
     "or ofx (default: told by its content, see below)",
     &storeInputKind},
    {"--sheet", Takes::Value, "--sheet=NAME|N",
     "the sheet of a spreadsheet: its name, or its number from 1\n"
     "(default: the first)",
     [](CliOptions& o, std::string_view v) { return storeSheet(o.sheet, "--sheet", v); }},
    {"--column", Takes::Value, "--column=N|NAME",
     "the CSV column of the amounts: its number from 1 (default 1),\n"
     "or its header's text (the header is the first record holding\n"
     "it); two joined by \",\" (\"Debit,Credit\"): a row's amount is\n"
     "the non-empty one, the first column's taken as negative",
     &storeColumn},
    {"--delimiter", Takes::Value, "--delimiter=C",
     "the CSV field separator: \",\" (default), \";\", tab, ...;\n"
     "without it \";\" or tab is taken where the text shows it",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         auto c = parseDelimiter(v);
         if (!c) return "\"--delimiter\" needs one character (or \"tab\"), not " + quoted(v);
         o.delimiter = *c;
         return none();
     }},
    {"--header", Takes::Nothing, "--header", "the first CSV record is a header: skip it",
     [](CliOptions& o, std::string_view) { o.header = true; return none(); }},
    {"--encoding", Takes::Value, "--encoding=NAME",
     "the encoding of the text read: utf-8 (default), latin1,\n"
     "cp1252, utf-16 (with its byte-order mark), or another iconv\n"
     "knows (iconv --list)",
     &storeEncoding},
    {"--records", Takes::Value, "--records=FROM..TO",
     "only the amounts of rows FROM to TO (\"5..\", \"..40\")", &storeRecords},
    {"--skip-rows", Takes::Value, "--skip-rows=TEXT",
     "leave out every row with a cell equal to TEXT, in any case\n"
     "(--skip-rows=void leaves out a \"VOID\" row); may be repeated",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v.find_first_not_of(' ') == std::string_view::npos) return std::string("\"--skip-rows\" needs a text");
         o.skipRows.emplace_back(v);
         return none();
     }},
    {"--keep-total-rows", Takes::Nothing, "--keep-total-rows",
     "take the CSV rows that read \"Total\", \"Subtotal\", \"Saldo\",\n"
     "\"Balance\", ... (by default left out, with a note)",
     [](CliOptions& o, std::string_view) { o.keepTotalRows = true; return none(); }},
    {"--clean", Takes::Nothing, "--clean",
     "take exported money forms (also for --sum and --variance):\n"
     "spaces, currency signs and codes, thousands separators,\n"
     "\"123.45-\", \"(123.45)\", \"123.45 CR\" and \"123.45 DR\"",
     [](CliOptions& o, std::string_view) { o.clean = true; return none(); }},
    {"--skip-invalid", Takes::Nothing, "--skip-invalid",
     "report each amount that is not added, and search the rest",
     [](CliOptions& o, std::string_view) { o.skipInvalid = true; return none(); }},
    {"--decimal", Takes::Value, "--decimal=.|,", "the decimal separator (default: the locale's, see below)",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v != "." && v != ",") return "\"--decimal\" is \".\" or \",\", not " + quoted(v);
         o.decimal = std::string(v);
         return none();
     }},
};

}  // namespace

std::span<const OptionRow> inputOptions() { return kRows; }

}  // namespace quorvane::cli::options
