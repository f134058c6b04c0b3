// What the numbers list shows while entries are added and a match is asked
// about: the newest entry and the first marked entry in view, and the mark
// clear of the text of a long entry.

#include <QImage>

#include "tests/ui/ui_fixture.h"
#include "ui/match_marks.h"

namespace quorvane::ui::testing {
namespace {

using MatchView = UiTest;

bool lineInView(const QListWidget& list, int row) {
    return list.viewport()->rect().contains(list.visualItemRect(list.item(row)));
}

TEST_F(MatchView, Issue21_TheNewestEntryIsInViewWhileAdding) {
    // The list shows sixteen lines: from the seventeenth on, the newest
    // lies below them unless the list follows.
    for (int i = 1; i <= 30; ++i) {
        addByEnter(QString::number(i));
        ASSERT_EQ(form->ListBox1->count(), i);
        EXPECT_TRUE(lineInView(*form->ListBox1, i - 1)) << "entry " << i;
    }
}

TEST_F(MatchView, Issue21_TheFirstMarkedEntryIsInViewWhenTheQuestionIsAsked) {
    // Entries 1 to 30 and their total 465: the first combination tried, all
    // of them, matches. The loading selected entry 29 last, which scrolled
    // the list to the bottom.
    for (int i = 1; i <= 30; ++i) addByEnter(QString::number(i));
    QTest::keyClicks(form->SumStr, QStringLiteral("465"));
    bool firstInView = false;
    std::vector<int> marked;
    answerer.onOpen = [&](QWidget&) {
        marked = matchMarks(*form->ListBox1);
        firstInView = lineInView(*form->ListBox1, 0);
    };
    answerer.replies = {Reply::Escape};
    click(form->Run1);
    ASSERT_EQ(answerer.seen.size(), 1U);
    ASSERT_EQ(marked.size(), 30U);
    EXPECT_TRUE(firstInView);
}

// Pixels of text in the mark's room of line `row`: grey ink of the black
// text, where the mark itself is green.
int textInkInMarkRoom(const QListWidget& list, int row) {
    const QImage image = list.viewport()->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const QRect room = matchMarkRoom(list, row).intersected(list.viewport()->rect());
    int ink = 0;
    for (int y = room.top(); y <= room.bottom(); ++y)
        for (int x = room.left(); x <= room.right(); ++x) {
            const QColor pixel = image.pixelColor(QPoint(int(x * scale), int(y * scale)));
            if (pixel.red() == pixel.green() && pixel.green() == pixel.blue() && pixel.red() < 0xE0) ++ink;
        }
    return ink;
}

// Dark pixels of the line just left of the mark's room: the text still runs there.
int textInkBeforeMarkRoom(const QListWidget& list, int row) {
    const QImage image = list.viewport()->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const QRect room = matchMarkRoom(list, row);
    int ink = 0;
    for (int y = room.top(); y <= room.bottom(); ++y)
        for (int x = room.left() - 12; x < room.left(); ++x)
            if (image.pixelColor(QPoint(int(x * scale), int(y * scale))).lightness() < 0x80) ++ink;
    return ink;
}

TEST_F(MatchView, Issue21_TheMarkNeverCoversTheTextOfALongEntry) {
    // 123456789012.34 alone matches its own amount; 5 below it is the
    // selected line the loading leaves.
    addByEnter(QStringLiteral("123456789012.34"));
    addByEnter(QStringLiteral("5"));
    QTest::keyClicks(form->SumStr, QStringLiteral("123456789012.34"));
    answerer.replies = {Reply::Escape};
    click(form->Run1);
    ASSERT_EQ(matchMarks(*form->ListBox1), std::vector<int>{0});
    ASSERT_EQ(form->ListBox1->currentRow(), 1);
    EXPECT_EQ(textInkInMarkRoom(*form->ListBox1, 0), 0);
    EXPECT_GT(textInkBeforeMarkRoom(*form->ListBox1, 0), 0);  // cut before the mark, not dropped
    // The unmarked line of the same width keeps its whole width for text.
    click(form->ClearBtn);
    addByEnter(QStringLiteral("123456789012.34"));
    form->ListBox1->clearSelection();
    EXPECT_GT(textInkInMarkRoom(*form->ListBox1, 0), 0);
}

}  // namespace
}  // namespace quorvane::ui::testing
