#pragma once
// The amounts of a command, fed through Add as the window's user would: the
// text goes into Edit1 and Add is clicked. From the arguments, one amount a
// line, or a CSV column (a debit column's amounts made negative); with
// --clean each is made plain first, with --skip-invalid a refused one is
// told and passed over, and a row outside --records is passed over.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/amount_subject.h"
#include "cli/arguments.h"
#include "cli/byte_source.h"
#include "cli/command.h"
#include "cli/file_input.h"
#include "cli/messages.h"
#include "cli/row_columns.h"
#include "cli/terminal_window.h"
#include "core/state.h"

namespace quorvane::cli {

class AmountFeeder {
public:
    AmountFeeder(ReconcileState& state, TerminalWindow& window, const CliOptions& options, Messages& messages)
        : state_(state), window_(window), options_(options), messages_(messages) {}

    // One amount, named `where` in a message; false when the command stops
    // (refused without --skip-invalid). An amount of a row outside --records
    // is passed over. `negative`: a debit column's amount, made negative once
    // it is plain ("12.50" -> "-12.50"; "-12.50" stays). `hint` follows the
    // reason when it is refused.
    bool feed(const std::string& where, long row, const std::string& text, bool negative = false,
              const std::string& hint = "");

    // Reports an amount that is not added; true when the command goes on.
    bool refuse(const std::string& where, const std::string& text, const std::string& reason);

    // Rows passed over before feed: a line or an argument equal to
    // --skip-rows's text, a CSV row outside --records, a totals row.
    void skipRow() { ++skippedRows_; }
    void outsideRecords() { ++outsideRecords_; }
    void totalRow() { ++totalRows_; }

    const std::vector<SourceAmount>& added() const { return added_; }
    // Each added amount's cells beside it (cli/row_columns.h), slot by slot.
    const std::vector<RowCells>& cells() const { return cells_; }
    // Each added amount's text as listed (after --clean), slot by slot.
    const std::vector<std::string>& listed() const { return listed_; }
    // The cells of the amount just added.
    void keepCells(RowCells cells) { cells_.resize(added_.size()); cells_.back() = std::move(cells); }

    // Where nothing was added: what the command says, naming the source and
    // the rows left out, by reason.
    //   an empty standard input   -> "no amounts were read from standard input"
    //   "x", "y" with --skip-invalid
    //     -> "no amounts were read from standard input: 2 lines left out (not amounts, --skip-invalid)"
    //   rows 1-3 of "a.csv" outside --records=5..
    //     -> "no amounts were read from \"a.csv\": 3 rows left out (outside --records)"
    std::string nothingReadMessage() const;

private:
    std::optional<std::string> addAmount(const std::string& text);
    static std::optional<std::string> conversionProblem(const std::string& text);

    ReconcileState& state_;
    TerminalWindow& window_;
    const CliOptions& options_;
    Messages& messages_;
    std::vector<SourceAmount> added_;
    std::vector<RowCells> cells_;
    std::vector<std::string> listed_;
    long refused_ = 0;         // refused, passed over by --skip-invalid
    long outsideRecords_ = 0;  // outside --records
    long skippedRows_ = 0;     // equal to --skip-rows's text (lines and arguments)
    long totalRows_ = 0;       // a CSV's totals rows
};

// The command's input as UTF-8: --input's file or standard input, through
// --encoding's conversion where one is given.
std::unique_ptr<ByteSource> openSource(const CliOptions& options, const Streams& io);

// How the amounts' input is to be read: --input-kind, --csv, --encoding, --sheet.
InputDialect amountsDialect(const CliOptions& options);

// Every amount of the command, from its arguments or its input; false when
// the command stops (an amount refused without --skip-invalid).
bool addAll(AmountFeeder& feeder, const CliOptions& options, const Streams& io, Messages& messages);

// The same for several sums; where the sums come from the same CSV text as
// the amounts, that text is kept in `shared` for them.
bool addStatementAmounts(AmountFeeder& feeder, const CliOptions& options, const Streams& io, Messages& messages,
                         std::string& shared);

// After a search over --column=DEBIT,CREDIT that found nothing for a
// positive sum (the first of `unmatched`, the sums without a match): the
// note on the sign of the first column's amounts.
void sayDebitCreditNote(const CliOptions& options, const std::vector<std::string>& unmatched, Messages& messages);

}  // namespace quorvane::cli
