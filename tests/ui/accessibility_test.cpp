// What the window gives a screen reader through Qt's accessibility: the
// controls' names (the page's too), the gauge as a progress bar with its
// percentage, the list rows as items of their lists, and the message boxes
// described by their text, with the focus given back when they close.

#include <QAccessible>
#include <QClipboard>

#include "tests/ui/ui_fixture.h"
#include "ui/column_choice.h"

namespace quorvane::ui::testing {
namespace {

QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(interface, nullptr);
    return interface;
}

class Issue35_Accessible : public UiTest {};

TEST_F(Issue35_Accessible, TheControlsCarryThePagesNames) {
    const std::pair<QWidget*, const char*> rows[] = {
        {form->Edit1, "amount"},   {form->SumStr, "Sum"},   {form->VaryEdit, "Variance +/-"},
        {form->ListBox1, "numbers"}, {form->ListBox2, "Success combination"}, {form->Gauge1, "complete"},
    };
    for (const auto& [widget, name] : rows) {
        QAccessibleInterface* interface = accessible(widget);
        ASSERT_NE(interface, nullptr) << name;
        EXPECT_EQ(interface->text(QAccessible::Name), QString::fromLatin1(name));
    }
    EXPECT_EQ(accessible(form->ListBox1)->role(), QAccessible::List);
}

TEST_F(Issue35_Accessible, TheGaugeIsAProgressBarWithItsPercentage) {
    QAccessibleInterface* gauge = accessible(form->Gauge1);
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->role(), QAccessible::ProgressBar);
    QAccessibleValueInterface* value = gauge->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 100);
    form->Gauge1->setMaxValue(7);
    form->Gauge1->setProgress(3);
    EXPECT_EQ(value->currentValue().toInt(), 42);
    EXPECT_EQ(gauge->text(QAccessible::Value), QStringLiteral("42%"));
}

TEST_F(Issue35_Accessible, TheRowsAreItemsOfTheirList) {
    addByEnter(QStringLiteral("10"));
    addByEnter(QStringLiteral("20"));
    QAccessibleInterface* list = accessible(form->ListBox1);
    ASSERT_NE(list, nullptr);
    QStringList rows;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* child = list->child(i);
        if (child != nullptr && child->role() == QAccessible::ListItem) rows << child->text(QAccessible::Name);
    }
    EXPECT_EQ(rows, QStringList({QStringLiteral("10"), QStringLiteral("20")}));
}

TEST_F(Issue35_Accessible, AMessageBoxIsDescribedByItsTextAndGivesTheFocusBack) {
    QString description;
    answerer.onOpen = [&description](QWidget& box) { description = accessible(&box)->text(QAccessible::Description); };
    form->Run1->setFocus();
    click(form->Run1);  // no Sum
    ASSERT_EQ(answerer.seen.size(), 1U);
    EXPECT_EQ(description, QStringLiteral("Please Enter a Sum value"));
    // The window's focus is where it was: it has it again once it is active
    // (on the offscreen platform it may not be made active again at once).
    EXPECT_EQ(form->focusWidget(), form->Run1);
}

TEST_F(Issue35_Accessible, TheColumnChoiceIsDescribedByItsQuestion) {
    QGuiApplication::clipboard()->setText(QStringLiteral("Invoice\tAmount\r\n10231\t$5.00\r\n10232\t$6.00\r\n"));
    QString description;
    answerer.onOpen = [&description](QWidget& box) { description = accessible(&box)->text(QAccessible::Description); };
    answerer.replies = {Reply::Escape};
    form->Edit1->setFocus();
    QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(description, QString::fromLatin1(kColumnChoiceQuestion));
    EXPECT_EQ(form->focusWidget(), form->Edit1);
}

}  // namespace
}  // namespace quorvane::ui::testing
