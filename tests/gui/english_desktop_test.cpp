// Under English every window, menu, dialog and message of the desktop speaks English.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <set>

#include "app/window/FunctionDialogs.h"
#include "app/window/FunctionMenu.h"
#include "compare/window/ChartWidget.h"
#include "compare/window/ComparisonWindow.h"
#include "compare/window/SettingsForm.h"
#include "contours/window/ColourBar.h"
#include "contours/window/FunctionView.h"
#include "gui/MainWindowFixture.h"
#include "language/Language.h"
#include "params/window/param.h"
#include "results/window/isved.h"
#include "support/PoFile.h"

namespace sodrava {
namespace {

// The catalogue's Lithuanian words that no English text uses: one of them shown is a text the
// catalogue missed or a lookup that was skipped.
std::set<QString> LithuanianWords()
{
    // Words from all entries are gathered before any are subtracted, because a word in one entry's
    // Lithuanian may turn up in another entry's English.
    std::set<QString> lithuanian, english;
    // ExpectNoLithuanian cuts shown texts with this same pattern, so both sides yield the same
    // pieces. Change the two together, or words will stop matching. Letter runs shorter than four
    // are left out.
    const QRegularExpression word(QStringLiteral("\\b\\p{L}{4,}\\b"));
    for (const test::PoEntry& entry : test::ReadPoFile(test::CatalogueSources().front())) {
        // The keys are the Lithuanian source texts. An entry without a plural key gives an empty
        // text, which matches nothing.
        for (const QString& text : {QString::fromStdString(entry.key), QString::fromStdString(entry.pluralKey)})
            for (auto it = word.globalMatch(text); it.hasNext();)
                lithuanian.insert(it.next().captured().toLower());
        // A plural entry has several translations, and the words of each count as English. An
        // entry with empty translations adds none, so its Lithuanian words stay in the result
        // unless another entry's English uses them.
        for (const std::string& translation : entry.translations)
            for (auto it = word.globalMatch(QString::fromStdString(translation)); it.hasNext();)
                english.insert(it.next().captured().toLower());
    }
    // Words of both languages that the catalogue's English happens not to use.
    for (const char* both : {"bent"})
        english.insert(QString::fromLatin1(both));
    // A word in both sets says nothing about which language is shown, so only the difference is
    // kept. "bent", for instance, is dropped even when a key contains it.
    std::set<QString> only;
    for (const QString& w : lithuanian)
        if (!english.contains(w))
            only.insert(w);
    return only;
}

// The one item shown in both languages, so that either reader finds it, and the languages'
// own names.
bool Bilingual(const QString& text)
{
    // The whole text must be equal, mnemonic ampersand included. A longer text that merely
    // contains one of these is still checked.
    return text == QStringLiteral("&Kalba / Language") || text == QStringLiteral("Lietuvių");
}

// Each test opens part of the desktop, collects its texts in shown_ through the Add methods, and
// ends with ExpectNoLithuanian, which does the checking. Collecting alone verifies nothing, so a
// test that leaves out the last call passes whatever the language.
class EnglishDesktop : public test::MainWindow {
protected:
    void SetUp() override
    {
        // The language is chosen before the base fixture sets up, so that whatever the fixture
        // builds is built under English.
        UseLanguage("en");
        test::MainWindow::SetUp();
        // User-scope INI files are now looked up under the test's own config directory. This
        // affects only QSettings objects created after the call.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString(config.Path()));
        WriteSettings("[Parametrai]\nIT=30\nLT=5\nN=3\n");
    }

    void TearDown() override
    {
        test::MainWindow::TearDown();
        // The language is set outside this object and would outlive it, so it is changed again
        // once the base fixture is down, in the reverse order of SetUp.
        UseLanguage("");
    }

    void Add(const QString& text, const QString& where)
    {
        // Dropping empty texts lets callers pass optional ones unchecked, and it keeps the
        // non-empty test in ExpectNoLithuanian meaningful.
        if (!text.isEmpty())
            shown_.push_back({text, where});
    }

