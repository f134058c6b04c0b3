#pragma once
// The kind of a file, told by its content: a ZIP holding a workbook is a
// spreadsheet, "<?xml" with a camt.05x namespace a bank statement,
// "OFXHEADER" or "<OFX>" an OFX file, ":20:" and ":61:" an MT940
// statement; anything else is text (one amount a line, or CSV when the user
// says so).

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::readers {

enum class FileKind { Lines, Csv, Xlsx, Ods, Camt, Mt940, Ofx };

// The kind of these bytes (the whole file: a ZIP's members decide), or
// nothing for text. A ZIP holding no workbook is FileKind::Xlsx's reader's
// business: it says so. A file beginning with a UTF-8 byte-order mark or
// spaces is looked at after them.
//   "PK\3\4..." holding xl/workbook.xml -> Xlsx; holding mimetype
//   "application/vnd.oasis.opendocument.spreadsheet" -> Ods
//   "<?xml ...><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">" -> Camt
//   "OFXHEADER:100\n..." / "<?xml ...?><?OFX ...?><OFX>" -> Ofx
//   "{1:F01...}{4:\n:20:STMT\n...:61:..." -> Mt940
//   "Date,Amount\n" / "12.50\n" -> nothing
std::optional<FileKind> recognisedKind(std::string_view bytes);

// A ZIP archive's first bytes ("PK\3\4", or "PK\5\6" for an empty one).
bool looksLikeZip(std::string_view bytes);

// A kind of file that holds no text to read and that no reader takes, with
// what to do instead; nothing for any other bytes.
//   "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1..." -> "an Excel 97-2003 workbook (.xls) or another
//       Office 97-2003 file: save it as .xlsx, .ods or CSV"
//   "%PDF-1.7..." -> "a PDF document: export the statement as camt, MT940, OFX or CSV"
std::optional<std::string> unreadableKind(std::string_view bytes);

// The kind named by --input-kind: "lines", "csv", "xlsx", "ods", "camt",
// "mt940", "ofx"; nothing for another name.
std::optional<FileKind> kindNamed(std::string_view name);

// How a message names the kind: "an xlsx workbook", "an ods spreadsheet",
// "a camt bank statement", "an MT940 statement", "an OFX statement",
// "a CSV text", "a text of one amount a line".
std::string kindDescription(FileKind kind);

// A bank statement: its columns are statementColumns(), its default
// amount column "amount".
bool isStatement(FileKind kind);
// A kind read into a Table (not a text read as it streams).
bool isTable(FileKind kind);

}  // namespace quorvane::readers
