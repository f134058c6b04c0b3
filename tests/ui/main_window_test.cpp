// The main window with real widgets and real input: its controls, the start
// state, the tab order, adding and deleting.

#include <QFontInfo>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <functional>

#include "amount/text.h"
#include "tests/support/row_name.h"
#include "tests/ui/ui_fixture.h"
#include "ui/captions.h"
#include "ui/error_handler.h"
#include "ui/form_operations.h"

namespace quorvane::ui::testing {
namespace {

using MainWindow = UiTest;

// ---- The controls ---------------------------------------------------------------

struct ControlRow {
    const char* name;
    QRect geometry;
    int pixelSize;
    bool italic;
};

TEST_F(MainWindow, ControlsStandWhereTheyAreLaidOutWithTheirFonts) {
    // Labels whose caption the reset rewrites are checked for their place
    // only: they size themselves to their caption.
    const ControlRow rows[] = {
        {"Label1", {91, 41, 50, 16}, 13, false},     {"Label2", {208, 41, 125, 16}, 13, false},
        {"Label5", {324, 321, 64, 15}, 12, false},   {"Label6", {5, 321, 26, 15}, 12, false},
        {"Label7", {183, 321, 26, 15}, 12, false},   {"Gauge1", {160, 96, 33, 197}, 11, false},
        {"Label8", {152, 296, 43, 14}, 11, false},   {"Label9", {4, 344, 74, 15}, 12, false},
        {"StopSpeedButton1", {328, 112, 93, 33}, 12, false},
        {"Label10", {184, 344, 136, 15}, 12, false}, {"ClearBtn", {147, 67, 58, 26}, 12, false},
        {"ListBox1", {35, 64, 102, 249}, 12, false}, {"ListBox2", {216, 64, 97, 249}, 12, false},
        {"VaryEdit", {397, 317, 37, 23}, 12, true},  {"Run1", {328, 67, 93, 35}, 19, false},
        {"Panel1", {0, 0, 451, 37}, 12, false},      {"Label3", {259, 11, 32, 18}, 16, false},
        {"Edit1", {8, 8, 105, 23}, 12, false},       {"AddBtn", {120, 8, 53, 21}, 11, false},
        {"SumStr", {300, 8, 133, 25}, 15, false},    {"DelNumBut", {180, 8, 53, 21}, 11, false},
    };
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* widget = form->findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(widget, nullptr);
        if (qobject_cast<QLabel*>(widget) != nullptr) {
            // A label starts where it is laid out and grows where its caption
            // needs more room ("complete" is 44.6 pixels in a 43-pixel label).
            EXPECT_EQ(widget->pos(), row.geometry.topLeft());
            EXPECT_GE(widget->width(), row.geometry.width());
            EXPECT_GE(widget->height(), row.geometry.height());
        } else {
            EXPECT_EQ(widget->geometry(), row.geometry);
        }
        EXPECT_EQ(widget->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(widget->font().pixelSize(), row.pixelSize);
        EXPECT_EQ(widget->font().italic(), row.italic);
        // Arial itself, or the metric-compatible face standing in for it.
        const QString face = QFontInfo(widget->font()).family();
        EXPECT_TRUE(face == QStringLiteral("Arial") || face == QStringLiteral("Liberation Sans")) << face.toStdString();
    }
    // The reset-written labels keep their left and top.
    const std::pair<QLabel*, QPoint> places[] = {
        {form->Label4, {327, 168}}, {form->PossTot, {36, 320}},   {form->CombTot, {216, 321}},
        {form->NumofNum, {32, 44}}, {form->CombLabel, {84, 344}}, {form->TotCombLabel, {324, 344}},
    };
    for (const auto& [label, topLeft] : places) EXPECT_EQ(label->pos(), topLeft) << label->objectName().toStdString();
    EXPECT_EQ(form->Edit1->parentWidget(), form->Panel1);
    EXPECT_EQ(form->DelNumBut->parentWidget(), form->Panel1);
}

TEST_F(MainWindow, WindowCaptionClientAreaAndColours) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quorvane - Kelvaro"));
    EXPECT_EQ(form->clientArea()->size(), QSize(451, 365));
    EXPECT_EQ(form->clientArea()->mapTo(form.get(), QPoint(0, 0)).y(), form->menuBar()->height());
    EXPECT_EQ(form->Edit1->palette().color(QPalette::Base), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(form->SumStr->palette().color(QPalette::Base), QColor(0x00, 0xFF, 0xFF));
    EXPECT_EQ(form->VaryEdit->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(form->Run1->palette().color(QPalette::ButtonText), QColor(0x00, 0x00, 0xFF));
    EXPECT_FALSE(form->Run1->icon().isNull());
    EXPECT_FALSE(form->StopSpeedButton1->icon().isNull());
    EXPECT_FALSE(form->windowIcon().isNull());

    // The panel stays docked along the top when the window grows.
    form->resize(form->width() + 40, form->height());
    QTest::qWait(0);
    EXPECT_EQ(form->Panel1->geometry(), QRect(0, 0, 491, 37));
}

TEST_F(MainWindow, CaptionsAccessLettersAndOnlyThreeTooltips) {
    EXPECT_EQ(form->StopSpeedButton1->text(), QStringLiteral("&Stop"));
    EXPECT_EQ(form->ClearBtn->text(), QStringLiteral("&Clear"));
    EXPECT_EQ(form->Run1->text(), QStringLiteral("&Run"));
    EXPECT_EQ(form->AddBtn->text(), QStringLiteral("&Add"));
    EXPECT_EQ(form->DelNumBut->text(), QStringLiteral("&Delete"));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("numbers"));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("Success combination"));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("Variance +/-"));
    EXPECT_EQ(form->Label8->text(), QStringLiteral("complete"));
    EXPECT_EQ(form->Label9->text(), QStringLiteral("Combination:"));
    EXPECT_EQ(form->Label10->text(), QStringLiteral("Predicted Combinations:"));
    EXPECT_EQ(form->Label3->text(), QStringLiteral("Sum"));

