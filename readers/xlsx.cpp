// An xlsx workbook (Office Open XML): a ZIP of XML parts. The workbook part
// lists the sheets in order; its relationships name each sheet's part; the
// cells hold numbers as their stored decimal text, strings in the shared
// strings part or inline, and a formula's last value beside the formula.

#include <map>
#include <optional>

#include "readers/read_table.h"
#include "readers/spreadsheet.h"
#include "readers/xml_util.h"
#include "readers/zip_archive.h"

namespace quorvane::readers {
namespace {

constexpr std::size_t kMostColumns = 16384;  // XFD, the last column a workbook has

struct Workbook {
    std::vector<std::string> names;   // the sheets in order
    std::vector<std::string> parts;   // each sheet's part in the archive
    bool from1904 = false;
};

std::string part(const ZipArchive& zip, const std::string& name, bool required) {
    std::optional<std::string> bytes = zip.read(name);
    if (!bytes && required) throw TableError("the workbook lacks its part " + name);
    return bytes.value_or("");
}

// "worksheets/sheet1.xml" -> "xl/worksheets/sheet1.xml"; "/xl/a.xml" -> "xl/a.xml".
std::string partPath(const std::string& target) {
    if (target.starts_with("/")) return target.substr(1);
    return "xl/" + target;
}

Workbook workbookOf(const ZipArchive& zip) {
    auto book = parseXml(part(zip, "xl/workbook.xml", true), "xl/workbook.xml");
    auto rels = parseXml(part(zip, "xl/_rels/workbook.xml.rels", true), "xl/_rels/workbook.xml.rels");
    std::map<std::string, std::string> targets;
    for (pugi::xml_node r : childNamed(*rels, "Relationships").children()) {
        if (localName(r) == "Relationship") targets[r.attribute("Id").value()] = r.attribute("Target").value();
    }
    Workbook workbook;
    const pugi::xml_node root = childNamed(*book, "workbook");
    const std::string_view date1904 = attributeNamed(childNamed(root, "workbookPr"), "date1904").value();
    workbook.from1904 = date1904 == "1" || date1904 == "true";
    for (pugi::xml_node sheet : childNamed(root, "sheets").children()) {
        if (localName(sheet) != "sheet") continue;
        const auto target = targets.find(attributeNamed(sheet, "id").value());
        if (target == targets.end()) throw TableError(std::string("the sheet ") + sheet.attribute("name").value() +
                                                       " has no part in the workbook");
        workbook.names.emplace_back(sheet.attribute("name").value());
        workbook.parts.push_back(partPath(target->second));
    }
    return workbook;
}

// A shared string: its text runs joined, the phonetic guides left out.
std::string sharedText(const pugi::xml_node& si) {
    std::string all;
    for (pugi::xml_node child : si.children()) {
        if (localName(child) == "t") all += textOf(child);
        else if (localName(child) == "r") all += textOf(childNamed(child, "t"));
    }
    return all;
}

std::vector<std::string> sharedStrings(const ZipArchive& zip) {
    std::vector<std::string> strings;
    const std::string bytes = part(zip, "xl/sharedStrings.xml", false);
    if (bytes.empty()) return strings;
    auto doc = parseXml(bytes, "xl/sharedStrings.xml");
    for (pugi::xml_node si : childNamed(*doc, "sst").children()) {
        if (localName(si) == "si") strings.push_back(sharedText(si));
    }
    return strings;
}

// A number format shows a date when, outside quoted texts, escapes and
// [colours] / [$-locale] parts, it holds a day or a year.
bool dateFormat(std::string_view code) {
    bool quoted = false;
    bool bracket = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) { quoted = c != '"'; continue; }
        if (bracket) { bracket = c != ']'; continue; }
        if (c == '"') quoted = true;
        else if (c == '[') bracket = true;
        else if (c == '\\' || c == '_' || c == '*') ++i;
        else if (c == 'd' || c == 'D' || c == 'y' || c == 'Y') return true;
    }
    return false;
}

bool builtInDate(long id) { return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58); }

