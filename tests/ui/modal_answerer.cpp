#include "tests/ui/modal_answerer.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "ui/app_shell.h"

namespace quorvane::ui::testing {

QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "quorvane_ui_tests";
    static char* argv[] = {name, nullptr};
    // Left alive to the end of the process: widgets of static lifetime in Qt
    // must not outlive it.
    static QApplication* application = [] {
        auto* created = new QApplication(argc, argv);
        prepareApplication(*created);
        return created;
    }();
    return *application;
}

ModalAnswerer::ModalAnswerer() {
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::poll);
    timer_.start(5);
}

namespace {

QString describeFocus(const QWidget* widget) {
    if (widget == nullptr) return {};
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return widget->objectName();
}

}  // namespace

bool ModalAnswerer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched == answering_) {
        watched->removeEventFilter(this);
        answering_ = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

void ModalAnswerer::poll() {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr || !box->isVisible() || box == answering_) return;
    // Keys go to the window that has the focus: wait until the box has it.
    if (QGuiApplication::focusWindow() != box->windowHandle()) {
        box->activateWindow();
        return;
    }
    // A box answered once is answered again only after it has closed (the
    // about box is one window opened again and again).
    answering_ = box;
    box->installEventFilter(this);

    SeenBox note;
    note.caption = box->windowTitle();
    note.className = QString::fromLatin1(box->metaObject()->className());
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
        note.text = message->text();
        note.icon = message->icon();
        for (QAbstractButton* button : message->buttons()) note.buttons << button->text();
        if (message->defaultButton()) note.defaultButton = message->defaultButton()->text();
    }
    note.focused = describeFocus(box->focusWidget());
    seen.push_back(note);
    if (onOpen) onOpen(*box);
    if (!box->isVisible()) return;  // onOpen has answered it

    const Reply reply = replies.empty() ? Reply::Enter : replies.front();
    if (!replies.empty()) replies.pop_front();
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    switch (reply) {
        case Reply::Enter: QTest::keyClick(target, Qt::Key_Return); break;
        case Reply::Escape: QTest::keyClick(target, Qt::Key_Escape); break;
        // Access letters go through the shortcuts of the focus widget's window.
        case Reply::AltY: QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Y, Qt::AltModifier); break;
        case Reply::AltN: QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_N, Qt::AltModifier); break;
        case Reply::CloseBox: box->close(); break;
    }
}

}  // namespace quorvane::ui::testing
