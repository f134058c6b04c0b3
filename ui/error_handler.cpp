#include "ui/error_handler.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>

#include "amount/errors.h"
#include "ui/message_boxes.h"

namespace quorvane::ui {

QString applicationTitleFor(const QString& programPath) {
    const qsizetype slash = std::max(programPath.lastIndexOf(QLatin1Char('/')), programPath.lastIndexOf(QLatin1Char('\\')));
    QString name = programPath.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    if (name.isEmpty()) return name;
    return name.left(1) + name.mid(1).toLower();
}

QString applicationTitle() { return applicationTitleFor(QCoreApplication::applicationFilePath()); }

void handleErrors(QWidget* parent, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        // The amount errors are the expected ones; anything else a handler
        // throws is shown the same way rather than ending the program.
        showErrorBox(parent, applicationTitle(), QString::fromStdString(messageForDisplay(error.what())));
    }
}

}  // namespace quorvane::ui
