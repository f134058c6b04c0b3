// Files dropped on the numbers list and on Edit1, as a file manager drops
// them (the drag's enter and drop events with the file's URL): read by the
// CSV reader or as text, their rows added as a paste adds them, with the
// same column box and message; a file that cannot be read gives one box.

#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <ostream>
#include <string>
#include <vector>

#include "amount/text.h"
#include "tests/support/row_name.h"
#include "tests/ui/ui_fixture.h"
#include "ui/column_choice.h"

namespace quorvane::ui::testing {
namespace {

struct DropCase {
    std::string name;
    std::string file;         // its name
    std::string bytes;        // its content
    std::string separator;
    QString chosen;           // the line preselected in the column box; empty: no box
    QStringList added;
    QString message;          // the information box after it; empty: none
};
void PrintTo(const DropCase& row, std::ostream* os) { *os << row.name; }

const QString kLimitLine = QStringLiteral("To search all of them: quorvane-cli --limit=N takes up to N amounts.");

std::string countingLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += std::to_string(i) + "\n";
    return text;
}

QStringList counting(int count) {
    QStringList texts;
    for (int i = 1; i <= count; ++i) texts << QString::number(i);
    return texts;
}

// The ledger of tests/fixtures/readers: a title row, the header, five open
// items and a TOTAL row, which is left out.
std::string fixture(const char* name) {
    QFile file(QStringLiteral(QUORVANE_SOURCE_DIR "/tests/fixtures/readers/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
const QString kLedgerAmounts = QStringLiteral("Column 4: Amount (120.5, 80.25, 0.1, ...)");
const QStringList kLedgerAdded{QStringLiteral("120.5"), QStringLiteral("80.25"), QStringLiteral("0.1"),
                               QStringLiteral("0.2"), QStringLiteral("45.1")};

class Issue35_FileDrop : public UiTest, public ::testing::WithParamInterface<DropCase> {
protected:
    void TearDown() override { setDecimalSeparator("."); }

    // The drag of `path` entering `target` and dropped there.
    static bool dropOn(QWidget& target, const QString& path) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = target.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &drop);
        return drop.isAccepted();
    }
};

TEST_P(Issue35_FileDrop, OnTheNumbersList) {
    const DropCase& c = GetParam();
    setDecimalSeparator(c.separator);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QString::fromStdString(c.file));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes.data(), static_cast<qint64>(c.bytes.size()));
    file.close();
    QString chosen;
    answerer.onOpen = [&chosen](QWidget& box) {
        if (auto* choice = qobject_cast<ColumnChoice*>(&box)) chosen = choice->Columns->currentItem()->text();
    };
    ASSERT_TRUE(dropOn(*form->ListBox1->viewport(), path));
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(texts(*form->ListBox1), c.added);
    std::vector<std::string> messages;
    for (const SeenBox& box : answerer.seen)
        if (box.caption == QStringLiteral("Information")) messages.push_back(box.text.toStdString());
    EXPECT_EQ(messages, c.message.isEmpty() ? std::vector<std::string>() : std::vector<std::string>{c.message.toStdString()});
}

INSTANTIATE_TEST_SUITE_P(
    Files, Issue35_FileDrop,
    ::testing::Values(
        DropCase{"CsvOfInvoicesAndDollars", "ledger.csv",
                 "Invoice,Amount\r\nINV-1001,\"$1,337.30\"\r\nINV-1002,\"$618.24\"\r\n", ".",
                 QStringLiteral("Column 2: Amount ($1,337.30, $618.24)"),
                 {QStringLiteral("1337.30"), QStringLiteral("618.24")}, {}},
        DropCase{"SemicolonCsvInCp1252", "umsaetze.csv", "Datum;Betrag\n01.02.;\"-3.141,59 \x80\"\n02.02.;12,00\n", ",",
                 QStringLiteral("Column 2: Betrag (-3.141,59 \u20AC, 12,00)"),
                 {QStringLiteral("-3141,59"), QStringLiteral("12,00")}, {}},
        DropCase{"TextOfOneAmountALine", "amounts.txt", "12.50\n-3\n", ".", {},
                 {QStringLiteral("12.50"), QStringLiteral("-3")}, {}},
        DropCase{"OneAmount", "one.txt", "$5.00\n", ".", {}, {QStringLiteral("5.00")}, {}},
        DropCase{"ThirtyFiveLines", "many.txt", countingLines(35), ".", {}, counting(30),
                 QStringLiteral("30 of 35 rows added. Not added:\n\"31\" (the list is full)\n\"32\" (the list is full)\n"
                                "\"33\" (the list is full)\n\"34\" (the list is full)\n\"35\" (the list is full)\n") +
                     kLimitLine},
        DropCase{"Xlsx", "ledger.xlsx", fixture("ledger.xlsx"), ".", kLedgerAmounts, kLedgerAdded, {}},
        DropCase{"Ods", "ledger.ods", fixture("ledger.ods"), ".", kLedgerAmounts, kLedgerAdded, {}},
        DropCase{"OdsWithTheCommaSeparator", "ledger.ods", fixture("ledger.ods"), ",",
                 QStringLiteral("Column 4: Amount (120,5, 80,25, 0,1, ...)"),
                 {QStringLiteral("120,5"), QStringLiteral("80,25"), QStringLiteral("0,1"), QStringLiteral("0,2"),
                  QStringLiteral("45,1")}, {}},
        DropCase{"CamtStatement", "march.xml", fixture("camt053_v08.xml"), ".",
                 QStringLiteral("Column 1: amount (200.75, -45.10, 45.10, ...)"),
                 {QStringLiteral("200.75"), QStringLiteral("-45.10"), QStringLiteral("45.10"), QStringLiteral("0.30")}, {}},
        DropCase{"NotAWorkbook", "ledger.xlsx", std::string("PK\x03\x04\x14", 5) + "xl/workbook.xml", ".", {}, {},
                 QStringLiteral("\"ledger.xlsx\" cannot be read: an xlsx or ods workbook")},
        DropCase{"TextNotUtf8", "latin.txt", "Betrag\n12.50 \xA4\n", ".", {}, {},
                 QStringLiteral("\"latin.txt\" cannot be read: the byte \\xA4 at offset 13 is no UTF-8")},
        DropCase{"CsvWithAnOpenQuote", "broken.csv", "a,\"b\n1,2\n", ".", {}, {},
                 QStringLiteral("\"broken.csv\" cannot be read: row 1: not CSV: a quoted field has no closing quote, "
                                "or a quote stands inside an unquoted field or after a closing quote")}),
    testsupport::rowName<DropCase>);

TEST_F(UiTest, Issue35_AFileDroppedOnEdit1IsAddedToo) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("amounts.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("10\n20\n");
    file.close();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->Edit1, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->Edit1, &drop);
    EXPECT_EQ(texts(*form->ListBox1), QStringList({QStringLiteral("10"), QStringLiteral("20")}));
    EXPECT_EQ(form->Edit1->text(), QString());
}

}  // namespace
}  // namespace quorvane::ui::testing
