#include "cli/arguments.h"

#include <iconv.h>

#include <algorithm>
#include <limits>
#include <set>

#include "cli/row_columns.h"
#include "engine/long/discount_search.h"
#include "cli/terminal_text.h"
#include "cli/threads.h"
#include "readers/file_kind.h"

#ifndef QUORVANE_VERSION
#define QUORVANE_VERSION "unknown"
#endif

namespace quorvane::cli {
namespace {

// A value a message quotes, cut as every quoted text is (a 131,000-character
// argument makes a line, not a 131 KB message).
std::string quoted(std::string_view text) { return quotedText(text); }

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

std::optional<std::string> none() { return std::nullopt; }

std::optional<std::string> storeFormat(CliOptions& o, std::string_view v) {
    if (v == "text") o.format = OutputFormat::Text;
    else if (v == "csv") o.format = OutputFormat::Csv;
    else if (v == "json") o.format = OutputFormat::Json;
    else return "\"--format\" is text, csv or json, not " + quoted(v);
    o.formatGiven = true;
    return none();
}

// 31..10000: up to 40 amounts the split search (its table of low partial
// sums, 2^21 of them at 40, 32 MiB); past 40 the search over reachable
// totals, on the exact test alone.
std::optional<std::string> storeLimit(CliOptions& o, std::string_view v) {
    const std::optional<std::int64_t> n = parseMaxMatches(v);
    if (!n || *n < 31 || *n > kLongestLimit) {
        return "\"--limit\" needs a whole number from 31 to 10000, not " + quoted(v);
    }
    o.limit = static_cast<int>(*n);
    return none();
}

// MIN..MAX, either end left out; each 1..10000, MIN at most MAX.
std::optional<std::string> storeItems(CliOptions& o, std::string_view v) {
    const auto end = [](std::string_view text, int absent) -> std::optional<int> {
        if (text.empty()) return absent;
        const std::optional<std::int64_t> n = parseMaxMatches(text);
        if (!n || *n > kLongestLimit) return std::nullopt;
        return static_cast<int>(*n);
    };
    const std::size_t dots = v.find("..");
    std::optional<int> least;
    std::optional<int> most;
    if (dots != std::string_view::npos) {
        least = end(v.substr(0, dots), 1);
        most = end(v.substr(dots + 2), kLongestLimit);
    }
    if (!least || !most) {
        return "\"--items\" needs MIN..MAX, whole numbers from 1 to 10000 (either may be left out), not " + quoted(v);
    }
    if (*least > *most) return "\"--items\" needs MIN at most MAX, not " + quoted(v);
    o.items = std::pair{*least, *most};
    return none();
}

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

bool isColumnNumber(std::string_view v) {
    return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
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

std::optional<std::string> storeEncoding(CliOptions& o, std::string_view v) {
    return encodingOf(o.encoding, o.encodingShown, "--encoding", v);
}

std::optional<std::string> storeInputKind(CliOptions& o, std::string_view v) {
    if (!readers::kindNamed(v)) return "\"--input-kind\" is lines, csv, xlsx, ods, camt, mt940 or ofx, not " + quoted(v);
    o.inputKind = std::string(v);
    return none();
}

std::optional<std::string> storeSheet(std::optional<std::string>& sheet, std::string_view name, std::string_view v) {
    if (v.empty()) return quoted(name) + " needs a sheet's name or its number from 1";
    if (isColumnNumber(v) && !parseMaxMatches(v)) return quoted(name) + " counts from 1, not " + quoted(v);
    sheet = std::string(v);
    return none();
}

// TEXT;TEXT;...: each text non-empty.
std::optional<std::string> storeSums(CliOptions& o, std::string_view v) {
    std::vector<std::string> sums;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(v.find(kSumsSeparator, start), v.size());
        sums.emplace_back(v.substr(start, end - start));
        if (sums.back().empty()) return "\"--sums\" needs TEXT;TEXT;..., no text empty, not " + quoted(v);
        if (end == v.size()) break;
        start = end + 1;
    }
    o.sums = std::move(sums);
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

// The options, in the order of the help text.
const OptionRow kOptions[] = {
    {"--sum", Takes::Value, "--sum=TEXT", "the sum sought (required)",
     [](CliOptions& o, std::string_view v) { o.sum = std::string(v); return none(); }},
    {"--variance", Takes::Value, "--variance=TEXT", "the tolerance around the sum (default 0: exact totals only)",
     [](CliOptions& o, std::string_view v) { o.variance = std::string(v); return none(); }},
    {"--max", Takes::Value, "--max=N", "stop after the N-th match (default: list every match)",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         auto n = parseMaxMatches(v);
         if (!n) return "\"--max\" needs a whole number from 1 up, not " + quoted(v);
         o.maxMatches = *n;
         return none();
     }},
    {"--count", Takes::Nothing, "--count", "print only the number of matches and the status",
     [](CliOptions& o, std::string_view) { o.count = true; return none(); }},
    {"--limit", Takes::Value, "--limit=N",
     "take up to N amounts, 31 to 10000 (default 30); past 40\n"
     "amounts only the exact test applies (see below)",
     &storeLimit},
    {"--items", Takes::Value, "--items=MIN..MAX", "only combinations of MIN to MAX amounts (\"2..5\", \"..3\")",
     &storeItems},
    {"--nearest", Takes::Value, "--nearest=N",
     "the N combinations nearest to the sum, each with its\n"
     "difference and whether it matches",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         auto n = parseMaxMatches(v);
         if (!n) return "\"--nearest\" needs a whole number from 1 up, not " + quoted(v);
         o.nearest = *n;
         return none();
     }},
    {"--binary-only", Takes::Nothing, "--binary-only",
     "match by the 48-bit totals alone, as the original arithmetic\n"
     "does (10.10 + 20.20 then misses 30.30); up to 40 amounts",
     [](CliOptions& o, std::string_view) { o.binaryOnly = true; return none(); }},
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
    {"--format", Takes::Value, "--format=FORMAT",
     "text (default), csv (a header, then one record per match)\n"
     "or json (JSON Lines: one object per match, then a summary)",
     &storeFormat},
    {"--rows", Takes::Nothing, "--rows", "write each amount of a match as ROW: VALUE",
     [](CliOptions& o, std::string_view) { o.rows = true; return none(); }},
    {"--sums", Takes::Value, "--sums=TEXT;...",
     "several sums, separated by \";\": each is given its own\n"
     "combination, no amount in two (in place of --sum)",
     &storeSums},
    {"--sums-input", Takes::Value, "--sums-input=FILE",
     "read the sums from FILE, one per line (with --csv: one\n"
     "column, see --sums-column)",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v.empty()) return std::string("\"--sums-input\" needs a file name");
         o.sumsInput = std::string(v);
         return none();
     }},
    {"--sums-column", Takes::Value, "--sums-column=N|NAME",
     "the CSV column of the sums (default 1); without\n"
     "--sums-input, a column of the amounts' CSV text",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v.empty()) return std::string("\"--sums-column\" needs a number from 1 up or a header's text");
         bool digits = std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
         if (digits && !parseMaxMatches(v)) return "\"--sums-column\" counts from 1, not " + quoted(v);
         o.sumsColumn = std::string(v);
         return none();
     }},
    {"--sums-delimiter", Takes::Value, "--sums-delimiter=C",
     "the field separator of the sums' CSV file (default: the\n"
     "amounts' --delimiter)",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         auto c = parseDelimiter(v);
         if (!c) return "\"--sums-delimiter\" needs one character (or \"tab\"), not " + quoted(v);
         o.sumsDelimiter = *c;
         return none();
     }},
    {"--sums-encoding", Takes::Value, "--sums-encoding=NAME",
     "the encoding of the sums file (default: the amounts'\n"
     "--encoding)",
     [](CliOptions& o, std::string_view v) {
         return encodingOf(o.sumsEncoding, o.sumsEncodingShown, "--sums-encoding", v);
     }},
    {"--sums-decimal", Takes::Value, "--sums-decimal=.|,",
     "the decimal separator of the sums file (default: the\n"
     "amounts' --decimal)",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v != "." && v != ",") return "\"--sums-decimal\" is \".\" or \",\", not " + quoted(v);
         o.sumsDecimal = std::string(v);
         return none();
     }},
    {"--sums-sheet", Takes::Value, "--sums-sheet=NAME|N",
     "the sheet of a sums spreadsheet (default: --sheet's)",
     [](CliOptions& o, std::string_view v) { return storeSheet(o.sumsSheet, "--sums-sheet", v); }},
    {"--candidates", Takes::Value, "--candidates=N",
     "with several sums: the first N matches of each sum are\n"
     "weighed (default 100, at most 1000000; refused when all\n"
     "sums' candidates may pass 384 MiB)",
     // Each candidate is held in memory: a million of 40 amounts is 200 MB.
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         auto n = parseMaxMatches(v);
         if (!n || *n > kMostCandidates) {
             return "\"--candidates\" needs a whole number from 1 to 1000000, not " + quoted(v);
         }
         o.candidates = *n;
         return none();
     }},
    {"--work", Takes::Value, "--work=N",
     "with several sums: stop the search for the best assignment\n"
     "after N tests (default 50000000, at most 1000000000000;\n"
     "the answer is then \"best found\")",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         auto n = parseMaxMatches(v);
         if (!n || *n > kMostWork) {
             return "\"--work\" needs a whole number from 1 to 1000000000000, not " + quoted(v);
         }
         o.work = *n;
         return none();
     }},
    {"--label-column", Takes::Value, "--label-column=N|NAME",
     "the CSV column of each amount's label (its invoice number),\n"
     "written after its value: \"1337.30  INV-1001\"",
     [](CliOptions& o, std::string_view v) { return storeColumnOf(o.labelColumn, "--label-column", v); }},
    {"--group-column", Takes::Value, "--group-column=N|NAME",
     "the CSV column of each amount's group (customer, vendor):\n"
     "a sum takes the amounts of its own group only\n"
     "(--sums-group-column, or --group for one sum)",
     [](CliOptions& o, std::string_view v) { return storeColumnOf(o.groupColumn, "--group-column", v); }},
    {"--group", Takes::Value, "--group=TEXT",
     "with one sum: only the amounts whose group is TEXT (any case)",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v.find_first_not_of(' ') == std::string_view::npos) return std::string("\"--group\" needs a text");
         o.group = std::string(v);
         return none();
     }},
    {"--date-column", Takes::Value, "--date-column=N|NAME",
     "the CSV column of each amount's date (2026-03-01,\n"
     "01.03.2026): a sum takes amounts dated on or before its own\n"
     "(--sums-date-column)",
     [](CliOptions& o, std::string_view v) { return storeColumnOf(o.dateColumn, "--date-column", v); }},
    {"--days", Takes::Value, "--days=N",
     "with dates: only amounts dated at most N days before the sum",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v == "0") {
             o.days = 0;
             return none();
         }
         return storeCount(o.days, "--days", v);
     }},
    {"--date-format", Takes::Value, "--date-format=dmy|mdy|ymd",
     "how dates with slashes are read: 01/03/2026 is 1 March with\n"
     "dmy, 3 January with mdy",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v != "dmy" && v != "mdy" && v != "ymd") return "\"--date-format\" is dmy, mdy or ymd, not " + quoted(v);
         o.dateFormat = std::string(v);
         return none();
     }},
    {"--sums-label-column", Takes::Value, "--sums-label-column=N|NAME",
     "the CSV column of each sum's label (its payment reference)",
     [](CliOptions& o, std::string_view v) { return storeColumnOf(o.sumsLabelColumn, "--sums-label-column", v); }},
    {"--sums-group-column", Takes::Value, "--sums-group-column=N|NAME",
     "the CSV column of each sum's group (see --group-column)",
     [](CliOptions& o, std::string_view v) { return storeColumnOf(o.sumsGroupColumn, "--sums-group-column", v); }},
    {"--sums-date-column", Takes::Value, "--sums-date-column=N|NAME",
     "the CSV column of each sum's date (see --date-column)",
     [](CliOptions& o, std::string_view v) { return storeColumnOf(o.sumsDateColumn, "--sums-date-column", v); }},
    {"--sums-reference-column", Takes::Value, "--sums-reference-column=N|NAME",
     "the CSV column of each sum's reference text: the amounts\n"
     "whose labels it names as whole words are in its match",
     [](CliOptions& o, std::string_view v) {
         return storeColumnOf(o.sumsReferenceColumn, "--sums-reference-column", v);
     }},
    {"--prefer", Takes::Value, "--prefer=run|fewest|oldest",
     "with several sums: which equally good match of a sum comes\n"
     "first: the run's order (default), the fewest amounts, or the\n"
     "oldest amounts (by date, then row)",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v != "run" && v != "fewest" && v != "oldest") {
             return "\"--prefer\" is run, fewest or oldest, not " + quoted(v);
         }
         o.prefer = std::string(v);
         return none();
     }},
    {"--fee", Takes::Value, "--fee=MAX",
     "a payment may fall short of its amounts by up to MAX (a bank\n"
     "charge), the shortfall shown after them (\"Fee: 7.50\")",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v.empty()) return std::string("\"--fee\" needs an amount");
         o.fee = std::string(v);
         return none();
     }},
    {"--discount", Takes::Value, "--discount=PERCENT",
     "each amount of a match may instead be paid less\n"
     "PERCENT, rounded to the cent half up (\"1337.30 -2% 1310.55\");\n"
     "every reading is listed, the full one first (see below)",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v.empty()) return std::string("\"--discount\" needs a percentage");
         o.discount = std::string(v);
         return none();
     }},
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
    {"--help", Takes::Nothing, "--help, -h", "show this help and exit", nullptr, Action::Help},
    {"--version", Takes::Nothing, "--version, -V", "show the version and exit", nullptr, Action::Version},
};

