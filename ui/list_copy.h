#pragma once
// Copying a list's lines to the clipboard: Ctrl+C in the list and a context
// menu with "Copy" and "Copy All". The clipboard gets plain text, one line
// per list line, the texts exactly as the list shows them.

#include <QListWidget>
#include <QObject>
#include <QStringList>

#include "core/list_copy.h"

namespace quorvane::ui {

inline constexpr const char* kCopyAction = "Copy";
inline constexpr const char* kCopyAllAction = "Copy All";

// What Copy (and Ctrl+C) takes from a list: core's rule, the page's too.
using ::quorvane::CopyTakes;

// The lines that Copy takes from `list`, top first. A match's lines end with
// the line `kMatchEnd`; with the lines 10.00, 20.00, -----, 30.00, -----:
//   SelectedMatchOrAll, 20.00 or the first ----- selected -> 10.00, 20.00, -----
//   SelectedMatchOrAll, 30.00 selected                  -> 30.00, -----
//   SelectedMatchOrAll, nothing selected                -> all five
QStringList copiedLines(const QListWidget& list, CopyTakes takes, const QString& matchEnd = QString());

class ListCopy : public QObject {
    Q_OBJECT
public:
    // Gives `list` its Ctrl+C and its context menu (and lives as its child).
    // `matchEnd`: the line that ends a match, for SelectedMatchOrAll.
    ListCopy(QListWidget& list, CopyTakes takes, QString matchEnd = QString());

    void copy() const;     // what Ctrl+C and "Copy" do
    void copyAll() const;  // "Copy All"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showContextMenu(const QPoint& position);

    QListWidget& list_;
    CopyTakes takes_;
    QString matchEnd_;
};

}  // namespace quorvane::ui
