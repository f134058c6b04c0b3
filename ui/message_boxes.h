#pragma once
// The program's modal boxes, each owned by the window given as its parent and
// centred on the screen, frame included:
//   information  "Information", information icon, "OK" (Enter and Escape answer OK)
//   confirmation "Confirm", question icon, "&Yes" (Enter) and "&No" (Escape);
//                closed with its close box it answers neither
//   error        the application's title, error icon, "OK" (Enter and Escape)

#include <QMessageBox>
#include <QString>

#include "core/window.h"
#include "ui/window_frame.h"

namespace quorvane::ui {

inline constexpr const char* kInformationCaption = "Information";
inline constexpr const char* kConfirmCaption = "Confirm";

// A message box owned by `parent`, with only a close box in its caption bar,
// in the window's fixed colours, standing centred on the screen; it tells
// whether it was closed by its close box rather than by a button or a key.
class CentredMessageBox : public QMessageBox {
    Q_OBJECT
public:
    CentredMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text, QWidget* parent);
    bool closedByCloseBox() const { return closedByCloseBox_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    WindowPlacement placement_;
    bool closedByCloseBox_ = false;
};

void showInformationBox(QWidget* parent, const QString& text);
Answer askConfirmation(QWidget* parent, const QString& question);
void showErrorBox(QWidget* parent, const QString& caption, const QString& text);

}  // namespace quorvane::ui
