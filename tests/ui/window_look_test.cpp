// How the window and its boxes look and stand, whatever the desktop: boxes
// owned by the main window with only a close box, captions shown whole, list
// entries never shortened, the window's own colours under a dark theme, the
// newest match in view, and every window centred as a whole.

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QContextMenuEvent>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <map>

#include "tests/support/row_name.h"
#include "tests/ui/ui_fixture.h"
#include "ui/palette.h"

namespace quorvane::ui::testing {
namespace {

using WindowLook = UiTest;

// ---- The boxes are owned by the main window ------------------------------------

struct BoxRow {
    const char* name;
    std::function<void(UiTest&)> open;
    const char* caption;
};

void PrintTo(const BoxRow& row, std::ostream* out) { *out << row.name; }

class OwnedBox : public UiTest, public ::testing::WithParamInterface<BoxRow> {};

TEST_P(OwnedBox, Issue9_IsOwnedByTheMainWindowAndHasOnlyACloseBox) {
    int seen = 0;
    answerer.onOpen = [&](QWidget& box) {
        if (box.windowTitle() != QString::fromLatin1(GetParam().caption)) return;
        ++seen;
        EXPECT_EQ(box.parentWidget(), form.get());
        ASSERT_NE(box.windowHandle(), nullptr);
        EXPECT_EQ(box.windowHandle()->transientParent(), form->windowHandle());
        EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
        const Qt::WindowFlags flags = box.windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        // Given in full, so the platform adds no buttons of its own.
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
        // A fixed dialog border: the box cannot be resized.
        EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint);
        EXPECT_EQ(box.minimumSize(), box.maximumSize());
        EXPECT_EQ(box.size(), box.minimumSize());
    };
    GetParam().open(*this);
    EXPECT_EQ(seen, 1);
}

void enterTenTwentyThirtyForThirty(UiTest& test) {
    for (const char* text : {"10", "20", "30"}) test.addByEnter(QString::fromLatin1(text));
    QTest::keyClicks(test.form->SumStr, QStringLiteral("30"));
}

INSTANTIATE_TEST_SUITE_P(
    WindowLook, OwnedBox,
    ::testing::Values(
        BoxRow{"Information", [](UiTest& test) { test.click(test.form->Run1); }, "Information"},
        BoxRow{"Confirmation",
               [](UiTest& test) {
                   enterTenTwentyThirtyForThirty(test);
                   test.answerer.replies = {Reply::Escape};
                   test.click(test.form->Run1);
               },
               "Confirm"},
        BoxRow{"Error",
               [](UiTest& test) {
                   test.addByEnter(QStringLiteral("1/2"));
                   QTest::keyClicks(test.form->SumStr, QStringLiteral("1"));
                   test.click(test.form->Run1);
               },
               "quorvane_ui_tests"},
        BoxRow{"About", [](UiTest& test) { test.form->About1->trigger(); }, "About"}),
    quorvane::testsupport::rowName<BoxRow>);

// ---- Every caption shows whole ----------------------------------------------------

// The pixels a label's caption covers, drawn as the label draws it but on a
// canvas that reaches well past the label, so that nothing is cut: in label
// coordinates.
QRect captionInk(const QLabel& label) {
    constexpr int kSpare = 40;
    QImage canvas(label.size() + QSize(2 * kSpare, 2 * kSpare), QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setFont(label.font());
        painter.setPen(Qt::black);
        int flags = static_cast<int>(label.alignment()) | Qt::TextDontClip;
        if (label.wordWrap()) flags |= Qt::TextWordWrap;
        painter.drawText(label.contentsRect().translated(kSpare, kSpare), flags, label.text());
    }
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
    return ink.translated(-kSpare, -kSpare);
}

// Where a button's style draws its icon and caption, and the room those take.
struct ButtonRoom {
    QRect available;
    QSize needed;
};

ButtonRoom buttonRoom(const QAbstractButton& button) {
    const QFontMetricsF metrics(button.font());
    const QSizeF text = metrics.size(Qt::TextShowMnemonic, button.text());
    const QSize icon = button.icon().isNull() ? QSize() : button.iconSize();
    const int spacing = icon.isEmpty() ? 0 : 4;  // between the picture and the caption
    const QSize needed(icon.width() + spacing + static_cast<int>(std::ceil(text.width())),
                       std::max(icon.height(), static_cast<int>(std::ceil(text.height()))));
    if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.features = push->autoDefault() ? QStyleOptionButton::AutoDefaultButton : QStyleOptionButton::None;
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        return {push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push), needed};
    }
    // A tool button draws inside its frame.
    const int frame = button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    return {button.rect().adjusted(frame, frame, -frame, -frame), needed};
}

