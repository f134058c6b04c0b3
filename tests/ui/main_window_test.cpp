// The main window with real widgets and real input: its controls, the start
// state, the tab order, adding, deleting, the messages, a run and the error box.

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

// ---- The messages -------------------------------------------------------------

struct MessageRow {
    const char* name;
    std::function<void(UiTest&, TForm1&)> act;
    Reply reply;
    const char* text;
};

void PrintTo(const MessageRow& row, std::ostream* out) { *out << row.name; }

class Messages : public UiTest, public ::testing::WithParamInterface<MessageRow> {};

TEST_P(Messages, ShowAnInformationBoxWithOneOkButton) {
    // The row's key answers the box (a row that opens other boxes first sets
    // its own replies).
    answerer.replies = {GetParam().reply};
    GetParam().act(*this, *form);
    ASSERT_FALSE(answerer.seen.empty());
    const SeenBox& box = answerer.seen.back();
    EXPECT_EQ(box.caption, QStringLiteral("Information"));
    EXPECT_EQ(box.text, QString::fromLatin1(GetParam().text));
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_EQ(box.buttons, QStringList({QStringLiteral("OK")}));
    EXPECT_TRUE(answerer.replies.empty());                  // the row's key was the answer
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // and it closed the box
}

void answerFirstMatchNo(UiTest& test, TForm1& window) {
    test.answerer.replies = {Reply::Escape, Reply::Enter};
    for (const char* text : {"10", "20", "30"}) {
        QTest::keyClicks(window.Edit1, QString::fromLatin1(text));
        QTest::keyClick(window.Edit1, Qt::Key_Return);
    }
    QTest::keyClicks(window.SumStr, QStringLiteral("30"));
    QTest::mouseClick(window.Run1, Qt::LeftButton);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, Messages,
    ::testing::Values(
        MessageRow{"RunWithoutSum", [](UiTest& fixture, TForm1& window) { fixture.click(window.Run1); }, Reply::Enter,
                   "Please Enter a Sum value"},
        MessageRow{"DeleteWithoutSelection", [](UiTest& fixture, TForm1& window) { fixture.click(window.DelNumBut); }, Reply::Escape,
                   "Please select a number from the list, then click delete"},
        MessageRow{"Stop", [](UiTest& fixture, TForm1& window) { fixture.click(window.StopSpeedButton1); }, Reply::Enter,
                   "Stop Button Pressed"},
        MessageRow{"AltSStops",
                   [](UiTest& fixture, TForm1& window) {
                       window.Edit1->setFocus();
                       fixture.pressKey(Qt::Key_S, Qt::AltModifier);
                       EXPECT_TRUE(QTest::qWaitFor([&] { return !fixture.answerer.seen.empty(); }, 5000));
                   }, Reply::Enter,
                   "Stop Button Pressed"},
        MessageRow{"ThirtyFirstEntry",
                   [](UiTest& fixture, TForm1& window) {
                       for (int i = 1; i <= 31; ++i) fixture.addByEnter(QString::number(i));
                       EXPECT_EQ(window.ListBox1->count(), 30);
                       EXPECT_EQ(window.Edit1->text(), QStringLiteral("31"));
                   },
                   Reply::Enter, "Maximum number of items reached"},
        MessageRow{"AddAfterMatch",
                   [](UiTest& fixture, TForm1& window) {
                       answerFirstMatchNo(fixture, window);
                       fixture.addByEnter(QStringLiteral("5"));
                   },
                   Reply::Enter, "Success achieved, click the Clear button."}),
    quorvane::testsupport::rowName<MessageRow>);

// ---- A run ----------------------------------------------------------------------

struct RunRow {
    const char* name;
    std::deque<Reply> replies;
    std::size_t questions;
    const char* combLabel;
    QStringList results;
};

void PrintTo(const RunRow& row, std::ostream* out) { *out << row.name; }

class Run : public UiTest, public ::testing::WithParamInterface<RunRow> {};

// Entries 10, 20 and 30 and the sum 30: the run tests 10+20+30, 20+30 and
// 10+30, then matches 30 alone (combination 4) and asks whether to go on; if
// it does, 10+20 (combination 3) matches as well.
TEST_P(Run, OverTenTwentyThirtyForThirty) {
    for (const char* text : {"10", "20", "30"}) addByEnter(QString::fromLatin1(text));
    QTest::keyClicks(form->SumStr, QStringLiteral("30"));
    answerer.replies = GetParam().replies;
    click(form->Run1);

    ASSERT_EQ(answerer.seen.size(), GetParam().questions);
    for (const SeenBox& box : answerer.seen) {
        EXPECT_EQ(box.caption, QStringLiteral("Confirm"));
        EXPECT_EQ(box.text, QStringLiteral("Success..Continue Searching?"));
        EXPECT_EQ(box.icon, QMessageBox::Question);
        EXPECT_EQ(box.buttons, QStringList({QStringLiteral("&Yes"), QStringLiteral("&No")}));
        EXPECT_EQ(box.defaultButton, QStringLiteral("&Yes"));
    }
    EXPECT_EQ(form->CombLabel->text(), QString::fromLatin1(GetParam().combLabel));
    EXPECT_EQ(texts(*form->ListBox2), GetParam().results);
    EXPECT_EQ(form->CombTot->text(), QStringLiteral("30.00"));
    EXPECT_EQ(form->PossTot->text(), QStringLiteral("60.00"));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Success"));
    EXPECT_EQ(form->Gauge1->percentDone(), 100);
    // The caption fits its new text, to the last pixel of its ink.
    EXPECT_EQ(form->CombLabel->width(), captionSize(form->CombLabel->font(), form->CombLabel->text()).width());
}

