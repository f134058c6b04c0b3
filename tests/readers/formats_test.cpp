// The kinds told by content, and the statement formats on small texts: the
// marks, decimals and dates of each, and the messages of what is wrong.
#include <gtest/gtest.h>

#include <optional>

#include "readers/file_kind.h"
#include "readers/read_table.h"
#include "tests/readers/table_text.h"
#include "tests/support/row_name.h"

namespace {

using quorvane::readers::FileKind;
using quorvane::readers::TableError;
using quorvane::testsupport::tableText;

struct KindCase {
    std::string name;
    std::string bytes;
    std::optional<FileKind> kind;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class KindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindTest, IsToldByTheContent) { EXPECT_EQ(quorvane::readers::recognisedKind(GetParam().bytes), GetParam().kind); }

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindTest,
    ::testing::Values(
        KindCase{"CsvText", "Date,Amount\n2024-01-02,12.50\n", std::nullopt},
        KindCase{"Lines", "12.50\n7\n", std::nullopt},
        KindCase{"OtherXml", "<?xml version=\"1.0\"?><ledger/>", std::nullopt},
        KindCase{"Camt053", "<?xml version=\"1.0\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">",
                 FileKind::Camt},
        KindCase{"Camt054AfterByteOrderMark",
                 "\xEF\xBB\xBF<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.054.001.02\">",
                 FileKind::Camt},
        KindCase{"PainIsNoStatement", "<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03\">",
                 std::nullopt},
        KindCase{"OfxSgmlHeader", "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX>", FileKind::Ofx},
        KindCase{"OfxXml", "<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\"?>\n<OFX></OFX>", FileKind::Ofx},
        KindCase{"OfxBodyOnly", "  <OFX>\n<BANKMSGSRSV1>", FileKind::Ofx},
        KindCase{"Mt940", ":20:STMT\r\n:25:123\r\n:61:2403010301C1,00NTRFNONREF\r\n", FileKind::Mt940},
        KindCase{"Mt940InItsEnvelope", "{1:F01X}{2:I940X}{4:\n:20:STMT\n:61:2403010301C1,00NTRFNONREF\n-}", FileKind::Mt940},
        KindCase{"TagsInsideLinesAreNoMt940", "a :20: b\nc :61: d\n", std::nullopt},
        // Not an archive libzip opens: text, then.
        KindCase{"BrokenZip", std::string("PK\x03\x04garbage", 11), std::nullopt}),
    quorvane::testsupport::rowName<KindCase>);

TEST(Issue32_Unreadable, NamesWhatToDoInstead) {
    EXPECT_EQ(quorvane::readers::unreadableKind(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10)),
              "an Excel 97-2003 workbook (.xls) or another Office 97-2003 file: save it as .xlsx, .ods or CSV");
    EXPECT_EQ(quorvane::readers::unreadableKind("%PDF-1.7\n"),
              "a PDF document: export the statement as camt, MT940, OFX or CSV");
    EXPECT_EQ(quorvane::readers::unreadableKind("Date,Amount\n"), std::nullopt);
    EXPECT_EQ(quorvane::readers::unreadableKind(" %PDF-1.7"), std::nullopt);
}

struct FormatCase {
    std::string name;
    FileKind kind;
    std::string bytes;
    std::string table;  // the rows without the header line
    std::string error;  // TableError's message; empty when none
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, ReadsItsEntries) {
    const FormatCase& c = GetParam();
    try {
        std::string text = tableText(quorvane::readers::readTable(c.kind, c.bytes));
        text.erase(0, text.find('\n') + 1);
        EXPECT_TRUE(c.error.empty()) << "no error, read " << text;
        EXPECT_EQ(text, c.table);
    } catch (const TableError& error) {
        EXPECT_EQ(error.what(), c.error);
    }
}

std::string camt(const std::string& entries) {
    return "<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.04\">"
           "<BkToCstmrStmt><Stmt>" + entries + "</Stmt></BkToCstmrStmt></Document>";
}

