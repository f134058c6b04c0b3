#pragma once
// Pasting into Edit1. Ctrl+V, Shift+Insert and the field's context menu read
// the clipboard; a text of several lines or tab-separated cells is handed,
// cut into cells, to the window, which adds each one as a typed entry. Any
// other text is pasted into the field as usual.

#include <QLineEdit>
#include <QMenu>
#include <QObject>

#include <functional>
#include <string>
#include <vector>

namespace quorvane::ui {

// The Paste entry of a line edit's standard context menu, or nullptr: named
// "edit-paste" in newer Qt versions, and known by its translated caption
// ("&Paste" before the tab and the shortcut) in all of them.
QAction* pasteActionOf(const QMenu& menu);

class AmountPaste : public QObject {
    Q_OBJECT
public:
    using AddCells = std::function<void(const std::vector<std::string>& cells)>;

    // Watches `field` (and lives as its child); `addCells` adds the cells of
    // a paste of several cells.
    AmountPaste(QLineEdit& field, AddCells addCells);

    // A paste of the clipboard's text, as the keys and the menu do it.
    void paste();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showContextMenu(const QPoint& globalPosition);

    QLineEdit& field_;
    AddCells addCells_;
};

}  // namespace quorvane::ui
