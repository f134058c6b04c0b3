#pragma once
// What every reader of a user's file hands back: a table of text cells.
// A row carries its number as the source shows it (a spreadsheet's row
// number, a statement entry's position), so a message can name the place
// the user finds it.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvane::readers {

struct TableRow {
    long number = 0;                  // as the source shows it, from 1
    std::vector<std::string> cells;   // UTF-8, exactly as the source holds them
    // Which cells hold a number written with "." as the decimal separator
    // whatever the regional settings (a spreadsheet's number cell, a
    // statement's amount): "1250.5", "-12.40". Same size as `cells`.
    std::vector<bool> numeric;
};

struct Table {
    // The column names when the kind fixes them (a bank statement's
    // "amount", "date", ...); empty when the header is one of the rows (a
    // spreadsheet: found by a column's name, as in a CSV text).
    std::vector<std::string> header;
    std::vector<TableRow> rows;       // in order; rows without cells left out
};

// A file that is not what its kind says, or that cannot be read as one.
// what() is the message, naming the place where it can:
//   "entry 3: the amount \"12x\" is no number"
//   "no sheet is named \"Ledger\"; the sheets are \"Open items\", \"2024\""
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The columns of a bank statement, in this order.
inline const std::vector<std::string>& statementColumns() {
    static const std::vector<std::string> columns{"amount", "date", "value_date", "reference", "name", "id"};
    return columns;
}

// One statement entry as a row: the amount signed (debits negative, "."
// decimals), dates as YYYY-MM-DD.
struct StatementEntry {
    std::string amount, date, valueDate, reference, name, id;
};
TableRow statementRow(long number, const StatementEntry& entry);

}  // namespace quorvane::readers
