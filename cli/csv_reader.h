#pragma once
// One column of a CSV text (RFC 4180: quoted fields, doubled quotes,
// separators and line breaks inside quotes, CRLF or LF line ends, a UTF-8
// byte-order mark), read with libcsv in strict mode.
//
// Rows are counted as a spreadsheet shows them: every record is a row, a
// blank line too, and a record whose quoted field spans lines is one row.
// The column is picked by its number from 1, or by the text of a header cell
// (the header is then the first record holding it), or two columns of which
// each row fills one (debit and credit). Cells of the column that are empty
// or hold only spaces are skipped, and so are records too short to reach it
// (a spreadsheet shows them as empty cells).

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/byte_source.h"

namespace quorvane::cli {

inline constexpr std::size_t kMaxFieldBytes = std::size_t{1} << 20;  // 1 MiB

// A column of the text: its number from 1, or the text of its header cell.
struct CsvColumn {
    std::optional<std::size_t> number;
    std::string name;  // used when not empty
};

struct CsvSettings {
    char delimiter = ',';
    std::optional<std::size_t> columnNumber;  // from 1; used when columnName is empty
    std::string columnName;                    // the header cell's text (see cellTextEquals)
    // A second column (debit and credit): a row's amount is the non-empty one
    // of the two cells; the cells of this column come with `column` 2.
    std::optional<CsvColumn> second;
    bool header = false;                       // with numbers: skip the first record
    // Columns read beside the amount's (a label, a customer, a date): each
    // record's cells of them come with its cell, in this order. A named one
    // must be in the header, a numbered one reached by some record.
    std::vector<CsvColumn> beside;
    // What a message about a missing column beside names the text by
    // ("ledger.csv", "standard input"); "" names none.
    std::string sourceName;
    // Records holding a cell equal to one of these (see cellTextEquals) are
    // skipped: "VOID" leaves out a ledger's voided rows.
    std::vector<std::string> skipTexts;
};

// A text that is no CSV, or lacks the column. what() is the message:
//   "row 3: a quoted field has no closing quote"
//   "column 4 does not exist: no record has more than 2 fields"
class CsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CsvCell {
    long row = 0;          // the record's row, the first record being row 1
    std::string text;      // exactly as in the text, quotes removed
    int column = 1;        // 1, or 2 for the cell of CsvSettings::second
    std::string otherText;  // with two columns: the other column's text when it is not empty too
    std::size_t fields = 0;  // the number of cells of the record
    // The record's cells of CsvSettings::beside, in order: as in the text,
    // "" for a cell that is empty, spaces only, or beyond the record's end.
    std::vector<std::string> beside;
    // The first other cell of the record that labels it a total or a
    // balance (see isTotalLabel in cli/total_rows.h); empty when none does.
    std::string totalLabel;
    // The cells before and after the amount's cell in the record (their
    // first 64 bytes), empty at either end: they tell a number split at its
    // decimal comma ("2024-01-02;-187", "40").
    std::string before;
    std::string after;
};

// A cell holding `text`: the same letters, A to Z in either case, with the
// spaces around either ignored.
//   ("  Amount ", "amount") -> true    ("TOTAL", "Total:") -> false
bool cellTextEquals(std::string_view cell, std::string_view text);

// A cell counted as empty: nothing, or spaces and tabs only.
bool isEmptyCell(std::string_view cell);

// The separator a one-cell record seems to be split by: ';', tab, or ','
// (twice at least: "1,60" is a decimal comma), the first of them, other than
// `delimiter`, that splits off a part looking like a number or a date; 0 for
// none.
//   ("2024-01-02;Rent;12.50", ',') -> ';'    ("a,1,2", ';') -> ','
//   ("1,60", ';') -> 0    ("\x1b]0;owned", ',') -> 0    ("1.10", ',') -> 0
char likelyDelimiter(std::string_view text, char delimiter);

// What a message says of a likely separator: "try --delimiter=\";\"" or
// "try --delimiter=tab".
std::string delimiterHint(char likely);

// Reads the source to its end, calling `take` for each non-empty cell of the
// column in order (spaces only count as empty); reading stops early when
// `take` returns false. With a column given by its header's text, the header
// is the first record holding a cell equal to it; the records above it (an
// export's account lines) are skipped, and the header's cells are never
// passed to `take`. Throws CsvError for:
//   an unterminated quote or a quote inside an unquoted field ("row N: ...")
//   a field longer than kMaxFieldBytes ("row N: a field longer than 1 MiB")
//   a byte that is not UTF-8 ("row N, column C: ... not UTF-8"; a byte
//   from 0x80 to 0x9F, a Windows-1252 sign such as "€", names cp1252 first)
//   a header name found in no record (the message lists the cells of the
//   record with the most cells, the likely header), or twice in the header
//   a column number no record reaches
// and ReadError from the source.
//   "Date,Amount\r\n1.1.,10\r\n2.1.,\"1,5\"\r\n"  name "Amount"
//       -> {2, "10"}, {3, "1,5"}
//   "Account;DE12\n\nDate;amount\n1.1.;5\nTOTAL;5\n"  ';', name "Amount"
//       -> {4, "5"}, {5, "5", totalLabel "TOTAL"}
//   "\xEF\xBB\xBF" "a;b\n\n5;6\n"  delimiter ';', number 2, header
//       -> {3, "6"}
void readCsvColumn(ByteSource& source, const CsvSettings& settings,
                   const std::function<bool(const CsvCell&)>& take);

}  // namespace quorvane::cli
