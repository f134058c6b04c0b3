#include "ui/about.h"

#include <QKeyEvent>
#include <QPainter>
#include <qdrawutil.h>

#include "ui/fonts.h"
#include "ui/palette.h"
#include "ui/pictures.h"

namespace quorvane::ui {

namespace {

QLabel* makeLabel(QWidget* parent, const char* objectName, const QString& caption, QRect geometry, QFont font) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setGeometry(geometry);
    label->setFont(font);
    label->setMargin(0);
    label->setIndent(0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QFont timesNewRoman(int pixelSize, bool italic = false) {
    return pixelFont(QStringLiteral("Times New Roman"), pixelSize, false, italic);
}

QFont msSansSerif(int pixelSize, bool bold = false) {
    return pixelFont(QStringLiteral("MS Sans Serif"), pixelSize, bold);
}

}  // namespace

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const QRect outer = rect();
    qDrawShadeRect(&painter, outer, colours, /*sunken=*/true, 1);                          // lowered outer
    qDrawShadeRect(&painter, outer.adjusted(1, 1, -1, -1), colours, /*sunken=*/false, 1);  // raised inner
}

TAboutBox::TAboutBox(QWidget* owner)
    : QDialog(owner), placement_(*this, WindowPlacement::Centre::OnEveryShow, WindowPlacement::Minimise::Refused) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(boxWindowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(298, 213);  // not resizable
    useWindowPalette(*this);
    setFont(pixelFont(QStringLiteral("System"), 13));
    setModal(true);

    Panel1 = new BevelPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 281, 161);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 65, 57);
    ProgramIcon->setPixmap(aboutPicture());
    ProgramIcon->setScaledContents(true);

    ProductName = makeLabel(Panel1, "ProductName", QStringLiteral("Quorvane"), {96, 8, 87, 23}, timesNewRoman(21));
    ProductSubtitle = makeLabel(Panel1, "ProductSubtitle", QStringLiteral("Kelvaro"), {88, 32, 113, 21}, timesNewRoman(19));
    Version = makeLabel(Panel1, "Version", QStringLiteral("Version 2.4"), {108, 56, 65, 13}, msSansSerif(11, true));
    Copyright = makeLabel(Panel1, "Copyright", QString::fromLatin1(kMakersNotice), {8, 76, 267, 16}, msSansSerif(13));
    Contact = makeLabel(Panel1, "Contact", QString::fromLatin1(kContactAddress), {56, 100, 162, 16}, font());
    Author = makeLabel(Panel1, "Author", QString::fromLatin1(kAuthorLine), {40, 116, 187, 19}, timesNewRoman(16, true));
    Date = makeLabel(Panel1, "Date", QStringLiteral("16 Jan 2010"), {104, 140, 69, 17}, msSansSerif(11));
    Date->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Date->setWordWrap(true);

    for (QLabel* label : {ProductName, ProductSubtitle, Version, Copyright, Author, Date}) {
        QPalette colours = windowPalette();
        colours.setColor(QPalette::WindowText, Qt::black);
        keepPalette(*label, colours);
    }

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 178, 77, 27);
    OKButton->setFont(msSansSerif(11, true));
    OKButton->setIcon(okPicture());
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    placement_.shown();
    OKButton->setFocus(Qt::ActiveWindowFocusReason);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    // Only OK (or Enter) and the close box close the box; Escape does nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quorvane::ui
