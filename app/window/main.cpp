#include <QApplication>

#include "app/window/bajes.h"
#include "language/window/DesktopLanguage.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sodrava"));
    QApplication::setDesktopFileName(QStringLiteral("sodrava"));
    sodrava::UseDesktopLanguage(application);

    sodrava::TBayes Bayes;
    Bayes.show();
    return QApplication::exec();
}
