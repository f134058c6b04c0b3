#pragma once
// What a message about an amount says of the way to read it: the option
// that fixes it, where one does, after the reason.

#include <optional>
#include <string>

#include "cli/arguments.h"
#include "cli/csv_reader.h"

namespace quorvane::cli {

// After "an amount holds only digits, ...": the option that reads `text`,
// in the separator in force (`options` give --clean):
//   ".", "-187,40"  -> " (the decimal separator in force is \".\"; with --decimal=, \"-187,40\" is read as a number)"
//   ".", "£84.20"   -> " (with --clean \"£84.20\" is read as 84.20)"
//   ".", "1.234,56" -> " (with --clean --decimal=, \"1.234,56\" is read as 1234,56)"
//   with --clean, ".", "1.608,49 €" -> " (with --decimal=, \"1.608,49 €\" is read as 1608,49)"
//   "x"             -> ""
std::string readingHint(const std::string& text, const CliOptions& options);

// After "Maximum number of items reached": the limit in force and the way past it.
//   30 -> " (the limit in force is 30 amounts; --limit=N takes up to 10000)"
//   10000 -> " (the limit in force is 10000 amounts, the most --limit takes)"
std::string limitHint(int limit);

// For an amount argument that is the name of an existing file:
//   "ledger.csv" -> " (a file of that name exists: --input=ledger.csv reads it)"; else "".
std::string fileArgumentHint(const std::string& text);

// The message that stops a CSV column whose cell looks like a fragment of a
// number split at its decimal comma: read with "," as the separator, the
// cell is two digits after a cell holding ";" or a tab and a whole number
// after the last of them (or the cell is that, and the next is the two digits):
//   delimiter ',', row 2, before "2024-01-02;-187", "40"
//   -> "row 2 \"40\" looks like the cents of \"2024-01-02;-187,40\" split at its decimal comma: the
//       fields are separated by \";\" (--delimiter=\";\") and \",\" is the decimal separator (--decimal=,)"
//   the cell "2024-01-02;-187" before "40" -> "row 2 \"2024-01-02;-187\" looks like a part of ..."
//   delimiter ';', or before "2024-01-02" (no ";"), or before "Rent; flat 3" -> none
std::optional<std::string> splitNumberMessage(const CsvCell& cell, char delimiter);

// After a search over --column=DEBIT,CREDIT found nothing for the positive
// sum `sum`: the first column's amounts were negative.
//   "Debit,Credit", "2000" -> "no match: --column=Debit,Credit takes the \"Debit\" amounts as
//   negative, so money paid out is a negative sum (--sum=-2000)"
//   "Debit,Credit", "-2000" / "Amount", "2000" -> none
std::optional<std::string> debitCreditNote(const CliOptions& options, const std::string& sum);

}  // namespace quorvane::cli
