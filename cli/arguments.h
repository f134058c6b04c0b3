#pragma once
// The command line of quorvane-cli:
//   quorvane-cli --sum=TEXT [--variance=TEXT] [--max=N] [OPTION ...] [--] [AMOUNT ...]
// Options begin with "--"; every other argument, and every argument after
// "--", is an amount ("-3" is an amount, not an option). The options are one
// table, a file per group of the help (cli/option_table.h): a new option is
// one row in its group's file, with its help line, and a field here.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::cli {

inline constexpr const char* kProgramName = "quorvane-cli";
// The most amounts --limit takes (the search past 40 amounts holds that many).
inline constexpr int kLongestLimit = 10000;

enum class OutputFormat { Text, Csv, Json };

// The file name that stands for standard input: "--input=-", or "-" alone.
inline constexpr const char* kStandardInputName = "-";

// What a job of --jobs gives beside its amounts and sums: one text per
// amount ("labels", "groups", "dates") and one per sum (from "sums" given as
// objects, or "sum_label", "sum_group", "sum_date", "sum_reference").
struct JobCells {
    std::optional<std::vector<std::string>> labels, groups, dates;
    std::optional<std::vector<std::string>> sumLabels, sumGroups, sumDates, sumReferences;
    bool operator==(const JobCells&) const = default;
};

// What the command line asks for.
struct CliOptions {
    std::optional<std::string> sum;       // the text for SumStr; absent leaves it empty
    std::optional<std::string> variance;  // the text for VaryEdit; absent leaves the reset's "0"
    // --max=N: the N-th match is answered No; absent answers every match Yes.
    std::optional<std::int64_t> maxMatches;
    // --count: only the number of matches and the status, nothing listed.
    bool count = false;
    // --limit=N (31..10000): up to N amounts instead of 30.
    std::optional<int> limit;
    // --items=MIN..MAX: only combinations of MIN to MAX amounts (1..10000;
    // an end left out is 1 or 10000).
    std::optional<std::pair<int, int>> items;
    // --nearest=N: the N combinations nearest to the sum, each with its difference.
    std::optional<std::int64_t> nearest;
    // --binary-only: match by the 48-bit test alone, not also by the exact
    // decimal totals of the texts.
    bool binaryOnly = false;
    std::vector<std::string> amounts;     // in the order given; empty means read standard input

    // Where the amounts come from when no amount argument is given.
    bool csv = false;                     // --csv: a CSV text, one amount per record
    // --input=FILE in place of standard input; "-" (also the argument "-")
    // is standard input.
    std::optional<std::string> input;
    // --column=N|NAME of the CSV text (default 1), or two of them joined by
    // "," (debit and credit: "Debit,Credit", "3,4").
    std::optional<std::string> column;
    std::optional<char> delimiter;        // --delimiter=C of the CSV text (default ',')
    bool header = false;                  // --header: the first CSV record names the columns
    // --encoding=NAME: the text's encoding, as iconv names it ("ISO-8859-1",
    // "CP1252", "UTF-16"); absent for UTF-8. encodingShown is NAME as given.
    std::optional<std::string> encoding;
    std::string encodingShown;
    // --input-kind=KIND: lines, csv, xlsx, ods, camt, mt940 or ofx, in place
    // of the kind the content tells ("csv" is --csv).
    std::optional<std::string> inputKind;
    // --sheet=NAME|N: the spreadsheet's sheet (default: the first).
    std::optional<std::string> sheet;
    // --records=FROM..TO: only the amounts of rows FROM to TO (either end left out).
    std::optional<std::pair<long, long>> records;
    // --skip-rows=TEXT, as often as given: leave out every record (line,
    // argument) with a cell equal to one of the TEXTs.
    std::vector<std::string> skipRows;
    // --keep-total-rows: a CSV record whose other cells read "Total",
    // "Saldo", ... is taken like any other (by default it is left out).
    bool keepTotalRows = false;
    // How the amount texts are taken.
    bool clean = false;                   // --clean: exported money forms to the plain form
    bool skipInvalid = false;             // --skip-invalid: report a refused amount and go on
    std::optional<std::string> decimal;   // --decimal=. or --decimal=, (default: the locale's)
    // How the matches are written.
    OutputFormat format = OutputFormat::Text;
    bool formatGiven = false;
    bool rows = false;                    // --rows: each text line carries its entry's row