const QStringList kFirstMatch = {QStringLiteral("30.00"), QStringLiteral("-----")};
const QStringList kBothMatches = {QStringLiteral("30.00"), QStringLiteral("-----"), QStringLiteral("10.00"),
                                  QStringLiteral("20.00"), QStringLiteral("-----")};

INSTANTIATE_TEST_SUITE_P(
    MainWindow, Run,
    ::testing::Values(RunRow{"NoByEscape", {Reply::Escape}, 1, "3 of 7", kFirstMatch},
                      RunRow{"NoByAltN", {Reply::AltN}, 1, "3 of 7", kFirstMatch},
                      RunRow{"YesByEnter", {Reply::Enter, Reply::Enter}, 2, "7 of 7", kBothMatches},
                      RunRow{"YesByAltY", {Reply::AltY, Reply::AltY}, 2, "7 of 7", kBothMatches},
                      RunRow{"CloseBoxGoesOnAsForYes", {Reply::CloseBox, Reply::CloseBox}, 2, "7 of 7", kBothMatches},
                      RunRow{"YesThenNo", {Reply::Enter, Reply::Escape}, 2, "4 of 7", kBothMatches}),
    quorvane::testsupport::rowName<RunRow>);

// A new user's statement: 1337.30 + 618.24 is 1955.54 as written, though in
// 48 bits the sum of the two misses the stored 1955.54 by a unit in the last
// place. The window lists the pair and answers "Success".
TEST_F(MainWindow, Issue18_CentsThatAddUpAreFound) {
    for (const char* text : {"1337.30", "618.24", "1200.00", "455.10"}) addByEnter(QString::fromLatin1(text));
    QTest::keyClicks(form->SumStr, QStringLiteral("1955.54"));
    answerer.replies = {Reply::Escape};
    click(form->Run1);
    ASSERT_EQ(answerer.seen.size(), 1U);
    EXPECT_EQ(texts(*form->ListBox2),
              QStringList({QStringLiteral("1337.30"), QStringLiteral("618.24"), QStringLiteral("-----")}));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Success"));
    EXPECT_EQ(form->CombTot->text(), QStringLiteral("1955.54"));
    EXPECT_EQ(form->CombLabel->text(), QStringLiteral("12 of 15"));
}

TEST_F(MainWindow, StopDuringARunEndsItWithoutASolution) {
    for (int i = 1; i <= 12; ++i) addByEnter(QString::number(i));
    QTest::keyClicks(form->SumStr, QStringLiteral("1000"));
    // The click on Stop waits in the event queue; the run handles it the
    // first time it lets events through, before its first combination.
    QTimer::singleShot(0, form->StopSpeedButton1, [this] { click(form->StopSpeedButton1); });
    bool runningWhenStopped = false;
    int progressWhenStopped = -1;
    answerer.onOpen = [&](QWidget&) {
        runningWhenStopped = state.RunInProgress;
        progressWhenStopped = form->Gauge1->progress();
    };
    click(form->Run1);
    ASSERT_EQ(answerer.seen.size(), 1U);
    EXPECT_TRUE(runningWhenStopped);
    EXPECT_LT(progressWhenStopped, 4095);
    EXPECT_EQ(answerer.seen[0].text, QStringLiteral("Stop Button Pressed"));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Solution Not Found"));
    EXPECT_EQ(form->CombLabel->text(), QStringLiteral("4095"));
    EXPECT_EQ(form->Gauge1->percentDone(), 100);
}

TEST_F(MainWindow, ClearAfterAMatchUnlocksAndKeepsEdit1) {
    answerFirstMatchNo(*this, *form);
    QTest::keyClicks(form->Edit1, QStringLiteral("44"));
    form->VaryEdit->setText(QStringLiteral("2"));
    click(form->ClearBtn);
    EXPECT_EQ(form->ListBox1->count(), 0);
    EXPECT_EQ(form->ListBox2->count(), 0);
    EXPECT_EQ(form->VaryEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("44"));
    EXPECT_EQ(form->Gauge1->percentDone(), 0);
    EXPECT_EQ(form->Gauge1->maxValue(), 7);  // the run's maximum stays
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(texts(*form->ListBox1), QStringList({QStringLiteral("44")}));
}

// ---- The error box ----------------------------------------------------------------

