#pragma once
// Print Form: the main window's client area on one page of the default
// printer, at the size it has on the screen.

#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <stdexcept>

namespace quorvane::ui {

inline constexpr const char* kNoDefaultPrinterMessage = "There is no default printer currently selected";
inline constexpr const char* kPrintNotStartedMessage = "The printer did not accept the print job";

// Raised when there is no default printer to print on.
class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A fresh painting of `client` and its controls into an image of the client's
// size, filled first with the window's colour: windows that cover it on the
// screen do not show, and it shows the controls as they are right now.
QImage clientAreaImage(QWidget& client);

// The rectangle, in printer device pixels, that the client image covers: at
// the top-left of the printable area, each side scaled by the printer's
// resolution in that direction over the screen's pixels per inch.
//   451 x 365 pixels at 96 ppi on a 300 dpi printer -> 1409 x 1140 (Trunc(451 * 300 / 96) = 1409)
//   at 96 ppi on a 600 x 300 dpi printer            -> 2818 x 1140
QRect printedRect(QSize clientSize, int screenPpiX, int screenPpiY, int printerDpiX, int printerDpiY);

// One job with one page on `printer`, carrying the image of `client`. Throws
// PrinterError when the printer does not take the job.
void printClientArea(QWidget& client, QPrinter& printer);

// The menu command: prints `client` on `printer` (the default printer when
// omitted), the job named after the application. Throws PrinterError when
// there is no such printer.
void printForm(QWidget& client, const QPrinterInfo& printer);
void printForm(QWidget& client);

}  // namespace quorvane::ui
