#pragma once
// One column of a CSV text (RFC 4180: quoted fields, doubled quotes,
// separators and line breaks inside quotes, CRLF or LF line ends, a UTF-8
// byte-order mark), read with libcsv in strict mode.
//
// Rows are counted as a spreadsheet shows them: every record is a row, a
// blank line too, and a record whose quoted field spans lines is one row.
// The column is picked by its number from 1, or by the text of a header cell
// (the first record is then the header). Cells of the column that are empty
// are skipped, and so are records too short to reach it (a spreadsheet shows
// them as empty cells).

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "cli/byte_source.h"

namespace quorvane::cli {

inline constexpr std::size_t kMaxFieldBytes = std::size_t{1} << 20;  // 1 MiB

struct CsvSettings {
    char delimiter = ',';
    std::optional<std::size_t> columnNumber;  // from 1; used when columnName is empty
    std::string columnName;                    // the header cell's text, spaces around it ignored
    bool header = false;                       // with a number: skip the first record
};

// A text that is no CSV, or lacks the column. what() is the message:
//   "row 3: a quoted field has no closing quote"
//   "column 4 does not exist: no record has more than 2 fields"
class CsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CsvCell {
    long row = 0;       // the record's row, the header being row 1
    std::string text;   // exactly as in the text, quotes removed
};

// Reads the source to its end, calling `take` for each non-empty cell of the
// column in order; reading stops early when `take` returns false. Throws
// CsvError for:
//   an unterminated quote or a quote inside an unquoted field ("row N: ...")
//   a field longer than kMaxFieldBytes ("row N: a field longer than 1 MiB")
//   a byte that is not UTF-8 ("row N, column C: ... not UTF-8")
//   a header name found in no header cell, or in two
//   a column number no record reaches
// and ReadError from the source. With a header, the header's cells are never
// passed to `take`.
//   "Date,Amount\r\n1.1.,10\r\n2.1.,\"1,5\"\r\n"  name "Amount"
//       -> {2, "10"}, {3, "1,5"}
//   "\xEF\xBB\xBF" "a;b\n\n5;6\n"  delimiter ';', number 2, header
//       -> {3, "6"}
void readCsvColumn(ByteSource& source, const CsvSettings& settings,
                   const std::function<bool(const CsvCell&)>& take);

}  // namespace quorvane::cli
