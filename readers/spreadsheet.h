#pragma once
// What the xlsx and ods readers share: choosing the sheet, and the dates.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "readers/table.h"

namespace quorvane::readers {

// The index of the sheet `wanted` names among `names` (in the workbook's
// order): empty is the first; all digits its number from 1; otherwise its
// name, exactly or else in any case. Throws TableError:
//   ("3", {"A", "B"}) -> "the workbook has 2 sheets, not 3"
//   ("Open", {"A", "B"}) -> "no sheet is named \"Open\"; the sheets are \"A\", \"B\""
std::size_t chooseSheet(const std::string& wanted, const std::vector<std::string>& names);

// The date of a day counted from 1970-01-01 (day 0): 19723 -> "2024-01-01".
std::string dateOfDay(std::int64_t day);

// A spreadsheet's date serial as YYYY-MM-DD (the time of day left out).
// The 1900 system counts 1900-01-01 as day 1 and has a 29 February 1900
// (day 60); the 1904 system counts 1904-01-01 as day 0.
//   ("45292", false) -> "2024-01-01"   ("45292.75", false) -> "2024-01-01"
//   ("60", false) -> "1900-02-29"      ("0", true) -> "1904-01-01"
//   ("x", false) -> nothing
std::optional<std::string> dateOfSerial(const std::string& serial, bool from1904);

// Appends a cell to a row at column `index` (from 0), filling the columns
// before it with empty cells.
void putCell(TableRow& row, std::size_t index, std::string text, bool numeric);

}  // namespace quorvane::readers
