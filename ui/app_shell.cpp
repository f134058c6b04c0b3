#include "ui/app_shell.h"

#include <QStyleFactory>

#include "amount/text.h"
#include "ui/fonts.h"
#include "ui/palette.h"
#include "ui/pictures.h"

namespace quorvane::ui {

void prepareApplication(QApplication& application) {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    installFontSubstitutions();
    keepWindowsPalettes(application);
    application.setWindowIcon(applicationIcon());
    // The desktop entry is installed as org.example.Quorvane.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Quorvane"));
    refreshDecimalSeparator();
}

}  // namespace quorvane::ui
