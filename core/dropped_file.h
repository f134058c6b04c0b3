#pragma once
// A file dropped on the numbers list or on Edit1: what kind of file it is,
// told by its content, and how its rows reach the list. Whatever reads the
// file hands its rows over as the text of a paste (cells cut at tabs, rows
// at line breaks), so a dropped file gets the paste's column box, cleaning,
// limit of 30 and one message for what was left out. Nothing is read before
// the drop; a file that cannot be read gives one information box naming the
// file and the reason.

#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

enum class DroppedKind {
    Text,       // one amount a line, or cells cut at tabs: read as it is
    Csv,        // fields cut at "," or ";" (a CSV export)
    Workbook,   // a ZIP archive: an xlsx or ods workbook
    Statement,  // a bank statement: camt XML, OFX or MT940
    Binary,     // anything else that is no text (a NUL byte in it)
};

// The kind of a dropped file's bytes (its whole content; a UTF-8 byte-order
// mark and leading spaces are looked past).
//   "PK\3\4..."                          -> Workbook
//   "<?xml ...camt.053...", "OFXHEADER:100", "{1:F01...}:20:" -> Statement
//   "Date;Amount\n1.1.;5\n", "a,b\n1,2\n" -> Csv   (its first line cut into fields)
//   "12.50\n-3\n", "Amount\tNo\n5\t1\n", "1,60\n", "$1,337.30\n" -> Text
//   (a first line that is one amount, with either decimal separator, is no fields)
//   "\x00\x01..."                        -> Binary
DroppedKind KindOfDropped(std::string_view bytes);

// How the unreadable-file box names a kind: "an xlsx or ods workbook",
// "a bank statement", "no text file", "a CSV text", "a text".
std::string DroppedKindName(DroppedKind kind);

// The box for a file that cannot be read:
//   ("ledger.xlsx", "this window reads ...") ->
//     "\"ledger.xlsx\" cannot be read: this window reads ..."
std::string UnreadableFileMessage(std::string_view fileName, std::string_view reason);

// A text file's bytes as UTF-8: without its byte-order mark; empty with
// `problem` set when they are no UTF-8 ("the byte \xE4 at offset 7 is no
// UTF-8").
struct DroppedText {
    std::string text;
    std::string problem;
};
DroppedText TextOfDropped(std::string_view bytes);

// Rows of cells as the text of a paste: cells joined by tabs, rows by "\n";
// a tab or line break inside a cell becomes a space, so no cell is cut.
//   {{"Amount", "No"}, {"5", "1"}} -> "Amount\tNo\n5\t1\n"
//   {{"a\tb", "c\nd"}}             -> "a b\tc d\n"
std::string RowsAsPasteText(const std::vector<std::vector<std::string>>& rows);

}  // namespace quorvane
