/*
 * Starts the Qt application and runs its event loop until the main window's program ends.
 */
#include <QApplication>
#include <QProcess>
#include <utility>

#include "app/window/bajes.h"
#include "language/window/DesktopLanguage.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sodrava"));
    QApplication::setDesktopFileName(QStringLiteral("sodrava"));
    // Set before the window is built, since its texts are made in the constructor.
    sodrava::UseDesktopLanguage(application);

    sodrava::MainWindowSetup setup;
    setup.restart = [] {
        // The first argument is dropped: it is the program itself.
        QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                QCoreApplication::arguments().mid(1));
        QCoreApplication::quit();
    };
    sodrava::TBayes Bayes(std::move(setup));
    Bayes.show();
    return QApplication::exec();
}
