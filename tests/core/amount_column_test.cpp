// Which column of a paste of several holds the amounts: the header's words,
// the cells written as money, the rank of each column and the column a
// copied table gets preselected.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/amount_column.h"
#include "core/paste.h"
#include "tests/core/core_fixture.h"

namespace quorvane {
namespace {

TEST(AmountColumn, TheHeaderExamples) {
    for (const char* header : {"Amount", "AMOUNT", "Total amount", "Betrag (EUR)", "Bel\xC3\xB8" "b", "BEL\xC3\x98" "B",
                               "Montant TTC", "Importe", "Debit", "Credit", "Rechnungsbetrag", "Endsumme",
                               "D\xC3\x89" "BIT", "Bedrag", "Belopp", "Summe", "Value"})
        EXPECT_TRUE(isAmountHeader(header)) << header;
    for (const char* header : {"Invoice", "No", "Account", "Date", "Reference", "Amountless", "", "1006"})
        EXPECT_FALSE(isAmountHeader(header)) << header;
}

TEST(AmountColumn, TheMoneyExamples) {
    for (const char* cell : {"$1,337.30", "12.50", "(5)", "1,000", "1001-", "\xE2\x82\xAC" "5", "12.50 DR"})
        EXPECT_TRUE(isMoneyCell(cell)) << cell;
    for (const char* cell : {"10231", "-1001", "USD 1000", "Amount", "", "INV-1001", "7/8"})
        EXPECT_FALSE(isMoneyCell(cell)) << cell;
}

TEST(AmountColumn, MoneyInTheCommaSeparator) {
    const SeparatorScope separator(",");
    EXPECT_TRUE(isMoneyCell("-3.141,59 \xE2\x82\xAC"));
    EXPECT_TRUE(isMoneyCell("12,50"));
    EXPECT_FALSE(isMoneyCell("10231"));
}

TEST(AmountColumn, TheRankExamples) {
    // headed as an amount / all money / all plain / other; the leftmost of equals.
    const ColumnEvidence header{true, 2, 1, 1};
    const ColumnEvidence money{false, 2, 2, 1};
    const ColumnEvidence plain{false, 2, 2, 0};
    const ColumnEvidence other{false, 2, 1, 1};
    const ColumnEvidence headerAlone{true, 0, 0, 0};
    EXPECT_EQ(PreselectedColumn({plain, money, header}), 2);
    EXPECT_EQ(PreselectedColumn({plain, money}), 1);
    EXPECT_EQ(PreselectedColumn({other, plain}), 1);
    EXPECT_EQ(PreselectedColumn({plain, plain}), 0);
    EXPECT_EQ(PreselectedColumn({headerAlone, other}), 0);
    EXPECT_EQ(PreselectedColumn({other, headerAlone}), 0);
    EXPECT_EQ(PreselectedColumn({}), 0);
}

// A copied table and the column (from 0) its box preselects.
struct CopiedTable {
    std::string name;
    std::string separator;
    std::string text;
    int column;
};
void PrintTo(const CopiedTable& row, std::ostream* os) { *os << row.name; }

class Issue35_AmountColumn : public ::testing::TestWithParam<CopiedTable> {};

TEST_P(Issue35_AmountColumn, IsPreselected) {
    const CopiedTable& c = GetParam();
    const SeparatorScope separator(c.separator);
    const PasteShape shape = ShapeOfPaste(c.text);
    ASSERT_EQ(shape.kind, PasteShape::Kind::Columns);
    EXPECT_EQ(shape.columns[static_cast<std::size_t>(shape.preselected)].column, c.column);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Issue35_AmountColumn,
    ::testing::Values(
        CopiedTable{"InvoiceCodesBesideDollars", ".", "Invoice\tAmount\nINV-1001\t$1,337.30\nINV-1002\t$618.24\n", 1},
        CopiedTable{"WholeNumberInvoicesBesideDollars", ".", "Invoice\tAmount\n10231\t$1,337.30\n10232\t$618.24\n", 1},
        CopiedTable{"NoHeaderWholeNumbersBesideMoney", ".", "10231\t$1,337.30\n10232\t$618.24\n", 1},
        CopiedTable{"NoHeaderCodesBesideMoney", ".", "INV-1001\t1337.30\nINV-1002\t618.24\n", 1},
        CopiedTable{"GermanHeaderComma", ",", "Rechnung\tBetrag\n10231\t-3.141,59 \xE2\x82\xAC\n10232\t12,00 \xE2\x82\xAC\n", 1},
        CopiedTable{"FrenchHeaderInCapitals", ",", "FACTURE\tMONTANT\n10231\t1 337,30\n10232\t618\n", 1},
        CopiedTable{"SpanishHeaderWholeAmounts", ".", "Factura\tImporte\n10231\t1337\n10232\t618\n", 1},
        CopiedTable{"DutchSwedishDanish", ".", "Nr\tBedrag\tBelopp\tBel\xC3\xB8" "b\n1\t2\t3\t4\n5\t6\t7\t8\n", 1},
        CopiedTable{"TotalAmountAfterDate", ".", "Date\tReference\tTotal amount\n2026-01-05\t77\t12.00\n2026-01-06\t78\t13.00\n", 2},
        CopiedTable{"DebitAndCreditTheFirst", ".", "Text\tDebit\tCredit\nrent\t500.00\t\nfee\t\t20.00\n", 1},
        CopiedTable{"HeaderOverNoAmountLosesToMoney", ".", "Amount\tPaid\nn/a\t$5.00\nn/a\t$6.00\n", 1},
        CopiedTable{"PlainNumbersTheFirst", ".", "10\t20\n30\t40\n", 0},
        CopiedTable{"TextThenNumbers", ".", "rent\t10\nfee\t20\n", 1},
        CopiedTable{"NothingReadsAsAmounts", ".", "a\tb\nc\td\n", 0}),
    rowName<CopiedTable>);

}  // namespace
}  // namespace quorvane
