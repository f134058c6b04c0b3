// A dropped file: its kind told by its content, its text as UTF-8, and its
// rows handed to the paste.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "core/dropped_file.h"
#include "core/paste.h"
#include "tests/support/row_name.h"

namespace quorvane {
namespace {

struct KindCase {
    std::string name;
    std::string bytes;
    DroppedKind kind;
};
void PrintTo(const KindCase& row, std::ostream* os) { *os << row.name; }

// Bytes with NULs in them: "~" stands for the byte 0.
std::string withNuls(std::string text) {
    std::replace(text.begin(), text.end(), '~', '\0');
    return text;
}

class Issue35_DroppedKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(Issue35_DroppedKind, IsToldByTheContent) { EXPECT_EQ(KindOfDropped(GetParam().bytes), GetParam().kind); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Issue35_DroppedKind,
    ::testing::Values(
        KindCase{"Xlsx", withNuls("PK\x03\x04\x14~xl/workbook.xml"), DroppedKind::Workbook},
        KindCase{"Camt", "<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">",
                 DroppedKind::Statement},
        KindCase{"Ofx", "OFXHEADER:100\nDATA:OFXSGML\n", DroppedKind::Statement},
        KindCase{"Mt940", "{1:F01BANK}{4:\n:20:STMT\n:25:DE12\n:61:2401020102C12,50NTRFNONREF\n", DroppedKind::Statement},
        KindCase{"SemicolonCsv", "Date;Amount\n1.1.;5\n", DroppedKind::Csv},
        KindCase{"CommaCsvWithBom", "\xEF\xBB\xBF" "Invoice,Amount\nINV-1001,\"$1,337.30\"\n", DroppedKind::Csv},
        KindCase{"CommaCsvNoHeader", "2024-01-05,12.50\n", DroppedKind::Csv},
        KindCase{"Utf16Csv", withNuls("\xFF\xFE" "a~;~b~"), DroppedKind::Csv},
        KindCase{"Lines", "12.50\n-3\n", DroppedKind::Text},
        KindCase{"TabSeparated", "Amount\tNo\n5\t1\n", DroppedKind::Text},
        KindCase{"DecimalCommaLines", "1,60\n2,75\n", DroppedKind::Text},
        KindCase{"DollarLines", "$1,337.30\n$618.24\n", DroppedKind::Text},
        KindCase{"EuroLines", "1.234,56 \xE2\x82\xAC\n", DroppedKind::Text},
        KindCase{"Binary", withNuls("\x7F" "ELF\x02\x01~~"), DroppedKind::Binary}),
    testsupport::rowName<KindCase>);

TEST(Issue35_DroppedText, Utf8WithoutItsMarkOrTheFirstByteThatIsNone) {
    EXPECT_EQ(TextOfDropped("\xEF\xBB\xBF" "12,50 \xE2\x82\xAC\n").text, "12,50 \xE2\x82\xAC\n");
    const DroppedText latin1 = TextOfDropped("Betrag\n12,50 \xA4\n");
    EXPECT_EQ(latin1.text, "");
    EXPECT_EQ(latin1.problem, "the byte \\xA4 at offset 13 is no UTF-8");
    EXPECT_EQ(TextOfDropped("\xE2\x82").problem, "the byte \\xE2 at offset 0 is no UTF-8");  // cut inside a character
}

TEST(Issue35_DroppedText, RowsBecomeThePastesCells) {
    EXPECT_EQ(RowsAsPasteText({{"Amount", "No"}, {"5", "1"}}), "Amount\tNo\n5\t1\n");
    EXPECT_EQ(RowsAsPasteText({{"a\tb", "c\nd"}}), "a b\tc d\n");
    const PasteShape shape = ShapeOfPaste(RowsAsPasteText({{"Invoice", "Amount"}, {"10231", "$5.00"}, {"10232", "$6.00"}}));
    ASSERT_EQ(shape.kind, PasteShape::Kind::Columns);
    EXPECT_EQ(shape.columns[static_cast<std::size_t>(shape.preselected)].header, "Amount");
}

TEST(Issue35_DroppedText, TheMessageNamesTheFileAndTheReason) {
    EXPECT_EQ(UnreadableFileMessage("ledger.xlsx", "an xlsx or ods workbook is read by quorvane-cli"),
              "\"ledger.xlsx\" cannot be read: an xlsx or ods workbook is read by quorvane-cli");
}

}  // namespace
}  // namespace quorvane