    void AddMenu(const QMenu& menu, const QString& where)
    {
        Add(menu.title(), where);
        for (const QAction* item : menu.actions()) {
            Add(item->text(), where);
            // Without a tooltip of its own, a QAction reports one derived from its text: "&Run"
            // gives "Run". That repeats the text just added, so it becomes an empty string, which
            // Add drops.
            Add(item->toolTip() == QString(item->text()).remove(QLatin1Char('&')) ? QString()
                                                                                   : item->toolTip(),
                where);
            // Submenus are walked recursively, and the location grows with each level, as in "main
            // menu > Item", so that a failure names the path to the text.
            if (item->menu())
                AddMenu(*item->menu(), where + QStringLiteral(" > ") + item->text());
        }
    }

    void AddChart(const charts::Chart& chart, const QString& where)
    {
        for (const std::string& text : {chart.title, chart.x.label, chart.y.label, chart.note,
                                        chart.floorLabel.value_or(std::string())})
            Add(QString::fromStdString(text), where);
        for (const charts::Series& series : chart.series)
            Add(QString::fromStdString(series.name), where);
    }

    // Every text a widget and its children show.
    void AddWidget(const QWidget& root, const QString& where)
    {
        // findChildren searches all levels but does not return the root itself, so the root goes
        // in first. Hidden children are returned too, so their texts are checked as well.
        QList<const QWidget*> widgets{&root};
        for (const QWidget* child : root.findChildren<QWidget*>())
            widgets << child;
        for (const QWidget* w : widgets) {
            if (w->isWindow())
                Add(w->windowTitle(), where);
            Add(w->toolTip(), where);
            // The casts are separate ifs, not a chain, and each also accepts subclasses.
            // Supporting another kind of widget means adding a branch here, since its texts are
            // otherwise missed.
            if (const auto* label = qobject_cast<const QLabel*>(w))
                Add(label->text(), where);
            if (const auto* button = qobject_cast<const QAbstractButton*>(w))
                Add(button->text(), where);
            if (const auto* box = qobject_cast<const QGroupBox*>(w))
                Add(box->title(), where);
            // Tab captions belong to the tab widget and are read by index. The widgets on the
            // pages are reached as children.
            if (const auto* tabs = qobject_cast<const QTabWidget*>(w))
                for (int i = 0; i < tabs->count(); ++i)
                    Add(tabs->tabText(i), where);
            if (const auto* combo = qobject_cast<const QComboBox*>(w))
                for (int i = 0; i < combo->count(); ++i)
                    Add(combo->itemText(i), where);
            if (const auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model())
                for (int column = 0; column < view->model()->columnCount(); ++column) {
                    Add(view->model()->headerData(column, Qt::Horizontal).toString(), where);
                    // Only the first row is sampled, as the example for its column.
                    if (view->model()->rowCount() > 0)
                        Add(view->model()->index(0, column).data().toString(), where);
                }
            if (const auto* menu = qobject_cast<const QMenu*>(w))
                AddMenu(*menu, where);
            if (const auto* chart = qobject_cast<const ChartWidget*>(w))
                AddChart(chart->Chart(), where);
        }
    }

    void ExpectNoLithuanian() const
    {
        // Two checks complement each other: these letters betray even a short word, while the word
        // set finds Lithuanian written without them, such as "Baigta". The statics are built once
        // and shared by the tests, so the catalogue is not read again for each.
        static const QRegularExpression letters(QStringLiteral("[ąčęėįšųūžĄČĘĖĮŠŲŪŽ]"));
        static const std::set<QString> words = LithuanianWords();
        static const QRegularExpression word(QStringLiteral("\\b\\p{L}{4,}\\b"));
        // An empty or nearly empty set would let any text through, so at least 51 words are
        // required before the search means anything.
        ASSERT_GT(words.size(), 50u) << "the catalogue holds the Lithuanian words";
        ASSERT_FALSE(shown_.empty());
        for (const auto& [text, where] : shown_) {
            if (Bilingual(text))
                continue;
            // EXPECT rather than ASSERT lets one run report every offending text with its
            // location.
            EXPECT_FALSE(letters.match(text).hasMatch())
                << where.toStdString() << ": " << text.toStdString();
            for (auto it = word.globalMatch(text); it.hasNext();) {
                const QString found = it.next().captured().toLower();
                EXPECT_FALSE(words.contains(found))
                    << where.toStdString() << ": " << text.toStdString() << " (" << found.toStdString() << ")";
            }
        }
    }

