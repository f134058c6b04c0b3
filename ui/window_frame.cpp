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

}  // namespace

Qt::WindowFlags boxWindowFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

void centreFrameOnScreen(QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QWindow* handle = window.isVisible() ? window.windowHandle() : nullptr;
    // The platform window knows the frame as soon as the window manager has
    // put it there; the widget learns of it only with its next move.
    QRect frame = handle != nullptr ? handle->frameGeometry() : window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    // Asked of the platform window every time, even when Qt believes the
    // window already stands there: a position asked for before the window
    // manager framed the window may still be on its way and would otherwise
    // win.
    if (handle != nullptr)
        handle->setFramePosition(frame.topLeft());
    else
        window.move(frame.topLeft());
}

WindowPlacement::WindowPlacement(QWidget& window, Centre centre, Minimise minimise)
    : window_(window), centre_(centre), minimise_(minimise) {
    window.installEventFilter(this);
    framePoll_.setInterval(kFramePollMilliseconds);
    connect(&framePoll_, &QTimer::timeout, this, [this] {
        if (++framePolls_ >= kFramePolls) framePoll_.stop();
        centreOnceFramed();
    });
}

bool WindowPlacement::framed() const {
    // While the window manager is still putting the frame in place the
    // margins can read negative; only a whole frame counts.
    const QWindow* handle = window_.windowHandle();
    if (handle == nullptr) return false;
    const QMargins margins = handle->frameMargins();
    return !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 &&
           margins.bottom() >= 0;
}

void WindowPlacement::shown() {
    if (centre_ == Centre::OnEveryShow || !shownBefore_) {
        centreFrameOnScreen(window_);
        // Under a window manager the frame comes after the window is shown,
        // and it need not move the window: the window is centred again as
        // soon as its frame is there, once.
        awaitingFrame_ = true;
        framePolls_ = 0;
        framePoll_.start();
    }
    shownBefore_ = true;
}

void WindowPlacement::centreOnceFramed() {
    if (!awaitingFrame_ || !framed()) return;
    awaitingFrame_ = false;
    framePoll_.stop();
    centreFrameOnScreen(window_);
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Move:
            // A window manager that frames the window may move it as well.
            // Only the first frame is answered, so a window the user has
            // moved stays where it is put.
            centreOnceFramed();
            break;
        case QEvent::Hide:
            awaitingFrame_ = false;
            framePoll_.stop();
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
