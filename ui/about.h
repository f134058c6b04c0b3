#pragma once
// The about box: product name, version, a notice, a contact address and the
// date, with an OK button. Created hidden at start-up and shown modally by
// Help, About; its texts never change. It is owned by the main window: the
// window manager keeps it above the main window, and it has a fixed dialog
// border with only a close box.

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "ui/window_frame.h"

namespace quorvane::ui {

inline constexpr const char* kMakersNotice = "Free to use for checking any total.";
inline constexpr const char* kContactAddress = "quorvane@example.org";
inline constexpr const char* kAuthorLine = "By the Quorvane developers";

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // `owner`: the main window.
    explicit TAboutBox(QWidget* owner);

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* ProductSubtitle = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Contact = nullptr;
    QLabel* Author = nullptr;
    QLabel* Date = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowPlacement placement_;
};

// A panel with a lowered outer and a raised inner bevel.
class BevelPanel : public QFrame {
    Q_OBJECT
public:
    explicit BevelPanel(QWidget* parent) : QFrame(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quorvane::ui
