#include "cli/csv_table.h"

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>

#include "cli/byte_source.h"
#include "cli/csv_reader.h"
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
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return "UTF-16";
    return TextOfDropped(bytes).problem.empty() ? "UTF-8" : "CP1252";
}

// The first record's text as UTF-8 (for the choice of the separator).
std::string firstRecord(const std::string& bytes, const std::string& encoding, const std::string& name) {
    std::istringstream stream;
    const std::unique_ptr<ByteSource> source = sourceOf(bytes, encoding, name, stream);
    std::string text;
    char buffer[4096];
    for (std::size_t got; text.find('\n') == std::string::npos && (got = source->read(buffer, sizeof buffer)) > 0;)
        text.append(buffer, got);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text.substr(0, text.find_first_of("\r\n"));
}

// The separator the first record is cut by: of ",", ";" and tab the one
// standing most often outside quotes (a tie goes to the first of them);
// none: ",".
char delimiterOf(const std::string& record) {
    const char candidates[] = {',', ';', '\t'};
    std::size_t counts[3] = {0, 0, 0};
    bool quoted = false;
    for (char c : record) {
        if (c == '"') quoted = !quoted;
        for (std::size_t i = 0; i < 3; ++i)
            if (!quoted && c == candidates[i]) ++counts[i];
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < 3; ++i)
        if (counts[i] > counts[best]) best = i;
    return candidates[best];
}

}  // namespace

CsvTable readCsvTable(std::string_view bytes, const std::string& name) {
    const std::string held(bytes);
    CsvTable table;
    table.encoding = encodingOf(held);
    const std::string record = firstRecord(held, table.encoding, name);
    table.delimiter = delimiterOf(record);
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
