/*
 * Makes runs in a results window and watches the GUI meanwhile: which widgets are painted before
 * the objective is first evaluated, which queued clicks get through, and which cursor is set.
 * Clicks are posted to the event queue rather than sent, so they are handled only once something
 * processes events. The painting test passes its findings from an event filter to a plain function
 * through namespace-level variables, which must be set anew before each run. The click tests tell
 * whether a RUN was taken by counting result windows.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QTabBar>
#include <QTabWidget>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <cmath>
#include <set>

#include "app/RunStart.h"
#include "compare/window/ComparisonWindow.h"
#include "compare/window/SettingsForm.h"
#include "widgets/RunInput.h"
#include "gui/MainWindowFixture.h"
#include "results/window/PlotImage.h"
#include "results/window/StringGrid.h"
#include "results/window/isved.h"

namespace sodrava {
namespace {

// Which widgets have been painted, and which of them had been when the first trial was made.
class PaintLog : public QObject {
public:
    // A filter on the application object sees the events of every widget in the GUI thread, so
    // none has to be registered.
    PaintLog() { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    std::set<const QObject*> painted;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted.insert(receiver);
        // True would swallow the event and the widget would stay unpainted.
        return false;
    }
};

// The objective gets nothing but the point, so the log reaches it through this pointer. It does
// not own the log, which lives in the test's loop body.
PaintLog* paintLog = nullptr;
std::set<const QObject*> paintedAtFirstTrial;
bool firstTrialMade = false;

double NotesWhatWasPainted(const double* x)
{
    // The set is copied at the first call only, so paints during later trials cannot add to it.
    // The function reads x[0] to x[2] and thus needs N of at least 3.
    if (!firstTrialMade)
        paintedAtFirstTrial = paintLog->painted;
    firstTrialMade = true;
    return 10.0 * std::cos(x[0] + x[1] + x[2]);
}

TEST(RunWindow, IsPaintedWholeBeforeTheFirstTrialOfEveryMethod)
{
    test::TempDir folder;
    test::WriteFile(folder / "bkonfig.ini", "[Parametrai]\nIT=20\nLT=5\nN=3\n");
    const ConfigFile config(folder / "bkonfig.ini", '.');
    for (const Method method : {Method::Mig1, Method::Exkor, Method::Bayes, Method::Lpmin}) {
        SCOPED_TRACE(static_cast<int>(method));
        test::RecordingErrors errors;
        test::RecordingPresenter boxes;
        TIsvedimas window(errors, boxes, '.');
        window.show();
        PaintLog log;
        paintLog = &log;
        // Left true, the next method would be judged by the set of the one before it, which points
        // to widgets of a destroyed window.
        firstTrialMade = false;
        MainFields fields;
        PlainObjective objective(NotesWhatWasPainted);
        RunContext context{window.Trace(), window, config, test::GoldenFile("nrfile.txt"),
                           &objective};
        StartRun(method, context, fields);
        window.EndRun();
        ASSERT_TRUE(firstTrialMade);
        for (const QWidget* part : std::initializer_list<const QWidget*>{
                 window.Image2, window.Image3, window.StringGrid1, window.Edit1, window.Edit2})
            EXPECT_EQ(paintedAtFirstTrial.count(part), 1u) << part->metaObject()->className();
        paintLog = nullptr;
    }
}

using RunInput = test::MainWindow;

// A click on "Pradėti skaičiavimus(RUN)" in the menu bar, waiting in the queue.
void PostRunClick(TBayes& bayes)
{
    // A menu bar's action is no widget, so the click goes to the bar itself, at the centre of the
    // action's rectangle.
    QMenuBar* bar = bayes.menuBar();
    const QPointF at = bar->actionGeometry(bayes.Run).center();
    const QPointF global = bar->mapToGlobal(at);
    // The buttons argument is the state after the event: left held on the press, none on the
    // release. The queue takes ownership of the posted events.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(bar, new QMouseEvent(type, at, global, Qt::LeftButton,
                                                         type == QEvent::MouseButtonPress
                                                             ? Qt::LeftButton
                                                             : Qt::NoButton,
                                                         Qt::NoModifier));
}

TEST_F(RunInput, AClickOnRunDuringARunIsDroppedNotReplayed)
{
    bayes->Ex1->trigger();
    // The click itself starts a run when no run is going.
    PostRunClick(*bayes);
    QCoreApplication::processEvents();
    ASSERT_EQ(Windows().size(), 1);

    PostRunClick(*bayes);
    // The click is already queued when this second run starts. If it survived the run,
    // processEvents would open a third window.
    bayes->Run->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Windows().size(), 2);
    EXPECT_TRUE(errors.texts.empty()) << errors.texts.front();
}

void PostClick(QWidget* widget, QPointF at)
{
    const QPointF global = widget->mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(widget, new QMouseEvent(type, at, global, Qt::LeftButton,
                                                            type == QEvent::MouseButtonPress
                                                                ? Qt::LeftButton
                                                                : Qt::NoButton,
                                                            Qt::NoModifier));
}

TEST_F(RunInput, ReachesAComparisonWindowButNotTheMainMenuDuringARun)
{
    bayes->Palyginti1->trigger();
    auto* comparison = bayes->findChild<ComparisonWindow*>();
    ASSERT_NE(comparison, nullptr);
    QTabBar* tabs = comparison->Tabs->tabBar();
    ASSERT_GE(tabs->count(), 2);
    // If tab 1 were already current, the click on it would prove nothing.
    ASSERT_NE(comparison->Tabs->currentIndex(), 1);
    QCheckBox* method = comparison->Settings->Methods.back();
    const bool wasChecked = method->isChecked();
    bayes->Ex1->trigger();
    bayes->Run->trigger();
    ASSERT_EQ(Windows().size(), 1);

    TIsvedimas window(errors, boxes, '.');
    {
        // The gate is built by hand in place of a run, so the three clicks are surely queued while
        // it exists.
        RunInputGate gate(&window, nullptr, {});
        PostClick(tabs, tabs->tabRect(1).center());
        PostClick(method, method->rect().center());
        PostRunClick(*bayes);
        gate.Deliver();
    }
    // With the gate gone, a RUN click that was only held back would come out here and open a
    // second window.
    QCoreApplication::processEvents();
    EXPECT_EQ(comparison->Tabs->currentIndex(), 1);
    EXPECT_NE(method->isChecked(), wasChecked);
    EXPECT_EQ(Windows().size(), 1);  // the RUN was dropped
    EXPECT_TRUE(errors.texts.empty()) << errors.texts.front();
}

// Notes the cursor each box of the run is shown under.
class CursorAtBoxes : public MessagePresenter {
public:
    void Show(const MessageBox&) override
    {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        // No override cursor is noted as the arrow, which then fails the comparison with the busy
        // one.
        shapes.push_back(cursor ? cursor->shape() : Qt::ArrowCursor);
    }
    std::vector<Qt::CursorShape> shapes;
};

TEST_F(RunInput, TheBusyCursorShowsForTheWholeRunOnly)
{
    // A coordinate without range: the line search warns in each sweep.
    WriteSettings("[Parametrai]\nIT=20\nLT=5\nN=3\nXZ1=0.5\nXV1=0.5\n");
    CursorAtBoxes cursors;
    bayes->UseMessages(cursors);
    bayes->Exkoras1->trigger();
    bayes->Run->trigger();
    // Without a box the loop below would pass without checking anything.
    ASSERT_FALSE(cursors.shapes.empty());
    for (const Qt::CursorShape shape : cursors.shapes)
        EXPECT_EQ(shape, Qt::BusyCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace sodrava