void expectEveryCaptionWhole(const QWidget& window) {
    int labels = 0;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->window() != &window || label->text().isEmpty()) continue;
        ++labels;
        SCOPED_TRACE(label->objectName().toStdString() + " \"" + label->text().toStdString() + "\"");
        const QRect ink = captionInk(*label);
        EXPECT_TRUE(label->rect().contains(ink))
            << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height() << " in a label of "
            << label->width() << "x" << label->height();
    }
    EXPECT_GT(labels, 0);
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->window() != &window || button->text().isEmpty()) continue;
        SCOPED_TRACE(button->objectName().toStdString() + " \"" + button->text().toStdString() + "\"");
        const ButtonRoom room = buttonRoom(*button);
        EXPECT_LE(room.needed.width(), room.available.width());
        EXPECT_LE(room.needed.height(), room.available.height());
    }
}

TEST_F(WindowLook, Issue9_EveryLabelAndButtonShowsItsWholeCaption) {
    // The captions the run writes as well: a match, its totals and counts.
    enterTenTwentyThirtyForThirty(*this);
    answerer.replies = {Reply::Escape};
    click(form->Run1);
    ASSERT_EQ(form->Label4->text(), QStringLiteral("Success"));
    form->Label10->show();  // hidden, but laid out like the others
    form->TotCombLabel->show();
    expectEveryCaptionWhole(*form);
    expectEveryCaptionWhole(about);
    EXPECT_EQ(form->Label8->pos(), QPoint(152, 296));  // "complete" still starts where it is laid out
}

TEST_F(WindowLook, Issue9_NoSolutionCaptionShowsWhole) {
    addByEnter(QStringLiteral("5"));
    QTest::keyClicks(form->SumStr, QStringLiteral("7"));
    click(form->Run1);
    ASSERT_EQ(form->Label4->text(), QStringLiteral("Solution Not Found"));
    expectEveryCaptionWhole(*form);
}

// ---- List entries are never shortened ----------------------------------------------

// Whether the line's last few pixel columns in view hold ink in the upper
// half of the text: digits do; the dots of an ellipsis sit on the base line.
bool upperInkAtRightEdge(QListWidget& list, int row) {
    // The list as drawn (a grab of the viewport alone draws no lines).
    const QImage image = list.grab().toImage();
    const QRect line = list.visualItemRect(list.item(row))
                           .intersected(list.viewport()->rect())
                           .translated(list.viewport()->mapTo(&list, QPoint(0, 0)));
    const QColor base = list.palette().color(QPalette::Base);
    const int top = line.top() + 2;
    const int middle = line.top() + line.height() / 2;
    for (int x = line.right() - 6; x <= line.right(); ++x)
        for (int y = top; y < middle; ++y)
            if (contrastRatio(image.pixelColor(x, y), base) > 2.0) return true;
    return false;
}

TEST_F(WindowLook, Issue9_LongEntryIsCutAtTheListEdgeNotShortenedWithAnEllipsis) {
    const QString longEntry = QStringLiteral("1000000000000000000000000");
    addByEnter(longEntry);
    ASSERT_EQ(texts(*form->ListBox1), QStringList({longEntry}));
    for (QListWidget* list : {form->ListBox1, form->ListBox2}) {
        EXPECT_EQ(list->textElideMode(), Qt::ElideNone) << list->objectName().toStdString();
        EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << list->objectName().toStdString();
    }
    EXPECT_TRUE(upperInkAtRightEdge(*form->ListBox1, 0));
}

// ---- The window's colours under a dark desktop theme -------------------------------

QPalette darkDesktopPalette() {
    QPalette dark;
    const QColor face(0x20, 0x20, 0x20);
    const QColor text(0xE0, 0xE0, 0xE0);
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::AlternateBase,
                                           QPalette::ToolTipBase, QPalette::Light, QPalette::Midlight})
        dark.setColor(role, face);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::ToolTipText, QPalette::BrightText})
        dark.setColor(role, text);
    dark.setColor(QPalette::Highlight, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::HighlightedText, text);
    return dark;
}

// The desktop switches to a dark theme for the test's length.
struct DarkDesktop {
    DarkDesktop() : saved(QApplication::palette()) { QApplication::setPalette(darkDesktopPalette()); }
    ~DarkDesktop() { QApplication::setPalette(saved); }
    QPalette saved;
};

// The contrast of a label's caption with what lies under it, as drawn: the
// commonest colour of the label's pixels is the ground, the pixel farthest
// from it the ink.
double drawnContrast(const QImage& window, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[window.pixel(x, y)];
    QRgb ground = counts.begin()->first;
    for (const auto& [colour, count] : counts)
        if (count > counts[ground]) ground = colour;
    double best = 1.0;
    for (const auto& [colour, count] : counts) best = std::max(best, contrastRatio(QColor(ground), QColor(colour)));
    return best;
}

