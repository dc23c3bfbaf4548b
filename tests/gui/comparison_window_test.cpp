#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QSpinBox>
#include <QListWidget>
#include <QMdiArea>
#include <QScrollBar>
#include <QStyle>
#include <QMessageBox>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/MethodTraits.h"
#include "compare/CompareTool.h"
#include "compare/Engine.h"
#include "compare/Plan.h"
#include "compare/Writers.h"
#include "compare/window/ChartFile.h"
#include "compare/window/ChartWidget.h"
#include "compare/Charts.h"
#include "compare/window/GroupSelector.h"
#include "compare/Report.h"
#include "compare/window/ComparisonWindow.h"
#include "compare/window/CsvTableModel.h"
#include "compare/window/FolderPrompt.h"
#include "compare/window/SettingsForm.h"
#include "gui/MainWindowFixture.h"
#include "gui/ShownRun.h"
#include "widgets/DesktopSettings.h"
#include "widgets/RangeSpin.h"
#include "results/window/PaceBar.h"
#include "results/window/PlotImage.h"
#include "results/window/TrialPace.h"
#include "results/window/isved.h"

namespace sodrava {
namespace {

namespace fs = std::filesystem;

// Answers at once with the preset folder instead of opening a dialog. Left unset, the answer is
// empty, which is how a cancelled prompt looks to the window.
class FixedFolder : public FolderPrompt {
public:
    std::optional<fs::path> answer;
    std::optional<fs::path> Execute() override { return answer; }
};

// Returns the preset file name and keeps the filters it was offered, so a test can check
// afterwards which formats the window proposed. Resetting the answer plays a cancel.
class FixedName : public SaveFilePrompt {
public:
    std::optional<QString> answer;
    QStringList filters;
    std::optional<QString> Execute(const QString&, const QStringList& shown) override
    {
        filters = shown;
        return answer;
    }
};


// Collects the first columns of every row in the order shown now, as the file's text. Passing
// fewer columns than the model has leaves out trailing ones that the CSV file lacks, such as the
// messages.
std::vector<std::vector<std::string>> ModelRows(const QAbstractItemModel& model, int columns)
{
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < columns; ++c)
            row.push_back(
                model.index(r, c).data(CsvTableModel::kFileTextRole).toString().toStdString());
        rows.push_back(row);
    }
    return rows;
}

// Holds the prompts and the message recorder that the opened windows are given, so these answers
// can be changed between clicks while a window is open.
class Comparison : public test::MainWindow {
protected:
    // The base set-up comes first because the main window must exist before it can be given the
    // message recorder. The settings are written before any comparison opens, since a window fills
    // its form from them.
    void SetUp() override
    {
        test::MainWindow::SetUp();
        bayes->UseMessages(boxes);
        WriteSettings("[Parametrai]\nIT=40\nLT=5\nN=3\n");
    }

    // A comparison window opened from the main menu, its prompts replaced.
    ComparisonWindow* Open(const compare::CompareOptions& options)
    {
        bayes->Palyginti1Click();
        // The newest comparison is the last in the list, also when several are open.
        auto* window = Comparisons().back();
        EXPECT_NE(window, nullptr);
        window->SetPrompts(picture, folder);
        window->Settings->SetOptions(options);
        return window;
    }

    // A comparison small enough to finish quickly: 2 methods by 2 functions by 1 dimension by 3
    // runs makes 12 jobs. Tests change single fields of the copy they get.
    static compare::CompareOptions Small()
    {
        compare::CompareOptions options;
        options.methods = {"mig1", "lpmin"};
        options.functions = {"hartmann3", "rastrigin"};
        options.dims = {3};
        options.runs = 3;
        options.budget = 40;
        options.lt = 5;
        options.jobs = 2;
        return options;
    }

    // What sodrava-compare writes for the same settings.
    fs::path CompareTool(const compare::CompareOptions& options)
    {
        // Joins with commas, the list form the tool's arguments take: mig1 and lpmin become
        // "mig1,lpmin".
        auto join = [](const std::vector<std::string>& items) {
            std::string text;
            for (const std::string& item : items)
                text += (text.empty() ? "" : ",") + item;
            return text;
        };
        const fs::path output = config / "tool";
        compare::CompareEnvironment environment;
        environment.config = config.Path() / "sodrava" / "bkonfig.ini";
        environment.nrfile = test::GoldenFile("nrfile.txt");
        std::ostringstream out, err;
        // The tool runs in this process with one worker, while Small asks the window for two, so
        // equal files also show that the worker count leaves no mark on the results. Just the
        // first dimension is passed on, so this helper fits comparisons at a single N.
        const int code = compare::RunCompareTool(
            {"--methods", join(options.methods), "--functions", join(options.functions), "--dims",
             std::to_string(options.dims.front()), "--runs", std::to_string(options.runs),
             "--budget", std::to_string(options.budget), "--lt", std::to_string(options.lt),
             "--jobs", "1", "--quiet", "--output", output.string()},
            environment, out, err);
        EXPECT_EQ(code, 0) << err.str();
        return output;
    }

    // Starts the comparison and waits up to two minutes for its end. The spy is made before the
    // click so the signal cannot slip by, and a start that was refused gives false at once because
    // the window is then not running.
    static bool RunToEnd(ComparisonWindow& window)
    {
        QSignalSpy finished(&window, &ComparisonWindow::Finished);
        window.StartClick();
        return window.Running() && finished.wait(120000);
    }

    FixedName picture;
    FixedFolder folder;
    test::RecordingPresenter boxes;
};

// Looks at the menu bar from its end, so entries added at the front leave the test valid, then
// opens two comparisons to see that the second does not replace the first.
TEST_F(Comparison, OpensFromTheMainMenuBeforeExitSeveralAtOnce)
{
    QStringList top;
    for (const QAction* item : bayes->menuBar()->actions())
        top << item->text();
    ASSERT_GE(top.size(), 2);
    EXPECT_EQ(top[top.size() - 2], QStringLiteral("Pa&lyginti metodus…"));
    EXPECT_EQ(top.back(), QStringLiteral("&Išeiti"));

    bayes->Palyginti1Click();
    bayes->Palyginti1Click();
    ASSERT_EQ(Comparisons().size(), 2);
    for (ComparisonWindow* window : Comparisons()) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Palyginimas"));
        // No "0 / 1" before a comparison has a count.
        EXPECT_FALSE(window->JobProgressBar->isTextVisible());
    }
    // Comparisons are listed apart from the windows that Windows() returns, so opening them must
    // leave that list empty.
    EXPECT_TRUE(Windows().isEmpty());
}

TEST_F(Comparison, ShowsTheProgramsIconNotTheToolkitsLogo)
{
    bayes->Palyginti1Click();
    const QIcon icon = Comparisons().back()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.pixmap(16).isNull());  // the picture itself is built in
    // Copies of one QIcon share a cache key, so equality here means the very icon of the main
    // window, not one that merely looks like it.
    EXPECT_EQ(icon.cacheKey(), bayes->windowIcon().cacheKey());
}

