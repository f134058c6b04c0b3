// The cases the window and the page share (tests/cases/front_ends.json, run
// by the page's tests too): the amount column a copied table preselects, a
// pasted cell made plain in Edit1, Sum and Variance, Copy in the result list,
// and the error box's caption.

#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <ostream>
#include <string>
#include <vector>

#include "amount/text.h"
#include "core/application_title.h"
#include "tests/ui/ui_fixture.h"
#include "ui/column_choice.h"
#include "ui/error_handler.h"

namespace quorvane::ui::testing {
namespace {

QJsonObject sharedCases() {
    QFile file(QStringLiteral(QUORVANE_SOURCE_DIR "/tests/cases/front_ends.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList strings(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& item : value.toArray()) list << item.toString();
    return list;
}

struct SharedCase {
    std::string name;
    QJsonObject row;
};
void PrintTo(const SharedCase& c, std::ostream* os) { *os << c.name; }
std::string caseName(const ::testing::TestParamInfo<SharedCase>& info) { return info.param.name; }

std::vector<SharedCase> casesOf(const char* table) {
    std::vector<SharedCase> cases;
    for (const QJsonValue& row : sharedCases().value(QLatin1String(table)).toArray())
        cases.push_back({row[QLatin1String("name")].toString().toStdString(), row.toObject()});
    return cases;
}

class SharedCaseTest : public UiTest, public ::testing::WithParamInterface<SharedCase> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        setDecimalSeparator(row()[QLatin1String("separator")].toString(QStringLiteral(".")).toStdString());
    }
    void TearDown() override { setDecimalSeparator("."); }
    const QJsonObject& row() const { return GetParam().row; }
    QLineEdit* field(const QString& name) const {
        if (name == QLatin1String("SumStr")) return form->SumStr;
        if (name == QLatin1String("VaryEdit")) return form->VaryEdit;
        return form->Edit1;
    }
    static void pasteByCtrlV(QLineEdit& into) {
        into.setFocus();
        QTest::keyClick(&into, Qt::Key_V, Qt::ControlModifier);
    }
};

// ---- The amount column of a copied table ---------------------------------------------

class Issue35_ColumnChoice : public SharedCaseTest {};

TEST_P(Issue35_ColumnChoice, PreselectsTheAmountsAndAddsThem) {
    QString text;
    for (const QJsonValue& cells : row()[QLatin1String("rows")].toArray())
        text += strings(cells).join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    QGuiApplication::clipboard()->setText(text);
    QString chosen;
    answerer.onOpen = [&chosen](QWidget& box) {
        auto* choice = qobject_cast<ColumnChoice*>(&box);
        ASSERT_NE(choice, nullptr);
        chosen = choice->Columns->currentItem()->text();
    };
    pasteByCtrlV(*form->Edit1);  // the choice answered by Enter: the column preselected
    ASSERT_EQ(answerer.seen.size(), 1U);
    EXPECT_EQ(chosen, row()[QLatin1String("chosen")].toString());
    EXPECT_EQ(texts(*form->ListBox1), strings(row()[QLatin1String("added")]));
}

INSTANTIATE_TEST_SUITE_P(Shared, Issue35_ColumnChoice, ::testing::ValuesIn(casesOf("columnChoice")), caseName);

// ---- One cell pasted into a field -----------------------------------------------------

class Issue35_PastedCell : public SharedCaseTest {};

TEST_P(Issue35_PastedCell, IsMadePlainInTheField) {
    QLineEdit& into = *field(row()[QLatin1String("field")].toString());
    into.clear();
    QGuiApplication::clipboard()->setText(row()[QLatin1String("pasted")].toString());
    pasteByCtrlV(into);
    EXPECT_EQ(into.text(), row()[QLatin1String("shown")].toString());
    if (row()[QLatin1String("enter")].toBool()) {
        QTest::keyClick(&into, Qt::Key_Return);
        EXPECT_EQ(texts(*form->ListBox1), strings(row()[QLatin1String("added")]));
    }
    EXPECT_TRUE(answerer.seen.empty());
}

INSTANTIATE_TEST_SUITE_P(Shared, Issue35_PastedCell, ::testing::ValuesIn(casesOf("pastedCell")), caseName);

// ---- Copy in the result list ----------------------------------------------------------

class Issue35_ResultCopy : public UiTest {};

TEST_F(Issue35_ResultCopy, TakesTheMatchHoldingTheSelectedLine) {
    const QJsonObject table = sharedCases().value(QLatin1String("resultCopy")).toObject();
    for (const QString& amount : strings(table[QLatin1String("amounts")])) addByEnter(amount);
    QTest::keyClicks(form->SumStr, table[QLatin1String("sum")].toString());
    answerer.replies = {Reply::Enter, Reply::Escape};  // Yes at the first match, No at the second
    click(form->Run1);
    QListWidget& results = *form->ListBox2;
    ASSERT_EQ(texts(results), strings(table[QLatin1String("lines")]));
    const QJsonArray cases = table[QLatin1String("cases")].toArray();
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue& c : cases) {
        const int selected = c[QLatin1String("selected")].toInt();
        QTest::mouseClick(results.viewport(), Qt::LeftButton, Qt::NoModifier,
                          results.visualItemRect(results.item(selected)).center());
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        results.setFocus();
        QTest::keyClick(&results, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c[QLatin1String("copied")].toString())
            << c[QLatin1String("name")].toString().toStdString();
    }
}

// ---- The error box's caption ----------------------------------------------------------

class Issue35_ErrorCaption : public SharedCaseTest {};

TEST_P(Issue35_ErrorCaption, IsTheProgramFilesTitle) {
    for (const QString& amount : strings(row()[QLatin1String("amounts")])) addByEnter(amount);
    QTest::keyClicks(form->SumStr, row()[QLatin1String("sum")].toString());
    click(form->Run1);
    ASSERT_EQ(answerer.seen.size(), 1U);
    EXPECT_EQ(answerer.seen[0].text, row()[QLatin1String("text")].toString());
    // The rule the page applies to its module's file, applied to this program's.
    EXPECT_EQ(answerer.seen[0].caption,
              QString::fromStdString(ApplicationTitleFor(QCoreApplication::applicationFilePath().toStdString())));
    EXPECT_EQ(QString::fromStdString(ApplicationTitleFor(row()[QLatin1String("pageModule")].toString().toStdString())),
              row()[QLatin1String("pageCaption")].toString());
}

INSTANTIATE_TEST_SUITE_P(Shared, Issue35_ErrorCaption, ::testing::ValuesIn(casesOf("errorCaption")), caseName);

}  // namespace
}  // namespace quorvane::ui::testing
