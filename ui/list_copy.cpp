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

namespace {

// The rows of the match holding `row`: from the line after the end of the
// match before it to its own end line (or the list's last line).
QStringList matchHolding(const QListWidget& list, int row, const QString& matchEnd) {
    int first = row;
    while (first > 0 && list.item(first - 1)->text() != matchEnd) --first;
    int last = row;
    while (last + 1 < list.count() && list.item(last)->text() != matchEnd) ++last;
    QStringList lines;
    for (int at = first; at <= last; ++at) lines << list.item(at)->text();
    return lines;
}

}  // namespace

QStringList copiedLines(const QListWidget& list, CopyTakes takes, const QString& matchEnd) {
    QStringList lines;
    const QList<QListWidgetItem*> selected = list.selectedItems();
    if (takes != CopyTakes::All && !selected.isEmpty()) {
        if (takes == CopyTakes::SelectedMatchOrAll) return matchHolding(list, list.row(selected.first()), matchEnd);
        lines << selected.first()->text();
        return lines;
    }
    for (int row = 0; row < list.count(); ++row) lines << list.item(row)->text();
    return lines;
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
