#pragma once
// quorvane-cli with several sums: the sums read from --sums, a file or a CSV
// column; each sum's candidates from the search run, the best assignment,
// and what is written of it.

#include "amount/exact_decimal.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cli/arguments.h"
#include "cli/byte_source.h"
#include "cli/csv_reader.h"
#include "cli/row_columns.h"
#include "cli/statement_writer.h"
#include "statement/narrowing.h"
#include "statement/search_candidates.h"

namespace quorvane::cli {

// A sum and where the user finds it: its position in --sums, its line or its
// CSV row. `text` as given; `plain` as searched (after --clean).
struct SumText {
    long row = 0;
    std::string text;
    std::string plain;
    RowCells cells{};  // its label, group, date and reference, where read
    // How a message names it where it comes from a file: "payments.csv row 3",
    // "sums.txt line 2"; empty: "sum N".
    std::string where;
};

// A sums input that holds no sum as a line, or a sum that cannot be
// searched: what() is the message, "sums line 3: a line longer than 1 MiB
// is no sum", "sum 2 \"1000000000001\" cannot be searched: the totals to be
// searched span 1.0E12 units of 1; at most 2.3E8 can be searched over 46
// amounts".
class SumsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// {"30", "12.5"} -> {1, "30"}, {2, "12.5"}
std::vector<SumText> sumsOfList(const std::vector<std::string>& texts);
// One sum per line, blank lines skipped: "30\n\n12.5\n" -> {1, "30"}, {3, "12.5"}.
std::vector<SumText> sumsOfLines(ByteSource& source);
// The non-empty cells of one column; rows as readCsvColumn counts them.
// The rows of totals and balances are left out unless `keepTotalRows`.
// With `beside`, each sum's cells of those columns (settings.beside holds
// them); a date that is no date throws SumsError naming its row.
std::vector<SumText> sumsOfCsv(ByteSource& source, const CsvSettings& settings, bool keepTotalRows = false,
                               const BesideColumns* beside = nullptr, const CliOptions* options = nullptr);

// A text in memory as a source (it must outlive the source).
class TextSource : public ByteSource {
public:
    explicit TextSource(const std::string& text) : text_(text) {}
    std::size_t read(char* buffer, std::size_t size) override;

private:
    const std::string& text_;
    std::size_t at_ = 0;
};

// The whole of a source. Throws ReadError.
std::string readAll(ByteSource& source);

// The sums are a column of the amounts' CSV text on standard input
// (--sums-column without --sums-input or --input): that text is read once,
// into memory, for both.
bool sumsShareTheAmountsText(const CliOptions& options);

// The sums as the options say: --sums, --sums-input (lines, or with --csv
// the --sums-column, default 1; a spreadsheet's or statement's column, a
// statement's default "amount"; in the file's own dialect: --sums-delimiter,
// --sums-encoding, --sums-decimal, --sums-sheet, each defaulting to the
// amounts'), or the --sums-column of the amounts' input: `shared` (its
// bytes) when it was read from standard input, else --input again.
// Throws ReadError, CsvError, SumsError; those about the sums file name it:
// "payments.csv row 3: a quoted field has no closing quote ...".
std::vector<SumText> readSums(const CliOptions& options, const std::string* shared);

// With --clean each sum is cleaned as an amount is; then each is read as a
// number. What is wrong with the first that cannot be, or nothing:
//   sums file line 1 "Paid" -> "sum 1 \"Paid\": 'Paid' is not a valid floating point value.
//   (a header? --csv --sums-column=Paid reads the sums below it)"
std::optional<std::string> cleanSums(std::vector<SumText>& sums, const CliOptions& options);

// An amount of the numbers list: where the user finds it, its text as given
// and as listed (after --clean).
struct ListedAmount {
    long row = 0;
    std::string text;
    std::string listed;
};

struct StatementRequest {
    std::vector<ListedAmount> amounts;
    std::vector<SumText> sums;
    std::string variance = "0";
    std::pair<int, int> items{1, statement::kAnyCount};
    std::int64_t candidates = 100;
    std::int64_t work = 0;  // the work limit of each search
    statement::StopRequest stop;  // asked between matches: true ends the run with Interrupted
    bool binaryOnly = false;      // --binary-only: the 48-bit test alone (up to 40 amounts)
    // --threads: the sums searched side by side on up to this many threads
    // (up to 40 amounts; past 40 the sums share rows that are worked out as
    // they are walked, and one thread searches them). The result is the same.
    int threads = 1;
    // What the rows carry besides the amounts (cli/row_columns.h): one per
    // amount and one per sum, or none at all; how they narrow each sum, and
    // which of a sum's matches come first.
    std::vector<statement::AmountFacts> amountFacts;
    std::vector<statement::SumFacts> sumFacts;
    statement::Narrowing narrowing;
    statement::Preference preference = statement::Preference::Run;
    std::optional<std::string> fee;  // --fee: each sum may fall short of its amounts by up to this
    // --discount: each amount may be paid less this percentage (statement/discount_candidates.h).
    struct Discount {
        ExactDecimal percent;
    };
    std::optional<Discount> discount;
};

struct StatementResult {
    std::vector<StatementSum> sums;
    StatementSummary summary;
    int rounds = 0;  // the rounds of searching again over the free amounts that gained a sum
    bool allMatched() const { return summary.matched == summary.sums; }
};

// The candidates of each sum in order over the amounts it may take, then
// the assignment, searching again over the amounts left free while that
// gains a sum (statement/full_assignment.h). A text that is
// no number or a total out of range throws the run's AmountError, after
// `say` was told which sum's search met it ("in the search for sum 2 \"x\":");
// past 40 amounts a sum whose totals span too much to hold throws SumsError
// naming the sum and the span, and --binary-only throws SumsError before any
// search ("\"--binary-only\" takes up to 40 amounts: ...", as for one sum).
//   amounts 10, 20, 30; sums 30, 30 -> sum 1 {30.00} ambiguous, sum 2
//   {10.00, 20.00} ambiguous; nothing unused; 2 of 2 matched
StatementResult runStatement(const StatementRequest& request, const std::function<void(const std::string&)>& say);

}  // namespace quorvane::cli