TEST_F(Comparison, OpensAtTheSizeTheLastOneWasClosedWith)
{
    bayes->Palyginti1Click();
    const QSize first = Comparisons().back()->size();
    // Smaller than the first size in both directions, so the second window cannot match it by
    // opening at its default.
    const QSize chosen(first.width() - 50, first.height() - 40);
    Comparisons().back()->resize(chosen);
    ASSERT_TRUE(Comparisons().back()->close());
    // Closing only schedules the deletion. Delivering the deferred deletes makes sure the closed
    // window is gone before the next one opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bayes->Palyginti1Click();
    EXPECT_EQ(Comparisons().back()->size(), chosen);
}

// Follows one window through the states that decide the question: empty, running, stopped with
// unsaved results, and saved. The two questions differ in wording, and the empty and saved states
// ask nothing.
TEST_F(Comparison, AsksBeforeAQuitOrACloseLosesItsResults)
{
    bayes->Palyginti1Click();
    ASSERT_TRUE(Comparisons().back()->close());  // nothing to lose: no question
    EXPECT_TRUE(questions.asked.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    compare::CompareOptions options = Small();
    // 40 runs of 4 method and function pairs on one worker make 160 jobs, enough to be still under
    // way when the quit is tried.
    options.runs = 40;
    options.jobs = 1;
    ComparisonWindow* window = Open(options);
    QSignalSpy finished(window, &ComparisonWindow::Finished);
    window->StartClick();
    ASSERT_TRUE(window->Running());
    EXPECT_TRUE(window->JobProgressBar->isTextVisible());
    // A refusal must leave both the main window and the running comparison untouched.
    questions.answer = false;
    bayes->Ieiti1->trigger();
    EXPECT_EQ(questions.asked, QStringList{QStringLiteral("Palyginimas dar vyksta: išeiti?")});
    EXPECT_TRUE(bayes->isVisible());
    EXPECT_TRUE(window->Running());

    QElapsedTimer waited;
    waited.start();
    // Pumps events until one job has been counted, since a stop before that would leave no results
    // to lose. The time limit keeps a stuck comparison from hanging the test.
    while (window->Progress().done == 0 && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window->StopClick();
    // Finished may already have come while events were pumped or during the stop, and waiting for
    // a second signal would then fail, so the spy's record is looked at first.
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(120000));
    ASSERT_FALSE(window->Result().runs.empty());
    questions.asked.clear();
    EXPECT_FALSE(Comparisons().back()->close());
    EXPECT_EQ(questions.asked, QStringList{QStringLiteral("Palyginimas neišsaugotas: išeiti?")});

    // Saving the data is what settles the question: the same exit that was held back before now
    // goes through unasked.
    folder.answer = config / "saved";
    window->SaveDataClick();
    questions.asked.clear();
    bayes->Ieiti1->trigger();
    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_FALSE(bayes->isVisible());
}

// Beside the main window at its first size, as a window of its own: each one, the second too and
// one remembered larger than the screen, lies wholly on the screen with every button in reach,
// and the settings keep their width whichever tab is shown.
TEST_F(Comparison, OpensAsItsOwnWindowWithEveryButtonOnTheScreen)
{
    // The placement below depends on how much room the main window leaves, so its first size is
    // checked before anything is opened.
    ASSERT_EQ(bayes->size(), QSize(TBayes::kWidth, TBayes::kHeight));
    ComparisonWindow* first = Open(Small());
    ASSERT_TRUE(RunToEnd(*first));
    // The remembered size is overwritten between openings, so the second and third windows start
    // from 500 by 400 and the fourth from 5000 by 4000, which has to be cut down to the screen.
    DesktopSettings().setValue(ComparisonWindow::kSizeKey, QSize(500, 400));
    bayes->Palyginti1Click();
    bayes->Palyginti1Click();
    DesktopSettings().setValue(ComparisonWindow::kSizeKey, QSize(5000, 4000));
    bayes->Palyginti1Click();
    QCoreApplication::processEvents();
    const QList<ComparisonWindow*> windows = Comparisons();
    ASSERT_EQ(windows.size(), 4);
    EXPECT_TRUE(Windows().isEmpty());
    // One that fits steps down from the one before, not over it.
    const int step = bayes->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    EXPECT_EQ(windows[2]->pos(), windows[1]->pos() + QPoint(step, step));
    for (ComparisonWindow* window : windows) {
        EXPECT_TRUE(window->isWindow());
        EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()))
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
        ASSERT_GE(buttons.size(), 4);
        for (QPushButton* button : buttons) {
            // Climbs the parents until a scroll area or the top is met. A button inside a scroll
            // area counts as reachable when scrolling can bring it into view; one outside must be
            // visible as it stands.
            QWidget* scrolled = button;
            while (scrolled && !qobject_cast<QScrollArea*>(scrolled))
                scrolled = scrolled->parentWidget();
            QRect shown = window->rect();
            if (auto* area = qobject_cast<QScrollArea*>(scrolled)) {
                area->ensureWidgetVisible(button, 0, 0);
                // The viewport is translated to window coordinates and intersected with the
                // window, so a viewport part that sticks out of the window does not count as
                // shown.
                shown &= QRect(area->viewport()->mapTo(window, QPoint()), area->viewport()->size());
            }
            // Button and shown area are now in the same coordinates, and contains asks for the
            // whole button, not just a corner of it.
            const QRect place(button->mapTo(window, QPoint()), button->size());
            EXPECT_TRUE(button->isVisible() && shown.contains(place))
                << button->text().toStdString() << " at " << place.y() << ".." << place.bottom()
                << ", shown " << shown.y() << ".." << shown.bottom();
        }
    }
    // The width is taken once and compared after each tab change. Going from the last tab down to
    // 0 makes every tab the front one in turn.
    const int width = first->Settings->width();
    for (int tab = first->Tabs->count() - 1; tab >= 0; --tab) {
        first->Tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(first->Settings->width(), width) << tab;
    }
}

// At its own first size every setting shows at once.
TEST_F(Comparison, ItsFirstSizeHoldsAllTheSettingsWithoutScrolling)
{
    // Built directly instead of through the menu, so the window comes up at the size it gives
    // itself and is not placed beside the main window.
    ComparisonWindow window(ComparisonWindowSetup{&errors, config / "sodrava" / "bkonfig.ini",
                                                  test::GoldenFile("nrfile.txt"), '.', &boxes,
                                                  &questions});
    window.show();
    QCoreApplication::processEvents();
    const QList<QScrollArea*> areas = window.findChildren<QScrollArea*>();
    ASSERT_FALSE(areas.isEmpty());
    const QScrollArea* settings = areas.front();
    // Confirms that the first scroll area found is the one around the settings, since the window
    // may hold others.
    ASSERT_TRUE(settings->isAncestorOf(window.StartButton));
    // A scroll bar whose maximum is 0 has nothing to scroll, which means the whole form fits the
    // viewport.
    EXPECT_EQ(settings->verticalScrollBar()->maximum(), 0) << window.height();
}

