#include "ui/amount_paste.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include "core/paste.h"

namespace quorvane::ui {

QAction* pasteActionOf(const QMenu& menu) {
    for (QAction* action : menu.actions()) {
        if (action->objectName() == QStringLiteral("edit-paste") ||
            action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste"))
            return action;
    }
    return nullptr;
}

AmountPaste::AmountPaste(QLineEdit& field, AddCells addCells)
    : QObject(&field), field_(field), addCells_(std::move(addCells)) {
    field_.installEventFilter(this);
}

void AmountPaste::paste() {
    const PastedText pasted = SplitPastedText(QGuiApplication::clipboard()->text().toStdString());
    if (pasted.addsEntries) {
        addCells_(pasted.cells);
    } else if (!pasted.plainText.empty() || field_.hasSelectedText()) {
        field_.insert(QString::fromStdString(pasted.plainText));  // replaces the selection, as a paste does
    }
}

bool AmountPaste::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &field_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        paste();
        return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        showContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void AmountPaste::showContextMenu(const QPoint& globalPosition) {
    // The field's own menu, whose Paste pastes as the keys do.
    QMenu* menu = field_.createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction* pasteAction = pasteActionOf(*menu)) {
        disconnect(pasteAction, &QAction::triggered, nullptr, nullptr);
        connect(pasteAction, &QAction::triggered, this, &AmountPaste::paste);
    }
    menu->popup(globalPosition);
}

}  // namespace quorvane::ui
