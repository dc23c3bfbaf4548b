/*
 * Drives the main window through its menu items and buttons and checks what the user would then
 * see: captions, check marks, readouts, plots, messages and stored choices. A test usually writes
 * the settings, picks a method, triggers the run and reads the newest results window through
 * CurrentResults(). Messages land in the recorders errors, boxes and questions, so tests look at
 * errors first, before they trust a result. A run or replay returns when it has ended, so whatever
 * must happen during one is queued on the event loop beforehand or done from a message presenter.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/MethodTraits.h"
#include "app/window/bajes.h"
#include "language/window/DesktopLanguage.h"
#include "gui/GuiSupport.h"
#include "gui/MainWindowFixture.h"
#include "gui/ShownRun.h"
#include "numerics/Errors.h"
#include "params/NumberText.h"
#include "params/window/param.h"
#include "results/window/PaceBar.h"
#include "results/window/PlotImage.h"
#include "results/window/TrialPace.h"
#include "results/window/StringGrid.h"
#include "results/window/isved.h"
#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

using test::kBlack;
using test::kRed;
using test::kWhite;
using test::MainWindow;

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4, where
// std::round would give 3 for the first. The expected pixels below depend on this.
double Round(double z) { return std::nearbyint(z); }

// Readouts are compared as text, so the expected number goes through the same formatter, with a
// point as the decimal sign.
QString Text(double value) { return QString::fromStdString(FormatNumber(value, '.')); }

TEST_F(MainWindow, HasItsCaptionSizeAndMenuInOrder)
{
    EXPECT_EQ(bayes->windowTitle(), QStringLiteral("Sodrava"));
    EXPECT_EQ(bayes->size(), QSize(685, 508));
    EXPECT_NE(bayes->StatusBar1, nullptr);
    EXPECT_EQ(bayes->centralWidget(), bayes->MdiArea);

    QStringList top;
    for (const QAction* item : bayes->menuBar()->actions())
        top << item->text();
    EXPECT_EQ(top, (QStringList{"&Metodas", "&Funkcija", "&Parametrai", "&Kalba / Language",
                                QStringLiteral("Pradėti skaičiavimus(&RUN)"),
                                QStringLiteral("Pa&lyginti metodus…"), QStringLiteral("&Išeiti")}));
    QStringList methods;
    for (const QAction* item : bayes->Metodas1->actions()) {
        // A separator enters the list as "|", so the comparison below also fixes where the groups
        // divide.
        methods << (item->isSeparator() ? QStringLiteral("|") : item->text());
        if (!item->isSeparator() && !item->menu()) {
            EXPECT_TRUE(item->isCheckable());
        }
        // This holds for separators and the submenu's item too: they are not Bajesas1, so they
        // must be unchecked.
        EXPECT_EQ(item->isChecked(), item == bayes->Bajesas1) << item->text().toStdString();
    }
    EXPECT_EQ(methods, (QStringList{"&Bayes", "&Exkor", "&Mig1", "&LPmin", "|",
                                    "Bayes-&P (P-algoritmas)", "Bayes-P + vietinė paieška",
                                    "&Kiti metodai"}));
    EXPECT_EQ(bayes->Metodas1->actions().back()->menu(), bayes->KitiMetodai1);
    ASSERT_FALSE(bayes->KitiMetodai1->actions().empty());
    for (const QAction* item : bayes->KitiMetodai1->actions()) {
        EXPECT_TRUE(item->isCheckable());
        EXPECT_FALSE(item->isChecked());
    }
    EXPECT_EQ(bayes->CheckedMethod(), Method::Bayes);
}

// The choice is the user's own, outside "bkonfig.ini", and read back as the next start reads it.
TEST_F(MainWindow, TheLanguageItemKeepsTheChoiceForTheNextStart)
{
    // QSettings takes this path for objects made afterwards, so it has to be set before the first
    // choice is stored; otherwise the test would write into the real user's settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(config.Path()));
    const QList<QAction*> items = bayes->Kalba1->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0]->isChecked());
    const QString expected[] = {QStringLiteral("en"), QStringLiteral("lt"), QString()};
    // The items are taken backwards and the list forwards: item 2 expects expected[0], "en", item
    // 1 expects "lt" and item 0 the empty string. Item 0 is checked at the start, so going
    // backwards makes each trigger a real change.
    for (const int i : {2, 1, 0}) {
        items[i]->trigger();
        EXPECT_EQ(ChosenLanguage(), expected[2 - i]);
        EXPECT_TRUE(items[i]->isChecked());
        ASSERT_FALSE(boxes.boxes.empty());
        EXPECT_EQ(boxes.boxes.back(), ChangeAtNextStart());
    }
    EXPECT_EQ(boxes.boxes.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(config.Path() / "sodrava" / "bkonfig.ini"));
    // The loop ended on the empty choice, so one that differs from the starting state is stored
    // before the new window is built. Otherwise the check of item 2 could not show that the choice
    // was read back.
    SetChosenLanguage(QStringLiteral("en"));
    EXPECT_TRUE(std::filesystem::exists(config.Path() / "sodrava" / "desktop.ini"));
    bayes = std::make_unique<TBayes>(
        MainWindowSetup{&errors, test::GoldenFile("nrfile.txt"), '.', &boxes});
    EXPECT_TRUE(bayes->Kalba1->actions()[2]->isChecked()) << "the menu shows the kept choice";
}

// With a way to start again, a choice offers to start the program again at once in it; a no
// keeps the choice for the next start.
TEST_F(MainWindow, TheLanguageItemStartsTheProgramAgainWhenTheUserSaysSo)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString(config.Path()));
    int restarts = 0;
    MainWindowSetup setup{&errors, test::GoldenFile("nrfile.txt"), '.', &boxes, &questions};
    setup.restart = [&restarts] { ++restarts; };
    bayes = std::make_unique<TBayes>(std::move(setup));
    bayes->show();
    QAction* english = bayes->Kalba1->actions()[2];
    // The no comes first because the yes closes the window. After the no, restarts is still 0 and
    // the window is visible; after the yes, restarts is 1 and it is hidden.
    for (const bool answer : {false, true}) {
        questions.answer = answer;
        english->trigger();
        EXPECT_EQ(ChosenLanguage(), QStringLiteral("en"));
        EXPECT_EQ(restarts, answer ? 1 : 0);
        EXPECT_EQ(bayes->isVisible(), !answer) << "closed, with its place kept, to start again";
    }
    // The count-and-value constructor: the same question is expected twice, once for each answer.
    EXPECT_EQ(
        questions.asked,
        QStringList(2, QStringLiteral("Kalba pasikeis paleidus programą iš naujo. Paleisti ją iš "
                                      "naujo dabar?")));
    EXPECT_TRUE(boxes.boxes.empty()) << "no box saying the next start";
}

// A method added to the table reaches the menu without a list of its own.
TEST_F(MainWindow, EveryMethodOfTheTableHasExactlyOneItem)
{
    // Only the items with a member of their own are listed by hand; the submenu's are taken as
    // found, so a new method there needs no change here.
    std::vector<QAction*> items{bayes->Bajesas1, bayes->Exkoras1, bayes->Ex1, bayes->LPmin1,
                                bayes->BayesP1,  bayes->BayesPL1};
    for (QAction* item : bayes->KitiMetodai1->actions())
        items.push_back(item);
    std::vector<Method> reached;
    for (QAction* item : items) {
        item->trigger();
        reached.push_back(bayes->CheckedMethod());
    }
    std::vector<Method> all;
    for (const MethodTraits& traits : AllMethods())
        all.push_back(traits.method);
    // Sorting removes the menu order from the comparison but keeps duplicates, so a method without
    // an item and a method with two items both make the vectors differ.
    std::sort(reached.begin(), reached.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(reached, all);
}

// A finished run again, one trial at a time from before its first, with the settings it ran
// with, ending as it ended, for every method: Bayes projects its trials itself, Mig1 marks each,
// NLopt's and pagmo's methods report from inside their libraries.
TEST_F(MainWindow, AFinishedRunReplaysStepByStepWithItsOwnSettings)
{
    const std::string settings = "[Parametrai]\nIT=40\nLT=4\nN=3\n";
    for (const MethodTraits& method : AllMethods()) {
        SCOPED_TRACE(method.name);
        // Written anew for each method, because the previous round left other settings in the
        // file.
        WriteSettings(settings);
        bayes->Choose(method.method);
        bayes->RunClick();
        ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();
        TIsvedimas* run = bayes->CurrentResults();
        ASSERT_TRUE(run->Pakartoti1->isEnabled());
        const test::ShownRun expected = test::Shown(*run);
        // The file now disagrees with the finished run. A replay that read it again would work
        // with IT 12 and N 2 and could not match the expected state.
        WriteSettings("[Parametrai]\nIT=12\nN=2\n");
        std::vector<int> heldAt;
        // Queued before the replay is triggered, because that call returns only after the replay
        // is over. The lambda runs from the event loop during the replay, when CurrentResults() is
        // already the new window.
        QTimer::singleShot(0, [&] {
            TIsvedimas* replay = bayes->CurrentResults();
            QObject::connect(replay->Pace(), &TrialPace::Held, replay, [&heldAt, replay] {
                heldAt.push_back(replay->Trace().TrialCount);
                // The click waits for the next turn of the event loop, so it arrives after the
                // Held signal has been delivered. Naming replay as context drops the call if that
                // window is gone.
                QTimer::singleShot(0, replay, [&heldAt, replay] {
                    // Holds 1 and 2 each ask for one more step. At hold 3 the speed is raised
                    // first and the pause lifted second, so the remaining trials run through
                    // without further holds, which is why three entries are expected.
                    if (heldAt.size() < 3) {
                        QTest::mouseClick(replay->PaceBar1->StepButton, Qt::LeftButton);
                    } else {
                        replay->PaceBar1->Speed->SetSpeed(TrialPace::kFullSpeed);
                        QTest::mouseClick(replay->PaceBar1->PauseButton, Qt::LeftButton);
                    }
                });
            });
        });
        run->Pakartoti1->trigger();
        TIsvedimas* replay = bayes->CurrentResults();
        ASSERT_NE(replay, run);
        // Held before the first trial is shown; LPmin counts a trial before it shows it and
        // Exkor shows its start point before its first choice, so each holds at 1 at first.
        ASSERT_EQ(heldAt.size(), 3u);
        EXPECT_EQ(heldAt.front(),
                  method.method == Method::Lpmin || method.method == Method::Exkor ? 1 : 0);
        // One step shows exactly one trial: the counts are 0, 1, 2, or 1, 2, 3 for the two methods
        // that first hold at 1.
        EXPECT_EQ(heldAt, (std::vector<int>{heldAt[0], heldAt[0] + 1, heldAt[0] + 2}));
        EXPECT_TRUE(test::Shown(*replay) == expected);
        EXPECT_TRUE(replay->Pakartoti1->isEnabled());
    }
}

// Quitting during a paused replay does not wait for ever: the replay ends, then the program.
TEST_F(MainWindow, QuittingDuringAPausedReplayEndsIt)
{
    WriteSettings("[Parametrai]\nIT=40\nLT=4\nN=3\n");
    bayes->Ex1->trigger();
    bayes->RunClick();
    TIsvedimas* run = bayes->CurrentResults();
    int holds = 0;
    bool stuck = false;
    QTimer::singleShot(0, [&] {
        TIsvedimas* replay = bayes->CurrentResults();
        QObject::connect(replay->Pace(), &TrialPace::Held, replay, [&] {
            // Only the first hold asks to quit. The request is queued, so the signal's delivery
            // ends before the window begins to close.
            if (++holds == 1)
                QTimer::singleShot(0, bayes.get(), [&] { bayes->Ieiti1->trigger(); });
        });
        // Not a time limit: only so that the fault fails the test instead of hanging it.
        QTimer::singleShot(20000, replay, [&stuck, replay] {
            stuck = true;
            replay->Pace()->SetPaused(false);
            replay->Pace()->SetSpeed(TrialPace::kFullSpeed);
        });
    });
    // Returns once the replay has ended, so the checks below see the final state without waiting.
    run->Pakartoti1->trigger();
    EXPECT_FALSE(stuck);
    EXPECT_EQ(holds, 1);
    EXPECT_FALSE(bayes->isVisible());
    ASSERT_NE(bayes->CurrentResults(), run);
    // Quitting lets the replay finish its trials instead of cutting it short, so both windows hold
    // the same count.
    EXPECT_EQ(bayes->CurrentResults()->Trace().TrialCount, run->Trace().TrialCount);
}

TEST_F(MainWindow, EachNewMethodRunsFromItsItemIntoAWindowNamedAfterIt)
{
    WriteSettings("[Parametrai]\nIT=40\nLT=4\nN=3\n");
    struct Case {
        QAction* item;
        Method method;
    };
    std::vector<Case> cases{{bayes->BayesP1, Method::BayesP}, {bayes->BayesPL1, Method::BayesPL}};
    // Each item under "Kiti metodai" is named as its method in the table.
    for (QAction* item : bayes->KitiMetodai1->actions()) {
        // Both calls of AllMethods() must give the same table, or the iterators could not be
        // compared. The row found also supplies the method that the item has to choose.
        const auto row = std::find_if(AllMethods().begin(), AllMethods().end(),
                                      [&](const MethodTraits& t) { return item->text() == t.name; });
        ASSERT_NE(row, AllMethods().end()) << item->text().toStdString();
        cases.push_back({item, row->method});
    }
    for (const Case& c : cases) {
        c.item->trigger();
        EXPECT_EQ(bayes->CheckedMethod(), c.method);
        for (const QAction* item : bayes->KitiMetodai1->actions())
            EXPECT_EQ(item->isChecked(), item == c.item);
        EXPECT_FALSE(bayes->Bajesas1->isChecked());
        bayes->Run->trigger();
        ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();
        TIsvedimas* window = bayes->CurrentResults();
        ASSERT_NE(window, nullptr);
        // The two Bayes variants carry longer texts in the menu than in the window caption, so
        // their names are spelled out; the other items' texts serve as they are.
        const QString name = c.item == bayes->BayesP1    ? QStringLiteral("Bayes-P")
                             : c.item == bayes->BayesPL1 ? QStringLiteral("Bayes-PL")
                                                         : c.item->text();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Isvedimas ") + name);
        const int trials = window->Trace().TrialCount;
        EXPECT_GT(trials, 0) << name.toStdString();
        // IT is an upper limit here, not an exact count, since a method may stop earlier.
        EXPECT_LE(trials, 40) << name.toStdString();
        EXPECT_EQ(window->Series1->count(), trials) << name.toStdString();
        // Edit2 shows the last trial and Edit1 the best one; the tooltips are compared with the
        // values formatted by Text().
        EXPECT_EQ(window->Edit2->toolTip(), Text(window->Trace().Values[trials - 1]));
        EXPECT_EQ(window->Edit1->toolTip(), Text(window->Trace().Values[window->Trace().BestTrial]));
    }
}

TEST_F(MainWindow, MethodItemsKeepExactlyOneCheckMark)
{
    struct Case {
        QAction* item;
        Method method;
    };
    TBayes& b = *bayes;
    // Exkoras1 stands twice in a row: a checkable item would normally toggle off when triggered
    // again, but here the chosen method must keep its mark.
    for (const Case& c : {Case{b.Exkoras1, Method::Exkor}, Case{b.Exkoras1, Method::Exkor},
                          Case{b.Ex1, Method::Mig1}, Case{b.LPmin1, Method::Lpmin},
                          Case{b.Bajesas1, Method::Bayes}}) {
        c.item->trigger();
        for (const QAction* item : {b.Bajesas1, b.Exkoras1, b.Ex1, b.LPmin1})
            EXPECT_EQ(item->isChecked(), item == c.item) << c.item->text().toStdString();
        EXPECT_EQ(b.CheckedMethod(), c.method);
        EXPECT_FALSE(b.KitiMetodai1->menuAction()->isChecked());
    }
    // A method of "Kiti metodai": its submenu is marked, and unmarked once another is chosen.
    b.KitiMetodai1->actions().back()->trigger();
    EXPECT_TRUE(b.KitiMetodai1->menuAction()->isChecked());
    for (const QAction* item : {b.Bajesas1, b.Exkoras1, b.Ex1, b.LPmin1})
        EXPECT_FALSE(item->isChecked());
    b.Ex1->trigger();
    EXPECT_FALSE(b.KitiMetodai1->menuAction()->isChecked());
}

// What a finished run of the reference cases leaves in its window.
struct GoldenRun {
    // Base name of the reference files: ".csv" holds the trials, ".stderr" the messages, and
    // ".ini" the settings where settingsFile is true.
    const char* name;
    // A pointer to member, because the cases are set up before a test has a window; each test
    // applies it to its own.
    QAction* TBayes::*item;
    const char* caption;
    bool settingsFile;   // false: no "bkonfig.ini", the defaults are the case's settings
    // Divides the plot's usable width, so it sets how many pixels lie between two trials.
    int plotScale;       // of the last value plot
    // A spread of values not above this is treated as flat and replaced by 1, which avoids a
    // division by zero.
    double flatThreshold;
    int projectionScale; // of the last square drawn, at its index
    int projectionIndex;
    // When false, Edit2 and the grid's second column are not compared with the last row of the
    // reference trials.
    bool currentIsLastTrial;
};

// GoogleTest finds this overload by its name and prints the case with it, instead of dumping the
// bytes of the struct.
void PrintTo(const GoldenRun& run, std::ostream* out) { *out << run.name; }

class GoldenRuns : public MainWindow, public ::testing::WithParamInterface<GoldenRun> {};

TEST_P(GoldenRuns, WindowShowsTheRunsTrialsReadoutsAndPlots)
{
    const GoldenRun& c = GetParam();
    if (c.settingsFile)
        UseGolden(std::string(c.name) + ".ini");
    (bayes.get()->*c.item)->trigger();
    bayes->Run->trigger();
    ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();

    const test::Csv trials = test::ParseCsv(test::ReadFile(test::GoldenFile(std::string(c.name) + ".csv")));
    const std::vector<std::string> messages =
        test::Lines(test::ReadFile(test::GoldenFile(std::string(c.name) + ".stderr")));
    // The summary of the best trial is the last line of the messages; its index points into the
    // rows of the trials.
    const test::BestLine best = test::ParseBest(messages.back());
    const int count = static_cast<int>(trials.rows.size());
    // A row holds the value in column 0 and the coordinates after it, so a row of 4 columns means
    // n = 3, and k from 1 to n addresses both the row and the grid.
    const int n = static_cast<int>(trials.rows.front().size()) - 1;

    ASSERT_EQ(Windows().size(), 1);
    TIsvedimas* window = bayes->CurrentResults();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Windows().front()->widget(), window);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(window->size(), QSize(536, 353));
    EXPECT_EQ(window->Image2->size(), QSize(248, 122));
    EXPECT_EQ(window->Image3->size(), QSize(257, 135));

    EXPECT_EQ(window->Edit1->toolTip(), Text(best.value));
    for (int k = 1; k <= n; ++k)
        EXPECT_EQ(window->StringGrid1->Cell(1, k), Text(trials.rows[best.index][k])) << k;
    if (c.currentIsLastTrial) {
        EXPECT_EQ(window->Edit2->toolTip(), Text(trials.rows.back()[0]));
        for (int k = 1; k <= n; ++k)
            EXPECT_EQ(window->StringGrid1->Cell(2, k), Text(trials.rows.back()[k])) << k;
    }

    ASSERT_EQ(window->Series1->count(), count);
    // Compared exactly, without a tolerance: the series must hold the very doubles read from the
    // reference file.
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(window->Series1->at(i).y(), trials.rows[i][0]) << i;

    // Every vertex but the last starts a segment of the value plot.
    std::vector<double> values;
    for (const auto& row : trials.rows)
        values.push_back(row[0]);
    // The maximum starts at 0, not at the first value, so the scale reaches up to zero when all
    // values are negative: for -3 and -1 the range is 3, not 2.
    double mx = 0.0, mn = 1.796e16;
    for (const double v : values) {
        mx = v > mx ? v : mx;
        mn = v < mn ? v : mn;
    }
    const int W = 257, H = 135;
    const double range = mx - mn > c.flatThreshold ? mx - mn : 1.0;
    // Ten pixels are kept free in each direction. With plotScale 21, xs is 247 / 21, about 11.76,
    // so trial 1 stands at x = 12 and trial 20 at x = 235.
    const double ys = (H - 10) / range, xs = (W - 10) / static_cast<double>(c.plotScale);
    // Moves the smallest value to y = H, because its own term and this offset cancel out. The
    // largest value then lies about 125 pixels higher, near row 10.
    const double off = Round(mn * ys);
    const QImage& plot = window->Image3->Canvas().Bitmap();
    const int bestX = static_cast<int>(Round(best.index * xs));
    for (int i = 0; i + 1 < count; ++i) {
        const int x = static_cast<int>(Round(i * xs));
        const int y = static_cast<int>(H - Round(values[i] * ys) + off);
        // The best trial's marker is drawn over the curve for this method, so vertices within two
        // columns of it may have another colour.
        const bool underMarker = c.item == &TBayes::Bajesas1 && std::abs(x - bestX) <= 2;
        // The smallest value falls on row 135, one below the last row of the image, so such a
        // vertex has no pixel to read.
        if (plot.valid(x, y) && !underMarker) {
            EXPECT_EQ(plot.pixel(x, y), kBlack) << "vertex " << i;
        }
    }
    if (c.item == &TBayes::Bajesas1) {  // the best trial's marker, centred on row H
        // Row H is outside the image, so the lowest visible row, H - 1, is the one examined across
        // the marker's five columns.
        for (int dx = -2; dx <= 2; ++dx)
            EXPECT_EQ(plot.pixel(bestX + dx, H - 1), kRed) << dx;
    }

    // The last square of the projection, coordinate 1, black around a white centre.
    const SearchTrace& trace = window->Trace();
    // The same scaling as in the value plot, but with the coordinate's bounds as the range. With
    // projectionScale 21, trial 20 stands at x = 20 * 238 / 21, rounded to 227.
    const double pys = (122 - 10) / (trace.Upper[0] - trace.Lower[0]);
    const double pxs = (248 - 10) / static_cast<double>(c.projectionScale);
    const int px = static_cast<int>(Round(c.projectionIndex * pxs));
    const int py = static_cast<int>(122 - Round(trials.rows[c.projectionIndex][1] * pys) +
                                    Round(trace.Lower[0] * pys));
    const QImage& projection = window->Image2->Canvas().Bitmap();
    EXPECT_EQ(projection.pixel(px, py), kWhite);
    // The four corners are enough to tell a drawn square from a single line through the point.
    // Near the border a corner can lie outside the image and is left out.
    for (const QPoint& edge : {QPoint(-1, -1), QPoint(1, 1), QPoint(-1, 1), QPoint(1, -1)})
        if (projection.valid(px + edge.x(), py + edge.y())) {
            EXPECT_EQ(projection.pixel(px + edge.x(), py + edge.y()), kBlack);
        }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, GoldenRuns,
    ::testing::Values(
        // Mig1: no settings file at all gives the defaults of this case.
        GoldenRun{"mig1-default", &TBayes::Ex1, "Isvedimas Mig1", false, 21, 0.0, 21, 20, true},
        GoldenRun{"mig1-n5", &TBayes::Ex1, "Isvedimas Mig1", true, 301, 0.0, 301, 300, true},
        GoldenRun{"lpmin-default", &TBayes::LPmin1, "Isvedimas Lpmin", true, 20, 0.0, 20, 19, true},
        GoldenRun{"bayes-default", &TBayes::Bajesas1, "Isvedimas Bayes", true, 20, 0.0, 20, 19,
                  true},
        GoldenRun{"exkor-default", &TBayes::Exkoras1, "Isvedimas Exkor", true, 19, 1e-15, 20, 19,
                  false}),
    [](const ::testing::TestParamInfo<GoldenRun>& info) {
        // GoogleTest accepts letters, digits and underscores in these names, so "mig1-n5" becomes
        // "mig1_n5".
        std::string name = info.param.name;
        for (char& ch : name)
            ch = ch == '-' ? '_' : ch;
        return name;
    });

TEST_F(MainWindow, TwoRunsLeaveTwoWindowsEachAnsweringFromItsOwnTrace)
{
    bayes->Ex1->trigger();
    bayes->Run->trigger();
    // A QPointer turns null when its window is deleted, so the later check would notice if the
    // second run had replaced the first window.
    QPointer<TIsvedimas> first = bayes->CurrentResults();
    const QString firstBest = first->Edit1->text();
    bayes->LPmin1->trigger();
    bayes->Run->trigger();
    TIsvedimas* second = bayes->CurrentResults();
    bayes->Bajesas1->trigger();
    ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();
    ASSERT_EQ(Windows().size(), 2);
    ASSERT_FALSE(first.isNull());
    EXPECT_NE(first, second);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Isvedimas Mig1"));
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Isvedimas Lpmin"));
    EXPECT_EQ(first->Edit1->text(), firstBest);
    EXPECT_EQ(first->Series1->count(), 21);
    EXPECT_EQ(second->Series1->count(), 20);

    // The user picks coordinate 2 in the first window.
    first->ComboBox1->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt reserves for a user's choice,
    // so the test emits it itself.
    emit first->ComboBox1->activated(1);
    ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();

    // A fresh window that gets only the first run's budget, bounds and points. What it draws for
    // coordinate 2 is what the first window must show, whatever has run since.
    TIsvedimas reference(errors, boxes, '.');
    reference.Trace().IT = first->Trace().IT;
    reference.Trace().N = first->Trace().N;
    reference.Trace().Lower = first->Trace().Lower;
    reference.Trace().Upper = first->Trace().Upper;
    const PointStore& points = first->Trace().Points;
    int lastSlot = 0;
    // Finds the last filled slot by walking until the next one is null or the store ends: with
    // slots 0 to 20 filled it stops at 20. Slot 0 is taken as filled.
    while (lastSlot + 1 < kPointSlots && points[lastSlot + 1])
        ++lastSlot;
    // The first argument is the last slot, not a count, as the copy below writes to slot lastSlot
    // itself.
    reference.Trace().Points.Allocate(lastSlot, reference.Trace().N);
    for (int slot = 0; slot <= lastSlot; ++slot)
        std::copy_n(points[slot], reference.Trace().N, reference.Trace().Points[slot]);
    reference.FormShow();
    reference.ComboBox1->setCurrentIndex(1);
    reference.ComboBox1Change();
    EXPECT_EQ(first->Image2->Canvas().Bitmap(), reference.Image2->Canvas().Bitmap());
    // The second window must not have followed the choice made in the first.
    EXPECT_NE(second->Image2->Canvas().Bitmap(), reference.Image2->Canvas().Bitmap());
}

TEST_F(MainWindow, BadRealStopsTheRunWithItsMessageAndLeavesTheWindowOpen)
{
    WriteSettings("[Parametrai]\nIT=20\nN=3\nXZ1=0.25\nXZ2=abc\n");
    bayes->Ex1->trigger();
    bayes->Run->trigger();
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_EQ(errors.texts[0], "XZ2 in " + ConfigFilePath().string() + ": 'abc' is not a valid floating point value");
    ASSERT_EQ(Windows().size(), 1);
    TIsvedimas* window = bayes->CurrentResults();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Išvedimas"));
    EXPECT_EQ(window->Edit1->text(), QStringLiteral("Edit1"));
    EXPECT_EQ(window->Edit2->text(), QStringLiteral("Edit2"));
    EXPECT_EQ(window->ComboBox1->count(), 0);
    // The bounds are read in order, so the valid XZ1 was already stored when XZ2 stopped the run.
    EXPECT_EQ(window->Trace().Lower.at(0), 0.25);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindow, RefusedSettingsRunNoMethod)
{
    WriteSettings("[Parametrai]\nN=2\n");
    bayes->Run->trigger();
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_NE(errors.texts[0].find("N = 2"), std::string::npos) << errors.texts[0];
    TIsvedimas* window = bayes->CurrentResults();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Išvedimas"));
    // The readout still has its initial text and the series is empty, so the refusal came before
    // any trial.
    EXPECT_EQ(window->Edit2->text(), QStringLiteral("Edit2"));
    EXPECT_EQ(window->Series1->count(), 0);
}

TEST_F(MainWindow, ZeroBudgetIsADivisionByZeroInTheRunAndInTheSelector)
{
    // Bayes with IT = 0: the value plot of trial 0 divides by the scale IT.
    WriteSettings("[Parametrai]\nIT=0\nLT=5\nN=3\n");
    bayes->Run->trigger();
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_EQ(errors.texts[0], "Floating point division by zero");
    TIsvedimas* window = bayes->CurrentResults();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Isvedimas Bayes"));
    EXPECT_NE(window->Edit2->text(), QStringLiteral("Edit2")) << "trial 0 was shown";

    // Choosing a coordinate draws again from the trace the failed run left, with the same zero
    // scale, so the error is reported a second time.
    emit window->ComboBox1->activated(0);
    ASSERT_EQ(errors.texts.size(), 2u);
    EXPECT_EQ(errors.texts[1], "Floating point division by zero");
}

TEST_F(MainWindow, SelectorAfterAFailedSequenceLoadDrawsNoMissingPoints)
{
    // The run fails in its method before the point vectors exist; the selector is filled.
    bayes = std::make_unique<TBayes>(
        MainWindowSetup{&errors, config.Path() / "missing-nrfile.txt", '.', &boxes});
    bayes->Ex1->trigger();
    bayes->Run->trigger();
    ASSERT_EQ(errors.texts.size(), 1u);
    TIsvedimas* window = bayes->CurrentResults();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Isvedimas Mig1"));
    window->ComboBox1->setCurrentIndex(1);
    emit window->ComboBox1->activated(1);
    // Still the one error of the run: drawing without points is no error and leaves the image
    // blank.
    EXPECT_EQ(errors.texts.size(), 1u);
    EXPECT_EQ(window->Image2->Canvas().Bitmap(), test::BlankFrame(248, 122));
}

// A pipe as "bkonfig.ini" froze the program in open(); now its message comes at once.
TEST_F(MainWindow, ASettingsFileThatIsAPipeIsRefusedUnread)
{
    // mkfifo does not create parent folders, so the folder has to exist first.
    std::filesystem::create_directories(config.Path() / "sodrava");
    const std::filesystem::path file = config.Path() / "sodrava" / "bkonfig.ini";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    const std::string message = "Nustatymų failas " + file.string() +
                                " neskaitytas: tai ne įprastas failas (aplankas, kanalas ar "
                                "įrenginys).";
    bayes->Run->trigger();
    EXPECT_EQ(errors.texts, std::vector<std::string>{message});
    EXPECT_EQ(bayes->CurrentResults()->Series1->count(), 0);
    bayes->Parametrai1->trigger();
    // The run and the dialog each read the file and each report it, so the same message stands
    // twice and no dialog opens.
    EXPECT_EQ(errors.texts, (std::vector<std::string>{message, message}));
    EXPECT_TRUE(bayes->findChildren<TParametrai*>().empty());
    EXPECT_TRUE(std::filesystem::is_fifo(file));
}

// "Parametrai" checks IT and LT against the chosen method, also one chosen while it is open.
TEST_F(MainWindow, ParametraiChecksTheBudgetsOfTheChosenMethod)
{
    WriteSettings("[Parametrai]\nIT=0\nLT=5\nN=3\n");
    bayes->Choose(Method::NloptBobyqa);
    bayes->Parametrai1->trigger();
    const QList<TParametrai*> dialogs = bayes->findChildren<TParametrai*>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs[0]->BudgetRefusal().contains(QStringLiteral("BOBYQA (NLopt)")))
        << dialogs[0]->BudgetRefusal().toStdString();
    // The open dialog is asked again without being touched: IT = 0 is refused for BOBYQA but
    // accepted for Mig1, so the answer must follow the method chosen now.
    bayes->Choose(Method::Mig1);
    EXPECT_EQ(dialogs[0]->BudgetRefusal(), QString());
    dialogs[0]->close();
}

TEST_F(MainWindow, ParametraiOpensAnotherDialogEachTime)
{
    bayes->Parametrai1->trigger();
    bayes->Parametrai1->trigger();
    const QList<TParametrai*> dialogs = bayes->findChildren<TParametrai*>();
    ASSERT_EQ(dialogs.size(), 2);
    for (const TParametrai* dialog : dialogs) {
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->isModal());
    }
    EXPECT_TRUE(errors.texts.empty());
}

// Stands for a user who, while a message box of the run waits, asks to close both windows.
class ClosingPresenter : public MessagePresenter {
public:
    explicit ClosingPresenter(TBayes& bayes) : bayes_(bayes) { bayes.UseMessages(*this); }
    void Show(const MessageBox& box) override
    {
        boxes.push_back(box);
        if (TIsvedimas* results = bayes_.CurrentResults())
            results->BitBtn1->click();
        bayes_.close();
        // Deletions asked for with deleteLater wait for such an event. Sending them here makes a
        // window that was wrongly released disappear at once, while the run still needs it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Once false it stays false, so one early close among several boxes is not hidden by a
        // later good one.
        stillOpen = stillOpen && bayes_.isVisible() && bayes_.CurrentResults() != nullptr;
    }
    std::vector<MessageBox> boxes;
    bool stillOpen = true;

private:
    TBayes& bayes_;
};

TEST_F(MainWindow, CloseRequestsDuringARunWaitUntilItHasReturned)
{
    // A coordinate without range: the line search warns once per sweep.
    WriteSettings("[Parametrai]\nIT=20\nLT=5\nN=3\nXZ1=0.5\nXV1=0.5\n");
    ClosingPresenter user(*bayes);
    bayes->Exkoras1->trigger();
    bayes->Run->trigger();
    ASSERT_FALSE(user.boxes.empty());
    EXPECT_TRUE(user.stillOpen);
    EXPECT_TRUE(errors.texts.empty()) << errors.texts.front();
    EXPECT_FALSE(bayes->isVisible());
    // The postponed close is carried out after the run, but the results window goes only when its
    // deferred deletion is delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Windows().isEmpty());
}

TEST_F(MainWindow, ExitClosesTheMainWindow)
{
    bayes->Ieiti1->trigger();
    EXPECT_FALSE(bayes->isVisible());
}

TEST_F(MainWindow, StatusBarShowsTheMethodAndFunctionTheNextRunTakes)
{
    EXPECT_EQ(bayes->Choice1->text(), QStringLiteral("Bayes · metodo funkcija"));
    bayes->Choose(Method::NloptDirectL);
    EXPECT_EQ(bayes->Choice1->text(), QStringLiteral("DIRECT-L (NLopt) · metodo funkcija"));
    // The line follows the settings file when a method is chosen next, so the file is written
    // before the item is triggered.
    WriteSettings("[Parametrai]\nIT=20\nN=3\nF=hartmann3\n");
    bayes->Ex1->trigger();
    EXPECT_EQ(bayes->Choice1->text(), QStringLiteral("Mig1 · Hartmann 3"));
    // Stays beside the run's notes.
    bayes->Run->trigger();
    EXPECT_EQ(bayes->Choice1->text(), QStringLiteral("Mig1 · Hartmann 3"));
    EXPECT_FALSE(bayes->StatusBar1->currentMessage().isEmpty());
    EXPECT_TRUE(bayes->Choice1->isVisible());
}

// A library method that stops by its own rules says why in its results window, no box.
TEST_F(MainWindow, AnEarlyEndOfALibraryMethodIsSaidInTheResultsWindow)
{
    WriteSettings("[Parametrai]\nIT=500\nN=3\nF=formula\nFX=(x1-0.3)^2+(x2-0.6)^2+(x3-0.2)^2\n");
    bayes->Choose(Method::NloptBobyqa);
    bayes->Run->trigger();
    const TIsvedimas* window = bayes->CurrentResults();
    ASSERT_NE(window, nullptr);
    const int made = window->Trace().TrialCount;
    // Guards the rest of the test: a run that used all 500 trials would have no early end to
    // report.
    ASSERT_LT(made, 500);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(errors.texts.empty());
    const QString said = window->Label4->toolTip();
    // Trials are numbered from 0, so the last one is made - 1: after 60 trials the text names
    // trial 59 and then 60 of 500.
    EXPECT_TRUE(said.startsWith(FinishedRunText(made) +
                                QStringLiteral(". NLopt baigė paiešką po bandymo %1 (%2 iš 500): ")
                                    .arg(made - 1)
                                    .arg(made)))
        << said.toStdString();
    EXPECT_TRUE(window->Label4->isVisibleTo(window));
}

TEST_F(MainWindow, OpensAtTheSizeAndPlaceItWasClosedWith)
{
    ASSERT_EQ(bayes->size(), QSize(TBayes::kWidth, TBayes::kHeight));  // the first start's
    const QRect place(40, 30, 900, 640);
    bayes->setGeometry(place);
    QCoreApplication::processEvents();
    // Read back after the events are processed, since the window system may adjust the requested
    // place; what counts is the geometry at closing.
    const QRect closedWith = bayes->geometry();
    bayes->Ieiti1->trigger();
    ASSERT_FALSE(bayes->isVisible());

    TBayes again(MainWindowSetup{&errors, test::GoldenFile("nrfile.txt"), '.', &boxes, &questions});
    EXPECT_EQ(again.geometry(), closedWith);
    // Not in "bkonfig.ini", which travels with the settings.
    EXPECT_FALSE(std::filesystem::exists(config.Path() / "sodrava" / "bkonfig.ini"));
}

}  // namespace
}  // namespace sodrava
