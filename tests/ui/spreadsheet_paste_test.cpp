// A block of cells copied from a spreadsheet and pasted into Edit1: the
// clipboard holds what a spreadsheet puts there (the rows as tab-separated
// text/plain with CRLF line ends, and the same block as text/html), the
// formatted amounts become plain ones, one column is chosen from several,
// one box answers the paste, and a huge paste stays within its memory.

#include <QClipboard>
#include <QFile>
#include <QMimeData>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "amount/text.h"
#include "tests/support/row_name.h"
#include "tests/support/sanitizers.h"
#include "tests/ui/ui_fixture.h"
#include "ui/column_choice.h"

namespace quorvane::ui::testing {
namespace {

using Rows = std::vector<QStringList>;

// The clipboard as a spreadsheet leaves it after copying `rows`.
void copyFromSpreadsheet(const Rows& rows) {
    QString plain;
    QString html = QStringLiteral("<html><body><table>");
    for (const QStringList& row : rows) {
        plain += row.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        html += QStringLiteral("<tr>");
        for (const QString& cell : row) html += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/plain;charset=utf-8"), plain.toUtf8());
    mime->setHtml(html + QStringLiteral("</table></body></html>"));
    QGuiApplication::clipboard()->setMimeData(mime);
}

// Rows of one amount and one invoice number under their headers.
Rows amountsAndInvoices(const QStringList& amounts) {
    Rows rows{{QStringLiteral("Amount"), QStringLiteral("Invoice")}};
    for (int i = 0; i < amounts.size(); ++i) rows.push_back({amounts[i], QString::number(1006 + i)});
    return rows;
}

class SpreadsheetPaste : public UiTest {
protected:
    void TearDown() override { setDecimalSeparator("."); }
    void pasteIntoEdit1() {
        form->Edit1->setFocus();
        QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
    }
};

TEST_F(SpreadsheetPaste, Issue21_FormattedAmountsArePastedAsTheirPlainAmounts) {
    copyFromSpreadsheet({{QStringLiteral("Amount")},
                         {QStringLiteral("1,234.56")},
                         {QStringLiteral("$12.00")},
                         {QStringLiteral("(5.00)")},
                         {QStringLiteral("12.00-")}});
    pasteIntoEdit1();
    EXPECT_EQ(texts(*form->ListBox1), QStringList({QStringLiteral("1234.56"), QStringLiteral("12.00"),
                                                   QStringLiteral("-5.00"), QStringLiteral("-12.00")}));
    EXPECT_EQ(form->NumofNum->text(), QStringLiteral("4"));
    EXPECT_TRUE(answerer.seen.empty());  // the header is skipped without a word
}

TEST_F(SpreadsheetPaste, Issue21_EurosPasteInTheRegionalDecimalSeparator) {
    setDecimalSeparator(",");
    copyFromSpreadsheet({{QStringLiteral("1.234,56 €")}, {QStringLiteral("-7,50 €")}});
    pasteIntoEdit1();
    EXPECT_EQ(texts(*form->ListBox1), QStringList({QStringLiteral("1234,56"), QStringLiteral("-7,50")}));
    EXPECT_TRUE(answerer.seen.empty());
}

TEST_F(SpreadsheetPaste, Issue21_TypedMoneyKeepsTheCharacterCheck) {
    addByEnter(QStringLiteral("$12.00"));
    addByEnter(QStringLiteral("1,234.56"));
    EXPECT_EQ(form->ListBox1->count(), 0);
    EXPECT_EQ(form->Edit1->text(), QString());
}

TEST_F(SpreadsheetPaste, Issue21_OneFormattedCellGoesIntoTheFieldPlain) {
    copyFromSpreadsheet({{QStringLiteral("$1,608.49")}});
    pasteIntoEdit1();
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("1608.49"));
    EXPECT_EQ(form->ListBox1->count(), 0);
}

TEST_F(SpreadsheetPaste, Issue21_TwoColumnsAskWhichAndAddOnlyTheAmounts) {
    copyFromSpreadsheet(amountsAndInvoices(
        {QStringLiteral("$1,337.30"), QStringLiteral("$618.24"), QStringLiteral("($40.00)")}));
    QStringList lines;
    int selected = -1;
    answerer.onOpen = [&](QWidget& box) {
        auto* choice = qobject_cast<ColumnChoice*>(&box);
        ASSERT_NE(choice, nullptr);
        for (int row = 0; row < choice->Columns->count(); ++row) lines << choice->Columns->item(row)->text();
        selected = choice->Columns->currentRow();
        EXPECT_EQ(box.parentWidget(), form.get());
    };
    pasteIntoEdit1();  // answered by Enter
    ASSERT_EQ(answerer.seen.size(), 1U);  // the choice, and no other box
    EXPECT_EQ(answerer.seen[0].caption, QStringLiteral("Paste"));
    EXPECT_EQ(lines, QStringList({QStringLiteral("Column 1: Amount ($1,337.30, $618.24, ($40.00), ...)"),
                                  QStringLiteral("Column 2: Invoice (1006, 1007, 1008, ...)")}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(texts(*form->ListBox1),
              QStringList({QStringLiteral("1337.30"), QStringLiteral("618.24"), QStringLiteral("-40.00")}));
}

// Invoice numbers are no amounts: the column of money beside them is the one
// preselected, and only its amounts are added.
TEST_F(SpreadsheetPaste, Issue31_InvoiceNumbersAreNoAmounts) {
    copyFromSpreadsheet({{QStringLiteral("Invoice"), QStringLiteral("Paid")},
                         {QStringLiteral("INV-1001"), QStringLiteral("12.00 EUR")},
                         {QStringLiteral("SKU-20.5"), QStringLiteral("USD 7.25")},
                         {QStringLiteral("REF1001"), QStringLiteral("EUR3.10")}});
    int selected = -1;
    answerer.onOpen = [&](QWidget& box) {
        if (auto* choice = qobject_cast<ColumnChoice*>(&box)) selected = choice->Columns->currentRow();
    };
    pasteIntoEdit1();  // answered by Enter
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(texts(*form->ListBox1),
              QStringList({QStringLiteral("12.00"), QStringLiteral("7.25"), QStringLiteral("3.10")}));
}

TEST_F(SpreadsheetPaste, Issue21_TheFirstColumnOfAmountsIsPreselected) {
    copyFromSpreadsheet({{QStringLiteral("Customer"), QStringLiteral("Amount")},
                         {QStringLiteral("Ashford"), QStringLiteral("$10.00")},
                         {QStringLiteral("Birch"), QStringLiteral("$20.00")}});
    pasteIntoEdit1();
    ASSERT_EQ(answerer.seen.size(), 1U);
    EXPECT_EQ(texts(*form->ListBox1), QStringList({QStringLiteral("10.00"), QStringLiteral("20.00")}));
}

TEST_F(SpreadsheetPaste, Issue21_AnotherColumnChosenIsTheOneAdded) {
    copyFromSpreadsheet(amountsAndInvoices({QStringLiteral("1337.30"), QStringLiteral("618.24")}));
    answerer.onOpen = [](QWidget& box) {
        auto* choice = qobject_cast<ColumnChoice*>(&box);
        ASSERT_NE(choice, nullptr);
        choice->Columns->setCurrentRow(1);
    };
    pasteIntoEdit1();
    EXPECT_EQ(texts(*form->ListBox1), QStringList({QStringLiteral("1006"), QStringLiteral("1007")}));
}

TEST_F(SpreadsheetPaste, Issue21_EscapeInTheColumnChoiceAddsNothing) {
    QTest::keyClicks(form->Edit1, QStringLiteral("9"));
    copyFromSpreadsheet(amountsAndInvoices({QStringLiteral("1337.30"), QStringLiteral("618.24")}));
    answerer.replies = {Reply::Escape};
    pasteIntoEdit1();
    ASSERT_EQ(answerer.seen.size(), 1U);
    EXPECT_EQ(form->ListBox1->count(), 0);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("9"));
}

TEST_F(SpreadsheetPaste, Issue21_TheSummaryCountsTheRowsOfTheChosenColumn) {
    // 200 rows of two cells whose amounts have a group of two digits.
    QStringList amounts;
    for (int i = 0; i < 200; ++i) amounts << QStringLiteral("12,34");
    copyFromSpreadsheet(amountsAndInvoices(amounts));
    int preselected = -1;
    answerer.onOpen = [&](QWidget& box) {
        if (auto* choice = qobject_cast<ColumnChoice*>(&box)) {
            preselected = choice->Columns->currentRow();
            choice->Columns->setCurrentRow(0);  // the amounts, though none is plain
        }
    };
    pasteIntoEdit1();
    EXPECT_EQ(preselected, 1);  // the invoice numbers are the only column of amounts
    ASSERT_EQ(answerer.seen.size(), 2U);
    QString expected = QStringLiteral("0 of 200 rows added. Not added:");
    for (int i = 0; i < 10; ++i)
        expected += QStringLiteral("\n\"12,34\" (the thousands separators do not group the digits in threes)");
    expected += QStringLiteral("\nand 190 more");
    EXPECT_EQ(answerer.seen[1].text, expected);
}

TEST_F(SpreadsheetPaste, Issue21_FortyRowsIntoAnEmptyListShowOneBox) {
    Rows rows;
    for (int i = 1; i <= 40; ++i) rows.push_back({QString::number(i)});
    copyFromSpreadsheet(rows);
    QString fieldWhileAsked = QStringLiteral("unseen");
    answerer.onOpen = [&](QWidget&) { fieldWhileAsked = form->Edit1->text(); };
    pasteIntoEdit1();
    ASSERT_EQ(answerer.seen.size(), 1U);  // no "Maximum number of items reached" before it
    QString expected = QStringLiteral("30 of 40 rows added. Not added:");
    for (int i = 31; i <= 40; ++i) expected += QStringLiteral("\n\"%1\" (the list is full)").arg(i);
    expected += QStringLiteral("\nTo search all of them: quorvane-cli --limit=N takes up to N amounts.");
    EXPECT_EQ(answerer.seen[0].text, expected);
    EXPECT_EQ(answerer.seen[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(form->ListBox1->count(), 30);
    EXPECT_EQ(fieldWhileAsked, QString());  // the 31st never stood in the field
    EXPECT_EQ(form->Edit1->text(), QString());
}

TEST_F(SpreadsheetPaste, Issue21_APasteAfterAMatchIsRefusedOnceWithoutAskingForAColumn) {
    for (const char* text : {"10", "20", "30"}) addByEnter(QString::fromLatin1(text));
    QTest::keyClicks(form->SumStr, QStringLiteral("30"));
    answerer.replies = {Reply::Escape};
    click(form->Run1);
    ASSERT_EQ(answerer.seen.size(), 1U);  // the question
    copyFromSpreadsheet(amountsAndInvoices({QStringLiteral("1337.30"), QStringLiteral("618.24")}));
    pasteIntoEdit1();
    ASSERT_EQ(answerer.seen.size(), 2U);
    EXPECT_EQ(answerer.seen[1].text, QStringLiteral("Success achieved, click the Clear button."));
    EXPECT_EQ(form->ListBox1->count(), 3);
}

// ---- A huge paste stays within its memory --------------------------------------------

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"), -1 when unknown.
long long statusBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// Lets the peak resident size start again from the present one.
bool resetPeakMemory() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

struct HugePaste {
    const char* name;
    QByteArray (*text)();
    int entries;
    bool asString;  // held on the clipboard as a QString (as a text copied in this program), not as bytes
};
void PrintTo(const HugePaste& row, std::ostream* out) { *out << row.name; }

constexpr qsizetype kHugeBytes = 100'000'000;

// About 11 million rows of "1234.56" and CRLF.
QByteArray hugeColumn() {
    QByteArray text;
    text.reserve(kHugeBytes);
    while (text.size() + 9 <= kHugeBytes) text.append("1234.56\r\n");
    return text;
}
// One line of digits without a break: a plain paste into the field.
QByteArray hugeLine() { return QByteArray(kHugeBytes, '7'); }
// One row of cells.
QByteArray hugeRow() {
    QByteArray text;
    text.reserve(kHugeBytes);
    while (text.size() + 8 <= kHugeBytes) text.append("1234.56\t");
    return text;
}
// Two columns, amounts and invoice numbers.
QByteArray hugeTwoColumns() {
    QByteArray text;
    text.reserve(kHugeBytes);
    while (text.size() + 14 <= kHugeBytes) text.append("1234.56\t1006\r\n");
    return text;
}

class Issue24_PasteMemory : public SpreadsheetPaste, public ::testing::WithParamInterface<HugePaste> {};

TEST_P(Issue24_PasteMemory, StaysUnder128MiBAboveTheWindowsOwn) {
    auto* mime = new QMimeData;
    if (GetParam().asString) {
        mime->setText(QString::fromLatin1(GetParam().text()));
    } else {
        mime->setData(QStringLiteral("text/plain"), GetParam().text());
    }
    QGuiApplication::clipboard()->setMimeData(mime);
    const long long before = statusBytes("VmRSS");
    ASSERT_GT(before, 0);
    ASSERT_TRUE(resetPeakMemory()) << "the kernel keeps no resettable peak";
    pasteIntoEdit1();  // any box answered by Enter
    const long long peak = statusBytes("VmHWM");
    RecordProperty("peak_above_bytes", std::to_string(peak - before));
#if !QUORVANE_ADDRESS_SANITIZER
    // Under AddressSanitizer every freed block waits in its quarantine and
    // every allocation carries its redzones, so the peak there says nothing of
    // the program's: the ceiling holds in the plain build, the paste's result
    // is checked in both.
    EXPECT_LT(peak - before, 128LL * 1024 * 1024) << "peak " << peak << ", before " << before;
#endif
    EXPECT_EQ(form->ListBox1->count(), GetParam().entries);
    QGuiApplication::clipboard()->clear();
}

INSTANTIATE_TEST_SUITE_P(SpreadsheetPaste, Issue24_PasteMemory,
                         ::testing::Values(HugePaste{"OneColumn", hugeColumn, 30, false},
                                           HugePaste{"OneLine", hugeLine, 0, false},
                                           HugePaste{"TwoColumns", hugeTwoColumns, 30, false},
                                           HugePaste{"OneRow", hugeRow, 30, false},
                                           HugePaste{"OneColumnHeldAsText", hugeColumn, 30, true}),
                         quorvane::testsupport::rowName<HugePaste>);

}  // namespace
}  // namespace quorvane::ui::testing