    QStringList withTooltip;
    for (QWidget* widget : form->findChildren<QWidget*>())
        if (!widget->toolTip().isEmpty()) withTooltip << widget->objectName() + QStringLiteral("=") + widget->toolTip();
    withTooltip.sort();
    EXPECT_EQ(withTooltip, QStringList({QStringLiteral("AddBtn=add to possible numbers"),
                                        QStringLiteral("ClearBtn=reset values"),
                                        QStringLiteral("Run1=Run number combination")}));
}

TEST_F(MainWindow, MenuHoldsPrintExitAndAbout) {
    QStringList menus;
    for (QAction* action : form->MainMenu1->actions()) {
        QStringList items;
        for (QAction* item : action->menu()->actions()) items << item->text();
        menus << action->text() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    EXPECT_EQ(menus, QStringList({QStringLiteral("&File: Print Form, E&xit"), QStringLiteral("&Help: Abo&ut")}));
}

// ---- The start state and the tab order ----------------------------------------

TEST_F(MainWindow, OpensInTheResetState) {
    EXPECT_EQ(form->ListBox1->count(), 0);
    EXPECT_EQ(form->ListBox2->count(), 0);
    EXPECT_EQ(form->VaryEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(form->SumStr->text(), QString());
    EXPECT_EQ(form->CombTot->text(), QStringLiteral("0"));
    EXPECT_EQ(form->CombLabel->text(), QStringLiteral("0"));
    EXPECT_EQ(form->Label4->text(), QString());
    EXPECT_EQ(form->PossTot->text(), QString());
    EXPECT_EQ(form->NumofNum->text(), QString());
    EXPECT_EQ(form->Gauge1->percentDone(), 0);
    EXPECT_EQ(form->Gauge1->progress(), 0);
    EXPECT_EQ(form->Gauge1->maxValue(), 100);
    EXPECT_TRUE(form->Label10->isHidden());
    EXPECT_TRUE(form->TotCombLabel->isHidden());
    EXPECT_EQ(form->TotCombLabel->text(), QStringLiteral("0"));
    EXPECT_TRUE(answerer.seen.empty());
}

TEST_F(MainWindow, TabSkipsTheListsAndStopAndEntersThePanelAfterRun) {
    form->ClearBtn->setFocus();
    QStringList visited;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, QStringList({QStringLiteral("VaryEdit"), QStringLiteral("Run1"), QStringLiteral("Edit1"),
                                    QStringLiteral("AddBtn"), QStringLiteral("SumStr"), QStringLiteral("DelNumBut"),
                                    QStringLiteral("ClearBtn")}));
    EXPECT_EQ(form->StopSpeedButton1->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(form->ListBox1->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(form->ListBox2->focusPolicy() & Qt::TabFocus);
}

// ---- Adding and deleting --------------------------------------------------------

TEST_F(MainWindow, EnterInEdit1AddsTheTextAsTyped) {
    addByEnter(QStringLiteral("12.50"));
    addByEnter(QStringLiteral("-3"));
    EXPECT_EQ(texts(*form->ListBox1), QStringList({QStringLiteral("12.50"), QStringLiteral("-3")}));
    EXPECT_EQ(form->NumofNum->text(), QStringLiteral("2"));
    EXPECT_EQ(form->Edit1->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
}

TEST_F(MainWindow, AddButtonAddsAndAltAClicksIt) {
    QTest::keyClicks(form->Edit1, QStringLiteral("00"));
    click(form->AddBtn);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
    QTest::keyClicks(form->Edit1, QStringLiteral("7"));
    pressKey(Qt::Key_A, Qt::AltModifier);
    // An access letter clicks its button the way a mouse does, pressed then released.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->ListBox1->count() == 2; }, 5000));
    EXPECT_EQ(texts(*form->ListBox1), QStringList({QStringLiteral("00"), QStringLiteral("7")}));
    EXPECT_EQ(form->NumofNum->text(), QStringLiteral("2"));
}

TEST_F(MainWindow, RejectedTextsAreDiscardedSilently) {
    for (const char* text : {"0", "1,000", "1e3", " 5"}) {
        QTest::keyClicks(form->Edit1, QString::fromLatin1(text));
        click(form->AddBtn);
        EXPECT_EQ(form->Edit1->text(), QString()) << text;
    }
    EXPECT_EQ(form->ListBox1->count(), 0);
    EXPECT_TRUE(answerer.seen.empty());
}

TEST_F(MainWindow, DeleteRemovesTheClickedEntry) {
    for (const char* text : {"10", "20", "30"}) addByEnter(QString::fromLatin1(text));
    selectEntry(1);
    click(form->DelNumBut);
    EXPECT_EQ(texts(*form->ListBox1), QStringList({QStringLiteral("10"), QStringLiteral("30")}));
    EXPECT_EQ(form->NumofNum->text(), QStringLiteral("2"));
    // Nothing is selected after the delete: a second one asks for a selection.
    click(form->DelNumBut);
    ASSERT_EQ(answerer.seen.size(), 1U);
    EXPECT_EQ(answerer.seen[0].text, QStringLiteral("Please select a number from the list, then click delete"));
    EXPECT_EQ(form->ListBox1->count(), 2);
}

}  // namespace
}  // namespace quorvane::ui::testing
