// Print Form through the system's real print service, on a cups-pdf queue of
// the tests' own whose PDF output is read back. scripts/test.sh makes the
// queue and names it in QUORVANE_TEST_PRINTER; the system's default printer
// is never used, so no page of the tests reaches a real printer.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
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

// The PDF files in `directory` with the times they were last written.
QMap<QString, QDateTime> pdfTimes(const QString& directory) {
    QMap<QString, QDateTime> times;
    for (const QFileInfo& file : QDir(directory).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        times.insert(file.filePath(), file.lastModified());
    return times;
}

// Waits until a PDF written after `since` that is not one of `before` (a file
// of an earlier job, unchanged) has appeared and poppler can read it
// (cups-pdf names the file after the job, so a file may be rewritten).
QString waitForPdfWrittenAfter(const QString& directory, const QDateTime& since,
                               const QMap<QString, QDateTime>& before) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 90000) {
        for (const QFileInfo& file : QDir(directory).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
            if (file.lastModified() < since) continue;
            if (before.value(file.filePath()) == file.lastModified()) continue;
            if (!runTool(QStringLiteral("pdfinfo"), {file.filePath()}).isEmpty()) return file.filePath();
        }
        QTest::qWait(250);
    }
    return {};
}

// The PDF a test has printed is its own: it is removed when the test ends,
// passed or failed, and the user's PDF folder keeps only the user's files.
struct RemovedAtEnd {
    QString path;
    ~RemovedAtEnd() { QFile::remove(path); }
};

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

// cups-pdf names each file after its job, and every job of these tests has
// the same name: two tests printing at once (ctest -j2) would read each
// other's file. Each holds this lock from before it prints until it has read
// its PDF.
class PrintLock {
public:
    PrintLock() : file_(QDir::temp().filePath(QStringLiteral("quorvane-print-test.lock"))) {
        file_.setStaleLockTime(0);
        file_.lock();
    }

private:
    QLockFile file_;
};

// The tests' own queue, by the name scripts/test.sh gives it; empty when none is given.
QString testPrinterName() { return qEnvironmentVariable("QUORVANE_TEST_PRINTER"); }

// One page holding one image of the client area's pixels, printed at the
// screen's pixels per inch, which is the size it has on the screen. (The
// pixels themselves cannot be compared: the print service recompresses the
// image lossily.)
void expectOnePageOfTheClientArea(const QString& pdf, QWidget& client) {
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+1$"),
                                                 QRegularExpression::MultilineOption)))
        << info.toStdString();

    const QString images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QStringList rows = images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(rows.size(), 1) << images.toStdString();
    const QStringList columns = rows[0].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    ASSERT_GE(columns.size(), 14) << rows[0].toStdString();
    EXPECT_EQ(columns[0], QStringLiteral("1"));
    EXPECT_EQ(columns[3], QStringLiteral("451"));
    EXPECT_EQ(columns[4], QStringLiteral("365"));
    EXPECT_EQ(columns[12], QString::number(client.logicalDpiX()));
    EXPECT_EQ(columns[13], QString::number(client.logicalDpiY()));
}

TEST_F(Printing, OnePageWithTheWindowAtItsScreenSizeComesOutOfTheGivenPrinter) {
    if (!printServiceRuns()) GTEST_SKIP() << "no print service runs here";
    if (testPrinterName().isEmpty()) GTEST_SKIP() << "no test print queue is named in QUORVANE_TEST_PRINTER";
    const QPrinterInfo printer = QPrinterInfo::printerInfo(testPrinterName());
    ASSERT_FALSE(printer.isNull()) << "the print service has no queue " << testPrinterName().toStdString();

    const PrintLock lock;
    for (const char* text : {"10", "20", "30"}) addByEnter(QString::fromLatin1(text));
    const QString directory = cupsPdfOutputDirectory();
    // File times have whole seconds on some file systems.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    const QMap<QString, QDateTime> before = pdfTimes(directory);
    handleErrors(form.get(), [&] { printForm(*form->clientArea(), printer); });
    ASSERT_TRUE(answerer.seen.empty()) << answerer.seen[0].text.toStdString();

    const QString pdf = waitForPdfWrittenAfter(directory, start, before);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF came out in " << directory.toStdString();
    const RemovedAtEnd printed{pdf};
    expectOnePageOfTheClientArea(pdf, *form->clientArea());
}

// The menu command prints on the default printer. The print service lets a
// process choose its own default (the PRINTER variable), so the test queue
// becomes the default of this test alone and the system's stays untouched.
TEST_F(Printing, Issue14_TheMenuCommandPrintsOnTheDefaultPrinterOfTheProcess) {
    if (!printServiceRuns()) GTEST_SKIP() << "no print service runs here";
    if (testPrinterName().isEmpty()) GTEST_SKIP() << "no test print queue is named in QUORVANE_TEST_PRINTER";
    struct ProcessDefault {
        explicit ProcessDefault(const QString& name) { qputenv("PRINTER", name.toLocal8Bit()); }
        ~ProcessDefault() { qunsetenv("PRINTER"); }
    } processDefault(testPrinterName());
    ASSERT_EQ(QPrinterInfo::defaultPrinterName(), testPrinterName());

    const PrintLock lock;
    for (const char* text : {"10", "20", "30"}) addByEnter(QString::fromLatin1(text));
    const QString directory = cupsPdfOutputDirectory();
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    const QMap<QString, QDateTime> before = pdfTimes(directory);
    form->PrintForm1->trigger();
    ASSERT_TRUE(answerer.seen.empty()) << answerer.seen[0].text.toStdString();

    const QString pdf = waitForPdfWrittenAfter(directory, start, before);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF came out in " << directory.toStdString();
    const RemovedAtEnd printed{pdf};
    expectOnePageOfTheClientArea(pdf, *form->clientArea());
}

}  // namespace
}  // namespace quorvane::ui::testing
