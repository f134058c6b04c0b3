// The options of the help's "Statements (several sums):": the sums, where
// they come from, how they are weighed, and the ledger's other columns that
// narrow them.
#include <algorithm>
#include <utility>

#include "cli/option_table.h"
#include "cli/terminal_text.h"
#include "engine/long/discount_search.h"

namespace quorvane::cli::options {
namespace {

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

// In the order of the help text.
const OptionRow kRows[] = {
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
};

}  // namespace

std::span<const OptionRow> statementOptions() { return kRows; }

namespace {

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

}  // namespace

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

}  // namespace quorvane::cli::options
