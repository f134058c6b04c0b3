#include "ui/print_form.h"

#include <QPainter>
#include <QPrinterInfo>

#include <cstdint>

#include "ui/error_handler.h"

namespace quorvane::ui {

QImage clientAreaImage(QWidget& client) {
    QImage image(client.size(), QImage::Format_RGB32);
    image.fill(client.palette().color(QPalette::Window));
    client.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

namespace {
int scaled(int pixels, int printerDpi, int screenPpi) {
    return static_cast<int>(std::int64_t{pixels} * printerDpi / screenPpi);
}
}  // namespace

QRect printedRect(QSize clientSize, int screenPpiX, int screenPpiY, int printerDpiX, int printerDpiY) {
    return {0, 0, scaled(clientSize.width(), printerDpiX, screenPpiX),
            scaled(clientSize.height(), printerDpiY, screenPpiY)};
}

void printClientArea(QWidget& client, QPrinter& printer) {
    const QImage image = clientAreaImage(client);
    QPainter painter;
    if (!painter.begin(&printer)) throw PrinterError(kPrintNotStartedMessage);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(printedRect(image.size(), client.logicalDpiX(), client.logicalDpiY(), printer.logicalDpiX(),
                                  printer.logicalDpiY()),
                      image);
    painter.end();
}

void printForm(QWidget& client) { printForm(client, QPrinterInfo::defaultPrinter()); }

void printForm(QWidget& client, const QPrinterInfo& target) {
    if (target.isNull()) throw PrinterError(kNoDefaultPrinterMessage);
    QPrinter printer(target, QPrinter::HighResolution);
    printer.setDocName(applicationTitle());
    printer.setFullPage(false);  // the page's origin is the printable area's top-left
    printClientArea(client, printer);
}

}  // namespace quorvane::ui
