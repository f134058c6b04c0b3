#include "ui/gauge.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>

#include "ui/fonts.h"

namespace quorvane::ui {

namespace {
const QColor kTeal(0x00, 0x80, 0x80);
}  // namespace

int percentOf(int minimum, int maximum, int progress) {
    if (maximum <= minimum) return 0;
    const std::int64_t done = std::int64_t{progress} - minimum;
    const std::int64_t range = std::int64_t{maximum} - minimum;
    return static_cast<int>(done * 100 / range);
}

Gauge::Gauge(QWidget* parent) : QWidget(parent) {
    setFont(arial(11));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int Gauge::percentDone() const { return percentOf(min_, max_, progress_); }

void Gauge::setMaxValue(int maximum) {
    const int oldPercent = percentDone();
    max_ = std::max(maximum, min_);
    progress_ = std::clamp(progress_, min_, max_);
    updateIfPercentChanged(oldPercent);
}

void Gauge::setProgress(int progress) {
    const int oldPercent = percentDone();
    progress_ = std::clamp(progress, min_, max_);
    updateIfPercentChanged(oldPercent);
}

void Gauge::updateIfPercentChanged(int oldPercent) {
    if (percentDone() == oldPercent) return;
    ++repaintRequests_;
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, percentDone());
        QAccessible::updateAccessibility(&event);
    }
}

QImage Gauge::picture(qreal ratio) const {
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);  // in the widget's own coordinates from here on

    // A one-pixel border (two at a ratio of 2) round the white inside, where
    // the bar rises from the bottom by the share of the range that is done.
    painter.fillRect(rect(), Qt::black);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(inside, Qt::white);
    if (max_ > min_ && inside.height() > 0) {
        const std::int64_t done = std::int64_t{progress_} - min_;
        const std::int64_t range = std::int64_t{max_} - min_;
        const int barHeight = static_cast<int>(done * inside.height() / range);
        painter.fillRect(QRect(inside.left(), inside.bottom() + 1 - barHeight, inside.width(), barHeight), kTeal);
    }

    // The text in inverse colours, antialiased: the picture's inverse shown
    // through the text's coverage, so an edge pixel a third covered lies a
    // third of the way from the ground to its inverse.
    QImage text(pixels, QImage::Format_ARGB32_Premultiplied);
    text.setDevicePixelRatio(ratio);
    text.fill(Qt::transparent);
    QPainter textPainter(&text);
    textPainter.setRenderHint(QPainter::TextAntialiasing);
    textPainter.setFont(font());
    textPainter.setPen(Qt::white);
    textPainter.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(percentDone()));
    painter.end();
    QImage inverse = image.copy();
    inverse.invertPixels();
    textPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    textPainter.drawImage(0, 0, inverse);
    textPainter.end();
    painter.begin(&image);
    painter.drawImage(0, 0, text);
    painter.end();
    return image;
}

void Gauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture(devicePixelRatioF()));
}

}  // namespace quorvane::ui