    // A statement: several sums, each amount in at most one combination.
    std::vector<std::string> sums;        // --sums=TEXT;TEXT;... in the order given
    std::optional<std::string> sumsInput;   // --sums-input=FILE: the sums, read as the amounts are
    std::optional<std::string> sumsColumn;  // --sums-column=N|NAME of a CSV text (of FILE, else the amounts')
    // The sums file's own dialect, where it differs from the amounts' text:
    // --sums-delimiter, --sums-encoding (sumsEncodingShown as given),
    // --sums-decimal and --sums-sheet.
    std::optional<char> sumsDelimiter;
    std::optional<std::string> sumsEncoding;
    std::string sumsEncodingShown;
    std::optional<std::string> sumsDecimal;
    std::optional<std::string> sumsSheet;
    std::optional<std::int64_t> candidates; // --candidates=N per sum (default kDefaultCandidates)
    std::optional<std::int64_t> work;       // --work=N: the work limit of each search
    // --jobs: JSON Lines jobs on standard input, one result line each.
    bool jobs = false;
    // --threads=N (1..1024): the threads the sums of a statement and the jobs
    // are searched on; absent: every core the process may use.
    std::optional<int> threads;

    // The rows' other cells (cli/row_columns.h): columns of the amounts' CSV
    // text and of the sums', each N|NAME as --column names one.
    std::optional<std::string> labelColumn;          // --label-column: each amount's label
    std::optional<std::string> groupColumn;          // --group-column: its customer or vendor
    std::optional<std::string> dateColumn;           // --date-column: its date
    std::optional<std::string> sumsLabelColumn;      // --sums-label-column
    std::optional<std::string> sumsGroupColumn;      // --sums-group-column
    std::optional<std::string> sumsDateColumn;       // --sums-date-column
    std::optional<std::string> sumsReferenceColumn;  // --sums-reference-column: text naming labels
    std::optional<std::string> group;                // --group=TEXT: one sum over that group's amounts
    std::optional<std::int64_t> days;                // --days=N: amounts at most N days before the sum
    std::optional<std::string> dateFormat;           // --date-format=dmy|mdy|ymd
    std::optional<std::string> prefer;               // --prefer=run|fewest|oldest
    std::optional<std::string> fee;                  // --fee=MAX: a payment short by up to MAX (statement/fee.h)
    std::optional<std::string> discount;             // --discount=PERCENT: amounts paid less a cash discount
    // A job's cells given as lists (--jobs only; none on the command line).
    JobCells jobCells;
    // The file --input names; none for standard input (also "--input=-").
    std::optional<std::string> inputFile() const {
        return input && *input != kStandardInputName ? input : std::nullopt;
    }

    // Several sums were asked for, by any of the three options.
    bool statement() const { return !sums.empty() || sumsInput.has_value() || sumsColumn.has_value(); }

    // The amounts come from a CSV text: --csv, or --input-kind=csv.
    bool readsCsv() const { return csv || inputKind == "csv"; }
    // The amounts may come from a file whose kind its content tells (a
    // spreadsheet or a statement): --input or --input-kind name one.
    bool mayReadTable() const { return input.has_value() || (inputKind && *inputKind != "lines" && *inputKind != "csv"); }

    bool operator==(const CliOptions&) const = default;
};

// The candidates per sum without --candidates.
inline constexpr std::int64_t kDefaultCandidates = 100;
// The most --candidates takes.
inline constexpr std::int64_t kMostCandidates = 1'000'000;
// The most tests --work may allow the search for the best assignment: a
// million million, hours of work at the search's pace (far past the default
// of 50 million); a larger N is a usage error, never taken as "no bound".
inline constexpr std::int64_t kMostWork = 1'000'000'000'000;
// The separator of the texts of --sums: never a decimal separator.
inline constexpr char kSumsSeparator = ';';

enum class Action { Run, Help, Version, UsageError };

struct ParsedArguments {
    Action action = Action::Run;
    CliOptions options;
    std::string error;  // for UsageError: what was wrong, e.g. unknown option "--foo"
};

