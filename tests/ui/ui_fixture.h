#pragma once
// A fresh main window (with its about box) over a fresh reconciliation state,
// shown and active, and the modal boxes answered by a ModalAnswerer.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

#include "core/state.h"
#include "tests/ui/modal_answerer.h"
#include "ui/about.h"
#include "ui/num1.h"

namespace quorvane::ui::testing {

// Makes sure the application object exists before any member widget.
struct WithApplication {
    WithApplication() { testApplication(); }
};

class UiTest : public ::testing::Test, private WithApplication {
public:  // the table-driven tests act through the fixture

    void SetUp() override {
        form->setAboutBox(&about);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Types `text` into Edit1 and presses Enter there.
    void addByEnter(const QString& text) {
        QTest::keyClicks(form->Edit1, text);
        QTest::keyClick(form->Edit1, Qt::Key_Return);
    }
    // A key press as the keyboard delivers it: to the window that has the
    // focus, through its shortcuts (the access letters) to the focus widget.
    static void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWindow* window = QGuiApplication::focusWindow();
        if (window == nullptr && QApplication::focusWidget() != nullptr)
            window = QApplication::focusWidget()->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        QTest::keyClick(window, key, modifiers);
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void selectEntry(int row) {
        QListWidget* list = form->ListBox1;
        const QRect line = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
    }
    static QStringList texts(const QListWidget& list) {
        QStringList result;
        for (int i = 0; i < list.count(); ++i) result << list.item(i)->text();
        return result;
    }

    ReconcileState state;
    ModalAnswerer answerer;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(state);
    TAboutBox about{form.get()};  // owned by the main window, as at start-up
};

}  // namespace quorvane::ui::testing
