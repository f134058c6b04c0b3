#include "ui/message_boxes.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>

#include "ui/palette.h"

namespace quorvane::ui {

CentredMessageBox::CentredMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                     QWidget* parent)
    : QMessageBox(icon, caption, text, QMessageBox::NoButton, parent),
      placement_(*this, WindowPlacement::Centre::OnEveryShow, WindowPlacement::Minimise::Refused) {
    setWindowFlags(boxWindowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    useWindowPalette(*this);
    setAccessibleDescription(text);  // a screen reader reads the box's text with its caption
}

void CentredMessageBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);  // settles the box's size
    placement_.shown();
}

void CentredMessageBox::closeEvent(QCloseEvent* event) {
    // A button or key has set the clicked button before the box closes; only
    // the close box (or the window manager) closes it without one.
    if (clickedButton() == nullptr) closedByCloseBox_ = true;
    QMessageBox::closeEvent(event);
}

namespace {

void showOkBox(QMessageBox::Icon icon, QWidget* parent, const QString& caption, const QString& text) {
    CentredMessageBox box(icon, caption, text, parent);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

}  // namespace

void showInformationBox(QWidget* parent, const QString& text) {
    showOkBox(QMessageBox::Information, parent, QString::fromLatin1(kInformationCaption), text);
}

Answer askConfirmation(QWidget* parent, const QString& question) {
    CentredMessageBox box(QMessageBox::Question, QString::fromLatin1(kConfirmCaption), question, parent);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    if (box.closedByCloseBox()) return Answer::Neither;
    if (box.clickedButton() == yes) return Answer::Yes;
    if (box.clickedButton() == no) return Answer::No;
    return Answer::Neither;
}

void showErrorBox(QWidget* parent, const QString& caption, const QString& text) {
    showOkBox(QMessageBox::Critical, parent, caption, text);
}

}  // namespace quorvane::ui
