// Print Form through the system's real print service: the default printer is
// a cups-pdf queue (scripts/test.sh sets it up), whose PDF output is read back.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QDateTime>

#include <pwd.h>
#include <unistd.h>

#include "tests/ui/ui_fixture.h"
#include "ui/error_handler.h"
#include "ui/print_form.h"

namespace quorvane::ui::testing {
namespace {

QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool printServiceRuns() { return runTool(QStringLiteral("lpstat"), {QStringLiteral("-r")}).trimmed() == QStringLiteral("scheduler is running"); }

// Where cups-pdf writes the jobs of this user: its "Out" setting, ${HOME}/PDF
// unless the configuration says otherwise.
QString cupsPdfOutputDirectory() {
    const passwd* user = getpwuid(getuid());
    const QString home = user ? QString::fromLocal8Bit(user->pw_dir) : QDir::homePath();
    const QString name = user ? QString::fromLocal8Bit(user->pw_name) : QString();
    QString out = QStringLiteral("${HOME}/PDF");
    QFile config(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (config.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QRegularExpression setting(QStringLiteral("^\\s*Out\\s+(\\S+)\\s*$"));
        for (const QString& line : QString::fromLocal8Bit(config.readAll()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = setting.match(line);
            if (match.hasMatch()) out = match.captured(1);
        }
    }
    return out.replace(QStringLiteral("${HOME}"), home).replace(QStringLiteral("${USER}"), name);
}

// Waits until a PDF written after `since` has appeared and poppler can read
// it (cups-pdf names the file after the job, so a file may be rewritten).
QString waitForPdfWrittenAfter(const QString& directory, const QDateTime& since) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 90000) {
        for (const QFileInfo& file : QDir(directory).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
            if (file.lastModified() < since) continue;
            if (!runTool(QStringLiteral("pdfinfo"), {file.filePath()}).isEmpty()) return file.filePath();
        }
        QTest::qWait(250);
    }
    return {};
}

using Printing = UiTest;

TEST_F(Printing, PrintedRectScalesByPrinterOverScreenResolution) {
    EXPECT_EQ(printedRect({451, 365}, 96, 96, 300, 300), QRect(0, 0, 1409, 1140));
    EXPECT_EQ(printedRect({451, 365}, 96, 96, 600, 300), QRect(0, 0, 2818, 1140));
    EXPECT_EQ(printedRect({451, 365}, 96, 96, 96, 96), QRect(0, 0, 451, 365));
}

TEST_F(Printing, ClientImageIsAFreshPaintingOfTheWindow) {
    addByEnter(QStringLiteral("10"));
    const QImage image = clientAreaImage(*form->clientArea());
    EXPECT_EQ(image.size(), QSize(451, 365));
    EXPECT_EQ(image, form->clientArea()->grab().toImage().convertToFormat(image.format()));
}

TEST_F(Printing, WithoutADefaultPrinterTheErrorBoxSaysSo) {
    addByEnter(QStringLiteral("10"));
    handleErrors(form.get(), [&] { printForm(*form->clientArea(), QPrinterInfo()); });
    ASSERT_EQ(answerer.seen.size(), 1U);
    EXPECT_EQ(answerer.seen[0].caption, QStringLiteral("quorvane_ui_tests"));
    EXPECT_EQ(answerer.seen[0].text, QStringLiteral("There is no default printer currently selected."));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(answerer.seen[0].buttons, QStringList({QStringLiteral("OK")}));
    EXPECT_EQ(texts(*form->ListBox1), QStringList({QStringLiteral("10")}));  // nothing else changed
}

TEST_F(Printing, OnePageWithTheWindowAtItsScreenSizeComesOutOfTheDefaultPrinter) {
    if (!printServiceRuns()) GTEST_SKIP() << "no print service runs here";
    ASSERT_FALSE(QPrinterInfo::defaultPrinterName().isEmpty()) << "the print service has no default printer";

    for (const char* text : {"10", "20", "30"}) addByEnter(QString::fromLatin1(text));
    const QString directory = cupsPdfOutputDirectory();
    // File times have whole seconds on some file systems.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    form->PrintForm1->trigger();
    ASSERT_TRUE(answerer.seen.empty()) << answerer.seen[0].text.toStdString();

    const QString pdf = waitForPdfWrittenAfter(directory, start);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF came out in " << directory.toStdString();

    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+1$"),
                                                 QRegularExpression::MultilineOption)))
        << info.toStdString();

    // One image of the client area's pixels, printed at the screen's pixels
    // per inch, which is the size it has on the screen. (The pixels themselves
    // cannot be compared: the print service recompresses the image lossily.)
    const QString images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QStringList rows = images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(rows.size(), 1) << images.toStdString();
    const QStringList columns = rows[0].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    ASSERT_GE(columns.size(), 14) << rows[0].toStdString();
    EXPECT_EQ(columns[0], QStringLiteral("1"));
    EXPECT_EQ(columns[3], QStringLiteral("451"));
    EXPECT_EQ(columns[4], QStringLiteral("365"));
    EXPECT_EQ(columns[12], QString::number(form->clientArea()->logicalDpiX()));
    EXPECT_EQ(columns[13], QString::number(form->clientArea()->logicalDpiY()));

}

}  // namespace
}  // namespace quorvane::ui::testing
