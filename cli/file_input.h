#pragma once
// An input file (the amounts', or the sums') opened as its kind: a text
// read as it streams (one amount a line, or CSV), or a spreadsheet or bank
// statement read whole into a table by readers/. Unless a kind is forced,
// the content tells it: the first 64 KiB, or the whole of a ZIP archive.

#include <memory>
#include <optional>
#include <string>

#include "cli/byte_source.h"
#include "readers/file_kind.h"
#include "readers/table.h"

namespace quorvane::cli {

struct InputDialect {
    std::optional<readers::FileKind> forced;  // --input-kind
    bool csv = false;                         // --csv: a text is CSV, not one amount a line
    // iconv's name for a text's encoding; none for UTF-8, or UTF-16 when the
    // text begins with its byte-order mark.
    std::optional<std::string> encoding;
    std::string encodingShown;
    std::string sheet;                        // a spreadsheet's sheet, empty for the first
};

struct OpenedInput {
    readers::FileKind kind = readers::FileKind::Lines;
    std::unique_ptr<ByteSource> text;  // Lines and Csv: the text as UTF-8
    readers::Table table;              // every other kind
};

// `name` is how messages name the source ("\"ledger.xlsx\"", "standard
// input"); `detect` false reads a text as the dialect says without looking
// (a terminal's lines are read as they are typed). Throws ReadError, for a
// table also with what its reader found:
//   "cannot read \"stmt.xml\" as a camt bank statement: entry 3: the amount \"1O.00\" is no number"
// A file no reader takes is refused, saying what to do:
//   "cannot read \"old.xls\": it is an Excel 97-2003 workbook (.xls) or another Office 97-2003 file: save it as .xlsx, .ods or CSV"
// A ZIP archive forced to be read as text is refused, naming its kind:
//   "cannot read \"a.xlsx\" as a CSV text: it is an xlsx workbook (leave out --input-kind to read it as one)"
OpenedInput openInput(std::unique_ptr<ByteSource> raw, const InputDialect& dialect, const std::string& name,
                      bool detect);

}  // namespace quorvane::cli