    // Pairs of a text and the place it was seen. GoogleTest makes a new fixture object for each
    // test, so nothing carries over.
    std::vector<std::pair<QString, QString>> shown_;
};

TEST_F(EnglishDesktop, MainWindowMenusAndDialogsSpeakEnglish)
{
    AddWidget(*bayes, QStringLiteral("main window"));
    for (const QAction* item : bayes->menuBar()->actions()) {
        Add(item->text(), QStringLiteral("main menu"));
        if (item->menu())
            AddMenu(*item->menu(), QStringLiteral("main menu"));
    }
    bayes->Parametrai1->trigger();
    bayes->Funkcija1->Formule1->trigger();
    QCoreApplication::processEvents();
    bayes->Funkcija1->IsorinePrograma1->trigger();
    QCoreApplication::processEvents();
    // The dialogs are looked up as children of the main window, so each must still exist after its
    // menu item was triggered. The casts give the list a single element type.
    for (const QWidget* dialog : {static_cast<QWidget*>(bayes->findChild<TParametrai*>()),
                                  static_cast<QWidget*>(bayes->findChild<FormulaDialog*>()),
                                  static_cast<QWidget*>(bayes->findChild<ProgramDialog*>())}) {
        ASSERT_NE(dialog, nullptr);
        AddWidget(*dialog, dialog->metaObject()->className());
    }
    bayes->Kalba1->actions().back()->trigger();
    for (const MessageBox& box : boxes.boxes)
        Add(QString::fromStdString(box.text + "\n" + box.caption), QStringLiteral("message box"));
    ExpectNoLithuanian();
}

TEST_F(EnglishDesktop, ARunItsRefusalsAndItsFileDialogSpeakEnglish)
{
    bayes->Run->trigger();
    ASSERT_NE(bayes->CurrentResults(), nullptr);
    AddWidget(*bayes->CurrentResults(), QStringLiteral("results window"));
    const auto dialog =
        test::ReadFileDialog([&] { bayes->CurrentResults()->SaugotiBMPformatu1Click(); });
    for (const QString& text : QStringList{dialog.title} + dialog.buttons + dialog.labels)
        Add(text, QStringLiteral("save dialog"));
    // One refusal of each kind: a method's limit, the run number, a formula, a program.
    for (const char* settings :
         {"[Parametrai]\nIT=0\nLT=0\nN=3\n", "[Parametrai]\nIT=10\nLT=5\nN=3\nR=-1\n",
          "[Parametrai]\nIT=10\nLT=5\nN=3\nF=formula\nFX=x1 + y\n",
          "[Parametrai]\nIT=10\nLT=5\nN=3\nF=program\nFP=/no/such/program\nFT=5\n"}) {
        WriteSettings(settings);
        bayes->Run->trigger();
    }
    // Each of the four settings must add exactly one error, and the successful run and save dialog
    // before them none.
    EXPECT_EQ(errors.texts.size(), 4u);
    for (const std::string& text : errors.texts)
        Add(QString::fromStdString(text), QStringLiteral("error box"));
    ExpectNoLithuanian();
}

TEST_F(EnglishDesktop, TheComparisonWindowSpeaksEnglish)
{
    bayes->Palyginti1Click();
    auto* window = Comparisons().back();
    ASSERT_NE(window, nullptr);
    compare::CompareOptions options;
    options.methods = {"mig1", "lpmin"};
    options.functions = {"hartmann3"};
    options.dims = {3};
    options.runs = 2;
    options.budget = 30;
    options.lt = 5;
    options.jobs = 2;
    window->Settings->SetOptions(options);
    // The spy is connected before the start so that it can see the signal. Its wait succeeds only
    // for a signal that arrives while waiting, here for up to 120 seconds.
    QSignalSpy finished(window, &ComparisonWindow::Finished);
    window->StartClick();
    ASSERT_TRUE(finished.wait(120000));
    AddWidget(*window, QStringLiteral("comparison window"));
    const auto dialog = test::ReadFileDialog([&] { window->SaveDataClick(); });
    for (const QString& text : QStringList{dialog.title} + dialog.buttons + dialog.labels)
        Add(text, QStringLiteral("folder dialog"));
    ExpectNoLithuanian();
}

TEST_F(EnglishDesktop, TheFunctionViewSpeaksEnglish)
{
    WriteSettings("[Parametrai]\nIT=60\nLT=5\nN=2\nF=rosenbrock\nXZ1=-2\nXV1=2\nXZ2=-1\nXV2=3\n");
    bayes->Run->trigger();
    ASSERT_NE(bayes->CurrentResults(), nullptr);
    bayes->CurrentResults()->FunkcijosVaizdas1->trigger();
    auto* view = bayes->CurrentResults()->findChild<FunctionView*>();
    ASSERT_NE(view, nullptr);
    Add(bayes->CurrentResults()->FunkcijosVaizdas1->text(), QStringLiteral("chart menu"));
    // The view is read twice, now and after it settles, because texts shown during the computation
    // may be gone by then.
    AddWidget(*view, QStringLiteral("function view, computing"));
    // qWaitFor processes events between polls, and each poll calls Follow before asking whether
    // the view has settled.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        view->Follow();
        return view->Settled();
    }));
    // This makes sure the heading collected below is the one for a logarithmic scale.
    ASSERT_TRUE(view->Bar->Levels().logarithmic);
    AddWidget(*view, QStringLiteral("function view"));
    // AddWidget has no branch for the colour bar, so its heading is added by hand.
    for (const QString& line : view->Bar->Heading())
        Add(line, QStringLiteral("colour bar"));
    ExpectNoLithuanian();
}


