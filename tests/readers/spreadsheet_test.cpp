// The spreadsheet readers on workbooks made here with libzip, each showing
// one rule: shared strings and their runs, dates by the number format in
// both date systems, booleans, errors and formula texts, cells without
// references, repeated cells and rows; the sheet choice and its messages.
#include <gtest/gtest.h>
#include <zip.h>

#include <map>

#include "readers/read_table.h"
#include "readers/spreadsheet.h"
#include "tests/readers/table_text.h"
#include "tests/support/row_name.h"

namespace {

using quorvane::readers::TableError;
using quorvane::testsupport::tableText;

// A ZIP archive of these members, in memory.
std::string zipOf(const std::map<std::string, std::string>& members) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : members) {
        zip_source_t* member = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_file_add(archive, name.c_str(), member, ZIP_FL_OVERWRITE);
    }
    zip_close(archive);
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

const std::string kMain = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

std::string xlsx(const std::string& sheetData, bool from1904 = false, const std::string& shared = "") {
    std::map<std::string, std::string> members{
        {"xl/workbook.xml",
         "<workbook " + kMain + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
             (from1904 ? "<workbookPr date1904=\"1\"/>" : "") +
             "<sheets><sheet name=\"Ledger\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Other\" sheetId=\"2\" "
             "r:id=\"rId2\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Target=\"/xl/worksheets/other.xml\"/></Relationships>"},
        // Style 1: a custom day-first date; style 2: a built-in date (14);
        // style 3: a number with a quoted "d" (no date).
        {"xl/styles.xml",
         "<styleSheet " + kMain + "><numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
         "<numFmt numFmtId=\"165\" formatCode=\"0.00&quot; d&quot;\"/></numFmts>"
         "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/><xf numFmtId=\"165\"/></cellXfs></styleSheet>"},
        {"xl/worksheets/sheet1.xml", "<worksheet " + kMain + "><sheetData>" + sheetData + "</sheetData></worksheet>"},
        {"xl/worksheets/other.xml", "<worksheet " + kMain + "><sheetData><row r=\"2\"><c r=\"B2\"><v>7</v></c></row>"
                                    "</sheetData></worksheet>"}};
    if (!shared.empty()) members["xl/sharedStrings.xml"] = "<sst " + kMain + ">" + shared + "</sst>";
    return zipOf(members);
}

struct SheetCase {
    std::string name;
    std::string bytes;
    std::string sheet;
    std::string table;
    std::string error;
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class XlsxTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(XlsxTest, ReadsTheSheet) {
    const SheetCase& c = GetParam();
    try {
        EXPECT_EQ(tableText(quorvane::readers::readXlsx(c.bytes, {c.sheet})), c.table);
        EXPECT_TRUE(c.error.empty());
    } catch (const TableError& error) {
        EXPECT_EQ(error.what(), c.error);
    }
}

const std::string kShared = "<si><t>Amount</t></si><si><r><t>Ac</t></r><r><rPr/><t>me</t></r><rPh><t>x</t></rPh></si>"
                            "<si><t xml:space=\"preserve\"> 12,50 </t></si>";

INSTANTIATE_TEST_SUITE_P(
    Cells, XlsxTest,
    ::testing::Values(
        SheetCase{"SharedStringsAndTheirRuns",
                  xlsx("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row><row r=\"4\"><c r=\"B4\" t=\"s\"><v>1</v></c>"
                       "<c r=\"C4\" t=\"s\"><v>2</v></c></row>",
                       false, kShared),
                  "", "1: Amount\n4: |Acme| 12,50 \n", ""},
        SheetCase{"NumbersAsStored",
                  xlsx("<row r=\"1\"><c r=\"A1\"><v>0.30000000000000004</v></c><c r=\"B1\" t=\"n\"><v>1E-3</v></c>"
                       "<c r=\"C1\" s=\"3\"><v>-12.5</v></c></row>"),
                  "", "1: #0.30000000000000004|#1E-3|#-12.5\n", ""},
        SheetCase{"DatesByTheirFormat",
                  xlsx("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>45292</v></c><c r=\"B1\" s=\"2\"><v>45292.75</v></c>"
                       "<c r=\"C1\" s=\"2\"><v>60</v></c><c r=\"D1\" s=\"2\"><v>61</v></c></row>"),
                  "", "1: 2024-01-01|2024-01-01|1900-02-29|1900-03-01\n", ""},
        SheetCase{"DatesOf1904", xlsx("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>43830</v></c></row>", true),
                  "", "1: 1904-01-01|2024-01-01\n", ""},
        SheetCase{"OtherCellTypes",
                  xlsx("<row><c t=\"b\"><v>1</v></c><c t=\"e\"><v>#N/A</v></c><c t=\"str\"><f>A1&amp;\"x\"</f><v>TRUEx</v></c>"
                       "<c t=\"inlineStr\"><is><t>in line</t></is></c><c t=\"d\"><v>2024-02-29T00:00:00</v></c></row>"
                       "<row><c r=\"C2\"><f>1+1</f><v>2</v></c><c><v>3</v></c></row>"),
                  "", "1: TRUE|#N/A|TRUEx|in line|2024-02-29\n2: ||#2|#3\n", ""},
        SheetCase{"SecondSheetByNumber", xlsx(""), "2", "2: |#7\n", ""},
        SheetCase{"SheetByNameInAnyCase", xlsx(""), "OTHER", "2: |#7\n", ""},
        SheetCase{"NoSuchSheet", xlsx(""), "Open", "",
                  "no sheet is named \"Open\"; the sheets are \"Ledger\", \"Other\""},
        SheetCase{"SheetPastTheLast", xlsx(""), "3", "", "the workbook has 2 sheets, not 3"},
        SheetCase{"MissingSharedString", xlsx("<row r=\"5\"><c r=\"A5\" t=\"s\"><v>9</v></c></row>", false, kShared), "",
                  "", "row 5: a cell names shared string 9, which the workbook lacks"},
        SheetCase{"NoWorkbook", zipOf({{"a.txt", "x"}}), "", "",
                  "the ZIP archive holds no workbook (no xl/workbook.xml)"}),
    quorvane::testsupport::rowName<SheetCase>);

std::string ods(const std::string& rows) {
    return zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                  {"content.xml",
                   "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                   "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                   "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
                   "<table:table table:name=\"S\">" + rows + "</table:table></office:spreadsheet></office:body>"
                   "</office:document-content>"}});
}

class OdsTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(OdsTest, ReadsTheSheet) {
    const SheetCase& c = GetParam();
    EXPECT_EQ(quorvane::readers::recognisedKind(c.bytes), quorvane::readers::FileKind::Ods);
    try {
        EXPECT_EQ(tableText(quorvane::readers::readOds(c.bytes, {c.sheet})), c.table);
        EXPECT_TRUE(c.error.empty());
    } catch (const TableError& error) {
        EXPECT_EQ(error.what(), c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, OdsTest,
    ::testing::Values(
        // The shown text "1.234,50 €" is not the value: the value is.
        SheetCase{"ValueNotShownText",
                  ods("<table:table-row><table:table-cell office:value-type=\"currency\" office:value=\"1234.5\">"
                      "<text:p>1.234,50 €</text:p></table:table-cell><table:table-cell office:value-type=\"percentage\" "
                      "office:value=\"0.075\"><text:p>7,5 %</text:p></table:table-cell><table:table-cell "
                      "office:value-type=\"boolean\" office:boolean-value=\"false\"/></table:table-row>"),
                  "", "1: #1234.5|#0.075|FALSE\n", ""},
        SheetCase{"RepeatedRowsAndCells",
                  ods("<table:table-header-rows><table:table-row><table:table-cell><text:p>h</text:p></table:table-cell>"
                      "</table:table-row></table:table-header-rows><table:table-row table:number-rows-repeated=\"1048570\">"
                      "<table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row><table:table-row "
                      "table:number-rows-repeated=\"2\"><table:table-cell table:number-columns-repeated=\"2\"/>"
                      "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"float\" office:value=\"5\"/>"
                      "</table:table-row>"),
                  "", "1: h\n1048572: ||#5|#5\n1048573: ||#5|#5\n", ""},
        SheetCase{"TextWithSpacesTabsAndLines",
                  ods("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"3\"/>b"
                      "<text:tab/>c<text:span>d</text:span></text:p><text:p>e</text:p></table:table-cell></table:table-row>"),
                  "", "1: a   b\tcd\ne\n", ""},
        SheetCase{"RepeatsPastTenMillionCells",
                  ods("<table:table-row table:number-rows-repeated=\"1000\"><table:table-cell "
                      "table:number-columns-repeated=\"16384\" office:value-type=\"float\" office:value=\"1\"/>"
                      "</table:table-row>"),
                  "", "", "row 611: the sheet holds more than 10000000 cells"}),
    quorvane::testsupport::rowName<SheetCase>);

struct SerialCase {
    std::string name;
    std::string serial;
    bool from1904;
    std::optional<std::string> date;
};

void PrintTo(const SerialCase& c, std::ostream* os) { *os << c.name; }

class SerialTest : public ::testing::TestWithParam<SerialCase> {};

TEST_P(SerialTest, IsTheDay) {
    EXPECT_EQ(quorvane::readers::dateOfSerial(GetParam().serial, GetParam().from1904), GetParam().date);
}

// The examples of readers/spreadsheet.h, and the days around the
// fictitious 29 February 1900.
INSTANTIATE_TEST_SUITE_P(
    Examples, SerialTest,
    ::testing::Values(SerialCase{"NewYear2024", "45292", false, "2024-01-01"},
                      SerialCase{"TimeOfDayLeftOut", "45292.75", false, "2024-01-01"},
                      SerialCase{"Day1", "1", false, "1900-01-01"},
                      SerialCase{"Day59", "59", false, "1900-02-28"},
                      SerialCase{"FictitiousLeapDay", "60", false, "1900-02-29"},
                      SerialCase{"Day61", "61", false, "1900-03-01"},
                      SerialCase{"Day0Of1904", "0", true, "1904-01-01"},
                      SerialCase{"NoNumber", "x", false, std::nullopt},
                      SerialCase{"Negative", "-1", false, std::nullopt}),
    quorvane::testsupport::rowName<SerialCase>);

}  // namespace
