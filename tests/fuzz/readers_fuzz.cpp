// Fuzz target: the readers of readers/ on any bytes.
//   byte 0: the kind read (0 xlsx, 1 ods, 2 camt, 3 MT940, 4 OFX, modulo 5)
//   the rest: the file
// Properties, from the contracts in readers/read_table.h and readers/table.h:
// - recognisedKind never throws;
// - readTable returns a table or throws TableError, nothing else;
// - every row has as many number marks as cells, and rows come in order of
//   their numbers, each from 1 up;
// - a statement has its six columns and six cells in every row, its amount
//   plain digits with at most one "." and a leading "-".

#include <cstddef>
#include <cstdint>
#include <string>

#include "readers/read_table.h"
#include "tests/fuzz/fuzz_check.h"

namespace quorvane::fuzz {
namespace {

using readers::FileKind;

bool plainAmount(const std::string& text) {
    std::size_t at = text.starts_with('-') ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; at < text.size(); ++at) {
        if (text[at] >= '0' && text[at] <= '9') digit = true;
        else if (text[at] == '.' && !point) point = true;
        else return false;
    }
    return digit;
}

void checkTable(const readers::Table& table, FileKind kind, const std::string& bytes) {
    long last = 0;
    for (const readers::TableRow& row : table.rows) {
        check(row.cells.size() == row.numeric.size(), "a row's marks differ from its cells: " + visible(bytes));
        check(row.number > last, "rows out of order at " + std::to_string(row.number) + ": " + visible(bytes));
        last = row.number;
        if (readers::isStatement(kind)) {
            check(row.cells.size() == 6, "a statement row without its six cells: " + visible(bytes));
            check(plainAmount(row.cells[0]), "a statement amount \"" + visible(row.cells[0]) + "\" is not plain");
        }
    }
    if (readers::isStatement(kind)) check(table.header == readers::statementColumns(), "a statement's header");
}

}  // namespace
}  // namespace quorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane;
    if (size == 0) return 0;
    constexpr readers::FileKind kKinds[] = {readers::FileKind::Xlsx, readers::FileKind::Ods, readers::FileKind::Camt,
                                            readers::FileKind::Mt940, readers::FileKind::Ofx};
    const readers::FileKind kind = kKinds[data[0] % 5];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    (void)readers::recognisedKind(bytes);
    try {
        fuzz::checkTable(readers::readTable(kind, bytes, {}), kind, bytes);
    } catch (const readers::TableError&) {
        // A file that is not of its kind: said, not crashed on.
    }
    return 0;
}
