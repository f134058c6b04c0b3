#pragma once
// The cells a row carries besides its amount, as quorvane-cli reads them: a
// label (the invoice number), a group (the customer or vendor), a date, and
// for a sum a reference text. They come from columns of the CSV texts
// (--label-column, --group-column, --date-column and the sums' --sums-...
// columns) or, in --jobs, from lists beside a job's amounts and sums; this
// unit says which columns are read, checks the options against each other,
// and turns the cells into what narrows the statement (statement/narrowing.h).

#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/csv_reader.h"
#include "statement/dates.h"
#include "statement/narrowing.h"

namespace quorvane::cli {

// One row's cells beside its amount; "" where a cell is empty or not read.
struct RowCells {
    std::string label;
    std::string group;
    std::string date;
    std::string reference;  // sums only
};

// The columns read beside the amount (or the sum), in the order
// CsvCell::beside gives their cells, and where each kind is among them.
struct BesideColumns {
    std::vector<CsvColumn> columns;
    std::vector<std::string> shown;  // each as the option names it ("Date", "3")
    int label = -1, group = -1, date = -1, reference = -1;

    RowCells cellsOf(const std::vector<std::string>& beside) const;
};

// --label-column, --group-column, --date-column (for one sum, the group
// only where --group asks for one).
BesideColumns amountColumns(const CliOptions& options);
// --sums-label-column, --sums-group-column, --sums-date-column, --sums-reference-column.
BesideColumns sumColumns(const CliOptions& options);

// The first mistake of the options about the rows' cells, as a usage error:
//   --group-column without --sums-group-column (several sums) or --group (one):
//     "\"--group-column\" needs \"--sums-group-column\""
//   --days, --date-format or --prefer=oldest without dates:
//     "\"--days\" needs the dates (\"--date-column\" and \"--sums-date-column\")"
//   a column option without --csv, a sums' column for one sum or for --sums,
//   --sums-reference-column without the amounts' labels, --prefer for one sum.
// The same rules hold for a job's lists (JobCells) as for the columns.
std::optional<std::string> rowColumnsMistake(const CliOptions& options);

statement::DateOrder dateOrderOf(const CliOptions& options);

// What is wrong with a row's date, `place` naming where it stands
// ("column \"Date\"", "\"dates\""): "column \"Date\": \"31.02.2026\" is
// not a date (2026-03-01, 01.03.2026)", "column 3 is empty: no date";
// nothing when it is a date.
std::optional<std::string> dateProblem(const std::string& place, const std::string& date,
                                       const CliOptions& options);
// "column \"Date\"" or "column 3": the date column as a message names it.
std::string datePlace(const BesideColumns& columns);

// A job's cells of its amount or sum number `index` (from 0).
RowCells jobAmountCells(const CliOptions& options, std::size_t index);
RowCells jobSumCells(const CliOptions& options, std::size_t index);

// With --group, whether the row's group is that one; true without it.
bool keptByGroup(const CliOptions& options, const RowCells& cells);

// How the options narrow each sum, and which of its matches come first.
statement::Narrowing narrowingOf(const CliOptions& options);
statement::Preference preferenceOf(const CliOptions& options);

// The facts of an amount's or a sum's cells (its date read, which
// dateProblem has checked).
statement::AmountFacts amountFactsOf(const RowCells& cells, const CliOptions& options);
statement::SumFacts sumFactsOf(const RowCells& cells, const CliOptions& options);

}  // namespace quorvane::cli
