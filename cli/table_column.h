#pragma once
// One column of a table a reader of readers/ made (a spreadsheet's sheet,
// a statement's entries), picked and passed on as a CSV text's column is
// (cli/csv_reader.h): by its number, or by its name (a statement's fixed
// column names; in a spreadsheet the header is the first row holding the
// name), two columns for debit and credit, --header and --skip-rows, and a
// row's total label (cli/total_rows.h) told as a CSV record's is. Rows
// keep the reader's numbers: the spreadsheet's own, a statement entry's
// position.

#include <functional>
#include <string>

#include "cli/csv_reader.h"
#include "readers/table.h"

namespace quorvane::cli {

// A cell of the column; `numeric` when it is a number cell of the source,
// whose text is then written with `separator` as its decimal separator
// ("1250.5" -> "1250,5" for ",").
struct TableCell : CsvCell {
    bool numeric = false;
};

// Calls `take` for each non-empty cell of the column in order; stops when
// it returns false. Throws CsvError as readCsvColumn does, naming rows:
//   "no column is named \"Amount\"; the columns are \"amount\", \"date\", ..."
//   "no row has a cell \"Betrag\"; row 1, the row with the most cells, holds \"Date\", \"Amount\""
//   "column 9 does not exist: no row has more than 6 cells"
void readTableColumn(const readers::Table& table, const CsvSettings& settings, const std::string& separator,
                     const std::function<bool(const TableCell&)>& take);

}  // namespace quorvane::cli