// --discount searches readings by the exact test, for one sum.
std::optional<std::string> checkDiscount(const CliOptions& o) {
    if (!engine::discountPercentOf(*o.discount)) {
        return "--discount " + quotedText(*o.discount) + " is no percentage above 0 and below 100";
    }
    if (o.sumsReferenceColumn || o.jobCells.sumReferences) {
        // A reference's named amounts are searched for by the rest of the sum, in full.
        return std::string("\"--sums-reference-column\" and \"--discount\" cannot be given together");
    }
    if (o.items) return std::string("\"--items\" and \"--discount\" cannot be given together");
    if (o.nearest) return std::string("\"--nearest\" and \"--discount\" cannot be given together");
    if (o.fee) return std::string("\"--fee\" and \"--discount\" cannot be given together");
    if (o.binaryOnly) {
        // A discounted amount is a rounded decimal: the 48-bit test has no reading of it.
        return std::string("\"--binary-only\" and \"--discount\" cannot be given together");
    }
    return std::nullopt;
}

// Several sums, and the jobs: what they exclude and need.
std::optional<std::string> checkStatement(const CliOptions& o) {
    CliOptions jobsAlone;
    jobsAlone.jobs = true;
    jobsAlone.threads = o.threads;
    if (o.jobs && o != jobsAlone) {
        return std::string("\"--jobs\" takes every option from the jobs' lines: give it alone");
    }
    if (o.sumsColumn && !o.readsCsv() && !o.sumsInput && !o.mayReadTable()) {
        return std::string("\"--sums-column\" needs \"--csv\"");
    }
    if (!o.sumsInput) {
        for (auto [given, name] : {std::pair{o.sumsDelimiter.has_value(), "--sums-delimiter"},
                                   {o.sumsEncoding.has_value() || !o.sumsEncodingShown.empty(), "--sums-encoding"},
                                   {o.sumsDecimal.has_value(), "--sums-decimal"}, {o.sumsSheet.has_value(), "--sums-sheet"}}) {
            if (given) return quoted(name) + " is for the file of --sums-input: it needs \"--sums-input\"";
        }
    }
    if (!o.sums.empty() && o.sumsInput) return std::string("\"--sums\" and \"--sums-input\" cannot be given together");
    if (!o.sums.empty() && o.sumsColumn && !o.sumsInput) {
        return std::string("\"--sums\" and \"--sums-column\" cannot be given together");
    }
    if (o.discount) {
        if (auto refused = checkDiscount(o)) return refused;
    }
    if (o.statement()) {
        if (o.sum) return std::string("\"--sum\" and several sums cannot be given together");
        if (o.maxMatches || o.count || o.nearest) {
            return std::string(o.maxMatches ? "\"--max\"" : o.count ? "\"--count\"" : "\"--nearest\"") +
                   " is for one sum, not for several";
        }
        if (o.sumsColumn && !o.sumsInput && !o.amounts.empty()) {
            return std::string("\"--sums-column\" without \"--sums-input\" reads the amounts' CSV text");
        }
    } else if (o.fee && o.nearest) {
        // The nearest combinations are nearest to one sum, not to a window.
        return std::string("\"--nearest\" and \"--fee\" cannot be given together");
    } else if (o.candidates || o.work) {
        return std::string(o.candidates ? "\"--candidates\"" : "\"--work\"") + " needs several sums (\"--sums\")";
    }
    return std::nullopt;
}