TEST_F(MainWindow, BadEntryShowsTheConversionErrorAndTheProgramGoesOn) {
    addByEnter(QStringLiteral("5"));
    addByEnter(QStringLiteral("1/2"));
    addByEnter(QStringLiteral("7"));
    QTest::keyClicks(form->SumStr, QStringLiteral("12"));
    click(form->Run1);

    ASSERT_EQ(answerer.seen.size(), 1U);
    const SeenBox& box = answerer.seen[0];
    // The title comes from this program's file name, quorvane_ui_tests.
    EXPECT_EQ(box.caption, QStringLiteral("quorvane_ui_tests"));
    EXPECT_EQ(box.text, QStringLiteral("'1/2' is not a valid floating point value."));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QStringList({QStringLiteral("OK")}));

    // The run ended at the bad entry, after loading the one before it.
    EXPECT_EQ(form->ListBox1->selectedItems().value(0), form->ListBox1->item(1));
    EXPECT_EQ(form->PossTot->text(), QStringLiteral("5.00"));
    EXPECT_EQ(form->CombLabel->text(), QStringLiteral("0"));

    // The window goes on working.
    click(form->ClearBtn);
    addByEnter(QStringLiteral("3"));
    EXPECT_EQ(texts(*form->ListBox1), QStringList({QStringLiteral("3")}));
}

TEST_F(MainWindow, AmountOutOfRangeShowsTheOverflowErrorAndTheProgramGoesOn) {
    addByEnter(QStringLiteral("4"));
    // 10^39: a long double, but beyond the amounts' range (2^127 is about 1.7 x 10^38).
    addByEnter(QStringLiteral("1") + QString(39, QLatin1Char('0')));
    QTest::keyClicks(form->SumStr, QStringLiteral("4"));
    click(form->Run1);

    ASSERT_EQ(answerer.seen.size(), 1U);
    EXPECT_EQ(answerer.seen[0].caption, QStringLiteral("quorvane_ui_tests"));
    EXPECT_EQ(answerer.seen[0].text, QStringLiteral("Floating point overflow."));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(answerer.seen[0].buttons, QStringList({QStringLiteral("OK")}));
    // The run ended at the entry out of range, after loading the one before it.
    EXPECT_EQ(form->ListBox1->selectedItems().value(0), form->ListBox1->item(1));
    EXPECT_EQ(form->PossTot->text(), QStringLiteral("4.00"));
    EXPECT_EQ(form->CombLabel->text(), QStringLiteral("0"));

    // The window goes on working.
    click(form->ClearBtn);
    addByEnter(QStringLiteral("4"));
    QTest::keyClicks(form->SumStr, QStringLiteral("4"));
    click(form->Run1);
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Success"));
}

TEST_F(MainWindow, EmptyVarianceShowsTheConversionErrorForTheEmptyText) {
    addByEnter(QStringLiteral("5"));
    form->VaryEdit->clear();
    QTest::keyClicks(form->SumStr, QStringLiteral("5"));
    click(form->Run1);
    ASSERT_EQ(answerer.seen.size(), 1U);
    EXPECT_EQ(answerer.seen[0].text, QStringLiteral("'' is not a valid floating point value."));
}

// ---- Exit and the regional settings ------------------------------------------------

TEST_F(MainWindow, ExitClosesTheWindow) {
    form->Exit1->trigger();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindow, ExitDuringARunEndsTheRun) {
    // Entries 1 to 12 and the sum 1: only entry 0 alone, the last combination
    // tested, matches. Exit, waiting in the event queue, runs when the run
    // first lets events through; the run must end rather than go on searching
    // with the window gone and ask its question over nothing.
    for (int i = 1; i <= 12; ++i) addByEnter(QString::number(i));
    QTest::keyClicks(form->SumStr, QStringLiteral("1"));
    QTimer::singleShot(0, form.get(), [this] { form->Exit1->trigger(); });
    click(form->Run1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(state.RunInProgress);
    EXPECT_TRUE(answerer.seen.empty());
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Solution Not Found"));
}

TEST_F(MainWindow, LocaleChangeReadsTheDecimalSeparatorAgain) {
    ASSERT_EQ(setenv("LC_ALL", "C", 1), 0);
    setDecimalSeparator(",");
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(form.get(), &change);
    EXPECT_EQ(decimalSeparator(), ".");
}

// ---- Helpers of the window --------------------------------------------------------

TEST(ApplicationTitle, FromTheProgramFileName) {
    const std::pair<const char*, const char*> rows[] = {
        {"/usr/bin/quorvane", "quorvane"},
        {"C:\\Tools\\QUORVANE.EXE", "Quorvane"},
        {"/opt/My.Tool.v2", "My"},
        {"/opt/.hidden", ""},
        {"quorvane_ui_tests", "quorvane_ui_tests"},
    };
    for (const auto& [path, title] : rows)
        EXPECT_EQ(applicationTitleFor(QString::fromLatin1(path)), QString::fromLatin1(title)) << path;
}

TEST(VirtualKeyCode, OfTheKeysTheHandlersKnow) {
    const std::pair<int, int> rows[] = {{Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27},
                                        {Qt::Key_Tab, 9},     {Qt::Key_A, 65},     {Qt::Key_7, 55},
                                        {Qt::Key_F1, 0}};
    for (const auto& [key, code] : rows) EXPECT_EQ(virtualKeyCode(key), code) << key;
}

}  // namespace
}  // namespace quorvane::ui::testing
