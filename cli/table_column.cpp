#include "cli/table_column.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "cli/terminal_text.h"
#include "cli/total_rows.h"

namespace quorvane::cli {
namespace {

std::string quoted(std::string_view text) { return escapeControls(quotedText(text)); }

std::string listed(const std::vector<std::string>& cells) {
    constexpr std::size_t kShown = 12;
    std::string all;
    for (std::size_t i = 0; i < cells.size() && i < kShown; ++i) all += (i > 0 ? ", " : "") + quoted(shortened(cells[i], 40));
    if (cells.size() > kShown) all += ", ...";
    return all;
}

std::vector<CsvColumn> columnsOf(const CsvSettings& settings) {
    std::vector<CsvColumn> columns{{settings.columnNumber, settings.columnName}};
    if (settings.second) columns.push_back(*settings.second);
    for (CsvColumn& c : columns) {
        if (c.name.empty()) c.number = c.number.value_or(1);
    }
    return columns;
}

// The index of each named column within `header`; "row N: " (or nothing)
// leads a message.
std::vector<std::size_t> indexesIn(const std::vector<std::string>& header, const std::vector<CsvColumn>& columns,
                                   const std::string& where) {
    std::vector<std::size_t> indexes;
    for (const CsvColumn& c : columns) {
        if (c.name.empty()) {
            indexes.push_back(*c.number - 1);
            continue;
        }
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (cellTextEquals(header[i], c.name)) found.push_back(i);
        }
        if (found.empty()) {
            throw CsvError(where + (where.empty() ? "no column is named " : "no header cell is ") + quoted(c.name) +
                           (where.empty() ? "; the columns are " : "; the header holds ") + listed(header));
        }
        if (found.size() > 1) {
            throw CsvError(where + "the header names " + quoted(c.name) + " twice (columns " +
                           std::to_string(found[0] + 1) + " and " + std::to_string(found[1] + 1) + ")");
        }
        indexes.push_back(found[0]);
    }
    return indexes;
}

bool named(const std::vector<CsvColumn>& columns) {
    for (const CsvColumn& c : columns) {
        if (!c.name.empty()) return true;
    }
    return false;
}

bool rowHolds(const readers::TableRow& row, const std::vector<CsvColumn>& columns) {
    for (const std::string& cell : row.cells) {
        for (const CsvColumn& c : columns) {
            if (!c.name.empty() && cellTextEquals(cell, c.name)) return true;
        }
    }
    return false;
}

std::string withSeparator(std::string text, const std::string& separator) {
    if (separator == ".") return text;
    const std::size_t dot = text.find('.');
    if (dot != std::string::npos) text.replace(dot, 1, separator);
    return text;
}

}  // namespace

void readTableColumn(const readers::Table& table, const CsvSettings& settings, const std::string& separator,
                     const std::function<bool(const TableCell&)>& take) {
    const std::vector<CsvColumn> columns = columnsOf(settings);
    std::size_t first = 0;  // the first row of amounts
    std::vector<std::size_t> indexes;
    if (!table.header.empty()) {
        indexes = indexesIn(table.header, columns, "");
    } else if (named(columns)) {
        while (first < table.rows.size() && !rowHolds(table.rows[first], columns)) ++first;
        if (first == table.rows.size()) {
            std::string names;
            for (const CsvColumn& c : columns) {
                if (!c.name.empty()) names += (names.empty() ? "" : " or ") + quoted(c.name);
            }
            std::string message = "no row has a cell " + names;
            const readers::TableRow* widest = nullptr;
            for (const readers::TableRow& row : table.rows) {
                if (!widest || row.cells.size() > widest->cells.size()) widest = &row;
            }
            if (widest) {
                message += "; row " + std::to_string(widest->number) + ", the row with the most cells, holds " +
                           listed(widest->cells);
            }
            throw CsvError(message);
        }
        indexes = indexesIn(table.rows[first].cells, columns, "row " + std::to_string(table.rows[first].number) + ": ");
        ++first;
    } else {
        indexes = indexesIn({}, columns, "");
        if (settings.header && !table.rows.empty()) first = 1;
    }
    std::size_t widest = table.header.size();
    for (const readers::TableRow& row : table.rows) widest = std::max(widest, row.cells.size());
    for (std::size_t index : indexes) {
        if (index >= widest) {
            throw CsvError("column " + std::to_string(index + 1) + " does not exist: no row has more than " +
                           std::to_string(widest) + (widest == 1 ? " cell" : " cells"));
        }
    }
    for (std::size_t r = first; r < table.rows.size(); ++r) {
        const readers::TableRow& row = table.rows[r];
        bool skip = false;
        for (const std::string& text : settings.skipTexts) {
            for (const std::string& c : row.cells) skip = skip || cellTextEquals(c, text);
        }
        if (skip) continue;
        TableCell cell;
        cell.row = row.number;
        cell.fields = row.cells.size();
        for (std::size_t at = 0; at < row.cells.size() && cell.totalLabel.empty(); ++at) {
            const bool amountCell = std::find(indexes.begin(), indexes.end(), at) != indexes.end();
            if (!amountCell && isTotalLabel(row.cells[at])) cell.totalLabel = shortened(row.cells[at], 40);
        }
        for (std::size_t i = 0; i < indexes.size(); ++i) {
            const std::size_t at = indexes[i];
            if (at >= row.cells.size() || isEmptyCell(row.cells[at])) continue;
            const bool numeric = at < row.numeric.size() && row.numeric[at];
            std::string text = numeric ? withSeparator(row.cells[at], separator) : row.cells[at];
            if (cell.text.empty()) {
                cell.text = std::move(text);
                cell.column = static_cast<int>(i + 1);
                cell.numeric = numeric;
            } else {
                cell.otherText = std::move(text);
            }
        }
        if (!cell.text.empty() && !take(cell)) return;
    }
}

}  // namespace quorvane::cli
