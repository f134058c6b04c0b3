#include "ui/palette.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QMenu>

namespace quorvane::ui {

QPalette windowPalette() {
    const QColor black(0x00, 0x00, 0x00);
    const QColor white(0xFF, 0xFF, 0xFF);
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? kGrayTextColour : black;
        palette.setColor(group, QPalette::Window, kFaceColour);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Button, kFaceColour);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Base, disabled ? kFaceColour : white);
        palette.setColor(group, QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::BrightText, white);
        palette.setColor(group, QPalette::PlaceholderText, kGrayTextColour);
        palette.setColor(group, QPalette::Light, white);
        palette.setColor(group, QPalette::Midlight, QColor(0xE3, 0xE3, 0xE3));
        palette.setColor(group, QPalette::Mid, QColor(0xA0, 0xA0, 0xA0));
        palette.setColor(group, QPalette::Dark, QColor(0xA0, 0xA0, 0xA0));
        palette.setColor(group, QPalette::Shadow, QColor(0x69, 0x69, 0x69));
        palette.setColor(group, QPalette::Highlight, disabled ? kFaceColour : kHighlightColour);
        palette.setColor(group, QPalette::HighlightedText, disabled ? kGrayTextColour : white);
        palette.setColor(group, QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
        palette.setColor(group, QPalette::ToolTipText, black);
        palette.setColor(group, QPalette::Link, QColor(0x00, 0x66, 0xCC));
        palette.setColor(group, QPalette::LinkVisited, QColor(0x80, 0x00, 0x80));
    }
    return palette;
}

namespace {

bool mayChangeThePalette(QEvent::Type type) {
    switch (type) {
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
        case QEvent::ThemeChange:
        case QEvent::Show: return true;
        default: return false;
    }
}

// Watches one widget and puts its palette back after any event that may
// have changed it; it lives as the widget's child.
class PaletteKeeper : public QObject {
public:
    PaletteKeeper(QWidget& widget, const QPalette& palette) : QObject(&widget), widget_(widget), palette_(palette) {
        setObjectName(QStringLiteral("PaletteKeeper"));
        widget_.installEventFilter(this);
        restore();
    }

    void keep(const QPalette& palette) {
        palette_ = palette;
        restore();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_ && mayChangeThePalette(event->type())) restore();
        return QObject::eventFilter(watched, event);
    }

private:
    void restore() {
        // Setting the palette sends a palette change of its own: restoring_
        // keeps that one from coming back here.
        if (restoring_ || widget_.palette() == palette_) return;
        restoring_ = true;
        widget_.setPalette(palette_);
        restoring_ = false;
    }

    QWidget& widget_;
    QPalette palette_;
    bool restoring_ = false;
};

PaletteKeeper* keeperOf(const QWidget& widget) {
    for (QObject* child : widget.children()) {
        if (auto* keeper = dynamic_cast<PaletteKeeper*>(child)) return keeper;
    }
    return nullptr;
}

// Watches every widget of the application: a menu gets the windows' colours
// as it is polished, and a widget inside a window whose palette is kept,
// given a palette of its own by a style (as some desktop styles do as they
// polish), takes its window's again.
class WindowsPalette : public QObject {
public:
    explicit WindowsPalette(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("WindowsPalette")); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType() || !mayChangeThePalette(event->type())) return QObject::eventFilter(watched, event);
        auto* widget = static_cast<QWidget*>(watched);
        if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && keeperOf(*menu) == nullptr) {
            useWindowPalette(*menu);
        } else if (!widget->isWindow() && !resetting_ && widget->testAttribute(Qt::WA_SetPalette) &&
                   keeperOf(*widget) == nullptr && keeperOf(*widget->window()) != nullptr) {
            resetting_ = true;
            widget->setPalette(QPalette());  // inherited from its window again
            resetting_ = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool resetting_ = false;
};

}  // namespace

void keepPalette(QWidget& widget, const QPalette& palette) {
    if (PaletteKeeper* keeper = keeperOf(widget)) {
        keeper->keep(palette);
        return;
    }
    new PaletteKeeper(widget, palette);
}

void useWindowPalette(QWidget& window) { keepPalette(window, windowPalette()); }

void keepWindowsPalettes(QApplication& application) {
    if (application.findChild<QObject*>(QStringLiteral("WindowsPalette"), Qt::FindDirectChildrenOnly) == nullptr)
        application.installEventFilter(new WindowsPalette(&application));
}

namespace {

// Relative luminance of an sRGB colour (WCAG 2).
double luminance(const QColor& colour) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

}  // namespace

double contrastRatio(const QColor& one, const QColor& other) {
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace quorvane::ui