const OptionRow* optionNamed(std::string_view name) {
    for (const OptionRow& row : kOptions) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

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
        result_.options.input = kStandardInputName;
    }

    static bool repeatable(std::string_view name) { return name == "--skip-rows"; }

    std::span<const std::string_view> args_;
    std::size_t next_ = 0;
    std::optional<std::size_t> dashAt_;  // the place among the amounts of a "-" before "--"
    std::set<std::string_view> given_;
    ParsedArguments result_;
};

// The help's groups of options, each beginning at its first option; the
// options after the last group (--help, --version) follow a blank line.
struct HelpGroup {
    std::string_view first;
    std::string_view heading;
};
constexpr HelpGroup kHelpGroups[] = {
    {"--sum", "Search:"},
    {"--csv", "Input:"},
    {"--format", "Output:"},
    {"--sums", "Statements (several sums):"},
    {"--jobs", "Batches:"},
    {"--help", ""},
};

std::string groupHeading(std::string_view name, bool first) {
    for (const HelpGroup& group : kHelpGroups) {
        if (group.first != name) continue;
        std::string heading = first ? "" : "\n";
        if (!group.heading.empty()) heading += std::string(group.heading) + "\n";
        return heading;
    }
    return "";
}

// "  --sum=TEXT       the sum sought (required)": the help's column of
// explanations starts at 19; a name as long as that gets a line of its own.
std::string optionHelp() {
    constexpr std::size_t kColumn = 19;
    std::string all;
    for (const OptionRow& row : kOptions) {
        all += groupHeading(row.name, &row == &kOptions[0]);
        std::string line = "  " + std::string(row.shown);
        if (line.size() + 1 > kColumn) {
            all += line + "\n";
            line.clear();
        }
        std::string_view help = row.help;
        for (std::size_t start = 0; start <= help.size();) {
            std::size_t end = std::min(help.find('\n', start), help.size());
            line.resize(kColumn, ' ');
            all += line + std::string(help.substr(start, end - start)) + "\n";
            line.clear();
            start = end + 1;
        }
    }
    return all;
}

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

