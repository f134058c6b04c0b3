#pragma once
// Answers the modal boxes a test's clicks open, as a user would: it watches
// for the active modal window, notes what it shows, and answers it with the
// next scripted reply (Enter when none is left).

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

namespace quorvane::ui::testing {

// The application object of a test program; created on first use.
QApplication& testApplication();

enum class Reply { Enter, Escape, CloseBox, AltY, AltN };

struct SeenBox {
    QString caption;
    QString text;                  // empty for a box that is no message box
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;           // captions, in the box's order
    QString defaultButton;
    QString focused;               // object name or text of the focus widget
    QString className;
};

class ModalAnswerer : public QObject {
    Q_OBJECT
public:
    ModalAnswerer();

    std::deque<Reply> replies;
    std::vector<SeenBox> seen;
    // Runs while a box is open, before it is answered.
    std::function<void(QWidget& box)> onOpen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();
    QTimer timer_;
    QPointer<QWidget> answering_;
};

}  // namespace quorvane::ui::testing
