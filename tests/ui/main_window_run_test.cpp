// The main window with real widgets and real input: the messages, a run, the
// error box, exit and the regional settings, and the window's helpers.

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
