// A column of a reader's table picked as a CSV text's column is: by number
// or name, the header of a spreadsheet found as the first row holding the
// name, two columns, --header and --skip-rows, numbers in the separator in
// force; and the messages of a column that is not there.
#include "cli/table_column.h"

#include <gtest/gtest.h>

#include "tests/support/row_name.h"

namespace {

using quorvane::cli::CsvColumn;
using quorvane::cli::CsvError;
using quorvane::cli::CsvSettings;
using quorvane::cli::readTableColumn;
using quorvane::cli::TableCell;
using quorvane::readers::Table;
using quorvane::readers::TableRow;

TableRow row(long number, std::vector<std::string> cells, std::vector<bool> numeric = {}) {
    numeric.resize(cells.size(), false);
    return {number, std::move(cells), std::move(numeric)};
}

// A sheet: a title in row 1, the header in row 3, rows 4, 6 and 7.
const Table kSheet{{},
                   {row(1, {"Ledger"}), row(3, {"Date", "Debit", "Credit"}),
                    row(4, {"2024-01-02", "12.5", ""}, {false, true, false}), row(6, {"2024-01-03", "", "7"}),
                    row(7, {"TOTAL", "12.5", "7"}, {false, true, true})}};
// A statement: its columns fixed, its rows numbered by entry.
const Table kStatement{{"amount", "date", "value_date", "reference", "name", "id"},
                       {row(1, {"-45.10", "2024-03-01", "", "Rent", "Landlord", "B1"}, {true}),
                        row(3, {"200", "2024-03-02", "", "", "", "B3"}, {true})}};

struct ColumnCase {
    std::string name;
    const Table* table;
    std::string column;  // a name, a number, or two joined by ","
    bool header = false;
    std::string skip;
    std::string separator = ".";
    std::string cells;   // "ROW:TEXT(numeric #)[/other]" joined by " "
    std::string error;
};

void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }

CsvColumn columnOf(const std::string& text) {
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) return {std::stoul(text), ""};
    return {std::nullopt, text};
}

class TableColumnTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(TableColumnTest, PassesTheColumnsCells) {
    const ColumnCase& c = GetParam();
    CsvSettings settings;
    const std::size_t comma = c.column.find(',');
    const CsvColumn first = columnOf(c.column.substr(0, comma));
    settings.columnNumber = first.number;
    settings.columnName = first.name;
    if (comma != std::string::npos) settings.second = columnOf(c.column.substr(comma + 1));
    settings.header = c.header;
    if (!c.skip.empty()) settings.skipTexts = {c.skip};
    std::string cells;
    try {
        readTableColumn(*c.table, settings, c.separator, [&](const TableCell& cell) {
            cells += (cells.empty() ? "" : " ") + std::to_string(cell.row) + ":" + cell.text +
                     (cell.numeric ? "#" : "") + (cell.column == 2 ? "@2" : "") +
                     (cell.otherText.empty() ? "" : "/" + cell.otherText) +
                     (cell.totalLabel.empty() ? "" : "(" + cell.totalLabel + ")");
            return true;
        });
        EXPECT_EQ(c.error, "");
    } catch (const CsvError& error) {
        EXPECT_EQ(error.what(), c.error);
    }
    EXPECT_EQ(cells, c.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Issue32_Tables, TableColumnTest,
    ::testing::Values(
        ColumnCase{"HeaderFoundByName", &kSheet, "debit", false, "", ".", "4:12.5# 7:12.5#(TOTAL)", ""},
        ColumnCase{"TwoColumns", &kSheet, "Debit,Credit", false, "total", ".", "4:12.5# 6:7@2", ""},
        ColumnCase{"ByNumberWithHeader", &kSheet, "1", true, "", ".", "3:Date 4:2024-01-02 6:2024-01-03 7:TOTAL", ""},
        ColumnCase{"NumbersInTheSeparatorInForce", &kSheet, "2", false, "", ",", "3:Debit 4:12,5# 7:12,5#(TOTAL)", ""},
        ColumnCase{"StatementByName", &kStatement, "Amount", false, "", ",", "1:-45,10# 3:200#", ""},
        ColumnCase{"StatementByNumber", &kStatement, "6", false, "", ".", "1:B1 3:B3", ""},
        ColumnCase{"StatementSkipsARow", &kStatement, "id", false, "rent", ".", "3:B3", ""},
        ColumnCase{"NoSuchStatementColumn", &kStatement, "Betrag", false, "", ".", "",
                   "no column is named \"Betrag\"; the columns are \"amount\", \"date\", \"value_date\", \"reference\", "
                   "\"name\", \"id\""},
        ColumnCase{"NoRowHoldsTheName", &kSheet, "Amount", false, "", ".", "",
                   "no row has a cell \"Amount\"; row 3, the row with the most cells, holds \"Date\", \"Debit\", "
                   "\"Credit\""},
        ColumnCase{"SecondNameNotInTheHeader", &kSheet, "Debit,Haben", false, "", ".", "",
                   "row 3: no header cell is \"Haben\"; the header holds \"Date\", \"Debit\", \"Credit\""},
        ColumnCase{"PastTheLastColumn", &kStatement, "9", false, "", ".", "",
                   "column 9 does not exist: no row has more than 6 cells"}),
    quorvane::testsupport::rowName<ColumnCase>);

TEST(Issue32_Tables, StopsWhenTakeSaysSo) {
    CsvSettings settings;
    settings.columnName = "id";
    int taken = 0;
    readTableColumn(kStatement, settings, ".", [&](const TableCell&) { return ++taken < 1; });
    EXPECT_EQ(taken, 1);
}

}  // namespace