// Parses the arguments after the program name, left to right; the first
// --help (-h), --version (-V) or mistake decides, and then the options are
// checked against each other. Strict:
//   {"--sum=30", "10", "20"}       -> Run, sum "30", amounts {"10", "20"}
//   {"--sum", "-30", "-3"}         -> Run, sum "-30", amounts {"-3"}
//   {"--sum=1", "--", "--max=2"}   -> Run, amounts {"--max=2"}
//   {"--max=0"} / {"--max=1.5"}    -> UsageError (N is a whole number from 1 up)
//   {"--max=99999999999999999999"} -> Run, maxMatches = INT64_MAX (no limit in effect)
//   {"--sum"} / {"--sum", "--max=1"} -> UsageError: "--sum" needs a value
//   {"--sum=1", "--sum=2"}         -> UsageError: given twice (flags too: "--csv --csv")
//   {"--frob"} / {"--help=x"}      -> UsageError: unknown option
//   {"--csv", "--column=Amount"}   -> Run, csv, column "Amount"
//   {"--column=2"}                 -> UsageError: "--column" needs "--csv"
//   {"--csv", "5"}                 -> UsageError: amounts are read from the CSV text
//   {"--delimiter=;;"} / {"--decimal=;"} / {"--format=xml"} -> UsageError
//   {"--count", "--sum=1"}         -> Run, count
//   {"--count", "--max=1"} / {"--count=1"} -> UsageError
//   {"--limit=40"} -> Run, limit 40     {"--limit=10001"} / {"--limit=30"} -> UsageError
//   {"--items=2..5"} -> items {2, 5}; "..5" -> {1, 5}; "2.." -> {2, 10000}
//   {"--items=5..2"} / {"--items=3"} / {"--items=0..2"} -> UsageError
//   {"--nearest=3"} -> nearest 3; {"--nearest=0"}, with --max or --count -> UsageError
//   {"--records=3..10"} -> records {3, 10}; "..10" -> {1, 10}; "3.." -> {3, LONG_MAX}
//   {"--records=10..3"} / {"--records=0..3"} / {"--records=3"} -> UsageError
//   {"--csv", "--column=Debit,Credit"} -> column "Debit,Credit"; "Debit," -> UsageError
//   {"--encoding=latin1"} -> encoding "ISO-8859-1"; "cp1252" -> "CP1252";
//   "utf-8" -> none; "klingon" -> UsageError
//   {"--sums=30;12,5"} -> sums {"30", "12,5"}; {"--sums=30;;5"} / {"--sums="} -> UsageError
//   {"--sums=30", "--sum=30"} / with --max, --count or --nearest -> UsageError
//   {"--csv", "--sums-column=Paid"} -> Run, sums from the amounts' CSV text
//   {"--sums-column=2"} -> UsageError: needs "--csv"; {"--candidates=5"} alone -> UsageError
//   {"--input=a.xlsx", "--column=Amount"} -> Run (the kind is told by the content);
//   {"--input-kind=xls"} / {"--csv", "--input-kind=ods"} / {"--sheet=2"} alone -> UsageError
//   {"--sums-input=p.csv", "--sums-delimiter=;"} -> Run; {"--sums-decimal=,"} alone -> UsageError
//   {"--jobs"} -> Run, jobs; with any other option but --threads or an amount -> UsageError
//   {"--threads=4"} -> threads 4; {"--threads=0"} / {"--threads=1025"} / {"--threads=x"} -> UsageError
//   {"-h"} -> Help   {"-V"} -> Version   {"--", "-h"} -> Run, amounts {"-h"}
//   {"-"} / {"--input=-"} -> Run, input "-" (standard input); {"5", "-"} -> amounts {"5", "-"}
//   {"--skip-rows=Total", "--skip-rows=Summe"} -> skipRows {"Total", "Summe"}
std::vector<std::string_view> argumentsOf(int argc, const char* const* argv);
ParsedArguments parseArguments(std::span<const std::string_view> args);
// The same for a job of --jobs, whose lists beside its amounts and sums
// (`cells`) are checked with the options.
ParsedArguments parseArguments(std::span<const std::string_view> args, const JobCells& cells);

// Parses N of --max: digits only, at least 1; saturates at INT64_MAX.
//   "1" -> 1, "007" -> 7, "0" -> none, "" -> none, "+1" -> none, "1e3" -> none
std::optional<std::int64_t> parseMaxMatches(std::string_view text);

// The two columns of --column=A,B, or none when the value names one column.
//   "Debit,Credit" -> {"Debit", "Credit"}    "3,4" -> {"3", "4"}    "Amount" -> none
std::optional<std::pair<std::string, std::string>> splitColumns(std::string_view value);

// The iconv name of an encoding named on the command line; none for UTF-8.
//   "latin1", "Latin-1", "iso-8859-1" -> "ISO-8859-1"   "cp1252", "windows-1252" -> "CP1252"
//   "utf-16" -> "UTF-16"   "utf-8", "UTF8" -> none   "ISO-8859-15" -> "ISO-8859-15"
std::optional<std::string> iconvName(std::string_view name);

// The value of --delimiter: one character other than a quote, CR or LF, or
// "tab" / "\t" for the tab character.
//   "," -> ','   ";" -> ';'   "\t" (one tab byte) -> '\t'   "tab" -> '\t'
//   "" / ";;" / "\"" / "\n" -> none
std::optional<char> parseDelimiter(std::string_view text);

// "usage: quorvane-cli --sum=TEXT [--variance=TEXT] [--max=N] [--] [AMOUNT ...]"
std::string usageLine();
// The full --help text, ending in a newline.
std::string helpText();
// "quorvane-cli <version>\n"
std::string versionText();
// The long options, one per line ("--sum=", "--csv", ...: a "=" when the
// option takes a value), for the shell completion's test.
std::vector<std::string> optionNames();

}  // namespace quorvane::cli
