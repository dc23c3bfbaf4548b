#include "language/window/DesktopLanguage.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMenu>
#include <QSettings>
#include <QTranslator>

#include "language/Language.h"
#include "language/window/QtTr.h"
#include "widgets/DesktopSettings.h"

namespace sodrava {
namespace {

const QString kLanguageKey = QStringLiteral("language");

}  // namespace

QString ChosenLanguage()
{
    const QString language = DesktopSettings().value(kLanguageKey).toString();
    return language == QLatin1String("lt") || language == QLatin1String("en") ? language : QString();
}

void SetChosenLanguage(const QString& language)
{
    QSettings settings = DesktopSettings();
    if (language.isEmpty())
        settings.remove(kLanguageKey);
    else
        settings.setValue(kLanguageKey, language);
}

void UseDesktopLanguage(QCoreApplication& application)
{
    const QString chosen = ChosenLanguage();
    if (chosen.isEmpty())
        UseEnvironmentLanguage();
    else
        UseLanguage(chosen.toStdString());
    QString language = QString::fromStdString(LanguageInUse()).section(QLatin1Char('_'), 0, 0);
    // Under C the program speaks its own Lithuanian, and so do Qt's buttons and dialogs.
    if (language.isEmpty())
        language = QStringLiteral("lt");
    // Qt speaks English by itself; a language it has no translation for keeps that.
    if (language == QLatin1String("en"))
        return;
    // Debian ships some languages only in Qt's older catalogue of all its modules.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& name : {QStringLiteral("qtbase_"), QStringLiteral("qt_")}) {
        auto* translator = new QTranslator(&application);
        if (translator->load(name + language, folder)) {
            QCoreApplication::installTranslator(translator);
            return;
        }
        delete translator;
    }
}

MessageBox ChangeAtNextStart()
{
    return {Tr("Kalba pasikeis kitą kartą paleidus programą."), "Sodrava", MessageButtons::Ok,
            MessageIcon::Information};
}

void AddLanguageItems(QMenu& menu, const std::function<void()>& chosen)
{
    auto* group = new QActionGroup(&menu);
    const QString current = ChosenLanguage();
    // The languages' own names, so that a reader finds theirs whichever is shown.
    const std::pair<QString, QString> items[] = {
        {QString(), QTr("Pagal sistemos kalbą")},
        {QStringLiteral("lt"), QStringLiteral("Lietuvių")},
        {QStringLiteral("en"), QStringLiteral("English")},
    };
    for (const auto& [language, caption] : items) {
        QAction* item = menu.addAction(caption);
        item->setCheckable(true);
        item->setChecked(language == current);
        group->addAction(item);
        QObject::connect(item, &QAction::triggered, &menu, [language, chosen] {
            SetChosenLanguage(language);
            chosen();
        });
    }
}

}  // namespace sodrava
