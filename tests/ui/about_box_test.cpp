// The about box: its controls, and opening and closing it from the menu.

#include <QFontInfo>

#include "tests/ui/ui_fixture.h"

namespace quorvane::ui::testing {
namespace {

using AboutBox = UiTest;

TEST_F(AboutBox, ControlsAndTexts) {
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(about.size(), QSize(298, 213));
    EXPECT_EQ(about.minimumSize(), about.maximumSize());  // not resizable
    struct Row {
        QWidget* widget;
        QRect geometry;
        QString text;
    };
    const Row rows[] = {
        {about.Panel1, {8, 8, 281, 161}, {}},
        {about.ProgramIcon, {8, 8, 65, 57}, {}},
        {about.ProductName, {96, 8, 87, 23}, QStringLiteral("Quorvane")},
        {about.ProductSubtitle, {88, 32, 113, 21}, QStringLiteral("Kelvaro")},
        {about.Version, {108, 56, 65, 13}, QStringLiteral("Version 2.4")},
        {about.Copyright, {8, 76, 267, 16}, QString::fromLatin1(kMakersNotice)},
        {about.Contact, {56, 100, 162, 16}, QString::fromLatin1(kContactAddress)},
        {about.Author, {40, 116, 187, 19}, QString::fromLatin1(kAuthorLine)},
        {about.Date, {104, 140, 69, 17}, QStringLiteral("16 Jan 2010")},
        {about.OKButton, {111, 178, 77, 27}, QStringLiteral("OK")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.widget->objectName().toStdString());
        EXPECT_EQ(row.widget->geometry(), row.geometry);
        if (auto* label = qobject_cast<QLabel*>(row.widget)) {
            EXPECT_EQ(label->text(), row.text);
            // Every text fits its label.
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), row.geometry.width());
        }
    }
    EXPECT_EQ(about.OKButton->text(), QStringLiteral("OK"));
    EXPECT_EQ(about.ProgramIcon->pixmap().size(), QSize(32, 16));
    EXPECT_TRUE(about.ProgramIcon->hasScaledContents());
    EXPECT_TRUE(about.OKButton->isDefault());
    EXPECT_EQ(about.ProductName->font().family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(about.ProductName->font().pixelSize(), 21);
    EXPECT_TRUE(about.Author->font().italic());
    EXPECT_TRUE(about.Version->font().bold());
    EXPECT_EQ(about.Date->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

TEST_F(AboutBox, OpensHiddenAndClosesByOkEnterOrCloseBoxAnyNumberOfTimes) {
    EXPECT_FALSE(about.isVisible());
    answerer.replies = {Reply::Enter, Reply::CloseBox, Reply::Enter};
    QStringList seenTexts;
    answerer.onOpen = [&](QWidget& box) {
        EXPECT_EQ(&box, &about);
        seenTexts << about.Copyright->text() + about.Author->text();
    };
    for (int i = 0; i < 3; ++i) {
        form->About1->trigger();
        EXPECT_FALSE(about.isVisible());
    }
    ASSERT_EQ(answerer.seen.size(), 3U);
    for (const SeenBox& box : answerer.seen) {
        EXPECT_EQ(box.caption, QStringLiteral("About"));
        EXPECT_EQ(box.focused, QStringLiteral("OK"));  // the focus is on OK when it opens
    }
    EXPECT_EQ(seenTexts.size(), 3);
    EXPECT_EQ(seenTexts.count(seenTexts.first()), 3);  // the texts never change

    // Escape is no answer: the box has no cancel button, so it stays open
    // until OK (here Enter, after the Escape) closes it.
    bool openAfterEscape = false;
    answerer.onOpen = [&](QWidget&) {
        QTest::keyClick(about.OKButton, Qt::Key_Escape);
        openAfterEscape = about.isVisible();
    };
    form->About1->trigger();
    EXPECT_TRUE(openAfterEscape);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);

    // The OK button itself closes it too.
    answerer.onOpen = [&](QWidget&) { QTest::mouseClick(about.OKButton, Qt::LeftButton); };
    form->About1->trigger();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace quorvane::ui::testing
