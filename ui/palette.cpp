#include "ui/palette.h"

#include <algorithm>
#include <cmath>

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

void useWindowPalette(QWidget& window) { window.setPalette(windowPalette()); }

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
