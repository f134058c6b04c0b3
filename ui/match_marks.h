#pragma once
// The marks beside the entries of the match being listed in the numbers
// list: a check mark at the right end of each marked line, painted over what
// the list's own delegate paints, so the text, the line height and the
// selection stay as they are.

#include <QListWidget>
#include <QStyledItemDelegate>

#include <vector>

namespace quorvane::ui {

// The item data role that holds whether an entry is marked.
inline constexpr int kMatchMarkRole = Qt::UserRole + 1;
// The mark's colour on a line that is not selected (on a selected line it
// takes the selection's text colour).
inline constexpr QRgb kMatchMarkColour = qRgb(0x00, 0x80, 0x00);
// The mark stands in a square of this side at the right end of its line.
inline constexpr int kMatchMarkSize = 9;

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