std::string ofx1(const std::string& transactions) {
    return "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKTRANLIST>" + transactions +
           "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTest,
    ::testing::Values(
        // MT940: the marks, a funds code letter, an amount without decimals,
        // a bank reference only after "//".
        FormatCase{"Mt940Marks", FileKind::Mt940,
                   ":20:X\n:61:2403010301D12,5NTRFINV1\n:61:240301CR100,NCHGNONREF//B2\n:61:240301RC1,01NTRFX//B3\n"
                   ":61:240301RD0,99NTRFX//B4\n",
                   "1: #-12.5|2024-03-01|2024-03-01|||INV1\n2: #100|2024-03-01|2024-03-01|||B2\n"
                   "3: #-1.01|2024-03-01|2024-03-01|||B3\n4: #0.99|2024-03-01|2024-03-01|||B4\n",
                   ""},
        // A booking date in January for a value date in December: the next year.
        FormatCase{"Mt940BookedAcrossNewYear", FileKind::Mt940, ":20:X\r\n:61:9912310103C5,00NTRFNONREF\r\n",
                   "1: #5.00|2000-01-03|1999-12-31|||\n", ""},
        FormatCase{"Mt940StructuredDetailsOverLines", FileKind::Mt940,
                   ":20:X\n:61:2403010301C5,00NTRFNONREF\n:86:166?00GUTSCHRIFT?20EREF+E1?21SVWZ+Rech\nnung 7?32Max Mu\n?33ster\n",
                   "1: #5.00|2024-03-01|2024-03-01|EREF+E1 SVWZ+Rechnung 7|Max Muster|\n", ""},
        FormatCase{"Mt940NoMark", FileKind::Mt940, ":20:X\n:61:2403010301X5,00NTRF\n", "",
                   "entry 1: :61: has no mark C, D, RC or RD after its dates"},
        FormatCase{"Mt940PointIsNoDecimal", FileKind::Mt940, ":20:X\n:61:240301C5.00NTRF\n", "",
                   "entry 1: the amount \"5.00\" is no number"},
        FormatCase{"Mt940BadDate", FileKind::Mt940, ":20:X\n:61:241301C5,00NTRF\n", "",
                   "entry 1: :61: does not begin with its value date YYMMDD"},
        FormatCase{"Mt940NoEntry", FileKind::Mt940, ":20:X\n:60F:C240301EUR1,00\n", "",
                   "the MT940 statement holds no entry (:61:)"},
        // camt: a notification's entry without status, and a comma.
        FormatCase{"CamtWithoutStatus", FileKind::Camt,
                   camt("<Ntry><Amt Ccy=\"EUR\">7</Amt><CdtDbtInd>DBIT</CdtDbtInd><NtryRef>R9</NtryRef></Ntry>"),
                   "1: #-7|||||R9\n", ""},
        FormatCase{"CamtCommaIsNoNumber", FileKind::Camt,
                   camt("<Ntry><Amt>7,5</Amt><CdtDbtInd>CRDT</CdtDbtInd></Ntry>"), "",
                   "entry 1: the amount \"7,5\" is no number"},
        FormatCase{"CamtWithoutMark", FileKind::Camt, camt("<Ntry><Amt>7</Amt></Ntry>"), "",
                   "entry 1: the credit or debit mark is \"\", not CRDT or DBIT"},
        FormatCase{"CamtOtherRoot", FileKind::Camt, "<?xml version=\"1.0\"?><Ledger/>", "",
                   "the XML is no camt statement: its root is <Ledger>, without a camt.05x namespace"},
        FormatCase{"CamtNotWellFormed", FileKind::Camt, camt("<Ntry>").substr(0, 120), "",
                   "the statement is no well-formed XML: Start-end tags mismatch at byte 115"},
        // OFX 1.x: end tags of data elements given or left out, entities,
        // a "+" sign and a decimal comma.
        FormatCase{"OfxSgmlEndTagsEitherWay", FileKind::Ofx,
                   ofx1("<STMTTRN><TRNAMT>-1,50</TRNAMT><DTPOSTED>20240301<NAME>A &lt;B&gt;</NAME></STMTTRN>"
                        "<STMTTRN><TRNAMT>+2<FITID>F2</STMTTRN>"),
                   "1: #-1.50|2024-03-01|||A <B>|\n2: #2|||||F2\n", ""},
        FormatCase{"OfxSgmlBadAmount", FileKind::Ofx, ofx1("<STMTTRN><TRNAMT>1.2.3</STMTTRN>"), "",
                   "entry 1: the amount \"1.2.3\" is no number"},
        FormatCase{"OfxWithoutBody", FileKind::Ofx, "OFXHEADER:100\n\n", "", "the OFX file has no <OFX> element"}),
    quorvane::testsupport::rowName<FormatCase>);

}  // namespace
