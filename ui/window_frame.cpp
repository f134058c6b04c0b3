#include "ui/window_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace quorvane::ui {

namespace {

// A window manager frames a new window within a few milliseconds of its
// being shown; one that has not done so after two seconds is taken to put no
// frame around it.
constexpr int kFramePollMilliseconds = 20;
constexpr int kFramePolls = 100;

// The size the program has given `window`: a fixed-size window's fixed size,
// else its present size. The window system's reports of a window's size can
// lag behind that (below), and the widget follows them for a moment.
QSize ownSize(const QWidget& window) {
    return window.minimumSize() == window.maximumSize() ? window.minimumSize() : window.size();
}

// Where `frame` stands centred on the available area of `window`'s screen.
QPoint centredOnScreen(QRect frame, const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) frame.moveCenter(screen->availableGeometry().center());
    return frame.topLeft();
}

}  // namespace

Qt::WindowFlags boxWindowFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

QPoint centreFrameOnScreen(QWidget& window) {
    QWindow* handle = window.isVisible() ? window.windowHandle() : nullptr;
    if (handle == nullptr) {
        const QPoint position = centredOnScreen(window.frameGeometry(), window);
        window.move(position);
        return position;
    }
    // A position is asked of the platform window together with the size it
    // believes the window has. A message box lays itself out in its
    // showEvent, while its platform window still has the size it was made
    // with (100x30 instead of 304x84): asked with that size, the box would
    // shrink for a moment. The platform window is given the program's size
    // first.
    const QSize size = ownSize(window);
    if (handle->size() != size) handle->resize(size);
    // The platform window knows the frame as soon as the window manager has
    // put it there; the widget learns of it only with its next move.
    const QPoint position = centredOnScreen(handle->frameGeometry(), window);
    // Asked of the platform window every time, even when Qt believes the
    // window already stands there: a position asked for before the window
    // manager framed the window may still be on its way and would otherwise
    // win.
    handle->setFramePosition(position);
    return position;
}

WindowPlacement::WindowPlacement(QWidget& window, Centre centre, Minimise minimise)
    : window_(window), centre_(centre), minimise_(minimise) {
    window.installEventFilter(this);
    framePoll_.setInterval(kFramePollMilliseconds);
    connect(&framePoll_, &QTimer::timeout, this, [this] {
        settle();
        if (++framePolls_ >= kFramePolls) stopSettling();
    });
}

bool WindowPlacement::framed() const {
    // The platform window measures the frame against its own record of the
    // window's geometry, which the window system's reports update only as
    // they are handled: under load a report of the size the box was made
    // with (100x30) can still come after the box has been given its own
    // (304x84), and before the window manager has announced its frame the
    // difference reads as a frame of (0, 0, 204, 54) without a caption bar.
    // Only margins measured against the program's size count.
    const QWindow* handle = window_.windowHandle();
    if (handle == nullptr || handle->size() != ownSize(window_)) return false;
    // While the window manager is still putting the frame in place the
    // margins can read negative; only a whole frame counts.
    const QMargins margins = handle->frameMargins();
    return !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 &&
           margins.bottom() >= 0;
}

void WindowPlacement::shown() {
    if (centre_ == Centre::OnEveryShow || !shownBefore_) {
        requested_ = centreFrameOnScreen(window_);
        // Under a window manager the frame comes after the window is shown,
        // and it need not move the window: the window is centred again with
        // its frame, until it is reported standing where it was asked to.
        settling_ = true;
        framePolls_ = 0;
        framePoll_.start();
    }
    shownBefore_ = true;
}

void WindowPlacement::settle() {
    if (!settling_ || !framed()) return;
    const QWindow* handle = window_.windowHandle();
    const QRect frame = handle->frameGeometry();
    const QPoint centred = centredOnScreen(frame, window_);
    // A report of an older position can come after a newer one was asked
    // for; the window is placed once a report shows it centred where it was
    // last asked to stand.
    if (frame.topLeft() == centred && requested_ == centred) {
        stopSettling();
        return;
    }
    requested_ = centreFrameOnScreen(window_);
}

void WindowPlacement::stopSettling() {
    settling_ = false;
    framePoll_.stop();
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // A window manager that frames the window may move it as well.
            // Once the window stands centred in its frame it is left alone,
            // so a window the user has moved stays where it is put.
            settle();
            break;
        case QEvent::Hide:
            stopSettling();
            break;
        case QEvent::WindowStateChange:
            if (minimise_ == Minimise::Refused && window_.isWindow() && (window_.windowState() & Qt::WindowMinimized)) {
                // Hidden, the box would leave its owner blocked with no
                // visible way out: it is shown again at once. A window
                // manager that minimised the owner along with it (openbox
                // does) restores the owner with it.
                QTimer::singleShot(0, &window_, [this] {
                    window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
                    window_.show();
                    window_.raise();
                    window_.activateWindow();
                });
            }
            break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorvane::ui
