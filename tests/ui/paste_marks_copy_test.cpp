// The window as a bookkeeper uses it: a column of amounts pasted into Edit1,
// the marks on the entries of the match being listed, and both lists copied
// to the clipboard.

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTimer>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/row_name.h"
#include "tests/ui/ui_fixture.h"
#include "ui/amount_paste.h"
#include "ui/list_copy.h"
#include "ui/match_marks.h"

namespace quorvane::ui::testing {
namespace {

const QString kLock = QStringLiteral("Success achieved, click the Clear button.");
const QString kStopFirst = QStringLiteral("Stop the search before changing the list.");

QClipboard& clipboard() { return *QGuiApplication::clipboard(); }

QStringList counting(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QString::number(i);
    return lines;
}

// Opens a widget's context menu as the menu key does, at `position` in the
// widget, and returns the menu that pops up.
QMenu* openContextMenu(QWidget& widget, QPoint position) {
    QContextMenuEvent event(QContextMenuEvent::Keyboard, position, widget.mapToGlobal(position));
    QApplication::sendEvent(&widget, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* actionCalled(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

// Picks `text` from the context menu of the list's line `row`.
void chooseFromListMenu(QListWidget& list, int row, const char* text) {
    const QPoint at = row < 0 ? QPoint(5, 5) : list.visualItemRect(list.item(row)).center();
    QMenu* menu = openContextMenu(*list.viewport(), at);
    ASSERT_NE(menu, nullptr);
    QAction* action = actionCalled(*menu, QString::fromLatin1(text));
    ASSERT_NE(action, nullptr) << text;
    if (action->isEnabled()) action->trigger();
    menu->close();
}

class Bookkeeping : public UiTest {
protected:
    void pasteByCtrlV(const QString& text) {
        clipboard().setText(text);
        form->Edit1->setFocus();
        QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
    }
    std::vector<int> marks() const { return matchMarks(*form->ListBox1); }
    void copyByCtrlC(QListWidget& list) {
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    }
};

// ---- Pasting into Edit1 ----------------------------------------------------------

struct PasteWay {
    const char* name;
    std::function<void(TForm1&)> paste;
};
void PrintTo(const PasteWay& row, std::ostream* out) { *out << row.name; }

class PasteInto : public Bookkeeping, public ::testing::WithParamInterface<PasteWay> {};

TEST_P(PasteInto, Edit1AddsFiveLinesAsTypedWithoutABox) {
    clipboard().setText(QStringLiteral("120.50\n75.25\n300\n44.75\n1608.5\n"));
    form->Edit1->setFocus();
    GetParam().paste(*form);
    EXPECT_EQ(texts(*form->ListBox1), QStringList({QStringLiteral("120.50"), QStringLiteral("75.25"),
                                                   QStringLiteral("300"), QStringLiteral("44.75"),
                                                   QStringLiteral("1608.5")}));
    EXPECT_EQ(form->NumofNum->text(), QStringLiteral("5"));
    EXPECT_EQ(form->Edit1->text(), QString());
    EXPECT_TRUE(answerer.seen.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Bookkeeping, PasteInto,
    ::testing::Values(
        PasteWay{"CtrlV", [](TForm1& window) { QTest::keyClick(window.Edit1, Qt::Key_V, Qt::ControlModifier); }},
        PasteWay{"ShiftInsert", [](TForm1& window) { QTest::keyClick(window.Edit1, Qt::Key_Insert, Qt::ShiftModifier); }},
        PasteWay{"ContextMenu",
                 [](TForm1& window) {
                     QMenu* menu = openContextMenu(*window.Edit1, {5, 5});
                     ASSERT_NE(menu, nullptr);
                     QAction* paste = pasteActionOf(*menu);
                     ASSERT_NE(paste, nullptr);
                     ASSERT_TRUE(paste->isEnabled());
                     paste->trigger();
                     menu->close();
                 }}),
    quorvane::testsupport::rowName<PasteWay>);

TEST_F(Bookkeeping, PastedLinesLeftOutAreListedInOneBox) {
    addByEnter(QStringLiteral("4"));
    QTest::keyClicks(form->Edit1, QStringLiteral("9"));
    pasteByCtrlV(QStringLiteral("Amount\r\n1,234.56\r\n\r\n0\r\n12.50\r\n \r\nabc\r\n-3\r\n"));
    EXPECT_EQ(texts(*form->ListBox1), QStringList({QStringLiteral("4"), QStringLiteral("1234.56"),
                                                   QStringLiteral("12.50"), QStringLiteral("-3")}));
    EXPECT_EQ(form->NumofNum->text(), QStringLiteral("4"));
    ASSERT_EQ(answerer.seen.size(), 1U);
    EXPECT_EQ(answerer.seen[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Information);
    EXPECT_EQ(answerer.seen[0].text, QStringLiteral("3 of 5 rows added. Not added:\n"
                                                    "\"0\" (a lone 0)\n"
                                                    "\"abc\" (not a plain number)"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("9"));  // what was typed stays
}

TEST_F(Bookkeeping, Issue21_ThirtyFiveLinesStopAtTheLimitWithOneBox) {
    pasteByCtrlV(counting(35).join(QLatin1Char('\n')));
    EXPECT_EQ(texts(*form->ListBox1), counting(30));
    EXPECT_EQ(form->NumofNum->text(), QStringLiteral("30"));
    ASSERT_EQ(answerer.seen.size(), 1U);
    EXPECT_EQ(answerer.seen[0].text, QStringLiteral("30 of 35 rows added. Not added:\n"
                                                    "\"31\" (the list is full)\n\"32\" (the list is full)\n"
                                                    "\"33\" (the list is full)\n\"34\" (the list is full)\n"
                                                    "\"35\" (the list is full)\n"
                                                    "To search all of them: quorvane-cli --limit=N takes up to N amounts."));
}

TEST_F(Bookkeeping, OneCellWithItsLineBreakPastesIntoTheField) {
    QTest::keyClicks(form->Edit1, QStringLiteral("1"));
    pasteByCtrlV(QStringLiteral("2.50\r\n"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("12.50"));
    EXPECT_EQ(form->ListBox1->count(), 0);
    EXPECT_TRUE(answerer.seen.empty());
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(texts(*form->ListBox1), QStringList({QStringLiteral("12.50")}));
}

TEST_F(Bookkeeping, OneLinePastesIntoTheFieldInPlaceOfTheSelection) {
    QTest::keyClicks(form->Edit1, QStringLiteral("1x3"));
    form->Edit1->setSelection(1, 1);
    pasteByCtrlV(QStringLiteral("2"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("123"));
    EXPECT_EQ(form->ListBox1->count(), 0);
}

TEST_F(Bookkeeping, PasteDuringARunIsRefusedOnce) {
    for (int i = 1; i <= 12; ++i) addByEnter(QString::number(i));
    QTest::keyClicks(form->SumStr, QStringLiteral("1000"));
    // The paste waits in the event queue; the run handles it the first time
    // it lets events through.
    QTimer::singleShot(0, form.get(), [this] { pasteByCtrlV(QStringLiteral("5\n6\n7")); });
    click(form->Run1);
    ASSERT_EQ(answerer.seen.size(), 1U);
    EXPECT_EQ(answerer.seen[0].text, kStopFirst);
    EXPECT_EQ(texts(*form->ListBox1), counting(12));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Solution Not Found"));
}

TEST_F(Bookkeeping, PasteAfterASuccessIsRefusedOnce) {
    for (const char* text : {"10", "20", "30"}) addByEnter(QString::fromLatin1(text));
    QTest::keyClicks(form->SumStr, QStringLiteral("30"));
    answerer.replies = {Reply::Escape};
    click(form->Run1);
    ASSERT_EQ(answerer.seen.size(), 1U);  // the question
    pasteByCtrlV(QStringLiteral("5\n6\n7"));
    ASSERT_EQ(answerer.seen.size(), 2U);
    EXPECT_EQ(answerer.seen[1].text, kLock);
    EXPECT_EQ(texts(*form->ListBox1), QStringList({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}));
}

// ---- The marks on the matched entries --------------------------------------------

// How many pixels of `colour` the mark's square on line `row` shows.
int markPixels(const QListWidget& list, int row, const QColor& colour) {
    const QImage image = list.viewport()->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const QRect square = matchMarkRect(list, row);
    int count = 0;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            if (image.pixelColor(QPoint(int(x * scale), int(y * scale))) == colour) ++count;
    return count;
}

struct SeenMarks {
    std::vector<int> marked;
    int selected;
    QStringList entries;
};

// Entries 10, 10 and 20 with the sum 30: combination 6 (entries 1 and 2) and
// combination 5 (entries 0 and 2) both match and list the same amounts.
TEST_F(Bookkeeping, MarksShowWhichOfTheRepeatedAmountsEachMatchTook) {
    for (const char* text : {"10", "10", "20"}) addByEnter(QString::fromLatin1(text));
    QTest::keyClicks(form->SumStr, QStringLiteral("30"));
    std::vector<SeenMarks> asked;
    int markedUnselected = -1;
    int unmarked = -1;
    answerer.onOpen = [&](QWidget&) {
        asked.push_back({marks(), form->ListBox1->currentRow(), texts(*form->ListBox1)});
        if (asked.size() == 1) {  // entries 1 and 2 marked, 2 the selected one
            markedUnselected = markPixels(*form->ListBox1, 1, QColor(kMatchMarkColour));
            unmarked = markPixels(*form->ListBox1, 0, QColor(kMatchMarkColour));
        }
    };
    answerer.replies = {Reply::Enter, Reply::Enter};
    click(form->Run1);

    ASSERT_EQ(asked.size(), 2U);
    const QStringList entries{QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("20")};
    EXPECT_EQ(asked[0].marked, (std::vector<int>{1, 2}));
    EXPECT_EQ(asked[1].marked, (std::vector<int>{0, 2}));
    for (const SeenMarks& seen : asked) {
        EXPECT_EQ(seen.selected, 2);  // the selection the load left
        EXPECT_EQ(seen.entries, entries);
    }
    EXPECT_GT(markedUnselected, 0);
    EXPECT_EQ(unmarked, 0);
    // After the run the last match stays marked; on the selected line the
    // mark takes the selection's text colour.
    EXPECT_EQ(marks(), (std::vector<int>{0, 2}));
    EXPECT_EQ(texts(*form->ListBox1), entries);
    EXPECT_GT(markPixels(*form->ListBox1, 2, form->ListBox1->palette().color(QPalette::HighlightedText)), 0);
    EXPECT_EQ(texts(*form->ListBox2), QStringList({QStringLiteral("10.00"), QStringLiteral("20.00"),
                                                   QStringLiteral("-----"), QStringLiteral("10.00"),
                                                   QStringLiteral("20.00"), QStringLiteral("-----")}));
}

TEST_F(Bookkeeping, ClearTakesTheMarksAway) {
    for (const char* text : {"10", "20", "30"}) addByEnter(QString::fromLatin1(text));
    QTest::keyClicks(form->SumStr, QStringLiteral("30"));
    answerer.replies = {Reply::Escape};
    click(form->Run1);
    ASSERT_EQ(marks(), std::vector<int>{2});
    click(form->ClearBtn);
    for (const char* text : {"10", "20", "30"}) addByEnter(QString::fromLatin1(text));
    EXPECT_TRUE(marks().empty());
    EXPECT_EQ(markPixels(*form->ListBox1, 2, QColor(kMatchMarkColour)), 0);
    // A run without a match marks nothing.
    QTest::keyClicks(form->SumStr, QStringLiteral("35"));
    click(form->Run1);
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Solution Not Found"));
    EXPECT_TRUE(marks().empty());
}

// ---- Copying the lists --------------------------------------------------------------

TEST_F(Bookkeeping, CtrlCInTheNumbersListCopiesTheSelectedEntryOrAllAsTyped) {
    for (const char* text : {"1608.5", "-3", "00"}) addByEnter(QString::fromLatin1(text));
    copyByCtrlC(*form->ListBox1);
    EXPECT_EQ(clipboard().text(), QStringLiteral("1608.5\n-3\n00"));
    selectEntry(1);
    copyByCtrlC(*form->ListBox1);
    EXPECT_EQ(clipboard().text(), QStringLiteral("-3"));
}

// Entries 10, 20 and 30 with the sum 30: the match 30, then the match 10 + 20.
TEST_F(Bookkeeping, Issue21_CopyInTheResultListCopiesTheMatchOfTheSelectedLine) {
    for (const char* text : {"10", "20", "30"}) addByEnter(QString::fromLatin1(text));
    QTest::keyClicks(form->SumStr, QStringLiteral("30"));
    answerer.replies = {Reply::Enter, Reply::Escape};
    click(form->Run1);
    QListWidget& results = *form->ListBox2;
    ASSERT_EQ(texts(results), QStringList({QStringLiteral("30.00"), QStringLiteral("-----"), QStringLiteral("10.00"),
                                           QStringLiteral("20.00"), QStringLiteral("-----")}));
    const struct {
        int row;
        bool byMenu;
        const char* clipboard;
    } rows[] = {{3, false, "10.00\n20.00\n-----"}, {2, true, "10.00\n20.00\n-----"},
                {4, false, "10.00\n20.00\n-----"}, {0, true, "30.00\n-----"},
                {1, false, "30.00\n-----"}};
    for (const auto& row : rows) {
        QTest::mouseClick(results.viewport(), Qt::LeftButton, Qt::NoModifier,
                          results.visualItemRect(results.item(row.row)).center());
        ASSERT_EQ(results.currentRow(), row.row);
        clipboard().setText(QStringLiteral("before"));
        if (row.byMenu) {
            chooseFromListMenu(results, row.row, kCopyAction);
        } else {
            copyByCtrlC(results);
        }
        EXPECT_EQ(clipboard().text(), QString::fromLatin1(row.clipboard)) << "line " << row.row;
    }
    results.clearSelection();
    copyByCtrlC(results);
    EXPECT_EQ(clipboard().text(), QStringLiteral("30.00\n-----\n10.00\n20.00\n-----"));
}

struct MenuRow {
    const char* name;
    bool resultList;
    int selectedRow;  // -1: none
    const char* action;
    const char* clipboard;
};
void PrintTo(const MenuRow& row, std::ostream* out) { *out << row.name; }

class CopyMenu : public Bookkeeping, public ::testing::WithParamInterface<MenuRow> {};

// Entries 1608.5, -3 and 27 with the sum 1605.5: 1608.5 + -3 matches.
TEST_P(CopyMenu, PutsPlainTextLinesOnTheClipboard) {
    const MenuRow& row = GetParam();
    for (const char* text : {"1608.5", "-3", "27"}) addByEnter(QString::fromLatin1(text));
    QTest::keyClicks(form->SumStr, QStringLiteral("1605.5"));
    answerer.replies = {Reply::Escape};
    click(form->Run1);
    ASSERT_EQ(texts(*form->ListBox2), QStringList({QStringLiteral("1608.50"), QStringLiteral("-3.00"),
                                                   QStringLiteral("-----")}));
    QListWidget& list = row.resultList ? *form->ListBox2 : *form->ListBox1;
    list.clearSelection();
    if (row.selectedRow >= 0) list.setCurrentRow(row.selectedRow, QItemSelectionModel::ClearAndSelect);
    clipboard().setText(QStringLiteral("before"));
    chooseFromListMenu(list, 0, row.action);
    EXPECT_EQ(clipboard().text(), QString::fromLatin1(row.clipboard));
}

INSTANTIATE_TEST_SUITE_P(
    Bookkeeping, CopyMenu,
    ::testing::Values(MenuRow{"NumbersCopySelected", false, 1, kCopyAction, "-3"},
                      MenuRow{"NumbersCopyNoneSelected", false, -1, kCopyAction, "1608.5\n-3\n27"},
                      MenuRow{"NumbersCopyAll", false, 1, kCopyAllAction, "1608.5\n-3\n27"},
                      MenuRow{"ResultsCopy", true, 1, kCopyAction, "1608.50\n-3.00\n-----"},
                      MenuRow{"ResultsCopyAll", true, -1, kCopyAllAction, "1608.50\n-3.00\n-----"}),
    quorvane::testsupport::rowName<MenuRow>);

TEST_F(Bookkeeping, AnEmptyListCopiesNothing) {
    clipboard().setText(QStringLiteral("before"));
    copyByCtrlC(*form->ListBox2);
    chooseFromListMenu(*form->ListBox2, -1, kCopyAllAction);
    EXPECT_EQ(clipboard().text(), QStringLiteral("before"));
}

TEST_F(Bookkeeping, TheNumbersListCopiedAndPastedBackIsTheSameList) {
    const QStringList entries{QStringLiteral("120.50"), QStringLiteral("1608.5"), QStringLiteral("00"),
                              QStringLiteral("-3")};
    for (const QString& text : entries) addByEnter(text);
    copyByCtrlC(*form->ListBox1);
    click(form->ClearBtn);
    form->Edit1->setFocus();
    QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(texts(*form->ListBox1), entries);
    EXPECT_TRUE(answerer.seen.empty());
}

}  // namespace
}  // namespace quorvane::ui::testing
