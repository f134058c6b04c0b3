#pragma once
// The choice of a column when the pasted rows hold several: a small box
// owned by the main window, listing each column by its header or its first
// cells, with the column core's PreselectedColumn picks chosen (headed as
// an amount, else written as money, else of plain numbers). "Add" (or Enter, or a
// double click) adds that column; "Cancel" (or Escape, or the close box)
// adds nothing.

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <optional>
#include <vector>

#include "core/paste.h"
#include "ui/window_frame.h"

namespace quorvane::ui {

inline constexpr const char* kColumnChoiceCaption = "Paste";
inline constexpr const char* kColumnChoiceQuestion = "The rows hold several columns. Add which one?";

// The line that names a column in the box: core's ColumnLine (the web
// page's box shows the same lines), as a QString.
//   column 0, header "Amount"                  -> "Column 1: Amount"
//   column 1, cells "1006", "1007", "1008"     -> "Column 2: 1006, 1007, 1008, ..."
//   column 2, header "No", cells "5"           -> "Column 3: No (5)"
QString columnLine(const PastedColumn& column);

class ColumnChoice : public QDialog {
    Q_OBJECT
public:
    ColumnChoice(const std::vector<PastedColumn>& columns, int preselected, QWidget* owner);

    QLabel* Question = nullptr;
    QListWidget* Columns = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    WindowPlacement placement_;
};

// Asks which of the columns to add; nothing when the box is cancelled.
std::optional<int> chooseColumn(const PasteShape& shape, QWidget* owner);

}  // namespace quorvane::ui