// The tables speak Lithuanian in headings that fit, each with its file's column name in the tip.
TEST_F(Comparison, TablesHaveLithuanianHeadingsThatFitAndTipTheFileNames)
{
    ComparisonWindow* window = Open(Small());
    ASSERT_TRUE(RunToEnd(*window));
    // The tool's files supply the column names, so the expected tips come from real headers and
    // not from a list kept here.
    const fs::path tool = CompareTool(Small());
    struct Case {
        QTableView* view;
        std::string file;
        int tab;
    };
    for (const Case& c : {Case{window->SummaryTable, "summary.csv", 2},
                          Case{window->TestsTable, "tests.csv", 2},
                          Case{window->RunsTable, "runs.csv", 3}}) {
        // The tab is brought to the front and events are handled before measuring, so that the
        // widths read are those of a table on show.
        window->Tabs->setCurrentIndex(c.tab);
        QCoreApplication::processEvents();
        const std::vector<std::string> names = ParseCsv(test::ReadFile(tool / c.file)).header;
        const QAbstractItemModel& model = *c.view->model();
        // The table may have more columns than its file, as the summary does with its messages.
        // The extra ones still need a fitting heading but have no name in the file to compare
        // with.
        ASSERT_GE(model.columnCount(), int(names.size())) << c.file;
        const QFontMetrics metrics(c.view->horizontalHeader()->font());
        QStringList headings;
        for (int column = 0; column < model.columnCount(); ++column) {
            const QString heading = model.headerData(column, Qt::Horizontal).toString();
            const QString name =
                model.headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
            if (std::size_t(column) < names.size()) {
                EXPECT_EQ(name.toStdString(), names[std::size_t(column)]) << c.file;
            }
            // Single letters (z, p) read the same in both languages.
            EXPECT_TRUE(heading != name || heading.size() == 1) << heading.toStdString();
            EXPECT_FALSE(heading.contains('_')) << heading.toStdString();
            EXPECT_LE(metrics.horizontalAdvance(heading), c.view->columnWidth(column))
                << heading.toStdString();
            headings << heading;
        }
        // removeDuplicates returns how many entries it dropped, so 0 means that no two columns
        // share a heading.
        EXPECT_EQ(headings.removeDuplicates(), 0) << c.file;
    }
}

// The folder of "Išsaugoti duomenis…" is asked for in the program's words.
TEST_F(Comparison, DataFolderDialogSpeaksLithuanian)
{
    // The window is opened by the click alone, not through Open, so it keeps its real folder
    // prompt and a real dialog appears.
    bayes->Palyginti1Click();
    auto* window = Comparisons().back();
    ASSERT_NE(window, nullptr);
    const auto [title, buttons, labels] = test::ReadFileDialog([&] { window->SaveDataClick(); });
    EXPECT_EQ(title, QStringLiteral("Pasirinkti aplanką"));
    for (const char* button : {"Išsaugoti", "Atšaukti"})
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(button))) << buttons.join(',').toStdString();
    for (const char* label : {"Aplankas:", "Ieškoti:"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(label))) << labels.join(',').toStdString();
    // Reading the dialog must not end in a save, so neither a success nor a failure message may
    // follow.
    EXPECT_TRUE(boxes.boxes.empty());
}

// Runs the real dialog twice, first with a folder that does not exist yet and then with one that
// does. Both must be returned as named and be there afterwards.
TEST(FolderDialogTest, TakesAFolderThatIsThereOrTheNameOfOneNotMadeYet)
{
    test::TempDir parent;
    FolderDialog prompt(nullptr);
    for (const fs::path& wanted : {parent / "nauji duomenys", parent.Path()}) {
        // Execute blocks until the dialog is closed, so the steps that fill it in are queued
        // beforehand and run inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(QString::fromStdString(parent.Path().string()));
            dialog->selectFile(QString::fromStdString(wanted.string()));
            // A dialog that refuses the name says so in a box of its own.
            QTimer::singleShot(0, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->reject();
            });
            // accept is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual and still reaches the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();  // as the "Išsaugoti" button does
            if (dialog->isVisible())
                dialog->reject();
        });
        // If the dialog refused the name, the lines above rejected it, so Execute comes back
        // without the folder and the comparison fails instead of hanging.
        EXPECT_EQ(prompt.Execute(), std::optional<fs::path>(wanted));
        EXPECT_TRUE(fs::is_directory(wanted));
    }
}

// A number typed out of a box's range is pulled to the range's end in sight and said, whether the
// box is left or the comparison started with the focus still in it; never the value before.
TEST_F(Comparison, SpinBoxesNeverDropATypedValue)
{
    bayes->Palyginti1Click();
    auto* window = Comparisons().back();
    ASSERT_NE(window, nullptr);
    SettingsForm& form = *window->Settings;
    struct Case {
        RangeSpin* box;
        const char* typed;
        int taken;
        bool leave;  // left before the start
    };
    const Case cases[] = {
        {form.RunsEdit, "0", 1, false},
        {form.RunsEdit, "0", 1, true},
        {form.BudgetEdit, "2000000", 1000000, false},
        {form.WorkersEdit, "-3", 1, true},
        {form.NEdit, "", 7, false},  // nothing typed: the value shown stays, said as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->accessibleName().toStdString() + " " + c.typed);
        // A known value inside every tested range. It differs from the range ends expected below,
        // so falling back to the earlier value would show.
        c.box->setValue(7);
        // Text put into the line edit stands for typing: it is in the box but not yet taken as the
        // value.
        c.box->findChild<QLineEdit*>()->setText(QString::fromUtf8(c.typed));
        // Guards against a case that proves nothing because the box already accepts the expected
        // value. The empty text passes the guard, since its value is 7 as expected but its input
        // is not acceptable.
        ASSERT_FALSE(c.box->hasAcceptableInput() && c.box->value() == c.taken);
        if (c.leave) {
            // The event is sent directly, so the result does not depend on whether the desktop
            // gives the test window real focus.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(c.box, &out);
            EXPECT_EQ(c.box->value(), c.taken);
        }
        // Reading the options is the step a start goes through, so for the cases that were not
        // left it is this call that has to correct the box.
        const compare::CompareOptions options = form.Options();
        // Picks the option that the tested box feeds. N goes into the list of dimensions, where it
        // comes first.
        const int taken = c.box == form.RunsEdit      ? options.runs
                          : c.box == form.BudgetEdit  ? options.budget
                          : c.box == form.WorkersEdit ? options.jobs
                                                      : options.dims.front();
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(c.box->text(), QString::number(c.taken));
        EXPECT_FALSE(form.Note1->isHidden());
        EXPECT_TRUE(form.Note1->text().startsWith(c.box->accessibleName()))
            << form.Note1->text().toStdString();
        EXPECT_TRUE(form.Note1->text().contains(QString::number(c.taken)));
    }
}

