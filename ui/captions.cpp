#include "ui/captions.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace quorvane::ui {

QSize captionSize(const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    const int height = static_cast<int>(std::ceil(metrics.height()));
    if (text.isEmpty()) return {0, height};
    const qreal ink = metrics.tightBoundingRect(text).right();
    const qreal width = std::max(metrics.horizontalAdvance(text), ink);
    return {static_cast<int>(std::ceil(width)), height};
}

void fitCaption(QLabel& label) {
    const QSize needed = captionSize(label.font(), label.text()) + QSize(2 * label.margin(), 2 * label.margin());
    label.resize(label.size().expandedTo(needed));
}

}  // namespace quorvane::ui
