#include "ui/list_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace quorvane::ui {

namespace {

// An empty list puts nothing on the clipboard: what was there stays.
void putOnClipboard(const QStringList& lines) {
    if (lines.isEmpty()) return;
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

}  // namespace

QStringList copiedLines(const QListWidget& list, CopyTakes takes, const QString& matchEnd) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(list.count()));
    for (int row = 0; row < list.count(); ++row) lines.push_back(list.item(row)->text().toStdString());
    const QList<QListWidgetItem*> selected = list.selectedItems();
    const int selectedRow = selected.isEmpty() ? -1 : list.row(selected.first());
    QStringList copied;
    for (const std::string& line : CopiedLines(lines, selectedRow, takes, matchEnd.toStdString()))
        copied << QString::fromStdString(line);
    return copied;
}

ListCopy::ListCopy(QListWidget& list, CopyTakes takes, QString matchEnd)
    : QObject(&list), list_(list), takes_(takes), matchEnd_(std::move(matchEnd)) {
    list_.installEventFilter(this);
    list_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&list_, &QWidget::customContextMenuRequested, this, &ListCopy::showContextMenu);
}

void ListCopy::copy() const { putOnClipboard(copiedLines(list_, takes_, matchEnd_)); }

void ListCopy::copyAll() const { putOnClipboard(copiedLines(list_, CopyTakes::All)); }

bool ListCopy::eventFilter(QObject* watched, QEvent* event) {
    // The list's own Ctrl+C would copy only the current line.
    if (watched == &list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        copy();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ListCopy::showContextMenu(const QPoint& position) {
    auto* menu = new QMenu(&list_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copyAction = menu->addAction(QString::fromLatin1(kCopyAction), this, &ListCopy::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutVisibleInContextMenu(true);
    menu->addAction(QString::fromLatin1(kCopyAllAction), this, &ListCopy::copyAll);
    const bool empty = list_.count() == 0;
    for (QAction* action : menu->actions()) action->setEnabled(!empty);
    // The position is the viewport's, where the click landed.
    menu->popup(list_.viewport()->mapToGlobal(position));
}

}  // namespace quorvane::ui
