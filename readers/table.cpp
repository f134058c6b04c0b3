#include "readers/read_table.h"
#include "readers/table.h"

namespace quorvane::readers {

TableRow statementRow(long number, const StatementEntry& entry) {
    TableRow row;
    row.number = number;
    row.cells = {entry.amount, entry.date, entry.valueDate, entry.reference, entry.name, entry.id};
    row.numeric = {true, false, false, false, false, false};
    return row;
}

Table readTable(FileKind kind, std::string_view bytes, const TableOptions& options) {
    switch (kind) {
    case FileKind::Xlsx: return readXlsx(bytes, options);
    case FileKind::Ods: return readOds(bytes, options);
    case FileKind::Camt: return readCamt(bytes);
    case FileKind::Mt940: return readMt940(bytes);
    case FileKind::Ofx: return readOfx(bytes);
    case FileKind::Lines:
    case FileKind::Csv: break;
    }
    throw TableError(kindDescription(kind) + " is read as it streams, not as a table");
}

}  // namespace quorvane::readers