// For each cell style (the s attribute), whether it shows a date.
std::vector<bool> dateStyles(const ZipArchive& zip) {
    std::vector<bool> dates;
    const std::string bytes = part(zip, "xl/styles.xml", false);
    if (bytes.empty()) return dates;
    auto doc = parseXml(bytes, "xl/styles.xml");
    const pugi::xml_node sheet = childNamed(*doc, "styleSheet");
    std::map<long, bool> custom;
    for (pugi::xml_node f : childNamed(sheet, "numFmts").children()) {
        if (localName(f) == "numFmt") custom[f.attribute("numFmtId").as_int()] = dateFormat(f.attribute("formatCode").value());
    }
    for (pugi::xml_node xf : childNamed(sheet, "cellXfs").children()) {
        if (localName(xf) != "xf") continue;
        const long id = xf.attribute("numFmtId").as_int();
        const auto c = custom.find(id);
        dates.push_back(c != custom.end() ? c->second : builtInDate(id));
    }
    return dates;
}

// "C7" -> column 2 (from 0); nothing without letters.
std::optional<std::size_t> columnOf(std::string_view reference) {
    std::size_t column = 0;
    std::size_t letters = 0;
    for (char c : reference) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') break;
        column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
        ++letters;
        if (column > kMostColumns) return std::nullopt;
    }
    if (letters == 0) return std::nullopt;
    return column - 1;
}

struct SheetContext {
    const std::vector<std::string>& strings;
    const std::vector<bool>& dates;
    bool from1904;
};

void readCell(const pugi::xml_node& c, TableRow& row, std::size_t index, const SheetContext& context) {
    const std::string_view type = c.attribute("t").value();
    const std::string value = textOf(childNamed(c, "v"));
    if (type == "s") {
        const unsigned long n = std::strtoul(value.c_str(), nullptr, 10);
        if (value.empty() || n >= context.strings.size()) {
            throw TableError("row " + std::to_string(row.number) + ": a cell names shared string " + value +
                             ", which the workbook lacks");
        }
        putCell(row, index, context.strings[n], false);
    } else if (type == "inlineStr") {
        putCell(row, index, sharedText(childNamed(c, "is")), false);
    } else if (type == "str" || type == "e") {
        putCell(row, index, value, false);
    } else if (type == "b") {
        putCell(row, index, value == "1" ? "TRUE" : value == "0" ? "FALSE" : value, false);
    } else if (type == "d") {
        putCell(row, index, value.substr(0, 10), false);  // an ISO 8601 date cell
    } else if (!value.empty()) {
        const unsigned long style = c.attribute("s").as_uint();
        if (style < context.dates.size() && context.dates[style]) {
            if (auto date = dateOfSerial(value, context.from1904)) {
                putCell(row, index, *date, false);
                return;
            }
        }
        putCell(row, index, value, true);
    }
}

void readRow(const pugi::xml_node& r, TableRow& row, const SheetContext& context) {
    std::size_t next = 0;
    for (pugi::xml_node c : r.children()) {
        if (localName(c) != "c") continue;
        std::size_t index = next;
        if (const char* reference = c.attribute("r").value(); *reference) {
            std::optional<std::size_t> column = columnOf(reference);
            if (!column) throw TableError("row " + std::to_string(row.number) + ": the cell reference " +
                                          reference + " names no column");
            index = *column;
        }
        if (index >= kMostColumns) throw TableError("row " + std::to_string(row.number) + ": a cell past column XFD");
        readCell(c, row, index, context);
        next = index + 1;
    }
}

}  // namespace

Table readXlsx(std::string_view bytes, const TableOptions& options) {
    std::optional<ZipArchive> zip = ZipArchive::open(bytes);
    if (!zip) throw TableError("the file is no ZIP archive libzip can open");
    if (!zip->has("xl/workbook.xml")) throw TableError("the ZIP archive holds no workbook (no xl/workbook.xml)");
    const Workbook workbook = workbookOf(*zip);
    const std::size_t sheet = chooseSheet(options.sheet, workbook.names);
    const std::vector<std::string> strings = sharedStrings(*zip);
    const std::vector<bool> dates = dateStyles(*zip);
    const SheetContext context{strings, dates, workbook.from1904};
    const std::string& name = workbook.parts[sheet];
    auto doc = parseXml(part(*zip, name, true), name);

    Table table;
    long number = 0;
    for (pugi::xml_node r : childAt(*doc, {"worksheet", "sheetData"}).children()) {
        if (localName(r) != "row") continue;
        const long given = r.attribute("r").as_int();
        number = given > number ? given : number + 1;
        TableRow row;
        row.number = number;
        readRow(r, row, context);
        if (!row.cells.empty()) table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace quorvane::readers