TEST_F(Comparison, SettingsStartFromTheSettingsFileAndTheComparisonDefaults)
{
    // Rewrites the file that the fixture made, before the window opens. IT becomes the budget, LT
    // and N keep their meaning, and F adds the formula to the chosen functions.
    WriteSettings("[Parametrai]\nIT=250\nLT=7\nN=4\nF=formula\nFX=x1*x1\n");
    bayes->Palyginti1Click();
    auto* window = Comparisons().back();
    ASSERT_NE(window, nullptr);
    const compare::CompareOptions options = window->Settings->Options();
    // The system's own methods, as sodrava-compare takes them by default.
    std::vector<std::string> methods;
    for (const Method m : MethodsNamed("system"))
        methods.emplace_back(TraitsOf(m).batchName);
    EXPECT_EQ(options.methods, methods);
    std::vector<std::string> functions = compare::DefaultFunctions();
    functions.push_back("formula");
    std::vector<std::string> chosen = options.functions;
    // The form may list the functions in another order than the defaults, so both sides are sorted
    // and only the choice itself is compared.
    std::sort(functions.begin(), functions.end());
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, functions);
    EXPECT_EQ(options.dims, std::vector<int>{4});
    EXPECT_EQ(options.budget, 250);
    EXPECT_EQ(options.lt, 7);
    // The settings file says nothing about runs, so this is the comparison's own default.
    EXPECT_EQ(options.runs, 15);
    EXPECT_GE(options.jobs, 1);
    // The list shows every catalogue function with its title and dimension.
    const QListWidget& list = *window->Settings->Functions;
    EXPECT_EQ(list.item(list.count() - 1)->text(), QStringLiteral("Formulė"));
    bool branin = false;
    // Looks for one entry whose text ends in the dimension 2 and whose data is the key branin, so
    // the shown title may change without breaking the test.
    for (int i = 0; i < list.count(); ++i)
        branin = branin || (list.item(i)->text().endsWith(QStringLiteral(" (2)")) &&
                            list.item(i)->data(Qt::UserRole).toString() == "branin");
    EXPECT_TRUE(branin);
}

