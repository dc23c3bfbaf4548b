// Qt's own dialogs speak the user's language where Qt has a translation of its texts.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QStringList>
#include <QTreeView>
#include <cstdlib>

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
    UseLanguage("");
    unsetenv("XDG_CONFIG_HOME");

    ASSERT_EQ(lithuanian.size(), english.size());
    for (const QString& text : lithuanian)
        EXPECT_FALSE(english.contains(text)) << "still English: " << text.toStdString();
    EXPECT_TRUE(lithuanian.contains(QStringLiteral("Vardas")))
        << lithuanian.join(QLatin1Char('|')).toStdString();
}

}  // namespace
}  // namespace sodrava
