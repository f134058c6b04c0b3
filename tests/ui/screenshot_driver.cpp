// Opens the main window as the program does, types a small reconciliation
// into it with real key presses and clicks, answers the continue question
// with No, prints "ready" and keeps the window open for a screenshot until it
// is closed or the given number of seconds has passed (default 60).
// Built with the tests; not installed, and not part of the program.

#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "core/state.h"
#include "tests/ui/modal_answerer.h"
#include "ui/about.h"
#include "ui/num1.h"

int main(int argc, char* argv[]) {
    using namespace quorvane::ui;
    testing::testApplication();
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;

    TForm1 form(quorvane::programState());
    TAboutBox about(&form);
    form.setAboutBox(&about);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 1;

    testing::ModalAnswerer answerer;
    answerer.replies = {testing::Reply::Escape};  // No: stop at the first match
    for (const char* amount : {"120.50", "75.25", "300", "44.75", "210.10", "18.40"}) {
        QTest::keyClicks(form.Edit1, QString::fromLatin1(amount));
        QTest::keyClick(form.Edit1, Qt::Key_Return);
    }
    QTest::keyClicks(form.SumStr, QStringLiteral("165.25"));
    QTest::mouseClick(form.Run1, Qt::LeftButton);
    form.Edit1->setFocus();
    QTest::qWait(300);

    std::puts("ready");
    std::fflush(stdout);
    QTimer::singleShot(seconds * 1000, &form, &QWidget::close);
    return QApplication::exec();
}
