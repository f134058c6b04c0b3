#include "cli/csv_table.h"

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>

#include "cli/byte_source.h"
#include "cli/csv_reader.h"
#include "cli/text_sniffer.h"
#include "core/dropped_file.h"

namespace quorvane::cli {

namespace {

// A source over the bytes held in memory.
std::unique_ptr<ByteSource> sourceOf(const std::string& bytes, const std::string& encoding, const std::string& name,
                                     std::istringstream& stream) {
    stream.str(bytes);
    auto raw = std::make_unique<StreamSource>(stream, name);
    if (encoding == "UTF-8") return raw;
    return std::make_unique<IconvSource>(std::move(raw), encoding, encoding, name);
}

std::string encodingOf(std::string_view bytes) {
    if (beginsWithUtf16Mark(bytes)) return "UTF-16";
    return TextOfDropped(bytes).problem.empty() ? "UTF-8" : "CP1252";
}

// The first bytes of the text as UTF-8, up to kSniffedBytes, and whether they are all of it.
std::pair<std::string, bool> headOf(const std::string& bytes, const std::string& encoding, const std::string& name) {
    std::istringstream stream;
    const std::unique_ptr<ByteSource> source = sourceOf(bytes, encoding, name, stream);
    std::string head;
    char buffer[4096];
    bool whole = false;
    while (head.size() < kSniffedBytes) {
        const std::size_t got = source->read(buffer, sizeof buffer);
        if (got == 0) {
            whole = true;
            break;
        }
        head.append(buffer, got);
    }
    if (head.size() > kSniffedBytes) head.resize(kSniffedBytes);
    return {head, whole};
}

}  // namespace

CsvTable readCsvTable(std::string_view bytes, const std::string& name) {
    const std::string held(bytes);
    CsvTable table;
    table.encoding = encodingOf(held);
    const auto [head, whole] = headOf(held, table.encoding, name);
    table.delimiter = sniffDelimiter(head, whole).value_or(',');
    const std::string record = head.substr(0, head.find_first_of("\r\n"));
    // Each column is read by the CSV reader, one after another: the first
    // record's separators and the fields of the records read tell how many
    // columns there are (a column empty throughout adds nothing).
    std::map<long, std::vector<std::string>> rows;
    std::size_t columns = 1 + static_cast<std::size_t>(std::count(record.begin(), record.end(), table.delimiter));
    for (std::size_t column = 1; column <= columns && column <= kTableColumns; ++column) {
        CsvSettings settings;
        settings.delimiter = table.delimiter;
        settings.columnNumber = column;
        std::istringstream stream;
        const std::unique_ptr<ByteSource> source = sourceOf(held, table.encoding, name, stream);
        try {
            readCsvColumn(*source, settings, [&](const CsvCell& cell) {
                columns = std::max(columns, cell.fields);
                std::vector<std::string>& row = rows[cell.row];
                if (row.size() < column) row.resize(column);
                row[column - 1] = cell.text;
                return true;
            });
        } catch (const CsvError&) {
            if (column == 1) throw;  // a column no record reaches: only the first tells it
        }
    }
    for (auto& [number, cells] : rows) table.rows.push_back(std::move(cells));
    return table;
}

}  // namespace quorvane::cli
