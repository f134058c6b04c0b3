// A whole CSV text read into rows for the window's drop: the separator and
// the encoding recognised, every column read by the CSV reader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/csv_reader.h"
#include "cli/csv_table.h"

namespace quorvane::cli {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(Issue35_CsvTable, TheHeaderExamples) {
    CsvTable table = readCsvTable("Invoice,Amount\r\nINV-1001,\"$1,337.30\"\r\n", "\"a.csv\"");
    EXPECT_EQ(table.delimiter, ',');
    EXPECT_EQ(table.rows, (Rows{{"Invoice", "Amount"}, {"INV-1001", "$1,337.30"}}));
    table = readCsvTable("Datum;Betrag\n1.1.;\"-3.141,59\"\n", "\"b.csv\"");
    EXPECT_EQ(table.delimiter, ';');
    EXPECT_EQ(table.rows, (Rows{{"Datum", "Betrag"}, {"1.1.", "-3.141,59"}}));
    EXPECT_THROW(readCsvTable("a,\"b\n", "\"c.csv\""), CsvError);
}

TEST(Issue35_CsvTable, EncodingsAndEmptyCells) {
    // CP1252: the euro sign is 0x80 there.
    CsvTable table = readCsvTable("Betrag;Text\n12,50 \x80;\n;x\n", "\"d.csv\"");
    EXPECT_EQ(table.encoding, "CP1252");
    EXPECT_EQ(table.rows, (Rows{{"Betrag", "Text"}, {"12,50 \xE2\x82\xAC"}, {"", "x"}}));
    const std::string utf16("\xFF\xFE" "5\0,\0x\0\n\0", 10);
    table = readCsvTable(utf16, "\"e.csv\"");
    EXPECT_EQ(table.encoding, "UTF-16");
    EXPECT_EQ(table.rows, (Rows{{"5", "x"}}));
    // A first column empty throughout: the others are still read.
    table = readCsvTable(",10\n,20\n", "\"f.csv\"");
    EXPECT_EQ(table.rows, (Rows{{"", "10"}, {"", "20"}}));
}

}  // namespace
}  // namespace quorvane::cli
