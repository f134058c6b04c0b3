// The Quorvane desktop program.

#include <QApplication>

#include "core/state.h"
#include "ui/about.h"
#include "ui/app_shell.h"
#include "ui/num1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    quorvane::ui::prepareApplication(application);

    // The main window comes first, so it is the application's main window; its
    // creation resets the reconciliation before it is first shown.
    quorvane::ui::TForm1 Form1(quorvane::programState());
    // The about box lives, hidden, as long as the main window, which owns it.
    quorvane::ui::TAboutBox AboutBox(&Form1);
    Form1.setAboutBox(&AboutBox);

    Form1.show();
    return QApplication::exec();  // until the main window closes
}
