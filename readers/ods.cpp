// An OpenDocument spreadsheet: a ZIP whose content.xml holds the sheets as
// table:table elements. A cell's value stands in its attributes (the
// stored decimal text of a number, a date as ISO 8601), its shown text in
// text:p paragraphs; runs of equal rows and cells are written once with a
// repeat count.

#include <cstdlib>
#include <optional>

#include "readers/read_table.h"
#include "readers/spreadsheet.h"
#include "readers/xml_util.h"
#include "readers/zip_archive.h"

namespace quorvane::readers {
namespace {

constexpr std::size_t kMostColumns = 16384;
// Equal non-empty rows written once: a sheet may repeat a row a million
// times; more than this many copies are no ledger.
constexpr long kMostRepeatedRows = 100000;
// Repeats multiply: a cell repeated over 16384 columns in a row repeated
// 100000 times would be 1.6E9 cells from a few bytes. A sheet past this many
// cells (some 400 MB of text) is refused.
constexpr std::size_t kMostCells = 10'000'000;

long repeatOf(const pugi::xml_node& node, std::string_view attribute) {
    const long n = std::strtol(attributeNamed(node, attribute).value(), nullptr, 10);
    return n >= 1 ? n : 1;
}

void appendParagraph(const pugi::xml_node& node, std::string& text) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
            continue;
        }
        const std::string_view name = localName(child);
        if (name == "s") text.append(static_cast<std::size_t>(repeatOf(child, "c")), ' ');
        else if (name == "tab") text += '\t';
        else if (name == "line-break") text += '\n';
        else if (name != "annotation") appendParagraph(child, text);
    }
}

std::string shownText(const pugi::xml_node& cell) {
    std::string text;
    bool first = true;
    for (pugi::xml_node p : cell.children()) {
        if (localName(p) != "p") continue;
        if (!first) text += '\n';
        first = false;
        appendParagraph(p, text);
    }
    return text;
}

// The cell's value as the spreadsheet holds it; numeric for a number.
std::pair<std::string, bool> cellValue(const pugi::xml_node& cell) {
    const std::string_view type = attributeNamed(cell, "value-type").value();
    if (type == "float" || type == "currency" || type == "percentage") {
        return {attributeNamed(cell, "value").value(), true};
    }
    if (type == "date") return {std::string(attributeNamed(cell, "date-value").value()).substr(0, 10), false};
    if (type == "boolean") {
        const std::string_view b = attributeNamed(cell, "boolean-value").value();
        return {b == "true" ? "TRUE" : b == "false" ? "FALSE" : std::string(b), false};
    }
    if (type == "string") {
        if (pugi::xml_attribute given = attributeNamed(cell, "string-value")) return {given.value(), false};
    }
    return {shownText(cell), false};
}

void readRow(const pugi::xml_node& r, TableRow& row) {
    std::size_t index = 0;
    for (pugi::xml_node cell : r.children()) {
        const std::string_view name = localName(cell);
        if (name != "table-cell" && name != "covered-table-cell") continue;
        const auto repeat = static_cast<std::size_t>(repeatOf(cell, "number-columns-repeated"));
        auto [text, numeric] = cellValue(cell);
        if (!text.empty()) {
            if (index + repeat > kMostColumns) {
                throw TableError("row " + std::to_string(row.number) + ": a cell past column XFD");
            }
            for (std::size_t i = 0; i < repeat; ++i) putCell(row, index + i, text, numeric);
        }
        index += repeat;
    }
}

void readRows(const pugi::xml_node& parent, Table& table, long& number, std::size_t& cells) {
    for (pugi::xml_node r : parent.children()) {
        const std::string_view name = localName(r);
        if (name == "table-header-rows" || name == "table-rows" || name == "table-row-group") {
            readRows(r, table, number, cells);
            continue;
        }
        if (name != "table-row") continue;
        const long repeat = repeatOf(r, "number-rows-repeated");
        TableRow row;
        row.number = number + 1;
        readRow(r, row);
        if (row.cells.empty()) {
            number += repeat;  // empty rows are counted, never held
            continue;
        }
        if (repeat > kMostRepeatedRows) {
            throw TableError("row " + std::to_string(row.number) + ": a row repeated " + std::to_string(repeat) +
                             " times");
        }
        // Refused before the copies are made: the row where they pass the limit.
        if (cells + static_cast<std::size_t>(repeat) * row.cells.size() > kMostCells) {
            const auto fit = static_cast<long>((kMostCells - cells) / row.cells.size());
            throw TableError("row " + std::to_string(number + fit + 1) + ": the sheet holds more than 10000000 cells");
        }
        cells += static_cast<std::size_t>(repeat) * row.cells.size();
        for (long i = 0; i < repeat; ++i) {
            row.number = ++number;
            table.rows.push_back(row);
        }
    }
}

}  // namespace

Table readOds(std::string_view bytes, const TableOptions& options) {
    std::optional<ZipArchive> zip = ZipArchive::open(bytes);
    if (!zip) throw TableError("the file is no ZIP archive libzip can open");
    std::optional<std::string> content = zip->read("content.xml");
    if (!content) throw TableError("the ZIP archive holds no spreadsheet (no content.xml)");
    auto doc = parseXml(*content, "content.xml");
    const pugi::xml_node spreadsheet = childAt(*doc, {"document-content", "body", "spreadsheet"});
    std::vector<pugi::xml_node> sheets;
    std::vector<std::string> names;
    for (pugi::xml_node t : spreadsheet.children()) {
        if (localName(t) != "table") continue;
        sheets.push_back(t);
        names.emplace_back(attributeNamed(t, "name").value());
    }
    const std::size_t sheet = chooseSheet(options.sheet, names);
    Table table;
    long number = 0;
    std::size_t cells = 0;
    readRows(sheets[sheet], table, number, cells);
    return table;
}

}  // namespace quorvane::readers
