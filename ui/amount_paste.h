#pragma once
// Pasting into Edit1, Sum and Variance. Ctrl+V, Shift+Insert and the
// field's context menu read the clipboard's text (a spreadsheet's
// tab-separated rows; any text/html beside it is not read). A single cell
// goes into the field as usual, made plain first when it is exported money.
// Into Edit1 a text of several rows or cells is handed to the window with
// its shape, and the window adds its cells as typed entries; Sum and
// Variance paste such a text as a line edit does.

#include <QLineEdit>
#include <QMenu>
#include <QObject>

#include <functional>
#include <string_view>

#include "core/paste.h"

namespace quorvane::ui {

// The Paste entry of a line edit's standard context menu, or nullptr: named
// "edit-paste" in newer Qt versions, and known by its translated caption
// ("&Paste" before the tab and the shortcut) in all of them.
QAction* pasteActionOf(const QMenu& menu);

class AmountPaste : public QObject {
    Q_OBJECT
public:
    using AddCells = std::function<void(std::string_view text, const PasteShape& shape)>;

    // Watches `field` (and lives as its child); `addCells` adds the cells of
    // a paste of several cells, given the text and its shape (none: the
    // field pastes them itself).
    explicit AmountPaste(QLineEdit& field, AddCells addCells = {});

    // A paste of the clipboard's text, as the keys and the menu do it.
    void paste();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showContextMenu(const QPoint& globalPosition);
    void insertPlain(const QString& plain);

    QLineEdit& field_;
    AddCells addCells_;
};

}  // namespace quorvane::ui
