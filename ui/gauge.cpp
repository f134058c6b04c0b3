#include "ui/gauge.h"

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
}

QImage Gauge::picture() const {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);

    // Inside the one-pixel border, the bar rises from the bottom by the share
    // of the range that is done.
    const QRect inside = image.rect().adjusted(1, 1, -1, -1);
    if (max_ > min_ && inside.height() > 0) {
        const std::int64_t done = std::int64_t{progress_} - min_;
        const std::int64_t range = std::int64_t{max_} - min_;
        const int barHeight = static_cast<int>(done * inside.height() / range);
        painter.fillRect(QRect(inside.left(), inside.bottom() + 1 - barHeight, inside.width(), barHeight), kTeal);
    }
    painter.setPen(Qt::black);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));

    // White text XORed onto the picture inverts whatever lies under it.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    // Without antialiasing every text pixel is either inverted or left alone.
    QFont textFont = font();
    textFont.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(textFont);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(percentDone()));
    painter.end();
    return image;
}

void Gauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture());
}

}  // namespace quorvane::ui
