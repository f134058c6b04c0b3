// Each fixture of tests/fixtures/readers (written for these tests: the
// spreadsheets by make_spreadsheets.py with openpyxl and odfpy, the
// statements by hand) told by its content and read into its whole table.
#include <gtest/gtest.h>

#include "readers/read_table.h"
#include "tests/readers/table_text.h"
#include "tests/support/row_name.h"

namespace {

using quorvane::readers::FileKind;
using quorvane::testsupport::fileBytes;
using quorvane::testsupport::tableText;

struct FixtureCase {
    std::string name;
    std::string file;
    std::string sheet;
    FileKind kind;
    std::string table;
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.name; }

// The ledger of make_spreadsheets.py: rows 2, 6 and 9 empty, dates from the
// number format (xlsx) or the date value (ods), the formula's stored value.
const std::string kLedger =
    "1: Open items ledger\n"
    "3: Date|Invoice|Customer|Amount\n"
    "4: 2024-01-05|INV-101|Acme|#120.5\n"
    "5: 2024-01-08|INV-102|Borg & Co|#80.25\n"
    "7: 2024-02-29|INV-103|Acme|#0.1\n"
    "8: 2024-03-01|INV-104|Cyd|#0.2\n"
    "10: |INV-105||#45.1\n"
    "11: TOTAL|||#246.1\n";
const std::string kPayments =
    "1: Paid|Ref\n"
    "2: #200.75|R-1\n"
    "3: #0.3|R-2\n";

const std::string kHeader = "header: amount|date|value_date|reference|name|id\n";
// Entry 3 is pending and left out; entry 4 reverses entry 2.
const std::string kCamt = kHeader +
    "1: #200.75|2024-03-01|2024-03-02|INV-101 INV-102 E2E-ACME-7|Acme GmbH|BANK-0001\n"
    "2: #-45.10|2024-03-01|2024-03-01|RF18539007547034|Cyd Supplies|BANK-0002\n"
    "4: #45.10|2024-03-03|2024-03-03|Reversal of BANK-0002||BANK-0004\n"
    "5: #0.30|2024-03-04|2024-03-04|Interest March|Borg & Co|BANK-0005\n";

class FixtureTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureTest, IsToldByItsContentAndReadWhole) {
    const FixtureCase& c = GetParam();
    const std::string bytes = fileBytes(std::string(QUORVANE_FIXTURES) + "/" + c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    EXPECT_EQ(quorvane::readers::recognisedKind(bytes), c.kind);
    EXPECT_EQ(tableText(quorvane::readers::readTable(c.kind, bytes, {c.sheet})), c.table);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FixtureTest,
    ::testing::Values(
        FixtureCase{"XlsxFirstSheet", "ledger.xlsx", "", FileKind::Xlsx, kLedger},
        FixtureCase{"XlsxSheetByName", "ledger.xlsx", "payments", FileKind::Xlsx, kPayments},
        FixtureCase{"OdsFirstSheet", "ledger.ods", "", FileKind::Ods, kLedger},
        FixtureCase{"OdsSheetByNumber", "ledger.ods", "2", FileKind::Ods, kPayments},
        FixtureCase{"Camt053Version02", "camt053_v02.xml", "", FileKind::Camt, kCamt},
        FixtureCase{"Camt053Version04", "camt053_v04.xml", "", FileKind::Camt, kCamt},
        FixtureCase{"Camt053Version08", "camt053_v08.xml", "", FileKind::Camt, kCamt},
        FixtureCase{"Camt054Version08", "camt054_v08.xml", "", FileKind::Camt, kCamt},
        // RD: a debit reversed (money in); RC: a credit reversed (money out);
        // entry 5 booked on 31 December for a value date in January.
        FixtureCase{"Mt940", "statement.mt940", "", FileKind::Mt940,
                    kHeader +
                        "1: #200.75|2024-03-01|2024-03-02|EREF+E2E-ACME-7 SVWZ+INV-101 INV-102|Acme GmbH|BANK-0001\n"
                        "2: #-45.10|2024-03-01|2024-03-01|Payment to Cyd Supplies RF18539007547034||BANK-0002\n"
                        "3: #45.10|2024-03-03|2024-03-03|Reversal of BANK-0002||BANK-0004\n"
                        "4: #-12.00|2024-03-04|2024-03-04|Fee refund reversed||BANK-0005\n"
                        "5: #0.30|2023-12-31|2024-01-02|Interest||\n"},
        FixtureCase{"OfxVersion1Sgml", "statement_v1.ofx", "", FileKind::Ofx,
                    kHeader +
                        "1: #200.75|2024-03-01|2024-03-02|INV-101 INV-102|Acme GmbH|BANK-0001\n"
                        "2: #-45.10|2024-03-01||RF18539007547034|Cyd Supplies & Sons|BANK-0002\n"
                        "3: #45.10|2024-03-03||Reversal of BANK-0002 \xE2\x80\x93 caf\xC3\xA9|Cyd Supplies|BANK-0004\n"
                        "4: #0.30|2024-03-04||Interest||BANK-0005\n"},
        FixtureCase{"OfxVersion2Xml", "statement_v2.ofx", "", FileKind::Ofx,
                    kHeader +
                        "1: #200.75|2024-03-01|2024-03-02|INV-101 INV-102|Acme GmbH|BANK-0001\n"
                        "2: #-45.10|2024-03-01||RF18539007547034|Cyd Supplies|BANK-0002\n"
                        "3: #45.10|2024-03-03||Reversal of BANK-0002|Cyd Supplies|BANK-0004\n"
                        "4: #0.30|2024-03-04||Interest||BANK-0005\n"}),
    quorvane::testsupport::rowName<FixtureCase>);

}  // namespace
