#include "ui/fonts.h"

#include <QStringList>

namespace quorvane::ui {

void installFontSubstitutions() {
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("System"), {QStringLiteral("Liberation Sans")});
}

QFont pixelFont(const QString& family, int pixelSize, bool bold, bool italic) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont arial(int pixelSize, bool italic) {
    return pixelFont(QStringLiteral("Arial"), pixelSize, false, italic);
}

}  // namespace quorvane::ui
