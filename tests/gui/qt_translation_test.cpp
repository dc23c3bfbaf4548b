// Qt's own dialogs speak the user's language where Qt has a translation of its texts.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QStringList>
#include <QTranslator>
#include <QTreeView>
#include <cstdlib>
#include <string>

#include "language/Language.h"
#include "language/window/DesktopLanguage.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

// The texts of Qt's own file dialog: its labels and the headings of its list of files.
QStringList QtTexts()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    const QAbstractItemView* files = dialog.findChild<QTreeView*>();
    if (files != nullptr && files->model() != nullptr)
        for (int column = 0; column < files->model()->columnCount(); ++column)
            texts << files->model()->headerData(column, Qt::Horizontal).toString();
    texts.sort();
    return texts;
}

// Qt back at its own English for the next test.
void ForgetQtTranslations()
{
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    UseLanguage("");
}

// Under C the program's texts are its Lithuanian, and so are Qt's dialogs beside them.
TEST(QtTranslationTest, QtsOwnFileDialogIsLithuanianUnderCAsTheProgramIs)
{
    test::TempDir config;
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    const char* previous = std::getenv("LC_ALL");
    const std::string kept = previous ? previous : "";
    setenv("LC_ALL", "C", 1);
    const QStringList english = QtTexts();
    UseDesktopLanguage(*qApp);
    const QStringList shown = QtTexts();
    ForgetQtTranslations();
    if (previous)
        setenv("LC_ALL", kept.c_str(), 1);
    else
        unsetenv("LC_ALL");
    unsetenv("XDG_CONFIG_HOME");

    ASSERT_TRUE(english.contains(QStringLiteral("Name")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Vardas")))
        << shown.join(QLatin1Char('|')).toStdString();
}

TEST(QtTranslationTest, QtsOwnFileDialogIsLithuanianUnderLt)
{
    test::TempDir config;
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    const QStringList english = QtTexts();
    ASSERT_TRUE(english.contains(QStringLiteral("Name")))
        << english.join(QLatin1Char('|')).toStdString();

    SetChosenLanguage(QStringLiteral("lt"));
    UseDesktopLanguage(*qApp);
    const QStringList lithuanian = QtTexts();
    ForgetQtTranslations();
    unsetenv("XDG_CONFIG_HOME");

    ASSERT_EQ(lithuanian.size(), english.size());
    for (const QString& text : lithuanian)
        EXPECT_FALSE(english.contains(text)) << "still English: " << text.toStdString();
    EXPECT_TRUE(lithuanian.contains(QStringLiteral("Vardas")))
        << lithuanian.join(QLatin1Char('|')).toStdString();
}

}  // namespace
}  // namespace sodrava
