#pragma once
// Reads a whole file of a table kind (spreadsheet or statement) into a
// Table, by the reader of its kind.

#include <optional>
#include <string>
#include <string_view>

#include "readers/file_kind.h"
#include "readers/table.h"

namespace quorvane::readers {

struct TableOptions {
    // A spreadsheet's sheet: its name, or its number from 1 ("2"); empty
    // for the first sheet.
    std::string sheet;
};

// Throws TableError. `kind` must be one for which isTable() holds.
Table readTable(FileKind kind, std::string_view bytes, const TableOptions& options = {});

// The readers of each kind; the same contract.
Table readXlsx(std::string_view bytes, const TableOptions& options);
Table readOds(std::string_view bytes, const TableOptions& options);
Table readCamt(std::string_view bytes);
Table readMt940(std::string_view bytes);
Table readOfx(std::string_view bytes);

}  // namespace quorvane::readers