void expectReadable(QWidget& window) {
    const QImage image = window.grab().toImage();
    int checked = 0;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->window() != &window || label->text().isEmpty() || !label->isVisible()) continue;
        ++checked;
        SCOPED_TRACE(label->objectName().toStdString());
        const QRect area(label->mapTo(&window, QPoint(0, 0)), label->size());
        EXPECT_GE(drawnContrast(image, area.intersected(image.rect())), 4.5);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(window.palette().color(QPalette::Window), kFaceColour);
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (edit->window() != &window) continue;
        EXPECT_GE(contrastRatio(edit->palette().color(QPalette::Text), edit->palette().color(QPalette::Base)), 4.5)
            << edit->objectName().toStdString();
    }
    for (QListWidget* list : window.findChildren<QListWidget*>()) {
        EXPECT_EQ(list->palette().color(QPalette::Base), QColor(Qt::white)) << list->objectName().toStdString();
        EXPECT_EQ(list->palette().color(QPalette::Text), QColor(Qt::black)) << list->objectName().toStdString();
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->window() != &window) continue;
        EXPECT_GE(contrastRatio(button->palette().color(QPalette::ButtonText), button->palette().color(QPalette::Button)),
                  4.5)
            << button->objectName().toStdString();
    }
}

void expectFieldColours(const TForm1& form) {
    EXPECT_EQ(form.Edit1->palette().color(QPalette::Base), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(form.SumStr->palette().color(QPalette::Base), QColor(0x00, 0xFF, 0xFF));
    EXPECT_EQ(form.VaryEdit->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x00));
    for (const QLineEdit* edit : {form.Edit1, form.SumStr, form.VaryEdit})
        EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::black)) << edit->objectName().toStdString();
    EXPECT_EQ(form.Run1->palette().color(QPalette::ButtonText), QColor(0x00, 0x00, 0xFF));
}

void expectMenuLight(const QMenu& menu, const char* name) {
    EXPECT_EQ(menu.palette().color(QPalette::Window), kFaceColour) << name;
    EXPECT_EQ(menu.palette().color(QPalette::WindowText), QColor(Qt::black)) << name;
    EXPECT_EQ(menu.palette().color(QPalette::ButtonText), QColor(Qt::black)) << name;
}

// The boxes the window opens (the success lock's and the about box) are
// readable too.
void expectBoxesReadable(UiTest& test) {
    int boxes = 0;
    test.answerer.onOpen = [&](QWidget& box) {
        ++boxes;
        expectReadable(box);
    };
    test.click(test.form->Run1);  // "Success achieved, click the Clear button."
    test.form->About1->trigger();
    EXPECT_EQ(boxes, 2);
}

TEST_F(WindowLook, Issue9_DarkDesktopThemeLeavesTheWindowsLightAndEveryCaptionReadable) {
    enterTenTwentyThirtyForThirty(*this);
    answerer.replies = {Reply::Escape};
    click(form->Run1);
    ASSERT_EQ(form->Label4->text(), QStringLiteral("Success"));

    const DarkDesktop dark;  // a theme change while the window is open
    QTest::qWait(0);
    expectReadable(*form);
    expectFieldColours(*form);
    for (QMenu* menu : {form->File1, form->Help1}) expectMenuLight(*menu, menu->objectName().toUtf8().constData());

    // A window opened under the dark theme, and the boxes it opens.
    ReconcileState freshState;
    TForm1 fresh(freshState);
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    expectReadable(fresh);
    expectBoxesReadable(*this);
}

// A desktop style of the kind a theme tool switches to while the program
// runs: it brings its own dark palette and sets it on every widget it
// polishes, explicitly, as some desktop styles do.
class DarkPolishingStyle : public QProxyStyle {
public:
    DarkPolishingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    QPalette standardPalette() const override { return darkDesktopPalette(); }
    void polish(QPalette& palette) override { palette = darkDesktopPalette(); }
    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        widget->setPalette(darkDesktopPalette());
    }
    using QProxyStyle::polish;
};

// The desktop's theme and style switch to dark while the window is open,
// and back at the end of the test.
struct DarkThemeSwitch {
    DarkThemeSwitch() : saved(QApplication::palette()) {
        QApplication::setStyle(new DarkPolishingStyle);
        QApplication::setPalette(darkDesktopPalette());
        for (QWidget* widget : QApplication::allWidgets()) {
            QEvent change(QEvent::ThemeChange);
            QApplication::sendEvent(widget, &change);
        }
    }
    ~DarkThemeSwitch() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(saved);
    }
    QPalette saved;
};