// What the settings' checks say while the user types, warns of at the run and keeps after it.
TEST_F(EnglishDesktop, SettingsRefusalsWarningsAndEndReasonsSpeakEnglish)
{
    WriteSettings("[Parametrai]\nIT=99999\nLT=5\nN=2\nXZ1=0,5\nXV1=2\nXZ2=abc\nXV2=3\n");
    TParametrai dialog(nullptr, ConfigFile(config.Path() / "sodrava" / "bkonfig.ini", '.'), &errors,
                       &questions);
    dialog.UseMethod(Method::Mig1);
    // Six cells are asked: three columns for each of the two variables, whose rows count from 1.
    // Cells without a refusal add nothing if their text is empty.
    for (int column = 0; column < 3; ++column)
        for (int row = 1; row <= 2; ++row)
            Add(dialog.CellRefusal(column, row), QStringLiteral("cell"));
    Add(dialog.BudgetRefusal(), QStringLiteral("budgets"));
    questions.answer = false;
    dialog.BitBtn1Click();
    // This must hold before front() is called, which is undefined on an empty list.
    ASSERT_EQ(questions.asked.size(), 1);
    Add(questions.asked.front(), QStringLiteral("question"));

    WriteSettings("[Parametrai]\nIT=abc\nLT=5\nN=3\n");
    bayes->Run->trigger();
    // Read before the next run, which puts its own message in the status bar.
    Add(bayes->StatusBar1->currentMessage(), QStringLiteral("status bar"));
    // The divisor x1-x1 is zero at any finite x1, so the formula has no finite value at any trial.
    WriteSettings("[Parametrai]\nIT=20\nLT=5\nN=3\nF=formula\nFX=1/(x1-x1)\n");
    bayes->Run->trigger();
    ASSERT_NE(bayes->CurrentResults(), nullptr);
    Add(bayes->CurrentResults()->Label4->toolTip(), QStringLiteral("end reason"));
    WriteSettings("[Parametrai]\nIT=20\nLT=5\nN=2\nF=formula\nFX=1e15*(2+x1)\n");
    bayes->Choose(Method::Lpmin);
    bayes->Run->trigger();
    bayes->CurrentResults()->Pakartoti1->trigger();
    QCoreApplication::processEvents();
    for (QMdiSubWindow* window : Windows())
        AddWidget(*window, QStringLiteral("results and replay"));
    // Errors and message boxes are collected once at the end, which covers all the runs above.
    for (const std::string& text : errors.texts)
        Add(QString::fromStdString(text), QStringLiteral("error box"));
    for (const MessageBox& box : boxes.boxes)
        Add(QString::fromStdString(box.text + "\n" + box.caption), QStringLiteral("message box"));
    ExpectNoLithuanian();
}

}  // namespace
}  // namespace sodrava
