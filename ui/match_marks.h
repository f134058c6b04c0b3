#pragma once
// The marks beside the entries of the match being listed in the numbers
// list: a check mark at the right end of each marked line. The list's own
// delegate paints the line; on a marked line its text is cut before the
// mark's room, so a long entry never runs under the mark, and the line height
// and the selection stay as they are.

#include <QListWidget>
#include <QStyledItemDelegate>

#include <vector>

namespace quorvane::ui {

// The item data role that holds whether an entry is marked.
inline constexpr int kMatchMarkRole = Qt::UserRole + 1;
// The mark's colour on a line that is not selected (on a selected line it
// takes the selection's text colour).
inline constexpr QRgb kMatchMarkColour = qRgb(0x00, 0x80, 0x00);
// The mark stands in a square of this side at the right end of its line,
// 2 pixels in from the end; the text of a marked line keeps 2 pixels clear
// of the square, so the mark takes 13 of the line's pixels.
inline constexpr int kMatchMarkSize = 9;
inline constexpr int kMatchMarkGap = 2;

// Marks exactly the given entries (rows from 0) of `list`; rows outside the
// list are ignored.
void setMatchMarks(QListWidget& list, const std::vector<int>& entries);
// The marked rows, top first.
std::vector<int> matchMarks(const QListWidget& list);

// Lets `list` show the marks: its delegate is kept for everything else and
// only the marks are painted over its lines.
void showMatchMarks(QListWidget& list);

// The check mark's square on the line `row` of `list`, in viewport coordinates.
QRect matchMarkRect(const QListWidget& list, int row);
// The part of line `row` that a mark keeps free of text: from the gap before
// the square to the line's right end.
QRect matchMarkRoom(const QListWidget& list, int row);

class MatchMarkDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    MatchMarkDelegate(QAbstractItemDelegate& lines, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    QAbstractItemDelegate& lines_;
};

}  // namespace quorvane::ui