std::string usageLine() {
    return std::string("usage: ") + kProgramName +
           " --sum=TEXT [--variance=TEXT] [--max=N] [--] [AMOUNT ...]";
}

std::string helpText() {
    return usageLine() + "\n" +
           "\n"
           "Finds the combinations of the amounts whose total equals the sum, or lies\n"
           "within the variance of it, testing the combination of all amounts first.\n"
           "A combination matches when its total does so exactly, as the amounts are\n"
           "written (10.10 + 20.20 is 30.30), and only then: 1000000000000.49 is no\n"
           "match for 1000000000000.00, though the totals shown, those of the 48-bit\n"
           "arithmetic of the search, show both as 1E12 (--binary-only: the 48-bit\n"
           "test alone).\n"
           "\n" +
           optionHelp() +
           "\n"
           "Up to 30 amounts (N with --limit=N), each of digits, \".\" and \"-\" only\n"
           "(not \"0\"), as arguments or, when none is given, one per line on\n"
           "standard input (blank lines are skipped). Arguments after \"--\" and\n"
           "arguments not beginning with \"--\" are amounts: -3 is an amount (but\n"
           "\"-\" alone is standard input, -h is --help and -V --version). Where the\n"
           "regional settings name another decimal separator (such as \",\"), amounts\n"
           "are written with it, and the totals are shown with it. The regional\n"
           "setting is the first of LC_ALL, LC_NUMERIC and LANG that is set;\n"
           "--decimal=. or --decimal=, fixes the separator instead, as a script\n"
           "should (under LANG=de_DE.UTF-8, --sum=30.5 is no number). The numbers\n"
           "of csv and json always have the decimal point \".\" (the texts as given).\n"
           "\n"
           "With --csv the amounts are the cells of one column of a CSV text (RFC 4180:\n"
           "quoted fields, CRLF, a byte-order mark); empty cells, and cells of spaces\n"
           "only, are skipped. Without --delimiter, a text whose records all split on\n"
           "\";\" (or tab) and not all on \",\" is read with that separator, and a note\n"
           "says so. A row whose other cells read \"Total\", \"Grand Total\",\n"
           "\"Subtotal\", \"Summe\", \"Saldo\", \"Balance\", \"Opening balance\" or\n"
           "\"Closing balance\" is left out with a note (--keep-total-rows keeps it).\n"
           "A UTF-8 or UTF-16 text with its byte-order mark needs no --encoding.\n"
           "A row is where a user finds an amount: the record\n"
           "number as a spreadsheet shows it (the first record is row 1), the line\n"
           "number of standard input or FILE (lines end in LF, CRLF or CR), or the\n"
           "position among the amount arguments. Every message about an amount names\n"
           "its row and its text; the sum and the variance are named by their option.\n"
           "\n"
           "A file is read as its content shows it is (--input-kind says otherwise):\n"
           "an xlsx or ods spreadsheet (its first sheet, or --sheet; its cells as it\n"
           "holds them, a date as YYYY-MM-DD; rows numbered as it shows them), a camt,\n"
           "MT940 or OFX bank statement (each booked entry a row, numbered by its\n"
           "position, with the columns amount, date, value_date, reference, name and\n"
           "id; --column=amount is the default), else a text: lines, or CSV (--csv).\n"
           "\n"
           "Each match is printed as it is found: its amounts, then \"-----\". After the\n"
           "search: \"Total: \" (of all amounts), \"Combination total: \" (of the last match),\n"
           "\"Combination: \" (combinations passed over \"of\" all of them, or only the\n"
           "number of all when nothing matched) and \"Status: \" lines.\n"
           "With --count nothing is listed: \"Matches: \" (how many matches a search\n"
           "answering every match with Yes lists: \"Matches: 2\" for the example below)\n"
           "and \"Status: \" are the only lines.\n"
           "\n"
           "With several sums (--sums=30;45.10, a file of sums, or a column of the\n"
           "amounts' CSV text: --csv --column=Open --sums-column=Paid) each sum is\n"
           "given at most one combination of its first N matches (--candidates), no\n"
           "amount in two, as many sums as can be; of equally good ones, the sums in\n"
           "order take the earliest matches. \";\" separates the sums whatever the\n"
           "decimal separator, and --variance holds for every sum. Each sum is\n"
           "written with its amounts and \"Status: \" matched (no other best\n"
           "assignment gives it other amounts), ambiguous (one does: look at it),\n"
           "conflict (its matches all need amounts of the sums named by \"Collides\n"
           "with: \") or no match; an ambiguous sum shows another best assignment's\n"
           "amounts for it after \"Alternative:\" (\"Alternative: none\" where that one\n"
           "leaves it unmatched). Then \"Unused:\" and the amounts left, \"Sums\n"
           "matched: M of N\" and \"Assignment: best\" where that is proven (every sum\n"
           "matched, or all matches of every sum weighed and the search not cut\n"
           "short), else \"best found\". A sum the best assignment leaves unmatched is\n"
           "searched again over the amounts left free while that gains a sum. Exit\n"
           "status 0 when every sum is matched, 1 when one is not.\n"
           "\n"
           "A ledger's other columns narrow each sum: with --group-column and\n"
           "--sums-group-column a sum takes its own customer's amounts only; with\n"
           "--date-column and --sums-date-column amounts dated on or before its date\n"
           "(2026-03-01, 01.03.2026; --days=N: at most N days before); with\n"
           "--sums-reference-column the amounts whose --label-column labels its\n"
           "reference names are in its match. Each sum is then searched over the\n"
           "amounts it may take. The columns are read from a spreadsheet or a bank\n"
           "statement (its date, reference, name, id) as from a CSV text.\n"
           "\n"
           "With --discount=2 each amount of a match may be paid 2% less, rounded half\n"
           "up to the cent (a credit note's mirror image): each matching reading is\n"
           "listed (\"1337.30 -2% 1310.55\"), by the exact test, the combinations in the\n"
           "search's order and of each the reading without discount first, then the\n"
           "discounted amounts' set as a combination number, smallest first. --max and\n"
           "--count count readings (--count up to 40 amounts). With several sums each\n"
           "sum weighs the combinations some reading of which matches it, shown with\n"
           "the first such reading. Not with --nearest, --fee, --items, --binary-only\n"
           "or --sums-reference-column.\n"
           "\n"
           "With --jobs each line of standard input is a job, a JSON object such as\n"
           "{\"amounts\": [\"10\", \"20\", \"30\"], \"sum\": \"30\", \"max\": 1} (\"sums\": a\n"
           "list; amounts, sums and variance as texts; \"id\", copied; the search\n"
           "options max, limit, nearest, candidates, work, items, records, skip-rows,\n"
           "decimal, and as true or false count, binary-only, clean, skip-invalid;\n"
           "\"labels\", \"groups\", \"dates\" beside the amounts, \"sums\" as objects\n"
           "{\"sum\", \"label\", \"group\", \"date\", \"reference\"}, group, days, prefer, fee, discount),\n"
           "and each gives one line of JSON: \"job\" (the line), \"exit\", then\n"
           "\"matches\" or \"sums\" and \"summary\" as --format=json writes them, or\n"
           "\"error\" when the job fails: any other key (those naming files, such as\n"
           "input, too), a key given twice, a line nested deeper than 64 levels. A job\n"
           "holds at most 64 MiB of its result; each line is written when its job\n"
           "ends. Exit status 0 when no job failed.\n"
           "\n"
           "Past 40 amounts (--limit=41 to 10000) a combination matches only when\n"
           "the exact total of its amounts, as written, equals the sum or differs\n"
           "from it by at most the variance: the 48-bit total of each combination\n"
           "cannot be searched there. The order, the output and --max are the same;\n"
           "the combination numbers keep all their digits (\"Combination: \" has two\n"
           "numbers of up to 302 digits for 1,000 amounts). The search keeps the\n"
           "totals each first part of the list can reach; where they span more units\n"
           "of the amounts' smallest decimal than 512 MiB can hold it is refused\n"
           "(status 2) before searching, and so are --items ranges and counts too\n"
           "costly to keep (each entry count of --items multiplies the memory;\n"
           "--count counts up to 200000 matches one by one, more by their totals\n"
           "where that takes at most 2E9 additions).\n"
           "\n"
           "Exit status: 0 a match was found, 1 none was found, 2 a usage error, an\n"
           "amount that cannot be added, a missing sum, or an amount that is not a\n"
           "number or out of range, an input that cannot be read or from which no\n"
           "amount was read, or an output that cannot be written (the message is on\n"
           "standard error); 129 hung up\n"
           "(SIGHUP), 130 interrupted (SIGINT), 143 terminated (SIGTERM).\n"
           "\n"
           "Example:\n"
           "  $ " + kProgramName + " --sum=30 --max=1 10 20 30\n"
           "  30.00\n"
           "  -----\n"
           "  Total: 60.00\n"
           "  Combination total: 30.00\n"
           "  Combination: 3 of 7\n"
           "  Status: Success\n"
           "\n"
           "See man quorvane-cli\n";
}

std::string versionText() { return std::string(kProgramName) + " " + QUORVANE_VERSION + "\n"; }

std::vector<std::string> optionNames() {
    std::vector<std::string> names;
    for (const OptionRow& row : kOptions) names.push_back(std::string(row.name) + (row.takes == Takes::Value ? "=" : ""));
    return names;
}

}  // namespace quorvane::cli
