#pragma once
// The program's modal boxes, each centred on the screen:
//   information  "Information", information icon, "OK" (Enter and Escape answer OK)
//   confirmation "Confirm", question icon, "&Yes" (Enter) and "&No" (Escape);
//                closed with its close box it answers neither
//   error        the application's title, error icon, "OK" (Enter and Escape)

#include <QMessageBox>
#include <QString>

#include "core/window.h"

namespace quorvane::ui {

inline constexpr const char* kInformationCaption = "Information";
inline constexpr const char* kConfirmCaption = "Confirm";

// A message box that stands centred on the screen and tells whether it was
// closed by its close box rather than by a button or a key.
class CentredMessageBox : public QMessageBox {
    Q_OBJECT
public:
    CentredMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text, QWidget* parent);
    bool closedByCloseBox() const { return closedByCloseBox_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool closedByCloseBox_ = false;
};

void showInformationBox(QWidget* parent, const QString& text);
Answer askConfirmation(QWidget* parent, const QString& question);
void showErrorBox(QWidget* parent, const QString& caption, const QString& text);

// Moves a top-level window so that it stands centred on its screen.
void centreOnScreen(QWidget& window);

}  // namespace quorvane::ui