TEST_F(WindowLook, Issue21_ADarkThemeAndStyleSwitchedAtRunTimeLeaveTheWindowsColours) {
    enterTenTwentyThirtyForThirty(*this);
    answerer.replies = {Reply::Escape};
    click(form->Run1);
    ASSERT_EQ(form->Label4->text(), QStringLiteral("Success"));

    const DarkThemeSwitch dark;
    QTest::qWait(0);
    expectReadable(*form);
    expectFieldColours(*form);
    for (QMenu* menu : {form->File1, form->Help1}) expectMenuLight(*menu, menu->objectName().toUtf8().constData());

    // The boxes opened under it.
    expectBoxesReadable(*this);
}

TEST_F(WindowLook, Issue21_TheContextMenusOfTheListsAndFieldsAreLightUnderADarkTheme) {
    addByEnter(QStringLiteral("10"));
    const DarkThemeSwitch dark;
    QTest::qWait(0);
    const std::pair<QWidget*, const char*> owners[] = {{form->Edit1, "Edit1"},
                                                       {form->SumStr, "SumStr"},
                                                       {form->VaryEdit, "VaryEdit"},
                                                       {form->ListBox1->viewport(), "ListBox1"},
                                                       {form->ListBox2->viewport(), "ListBox2"}};
    for (const auto& [owner, name] : owners) {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, {5, 5}, owner->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(owner, &event);
        QMenu* menu = nullptr;
        // A field's own menu runs in a loop of its own: looked at from within it.
        QTimer::singleShot(0, [&menu] {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu = popup;
        });
        QTest::qWait(20);
        if (menu == nullptr) menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << name;
        expectMenuLight(*menu, name);
        menu->close();
    }
}

TEST(WindowPalette, ContrastRatiosOfTheWindowsColours) {
    struct Row {
        const char* name;
        QColor one;
        QColor other;
        double ratio;
    };
    const Row rows[] = {
        {"BlackOnWhite", Qt::black, Qt::white, 21.0},
        {"BlackOnFace", Qt::black, kFaceColour, 18.427},
        {"BlueOnFace", QColor(0x00, 0x00, 0xFF), kFaceColour, 7.540},
        {"GrayTextOnFace", kGrayTextColour, kFaceColour, 4.540},
        {"WhiteOnSelection", Qt::white, kHighlightColour, 5.567},
        {"WhiteOnClassicBlueJustShort", Qt::white, QColor(0x00, 0x78, 0xD7), 4.499},
        {"EitherOrder", kFaceColour, Qt::black, 18.427},
        {"ItselfIsOne", kFaceColour, kFaceColour, 1.0},
    };
    for (const Row& row : rows) EXPECT_NEAR(contrastRatio(row.one, row.other), row.ratio, 0.0005) << row.name;
}

// ---- The newest match is in view ---------------------------------------------------

TEST_F(WindowLook, Issue9_TheMatchAskedAboutIsInViewInTheResultList) {
    // Ten entries of 1 and the sum 1: each entry alone is a match, two lines
    // each; the list shows sixteen lines, so the ninth match lies below them
    // unless the list follows.
    for (int i = 0; i < 10; ++i) addByEnter(QStringLiteral("1"));
    QTest::keyClicks(form->SumStr, QStringLiteral("1"));
    int questions = 0;
    answerer.onOpen = [&](QWidget&) {
        ++questions;
        QListWidget* results = form->ListBox2;
        ASSERT_GE(results->count(), 2);
        const QRect view = results->viewport()->rect();
        for (int row : {results->count() - 2, results->count() - 1}) {
            EXPECT_TRUE(view.contains(results->visualItemRect(results->item(row))))
                << "question " << questions << ", line " << row;
        }
    };
    click(form->Run1);
    EXPECT_EQ(questions, 10);
    EXPECT_EQ(form->ListBox2->count(), 20);
}

// ---- Centred as a whole ------------------------------------------------------------

// Frame left and right of `window` on its screen differ by at most a pixel,
// and so do top and bottom.
void expectFrameCentred(const QWidget& window) {
    const QRect screen = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_LE(std::abs((frame.left() - screen.left()) - (screen.right() - frame.right())), 1)
        << window.objectName().toStdString();
    EXPECT_LE(std::abs((frame.top() - screen.top()) - (screen.bottom() - frame.bottom())), 1)
        << window.objectName().toStdString();
}

TEST_F(WindowLook, Issue9_WindowAndBoxesStandCentredOnTheScreen) {
    expectFrameCentred(*form);
    int boxes = 0;
    answerer.onOpen = [&](QWidget& box) {
        ++boxes;
        expectFrameCentred(box);
    };
    click(form->Run1);  // "Please Enter a Sum value"
    form->About1->trigger();
    EXPECT_EQ(boxes, 2);
}

}  // namespace
}  // namespace quorvane::ui::testing
