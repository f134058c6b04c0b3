#include "ui/amount_paste.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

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

namespace {

// The clipboard's text as the UTF-8 bytes it holds: read as bytes, a text of
// 100 MB takes 100 MB and not the twice as much of a QString (and nothing
// more when the clipboard holds it as bytes already).
QByteArray clipboardText() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime == nullptr) return {};
    const QString utf8 = QStringLiteral("text/plain;charset=utf-8");
    return mime->data(mime->hasFormat(utf8) ? utf8 : QStringLiteral("text/plain"));
}

}  // namespace

void AmountPaste::paste() {
    const QByteArray bytes = clipboardText();
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!addCells_) {
        const std::optional<std::string> cell = PlainPastedCell(text);
        if (!cell) {
            field_.paste();  // several cells: as the field pastes them
            return;
        }
        insertPlain(QString::fromStdString(*cell));
        return;
    }
    const PasteShape shape = ShapeOfPaste(text);
    if (shape.kind != PasteShape::Kind::Plain) {
        addCells_(text, shape);
        return;
    }
    insertPlain(QString::fromStdString(plainCellText(shape.plainText)));
}

void AmountPaste::insertPlain(const QString& plain) {
    if (!plain.isEmpty() || field_.hasSelectedText()) field_.insert(plain);  // replaces the selection, as a paste does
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
