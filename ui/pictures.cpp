#include "ui/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace quorvane::ui {

namespace {

QImage transparentImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QIcon twoStateIcon(const QImage& normal) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(disabledImage(normal)), QIcon::Disabled);
    return icon;
}

// The image's shape (its alpha) filled with one colour.
QImage silhouette(const QImage& image, const QColor& colour) {
    QImage shape = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&shape);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), colour);
    return shape;
}

}  // namespace

QImage disabledImage(const QImage& normal) {
    QImage result = transparentImage(normal.width(), normal.height());
    QPainter painter(&result);
    painter.drawImage(1, 1, silhouette(normal, Qt::white));
    painter.drawImage(0, 0, silhouette(normal, QColor(0x80, 0x80, 0x80)));
    return result;
}

QImage applicationIconImage(int size) {
    QImage image = transparentImage(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 48.0, size / 48.0);

    // The sheet, with a folded corner.
    QPainterPath sheet;
    sheet.moveTo(8, 3);
    sheet.lineTo(32, 3);
    sheet.lineTo(41, 12);
    sheet.lineTo(41, 45);
    sheet.lineTo(8, 45);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    painter.setBrush(QColor(0xFF, 0xFF, 0xE8));
    painter.drawPath(sheet);
    painter.setBrush(QColor(0xD8, 0xD8, 0xC0));
    painter.drawPolygon(QPolygonF({QPointF(32, 3), QPointF(32, 12), QPointF(41, 12)}));

    // A column of figures, and the total line under it.
    painter.setPen(QPen(QColor(0x00, 0x80, 0x80), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int row = 0; row < 4; ++row) {
        const qreal y = 15 + row * 6;
        painter.drawLine(QPointF(22, y), QPointF(36, y));
    }
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    painter.drawLine(QPointF(18, 37), QPointF(37, 37));
    painter.drawLine(QPointF(18, 40), QPointF(37, 40));

    // The tick of a total found.
    painter.setPen(QPen(QColor(0x10, 0xA0, 0x10), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({QPointF(6, 26), QPointF(12, 33), QPointF(21, 17)}));
    return image;
}

QIcon applicationIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(QPixmap::fromImage(applicationIconImage(size)));
    return icon;
}

QIcon runPicture() {
    QImage image = transparentImage(20, 20);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF arrow({QPointF(2, 7), QPointF(10, 7), QPointF(10, 2), QPointF(18, 10),
                           QPointF(10, 18), QPointF(10, 13), QPointF(2, 13)});
    painter.setPen(QPen(QColor(0x00, 0x50, 0x00), 1));
    painter.setBrush(QColor(0x20, 0xB0, 0x20));
    painter.drawPolygon(arrow);
    painter.end();
    return twoStateIcon(image);
}

QIcon stopPicture() {
    QImage image = transparentImage(18, 18);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF octagon({QPointF(6, 1), QPointF(12, 1), QPointF(17, 6), QPointF(17, 12),
                             QPointF(12, 17), QPointF(6, 17), QPointF(1, 12), QPointF(1, 6)});
    painter.setPen(QPen(QColor(0x70, 0x00, 0x00), 1));
    painter.setBrush(QColor(0xD0, 0x20, 0x20));
    painter.drawPolygon(octagon);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(QPointF(5, 9), QPointF(13, 9));
    painter.end();
    return twoStateIcon(image);
}

QIcon okPicture() {
    QImage image = transparentImage(16, 16);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x00, 0x90, 0x00), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(2, 8), QPointF(6, 13), QPointF(14, 3)}));
    painter.end();
    return twoStateIcon(image);
}

QPixmap aboutPicture() {
    // Drawn pixel by pixel at 32 x 16, without smoothing: the about box
    // stretches it to its frame.
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter painter(&image);
    const QColor brass(0xA0, 0x70, 0x10);
    painter.setPen(brass);
    painter.drawLine(15, 2, 16, 2);    // the knob
    painter.drawLine(4, 3, 27, 3);     // the beam
    painter.fillRect(15, 3, 2, 10, brass);  // the post
    painter.fillRect(10, 13, 12, 2, brass); // the foot
    painter.drawLine(4, 4, 1, 9);      // left pan's cords
    painter.drawLine(4, 4, 7, 9);
    painter.drawLine(27, 4, 24, 9);    // right pan's cords
    painter.drawLine(27, 4, 30, 9);
    painter.fillRect(1, 9, 7, 2, QColor(0x00, 0x80, 0x80));
    painter.fillRect(24, 9, 7, 2, QColor(0x00, 0x80, 0x80));
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace quorvane::ui
