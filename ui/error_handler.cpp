#include "ui/error_handler.h"

#include <QCoreApplication>

#include <exception>

#include "amount/errors.h"
#include "core/application_title.h"
#include "ui/message_boxes.h"

namespace quorvane::ui {

QString applicationTitleFor(const QString& programPath) {
    return QString::fromStdString(ApplicationTitleFor(programPath.toStdString()));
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
