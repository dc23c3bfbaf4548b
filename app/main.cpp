/*
 * Starts the Qt application, shows the main window and returns the event loop's exit code.
 */
#include <QApplication>

#include "app/QtMessages.h"
#include "app/bajes.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sodrava"));
    QApplication::setDesktopFileName(QStringLiteral("sodrava"));

    sodrava::TBayes Bayes;
    // Declared after the window it points to, so it is destroyed first.
    sodrava::QtMessagePresenter presenter(&Bayes);
    const sodrava::ScopedMessagePresenter boxes(presenter);
    Bayes.UseMessageBoxes(presenter);
    Bayes.show();
    return QApplication::exec();
}