// Runs the same settings in the window and in the tool, then compares the two from the saved files
// through the table and curves to the pairwise tests. The file comparison comes first, so the
// later parts can take the tool's output as the expected one.
TEST_F(Comparison, ShowsAndExportsWhatTheCompareToolWritesForTheSameSettings)
{
    ComparisonWindow* window = Open(Small());
    ASSERT_TRUE(RunToEnd(*window));
    EXPECT_TRUE(errors.texts.empty()) << errors.texts.front();
    EXPECT_FALSE(window->Running());
    // 2 methods, 2 functions and 3 runs make the 12 jobs.
    EXPECT_EQ(window->JobProgressBar->value(), 12);
    EXPECT_EQ(window->JobProgressBar->maximum(), 12);

    const fs::path tool = CompareTool(Small());
    // The data folder: byte for byte the tool's.
    folder.answer = config / "window";
    window->SaveDataClick();
    EXPECT_EQ(test::FilesIn(config / "window"), test::FilesIn(tool));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // rfind with position 0 tests for a beginning: the message goes on after these words, so it is
    // not compared whole.
    EXPECT_EQ(boxes.boxes[0].text.rfind("Duomenys sėkmingai išsaugoti", 0), 0u);
    EXPECT_EQ(boxes.boxes[0].caption, "Informacija");

    // The table: summary.csv cell for cell, with the messages beside.
    const CsvTable summary = ParseCsv(test::ReadFile(tool / "summary.csv"));
    const QAbstractItemModel& table = *window->SummaryTable->model();
    // One column more than the file, for the messages, whose tip is checked next.
    ASSERT_EQ(table.columnCount(), int(summary.header.size()) + 1);
    EXPECT_EQ(table.headerData(table.columnCount() - 1, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "messages");
    // This has to come before the sort below, because it compares the rows in the file's order.
    EXPECT_EQ(ModelRows(table, int(summary.header.size())), summary.rows);
    // Sorted by a column through its header, the rows follow its values.
    const int ert = int(std::find(summary.header.begin(), summary.header.end(), "gap_median") -
                        summary.header.begin());
    // Sorting goes through the header as a click would. In descending order each row's value must
    // be at least that of the next, ties included.
    window->SummaryTable->horizontalHeader()->setSortIndicator(ert, Qt::DescendingOrder);
    for (int r = 1; r < table.rowCount(); ++r)
        EXPECT_GE(*CellNumber(table.index(r - 1, ert).data().toString().toStdString()),
                  *CellNumber(table.index(r, ert).data().toString().toStdString()));

    // The curves: the statistics of the tool's own runs.
    const std::vector<compare::RunRecord> runs = compare::ReadRuns(tool, false);
    const charts::Chart& shown = window->ConvergenceView->Chart();
    ASSERT_FALSE(shown.series.empty());
    // The gap curves need the reference value that the summary holds for the function. A reference
    // that stayed unknown would make the expected chart meaningless, so it is checked before use.
    compare::Reference reference;
    for (const compare::SummaryRow& row : window->Result().summary)
        if (row.function == "hartmann3")
            reference = row.reference;
    ASSERT_TRUE(reference.known);
    const charts::Chart expected = compare::ConvergenceChart(runs, "hartmann3", 3, reference);
    ASSERT_EQ(shown.series.size(), 2u);
    for (std::size_t m = 0; m < 2; ++m) {
        EXPECT_EQ(shown.series[m].name, expected.series[m].name);
        EXPECT_EQ(shown.series[m].y, expected.series[m].y);
        EXPECT_EQ(shown.series[m].low, expected.series[m].low);
    }
    // Its first vertex by hand: the middle of the three runs' first gaps.
    std::vector<double> first;
    // Keeps the runs of the first curve's method on this function, recognised by the method name
    // that the curve's name begins with, and takes each run's best value after one trial less the
    // reference.
    for (const compare::RunRecord& run : runs)
        if (shown.series[0].name.rfind(TraitsOf(run.job.method).name, 0) == 0 &&
            run.job.function == "hartmann3")
            first.push_back(run.best[0] - reference.fstar);
    ASSERT_EQ(first.size(), 3u);
    std::sort(first.begin(), first.end());
    // Of three sorted gaps the middle one, at index 1, is the median. This checks the curve
    // without the chart code, which the comparison above uses on both sides.
    EXPECT_EQ(shown.series[0].y.front(), first[1]);
    EXPECT_EQ(window->EcdfView->Chart().series.size(), 2u);

    // The pairwise tests of the picked function, marked where significant.
    const QAbstractItemModel& tests = *window->TestsTable->model();
    // Two methods form one pair, so the picked function has a single row.
    EXPECT_EQ(tests.rowCount(), 1);
    // Shown by the name the menus give it; the file's name in the tip.
    EXPECT_EQ(tests.index(0, 0).data().toString(), QStringLiteral("Hartmann 3"));
    EXPECT_EQ(tests.index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("hartmann3"));
}

TEST_F(Comparison, StopAnswersAtOnceAndKeepsAConsistentPartialResult)
{
    // One worker on runs of some milliseconds each: the stop comes long before the last job.
    // Mig1's quick runs on two workers were sometimes all done by the time the window saw one.
    compare::CompareOptions options = Small();
    options.methods = {"bayes"};
    options.functions = {"hartmann3"};
    options.runs = 400;
    options.budget = 2000;
    options.jobs = 1;
    ComparisonWindow* window = Open(options);
    QSignalSpy finished(window, &ComparisonWindow::Finished);
    window->StartClick();
    ASSERT_TRUE(window->Running());
    QElapsedTimer waited;
    waited.start();
    // Waits for the first finished job, so that the stopped result has at least one run to check.
    while (window->Progress().done == 0 && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window->StopClick();
    // Checked before waiting for the end: the button must go off with the click, while a worker
    // may still be busy.
    EXPECT_FALSE(window->StopButton->isEnabled());
    ASSERT_TRUE(finished.count() == 1 || finished.wait(60000));
    EXPECT_FALSE(window->Running());
    EXPECT_TRUE(window->StartButton->isEnabled());
    EXPECT_TRUE(errors.texts.empty());
    const std::string line = window->JobProgressText->text().toStdString();
    // The time left must be gone once the comparison is stopped, and the line must say that it was
    // stopped.
    EXPECT_EQ(line.find("liko"), std::string::npos) << line;
    EXPECT_NE(line.find("sustabdyta"), std::string::npos) << line;

    const compare::ComparisonResult& result = window->Result();
    ASSERT_GE(result.runs.size(), 1u);
    // Fewer than all 400 shows that the stop cut the comparison short, without which the rest
    // would test a complete result.
    EXPECT_LT(result.runs.size(), 400u);
    EXPECT_EQ(window->Progress().done, int(result.runs.size()));
    // Each kept run is whole: the trials the same job makes alone.
    const compare::RunRecord& last = result.runs.back();
    // With one method, one function and one dimension the run number equals the position among the
    // inputs, so it can index them directly.
    const compare::RunRecord alone =
        compare::RunOneJob(window->Inputs()[std::size_t(last.job.run)], test::GoldenFile("nrfile.txt"), false);
    // The window holds where the trials are, not the trials.
    EXPECT_TRUE(last.stored && last.values.empty());
    compare::RunRecord loaded;
    // The stored trials are read back through WithTrials and must equal those of the job run by
    // itself, value for value.
    EXPECT_EQ(alone.values, compare::WithTrials(result, last, loaded).values);
    for (const compare::RunRecord& run : result.runs)
        EXPECT_EQ(run.Trials(), alone.Trials()) << run.job.run;
    folder.answer = config / "partial";
    window->SaveDataClick();
    const CsvTable runsCsv = ParseCsv(test::ReadFile(config / "partial" / "runs.csv"));
    EXPECT_EQ(runsCsv.rows.size(), result.runs.size());
    const CsvTable summary = ParseCsv(test::ReadFile(config / "partial" / "summary.csv"));
    // One method on one function gives one summary row, and its fourth cell has to state the runs
    // that were kept, not the 400 asked for.
    ASSERT_EQ(summary.rows.size(), 1u);
    EXPECT_EQ(summary.rows[0][3], std::to_string(result.runs.size()));
}

// Closing the window mid-comparison ends its jobs there and then: no thread outlives it.
TEST_F(Comparison, ClosingMidComparisonEndsItsJobsBeforeTheWindowGoes)
{
    compare::CompareOptions options = Small();
    options.runs = 400;
    options.budget = 2000;
    ComparisonWindow* window = Open(options);
    QCoreApplication::processEvents();
    // Our threads are std::threads and carry the program's name; the toolkit names its own, and
    // may start one at any time.
    const auto name = [](const fs::path& comm) {
        // Reads the first line of a comm file, which holds a thread's name on Linux. A thread that
        // ended meanwhile gives an empty text, which does not match.
        std::ifstream in(comm);
        std::string text;
        std::getline(in, text);
        return text;
    };
    // Counts the threads that bear the same name as the process, which leaves out those the
    // toolkit names itself.
    const auto threads = [&name] {
        const std::string own = name("/proc/self/comm");
        long count = 0;
        for (const auto& task : fs::directory_iterator("/proc/self/task"))
            count += name(task.path() / "comm") == own;
        return count;
    };
    // Taken after the window is open, so threads that came with opening it are part of the
    // baseline and only the workers raise the count.
    const auto before = threads();
    window->StartClick();
    ASSERT_TRUE(window->Running());
    QElapsedTimer waited;
    waited.start();
    while (window->Progress().done == 0 && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Proves that workers are visible to this count. Without it, the equality after the close
    // would hold even if no worker had ever been counted.
    ASSERT_GT(threads(), before);
    // Becomes null when the window is deleted, and so can be asked after the plain pointer may no
    // longer be used.
    const QPointer<ComparisonWindow> alive(window);
    ASSERT_TRUE(Comparisons().back()->close());
    // The window can still be asked here because its deletion is deferred until the events are
    // delivered below.
    EXPECT_FALSE(window->Running());
    // A joined thread can stay listed for a moment while the kernel tears it down; a worker
    // still running would stay far longer, its jobs take minutes.
    QElapsedTimer gone;
    gone.start();
    while (threads() != before && gone.elapsed() < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(threads(), before);
    // Delivers the deferred deletion, after which the guarded pointer has to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(errors.texts.empty()) << errors.texts.front();
}

TEST_F(Comparison, RefusesSettingsAMethodCannotTakeBeforeAnyJobWithItsMessage)
{
    compare::CompareOptions options = Small();
    options.budget = 15000;  // Mig1 takes up to 14999
    ComparisonWindow* window = Open(options);
    window->StartClick();
    EXPECT_FALSE(window->Running());
    ASSERT_EQ(errors.texts.size(), 1u);
    // The expected words come from the method's own check with the same budget, starting points
    // and N, so the test follows the message when its wording changes. An empty text would mean
    // the check let the settings through.
    std::string expected;
    try {
        TraitsOf(Method::Mig1).checkSettings(15000, 5, 3, kLeastVariables);
    } catch (const SettingsError& error) {
        expected = error.what();
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(errors.texts[0], expected);
    EXPECT_TRUE(window->Result().runs.empty());
    // A total of 0 shows that the refusal came before any job was counted, not after some had
    // started.
    EXPECT_EQ(window->Progress().total, 0);
    EXPECT_TRUE(window->StartButton->isEnabled());
}

TEST_F(Comparison, DoubleClickReplaysTheRunInAResultsWindowWithTheSameTrials)
{
    ComparisonWindow* window = Open(Small());
    ASSERT_TRUE(RunToEnd(*window));
    window->Tabs->setCurrentIndex(3);
    QCoreApplication::processEvents();
    QTableView& runs = *window->RunsTable;
    const int row = 4;
    // Cells show menu names, while the records are matched by batch names, so the file's text is
    // read instead of the display text.
    const auto file = [&](int column) {
        return runs.model()->index(row, column).data(CsvTableModel::kFileTextRole).toString().toStdString();
    };
    const std::string method = file(0);
    const std::string function = file(1);
    const int number = runs.model()->index(row, 3).data().toInt();
    // A cell's rectangle exists only once the table is laid out, hence the tab change and the
    // event round before it.
    const QRect cell = runs.visualRect(runs.model()->index(row, 0));
    QTest::mouseClick(runs.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(runs.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();

    TIsvedimas* replay = bayes->CurrentResults();
    ASSERT_NE(replay, nullptr);
    const std::string title = replay->windowTitle().toStdString();
    // The title must begin with the method's caption and end with the run number.
    EXPECT_EQ(title.rfind(MethodOfBatchName(method)->caption, 0), 0u) << title;
    const std::string which = ", paleidimas " + std::to_string(number);
    // Compares the title's ending. The length is capped at the title's own, so a title that is too
    // short fails the comparison instead of throwing.
    EXPECT_EQ(title.substr(title.size() - std::min(title.size(), which.size())), which) << title;
    // Finds the job by method, function and run number together, since the run number repeats for
    // each pair of them.
    const compare::RunRecord* job = nullptr;
    for (const compare::RunRecord& record : window->Result().runs)
        if (TraitsOf(record.job.method).batchName == method && record.job.function == function &&
            record.job.run == number)
            job = &record;
    ASSERT_NE(job, nullptr);
    const SearchTrace& trace = replay->Trace();
    ASSERT_EQ(trace.TrialCount, job->Trials());
    compare::RunRecord loaded;
    // Only the first TrialCount values belong to the run, so the copy stops there and ignores what
    // the trace may hold beyond.
    EXPECT_EQ(std::vector<double>(trace.Values.begin(), trace.Values.begin() + trace.TrialCount),
              compare::WithTrials(window->Result(), *job, loaded).values);
}

// Replays one run twice, first at full speed for the expected end state and then slowed, paused
// and stepped. The second must pass through single trials and still end in the same window
// contents.
TEST_F(Comparison, APacedReplayHoldsWhilePausedStepsOneTrialAndEndsAsTheUnpacedOne)
{
    ComparisonWindow* window = Open(Small());
    ASSERT_TRUE(RunToEnd(*window));
    window->Tabs->setCurrentIndex(3);
    QCoreApplication::processEvents();
    QTableView& runs = *window->RunsTable;
    const QRect cell = runs.visualRect(runs.model()->index(4, 0));
    // During: what happens once the replay has begun.
    const auto replay = [&](const std::function<void()>& during) {
        QTest::mouseClick(runs.viewport(), Qt::LeftButton, {}, cell.center());
        // Queued before the double click, because that call returns only after the replay has
        // ended. The timer fires in the events handled while the replay runs.
        if (during)
            QTimer::singleShot(0, during);
        QTest::mouseDClick(runs.viewport(), Qt::LeftButton, {}, cell.center());
        return bayes->CurrentResults();
    };
    TIsvedimas* unpaced = replay({});
    ASSERT_NE(unpaced, nullptr);
    EXPECT_EQ(unpaced->Pace(), nullptr);  // full speed: today's replay
    const test::ShownRun expected = test::Shown(*unpaced);
    // The paced replay is held three times and then let go, so the run needs more trials than
    // those steps use up.
    ASSERT_GT(expected.values.size(), 5u);

    // The slowest speed; the replay is paused before its first trial, by a click on its button.
    window->ReplaySpeed->SetSpeed(0);
    TIsvedimas* paced = nullptr;
    std::vector<int> heldAt;    // trials made at each hold
    std::vector<int> seriesAt;  // and points on the chart
    bool tabsTookInput = false;
    const auto during = [&] {
        // The replay's window exists only from now on, so its pointer is caught here and used by
        // everything that follows.
        paced = bayes->CurrentResults();
        ASSERT_NE(paced->Pace(), nullptr);
        ASSERT_TRUE(paced->PaceBar1->isVisible());
        QTest::mouseClick(paced->PaceBar1->PauseButton, Qt::LeftButton);
        // Each hold notes the trials made and the points drawn, then acts 100 ms later. That delay
        // gives a replay that does not really hold time to add a trial and be caught.
        QObject::connect(paced->Pace(), &TrialPace::Held, paced, [&] {
            heldAt.push_back(paced->Trace().TrialCount);
            seriesAt.push_back(int(paced->Series1->count()));
            // Acted on from inside the hold, as a user would.
            QTimer::singleShot(100, paced, [&] {
                // Held all this while: nothing was added meanwhile.
                EXPECT_EQ(paced->Trace().TrialCount, heldAt.back());
                // At the first hold the comparison window itself is clicked, to show that a paused
                // replay leaves the rest of the program usable.
                if (heldAt.size() == 1) {
                    QTabBar* tabs = window->Tabs->tabBar();
                    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
                    tabsTookInput = window->Tabs->currentIndex() == 0;
                }
                // The first two holds each step one trial. The third sets full speed before
                // releasing the pause, so the rest of the run is not played at the slowest pace.
                if (heldAt.size() < 3) {
                    QTest::mouseClick(paced->PaceBar1->StepButton, Qt::LeftButton);
                } else {
                    paced->PaceBar1->Speed->SetSpeed(TrialPace::kFullSpeed);
                    QTest::mouseClick(paced->PaceBar1->PauseButton, Qt::LeftButton);
                }
            });
        });
    };
    // ASSERT_EQ takes its arguments by reference, so the pointer is compared after the replay has
    // set it.
    ASSERT_EQ(replay(during), paced);
    ASSERT_NE(paced, unpaced);
    EXPECT_TRUE(tabsTookInput);
    ASSERT_EQ(heldAt.size(), 3u);
    // A step adds exactly one trial and one point. Starting from 0 points at the first hold, the
    // chart has 1 at the second and 2 at the third.
    for (std::size_t i = 1; i < heldAt.size(); ++i) {
        EXPECT_EQ(heldAt[i], heldAt[i - 1] + 1) << i;
        EXPECT_EQ(seriesAt[i], seriesAt[i - 1] + 1) << i;
    }
    EXPECT_EQ(seriesAt[0], 0);  // paused before its first trial was drawn
    EXPECT_FALSE(paced->PaceBar1->isVisible());
    // Values, chart and the rest of what Shown gathers must match the unpaced replay, so pacing
    // may change the timing but not the outcome.
    EXPECT_TRUE(test::Shown(*paced) == expected);
}

TEST_F(Comparison, APausedReplayEndsAtItsStopButton)
{
    ComparisonWindow* window = Open(Small());
    ASSERT_TRUE(RunToEnd(*window));
    window->Tabs->setCurrentIndex(3);
    QCoreApplication::processEvents();
    // Any speed below full gives the replay a pace object, which the queued step below relies on.
    window->ReplaySpeed->SetSpeed(3);
    QTableView& runs = *window->RunsTable;
    const QRect cell = runs.visualRect(runs.model()->index(0, 0));
    QTest::mouseClick(runs.viewport(), Qt::LeftButton, {}, cell.center());
    int holds = 0;
    QTimer::singleShot(0, [&] {
        TIsvedimas* paced = bayes->CurrentResults();
        paced->Pace()->SetPaused(true);
        QObject::connect(paced->Pace(), &TrialPace::Held, paced, [&holds, paced] {
            // Only the first hold queues the stop click. It is queued and not made in place, so
            // the click arrives once the replay is waiting. A further hold would raise the count
            // and fail the test.
            if (++holds == 1)
                QTimer::singleShot(0, paced,
                                   [paced] { QTest::mouseClick(paced->BitBtn2, Qt::LeftButton); });
        });
    });
    QTest::mouseDClick(runs.viewport(), Qt::LeftButton, {}, cell.center());
    const TIsvedimas* paced = bayes->CurrentResults();
    // The stop must end the wait itself: one hold, the trace marked as stopped, and no more than
    // two trials made.
    EXPECT_EQ(holds, 1);
    EXPECT_TRUE(paced->Trace().Stopped);
    EXPECT_LE(paced->Trace().TrialCount, 2);
}

TEST_F(Comparison, RedrawsAtMostOncePerScreenRefreshWhileJobsPourIn)
{
    compare::CompareOptions options = Small();
    options.methods = {"mig1"};
    options.functions = {"hartmann3"};
    options.runs = 300;
    // 300 runs of 3 trials on 4 workers finish far faster than a screen can follow, so redrawing
    // once per job would overshoot the limit.
    options.budget = 3;
    options.jobs = 4;
    ComparisonWindow* window = Open(options);
    QElapsedTimer clock;
    // Started before the comparison, so the time covers every redraw that is counted.
    clock.start();
    ASSERT_TRUE(RunToEnd(*window));
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(window->Result().runs.size(), 300u);
    EXPECT_GE(window->Redraws(), 1);
    // One redraw for each whole interval of the elapsed time, and two more. Were the interval 20
    // ms, a comparison of 200 ms could redraw at most 12 times.
    EXPECT_LE(window->Redraws(), elapsed / ComparisonWindow::kRedrawMs + 2);
}

TEST_F(Comparison, SavesTheChartInFrontAtTheChosenSizeAndNeverATable)
{
    ComparisonWindow* window = Open(Small());
    ASSERT_TRUE(RunToEnd(*window));
    // Width and height are in unscaled units: 600 by 400 at scale 1.5 must give a picture of 900
    // by 600, as checked below.
    window->PictureWidth->setValue(600);
    window->PictureHeight->setValue(400);
    window->PictureScale->setValue(1.5);
    struct Case {
        int tab;
        const char* name;
        ChartFileFormat format;
    };
    for (const Case& c : {Case{0, "curves.png", ChartFileFormat::Png},
                          Case{1, "ecdf.svg", ChartFileFormat::Svg}}) {
        window->Tabs->setCurrentIndex(c.tab);
        QCoreApplication::processEvents();
        const ChartWidget& chart = c.tab == 0 ? *window->ConvergenceView : *window->EcdfView;
        EXPECT_TRUE(window->SaveChartButton->isEnabled());
        picture.answer = QString::fromStdString((config / c.name).string());
        window->SaveChartClick();
        // The saved file must equal the bytes rendered from the chart in front. A save that took
        // the other tab's chart, another size or another format would differ.
        EXPECT_EQ(test::ReadFile(config / c.name),
                  ChartFileBytes(chart.Chart(), {600, 400, 1.5}, c.format))
            << c.name;
    }
    QImage png;
    ASSERT_TRUE(png.load(QString::fromStdString((config / "curves.png").string())));
    EXPECT_EQ(png.size(), QSize(900, 600));
    EXPECT_EQ(picture.filters, (QStringList{"PNG (*.png)", "SVG (*.svg)"}));
    // One message for each of the two saves. The cancelled one that follows must leave the count
    // at 2.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_NE(boxes.boxes[1].text.find("sėkmingai išsaugotas"), std::string::npos);
    EXPECT_EQ(boxes.boxes[1].caption, "Informacija");
    // Cancelled: nothing written, nothing said.
    picture.answer.reset();
    window->SaveChartClick();
    EXPECT_EQ(boxes.boxes.size(), 2u);

    // A table in front: the button is off and says why; a click saves nothing.
    for (int tab : {2, 3}) {
        window->Tabs->setCurrentIndex(tab);
        EXPECT_FALSE(window->SaveChartButton->isEnabled());
        EXPECT_TRUE(window->SaveChartButton->toolTip().contains(QStringLiteral("CSV")));
        // A name is ready for the prompt, so if the save went ahead with a table in front, a file
        // would appear and the test would fail.
        picture.answer = QString::fromStdString((config / "table.png").string());
        window->SaveChartClick();
        EXPECT_FALSE(fs::exists(config / "table.png"));
    }
    // Returning to a chart must turn the button on again.
    window->Tabs->setCurrentIndex(0);
    EXPECT_TRUE(window->SaveChartButton->isEnabled());
}

// Counts the places where a text begins, overlapping ones included, because the search goes on one
// character further: "aa" is found twice in "aaa". The part must not be empty, since that would
// match at every position.
std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Draws at the default picture size. Since the result is compared whole, two charts match only
// when every drawn detail does.
std::string Svg(const ChartWidget& chart)
{
    return ChartFileBytes(chart.Chart(), PictureSize{}, ChartFileFormat::Svg);
}

// Takes a comparison from one window to a folder and a report, and from the folder into a second
// window. The report must equal the report tool's, and the second window must show and replay what
// the first one ran.
TEST_F(Comparison, SeveralDimsSavedAsAReportAndOpenedAgainAsTheyRan)
{
    compare::CompareOptions options = Small();
    options.functions = {"branin", "rastrigin"};
    options.dims = {2, 4};
    ComparisonWindow* first = Open(options);
    // The first N, 2, has its own box, so this field lists just the further ones.
    EXPECT_EQ(first->Settings->MoreDims->text(), QStringLiteral("4"));
    ASSERT_TRUE(RunToEnd(*first));
    // A function and its N side by side: rastrigin ran at 2 and 4, branin at its own 2, each
    // offered by the name its chart titles give it.
    QComboBox* functions = first->ConvergenceFunction->Function;
    // Title and key must lead to the same entry, and the next check sees that the key itself is
    // not what the user reads.
    EXPECT_EQ(functions->findText(QStringLiteral("Rastrigin")),
              functions->findData(QStringLiteral("rastrigin")));
    EXPECT_EQ(functions->findText(QStringLiteral("rastrigin")), -1);
    functions->setCurrentIndex(functions->findData(QStringLiteral("rastrigin")));
    ASSERT_EQ(first->ConvergenceFunction->Dim->count(), 2);
    // Index 1 is the second dimension, so the chart switches from N of 2 to N of 4.
    first->ConvergenceFunction->Dim->setCurrentIndex(1);
    EXPECT_EQ(first->ConvergenceView->Chart().title, "Rastrigin (4)");

    // The report the window saves is the one sodrava-report makes of the folder it saves, and
    // holds the very SVG of the charts the window shows.
    folder.answer = config / "window";
    first->SaveDataClick();
    picture.answer = QString::fromStdString((config / "window.html").string());
    first->SaveReportClick();
    EXPECT_EQ(picture.filters, QStringList{QStringLiteral("HTML (*.html)")});
    std::ostringstream out, err;
    ASSERT_EQ(compare::RunReportTool({(config / "window").string(), "--output",
                                      (config / "tool.html").string()},
                                     out, err),
              0)
        << err.str();
    const std::string report = test::ReadFile(config / "window.html");
    EXPECT_EQ(report, test::ReadFile(config / "tool.html"));
    // Finding each drawing exactly once shows that the report neither lacks a chart, nor repeats
    // one, nor draws it differently from the window.
    for (const ChartWidget* chart :
         {first->ConvergenceView, first->EcdfView, first->FixedBudgetView, first->ErtView})
        EXPECT_EQ(Count(report, Svg(*chart)), 1u) << chart->Chart().title;

    // Opened in another window: the same statistics, settings and charts, nothing to save.
    ComparisonWindow* second = Open(Small());
    // The folder answer still names the folder saved above. Small has N of 3 and other functions,
    // so the settings found afterwards must come from the opened data.
    second->OpenClick();
    ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();
    EXPECT_FALSE(second->Running());
    EXPECT_EQ(compare::SummaryCsv(second->Result()), compare::SummaryCsv(first->Result()));
    EXPECT_EQ(compare::RunsCsv(second->Result()), compare::RunsCsv(first->Result()));
    EXPECT_EQ(second->Settings->MoreDims->text(), QStringLiteral("4"));
    EXPECT_EQ(second->Progress().done, int(first->Result().runs.size()));
    EXPECT_TRUE(second->LeavingQuestion().isEmpty());
    // Both windows must show the same function and N before their drawings can be compared, so the
    // second repeats the choice made in the first.
    second->ConvergenceFunction->Function->setCurrentIndex(
        second->ConvergenceFunction->Function->findData(QStringLiteral("rastrigin")));
    second->ConvergenceFunction->Dim->setCurrentIndex(1);
    EXPECT_EQ(Svg(*second->ConvergenceView), Svg(*first->ConvergenceView));
    EXPECT_EQ(Svg(*second->ErtView), Svg(*first->ErtView));

    // A replay from it runs the job with the comparison's own settings.
    std::vector<compare::JobInput> asked;
    // Records what the window asks to have replayed, including the settings it passes along, which
    // a look at the replay's own window would not give.
    QObject::connect(second, &ComparisonWindow::ReplayRequested, second,
            [&asked](const compare::JobInput& input) { asked.push_back(input); });
    second->Tabs->setCurrentIndex(3);
    QCoreApplication::processEvents();
    QTableView& runs = *second->RunsTable;
    const int row = 7;
    const QRect cell = runs.visualRect(runs.model()->index(row, 0));
    QTest::mouseClick(runs.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(runs.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();
    ASSERT_EQ(asked.size(), 1u);
    const compare::Job& job = asked[0].job;
    // Searches the first window's inputs for the same job. Equal settings then show that the
    // comparison's values survived saving and opening and were not taken from the current settings
    // file.
    const auto same = std::find_if(first->Inputs().begin(), first->Inputs().end(),
                                   [&](const compare::JobInput& input) { return input.job == job; });
    ASSERT_NE(same, first->Inputs().end());
    EXPECT_EQ(asked[0].settings, same->settings);
    // Ties the job back to the row that was double-clicked. Without it, a replay of some other
    // valid job would pass.
    EXPECT_EQ(runs.model()->index(row, 3).data().toInt(), job.run);
}

TEST_F(Comparison, ReplaysTheRunOfItsRowAlsoWithAnInstanceColumn)
{
    compare::CompareOptions options = Small();
    options.methods = {"mig1"};
    options.functions = {"bbob-f1"};
    options.dims = {2};
    options.runs = 2;
    options.budget = 10;
    ComparisonWindow* window = Open(options);
    ASSERT_TRUE(RunToEnd(*window));
    std::vector<compare::JobInput> asked;
    QObject::connect(window, &ComparisonWindow::ReplayRequested, window,
                     [&asked](const compare::JobInput& input) { asked.push_back(input); });
    window->Tabs->setCurrentIndex(3);
    QCoreApplication::processEvents();
    QTableView& runs = *window->RunsTable;
    const QAbstractItemModel& model = *runs.model();
    // The instance column takes place 2 and moves the run number from column 3 to column 4, which
    // is what the mapping from row to job must cope with.
    ASSERT_EQ(model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), "instance");
    // With 2 runs for each instance, rows 0 and 1 belong to the first instance and rows 2 and 3 to
    // the second. Runs count from 0, so row 3 is run 1.
    const int row = 3;  // the second instance's second run
    const QRect cell = runs.visualRect(model.index(row, 0));
    QTest::mouseClick(runs.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(runs.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].job.instance, model.index(row, 2).data().toInt());
    EXPECT_EQ(asked[0].job.run, model.index(row, 4).data().toInt());
    EXPECT_EQ(asked[0].job.run, 1);
}

TEST_F(Comparison, RefusesAListOfNThatIsNotOneBeforeAnyJob)
{
    // A word among the numbers, an N of zero, and a list with an empty item and a very large N.
    for (const char* text : {"4,x", "0", "5,,100000"}) {
        ComparisonWindow* window = Open(Small());
        window->Settings->MoreDims->setText(QString::fromLatin1(text));
        // Cleared for each text, so the single message checked below belongs to this start and not
        // to an earlier one.
        errors.texts.clear();
        window->StartClick();
        EXPECT_FALSE(window->Running()) << text;
        ASSERT_EQ(errors.texts.size(), 1u) << text;
        // The message has to name the field, so the user knows which of the settings to correct.
        EXPECT_NE(errors.texts[0].find("Dar N"), std::string::npos) << errors.texts[0];
        window->close();
    }
}

}  // namespace
}  // namespace sodrava
