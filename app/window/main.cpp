#include <QApplication>

#include "app/window/bajes.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sodrava"));
    QApplication::setDesktopFileName(QStringLiteral("sodrava"));

    sodrava::TBayes Bayes;
    Bayes.show();
    return QApplication::exec();
}
