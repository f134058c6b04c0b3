#include "ui/match_marks.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quorvane::ui {

namespace {

// The square at the right end of a line's rectangle, centred on its height.
QRect markSquare(const QRect& line) {
    const int right = line.right() - 2;
    const int top = line.top() + (line.height() - kMatchMarkSize) / 2;
    return {right - kMatchMarkSize + 1, top, kMatchMarkSize, kMatchMarkSize};
}

QRect markRoom(const QRect& line) {
    const int left = markSquare(line).left() - kMatchMarkGap;
    return {left, line.top(), line.right() - left + 1, line.height()};
}

// A check mark drawn as two strokes, so it needs no glyph of any font.
void paintCheckMark(QPainter& painter, const QRect& square, const QColor& colour) {
    QPainterPath tick;
    tick.moveTo(square.left() + 0.5, square.top() + square.height() * 0.55);
    tick.lineTo(square.left() + square.width() * 0.38, square.bottom() - 0.5);
    tick.lineTo(square.right() + 0.5, square.top() + 0.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
    painter.restore();
}

}  // namespace

void setMatchMarks(QListWidget& list, const std::vector<int>& entries) {
    for (int row = 0; row < list.count(); ++row) {
        const bool marked = std::find(entries.begin(), entries.end(), row) != entries.end();
        QListWidgetItem* item = list.item(row);
        if (item->data(kMatchMarkRole).toBool() != marked) item->setData(kMatchMarkRole, marked);
    }
}

std::vector<int> matchMarks(const QListWidget& list) {
    std::vector<int> rows;
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->data(kMatchMarkRole).toBool()) rows.push_back(row);
    }
    return rows;
}

void showMatchMarks(QListWidget& list) {
    list.setItemDelegate(new MatchMarkDelegate(*list.itemDelegate(), &list));
}

QRect matchMarkRect(const QListWidget& list, int row) { return markSquare(list.visualItemRect(list.item(row))); }

QRect matchMarkRoom(const QListWidget& list, int row) { return markRoom(list.visualItemRect(list.item(row))); }

MatchMarkDelegate::MatchMarkDelegate(QAbstractItemDelegate& lines, QObject* parent)
    : QAbstractItemDelegate(parent), lines_(lines) {
    connect(&lines_, &QAbstractItemDelegate::sizeHintChanged, this, &QAbstractItemDelegate::sizeHintChanged);
}

void MatchMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!index.data(kMatchMarkRole).toBool()) {
        lines_.paint(painter, option, index);
        return;
    }
    // The line as the list paints it, cut before the mark's room; the room
    // gets the line's ground (the selection's, on the selected line) and the mark.
    const QRect room = markRoom(option.rect);
    painter->save();
    painter->setClipRect(option.rect.adjusted(0, 0, -room.width(), 0), Qt::IntersectClip);
    lines_.paint(painter, option, index);
    painter->restore();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    if (selected) {
        const QPalette::ColorGroup group = option.state.testFlag(QStyle::State_Active) ? QPalette::Active
                                                                                      : QPalette::Inactive;
        painter->fillRect(room, option.palette.brush(group, QPalette::Highlight));
    }
    const QColor colour = selected ? option.palette.color(QPalette::HighlightedText) : QColor(kMatchMarkColour);
    paintCheckMark(*painter, markSquare(option.rect), colour);
}

QSize MatchMarkDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return lines_.sizeHint(option, index);
}

bool MatchMarkDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    return lines_.editorEvent(event, model, option, index);
}

bool MatchMarkDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
    return lines_.helpEvent(event, view, option, index);
}

}  // namespace quorvane::ui
