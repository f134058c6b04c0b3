#pragma once
// How the program's windows stand on the desktop. Every window is centred on
// its screen as a whole, frame and caption bar included; the modal boxes are
// owned by the main window (the window manager keeps them above it and treats
// the two as one), carry only a close box, and cannot be minimised away
// while they hold the program.

#include <QObject>
#include <QTimer>
#include <QWidget>

namespace quorvane::ui {

// A modal box's window flags: a dialog with a caption bar, a system menu and
// a close box, and neither a minimise nor a maximise button. The flags are
// given in full (Qt::CustomizeWindowHint), so the platform adds none of its
// own.
Qt::WindowFlags boxWindowFlags();

// Moves `window` so that its frame stands centred on its screen's available
// area (rounding towards the top left) and returns the frame position asked
// for. Before the window manager has framed it the frame is the window
// itself.
QPoint centreFrameOnScreen(QWidget& window);

// Keeps one top-level window placed: centred when it is shown (the first time
// only, or every time), centred again once the window manager has put its
// frame around it, until the window system reports the frame where it was
// asked to stand, and, for a modal box, shown again at once when the window
// manager minimises it anyway (some draw a minimise button on every dialog).
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    enum class Centre { OnFirstShow, OnEveryShow };
    enum class Minimise { Allowed, Refused };

    WindowPlacement(QWidget& window, Centre centre, Minimise minimise);

    // Called from the window's showEvent, after the base class has settled
    // the window's size.
    void shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool framed() const;
    void settle();
    void stopSettling();

    QWidget& window_;
    Centre centre_;
    Minimise minimise_;
    bool shownBefore_ = false;
    bool settling_ = false;
    QPoint requested_;  // the frame position last asked for
    int framePolls_ = 0;
    QTimer framePoll_;
};

}  // namespace quorvane::ui
