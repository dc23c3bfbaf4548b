// "Funkcijos vaizdas": the contours of a run's function with its trials on them as they come,
// the best marked, the others at the best point; offered only where a grid costs no calls, and
// never a trial of the run.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <vector>

#include "compare/Engine.h"
#include "contours/window/ColourBar.h"
#include "contours/window/ContourMap.h"
#include "contours/window/FunctionView.h"
#include "gui/MainWindowFixture.h"
#include "results/window/isved.h"

namespace sodrava {
namespace {

using FunctionViewTest = test::MainWindow;

constexpr const char* kBranin =
    "[Parametrai]\nIT=120\nLT=10\nN=2\nF=branin\nXZ1=-5\nXV1=10\nXZ2=0\nXV2=15\n";

FunctionView* ViewOf(const TIsvedimas& window) { return window.findChild<FunctionView*>(); }

bool Settle(FunctionView& view)
{
    return QTest::qWaitFor([&] {
        view.Follow();
        return view.Settled();
    });
}

// A results window fed by hand, trial by trial, as a method feeds it.
struct HandFed {
    HandFed(test::RecordingErrors& errors, test::RecordingPresenter& boxes, int N,
            std::optional<FunctionSettings> function)
        : window(errors, boxes, '.')
    {
        window.show();
        SearchTrace& trace = window.Trace();
        trace.N = N;
        trace.IT = 20;
        trace.Lower.assign(N, 0);
        trace.Upper.assign(N, 1);
        trace.Function = std::move(function);
        window.BeginRun(Method::Mig1);
        trace.Values.assign(21, 0);
        trace.Points.Allocate(20, N);
        trace.StartTrials();
    }
    ~HandFed() { window.EndRun(); }

    void Trial(double value, const std::vector<double>& x)
    {
        SearchTrace& trace = window.Trace();
        const int t = trace.TrialCount;
        trace.Values[t] = value;
        window.ReportCurrent(value, x.data(), trace.N);
        trace.CountTrial(t, x.data(), trace.N);
    }

    TIsvedimas window;
};

FunctionSettings Formula(const std::string& text)
{
    FunctionSettings f;
    f.name = kFormulaName;
    f.formula = text;
    return f;
}

TEST_F(FunctionViewTest, OpensForBraninWithItsContoursTheTrialsAndTheBestMarked)
{
    WriteSettings(kBranin);
    bayes->LPmin1->trigger();
    bayes->Run->trigger();
    ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();
    TIsvedimas& window = *bayes->CurrentResults();
    ASSERT_TRUE(window.FunkcijosVaizdas1->isEnabled());
    EXPECT_FALSE(ViewOf(window));  // off until chosen
    window.FunkcijosVaizdas1->trigger();
    FunctionView* view = ViewOf(window);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->windowTitle().startsWith(QStringLiteral("Funkcijos vaizdas — ")));
    EXPECT_FALSE(view->Note->isVisibleTo(view));  // no other variables to hold
    ASSERT_TRUE(Settle(*view));

    // The grid over Branin's box, the colour bar from its least to its greatest value.
    const SliceGrid& grid = *view->Map->Grid();
    EXPECT_EQ(grid.plane.columns, FunctionView::kDefaultResolution);
    EXPECT_EQ(grid.plane.acrossRange.lower, -5);
    EXPECT_EQ(grid.plane.upRange.upper, 15);
    const ContourLevels& levels = view->Bar->Levels();
    ASSERT_EQ(levels.Bands(), FunctionView::kBands);
    EXPECT_EQ(levels.bounds.front(), *std::min_element(grid.values.begin(), grid.values.end()));
    EXPECT_EQ(levels.bounds.back(), *std::max_element(grid.values.begin(), grid.values.end()));
    EXPECT_FALSE(view->Bar->Labels().isEmpty());

    const QImage shot = view->Map->grab().toImage();
    const SearchTrace& trace = window.Trace();
    EXPECT_EQ(view->Map->DrawnTrials(), trace.TrialCount);
    // Bands in several colours of the scale over the picture.
    QSet<QRgb> colours;
    const QRect area = view->Map->PictureRect();
    for (int y = area.top() + 2; y < area.bottom() - 2; y += 7)
        for (int x = area.left() + 2; x < area.right() - 2; x += 7)
            colours.insert(shot.pixel(x, y));
    EXPECT_GE(colours.size(), 6);
    // The best trial: a ring around its place, a white trial point at its centre.
    int best = 0;
    for (int t = 1; t < trace.TrialCount; ++t)
        if (trace.Values[t] < trace.Values[best])
            best = t;
    const QPointF at = view->Map->PlaceOf(trace.Points[best]);
    EXPECT_EQ(shot.pixel((at + QPointF(7, 0)).toPoint()), ContourMap::kBestMark.rgb());
    EXPECT_EQ(shot.pixel((at - QPointF(9, 0)).toPoint()), ContourMap::kBestMark.rgb());
    const QRgb centre = shot.pixel(at.toPoint());
    EXPECT_GE(std::min({qRed(centre), qGreen(centre), qBlue(centre)}), 200) << std::hex << centre;
}

TEST_F(FunctionViewTest, DrawsTheTrialsAsTheyComeAndMovesThePlaneWithTheBest)
{
    HandFed run(errors, boxes, 3, Formula("x1 + 2*x2 + 4*x3"));
    // Chosen in this window: the next ones open it with the run.
    run.window.FunkcijosVaizdas1->trigger();
    FunctionView* view = ViewOf(run.window);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->Note->isVisibleTo(view));
    ASSERT_TRUE(Settle(*view));
    EXPECT_EQ(view->Map->Grid()->plane.base, (std::vector<double>{0.5, 0.5, 0.5}));

    const std::vector<std::vector<double>> points = {
        {0.9, 0.9, 0.2}, {0.1, 0.3, 0.7}, {0.2, 0.2, 0.1}};
    const std::vector<double> thirds = {0.2, 0.2, 0.1};  // X3 of the best after each trial
    for (std::size_t t = 0; t < points.size(); ++t) {
        const std::vector<double>& x = points[t];
        run.Trial(x[0] + 2 * x[1] + 4 * x[2], x);
        ASSERT_TRUE(Settle(*view)) << t;
        view->Map->grab();
        EXPECT_EQ(view->Map->DrawnTrials(), int(t) + 1);
        EXPECT_EQ(view->Map->Grid()->plane.base[2], thirds[t]) << t;
    }

    // The next window opens its view with its run.
    HandFed next(errors, boxes, 2, Formula("x1*x2"));
    ASSERT_TRUE(ViewOf(next.window));
    EXPECT_TRUE(next.window.FunkcijosVaizdas1->isChecked());
}

TEST_F(FunctionViewTest, TheTwoCoordinatesAreChosenAndStayDifferent)
{
    HandFed run(errors, boxes, 4, Formula("x1 - x4"));
    run.window.ShowFunctionView(true);
    FunctionView* view = ViewOf(run.window);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->AcrossBox->count(), 4);
    ASSERT_TRUE(Settle(*view));

    view->UpBox->setCurrentIndex(3);
    emit view->UpBox->activated(3);
    ASSERT_TRUE(Settle(*view));
    EXPECT_EQ(view->Map->Grid()->plane.up, 3);
    // X takes the coordinate Y has: Y takes the one X gave up.
    view->AcrossBox->setCurrentIndex(3);
    emit view->AcrossBox->activated(3);
    ASSERT_TRUE(Settle(*view));
    EXPECT_EQ(view->Map->Grid()->plane.across, 3);
    EXPECT_EQ(view->Map->Grid()->plane.up, 0);
    EXPECT_EQ(view->UpBox->currentIndex(), 0);

    view->ResolutionBox->setCurrentIndex(0);
    emit view->ResolutionBox->activated(0);
    ASSERT_TRUE(Settle(*view));
    EXPECT_EQ(view->Map->Grid()->values.size(), std::size_t(30 * 30));

    // Closed by the user: unticked, and so for the next windows.
    view->close();
    EXPECT_FALSE(run.window.FunkcijosVaizdas1->isChecked());
    HandFed next(errors, boxes, 2, Formula("x1*x2"));
    EXPECT_FALSE(ViewOf(next.window));
}

TEST_F(FunctionViewTest, NotOfferedForOneVariableOrARefusedRun)
{
    const struct {
        const char* what;
        int N;
        std::optional<FunctionSettings> function;
    } cases[] = {
        {"N = 1", 1, Formula("x1")},
        {"objective given by the caller", 3, std::nullopt},
    };
    for (const auto& c : cases) {
        HandFed run(errors, boxes, c.N, c.function);
        run.window.ShowFunctionView(true);
        EXPECT_FALSE(run.window.FunkcijosVaizdas1->isEnabled()) << c.what;
        EXPECT_FALSE(ViewOf(run.window)) << c.what;
    }
    // The choice stays for windows that can show it.
    HandFed formula(errors, boxes, 2, Formula("x1"));
    EXPECT_TRUE(ViewOf(formula.window));

    WriteSettings("[Parametrai]\nIT=20\nN=1\nF=formula\nFX=x1\n");
    bayes->Ex1->trigger();
    bayes->Run->trigger();
    ASSERT_EQ(errors.texts.size(), 1u);  // refused: N below 2
    EXPECT_FALSE(bayes->CurrentResults()->FunkcijosVaizdas1->isEnabled());
    EXPECT_FALSE(ViewOf(*bayes->CurrentResults()));
}

// A program's view costs a call per node: it never opens by itself, and opens only when the user
// agrees to the number of calls named; the program the run uses is not the one it calls.
TEST_F(FunctionViewTest, AsksBeforeAProgramsViewAndSaysHowManyCalls)
{
    WriteSettings("[Parametrai]\nIT=20\nLT=5\nN=2\nF=program\n"
                  "FP=while read -r a b; do echo \"$a\"; done\n");
    bayes->Ex1->trigger();
    bayes->Run->trigger();
    ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();
    TIsvedimas& window = *bayes->CurrentResults();
    window.UseQuestions(questions);
    EXPECT_TRUE(window.FunkcijosVaizdas1->isEnabled());
    EXPECT_EQ(window.Trace().TrialCount, 21);

    questions.answer = false;
    window.FunkcijosVaizdas1->trigger();
    ASSERT_EQ(questions.asked.size(), 1);
    EXPECT_TRUE(questions.asked[0].contains(QStringLiteral("900 iškvietimų (30 × 30)")))
        << questions.asked[0].toStdString();
    EXPECT_FALSE(ViewOf(window));
    EXPECT_FALSE(window.FunkcijosVaizdas1->isChecked());

    questions.answer = true;
    window.FunkcijosVaizdas1->trigger();
    FunctionView* view = ViewOf(window);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->ResolutionBox->isEnabled());
    ASSERT_TRUE(Settle(*view)) << view->Status->text().toStdString();
    const SliceGrid& grid = *view->Map->Grid();
    ASSERT_EQ(grid.values.size(), 900u);
    for (int row = 0; row < 30; row += 7)
        for (int column = 0; column < 30; column += 5) {
            const std::vector<double> x = grid.plane.Node(column, row);
            EXPECT_EQ(grid.At(column, row), x[0]) << column << ',' << row;
        }
    EXPECT_EQ(window.Trace().TrialCount, 21);

    // Chosen, it still waits to be asked for with the next program's run.
    bayes->Run->trigger();
    EXPECT_FALSE(ViewOf(*bayes->CurrentResults()));
    EXPECT_FALSE(bayes->CurrentResults()->FunkcijosVaizdas1->isChecked());
    EXPECT_EQ(questions.asked.size(), 2);
}

// Every method's run and a comparison's replay show it; the grid's evaluations are no trials:
// the run's values are those of a run without the view.
TEST_F(FunctionViewTest, WorksForEveryMethodAndAReplayAndNeverTouchesTheRun)
{
    WriteSettings(kBranin);
    for (const MethodTraits& method : AllMethods()) {
        SCOPED_TRACE(method.name);
        bayes->Choose(method.method);
        bayes->Run->trigger();
        ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();
        TIsvedimas& plain = *bayes->CurrentResults();
        if (!plain.FunkcijosVaizdas1->isChecked())
            plain.FunkcijosVaizdas1->trigger();
        ASSERT_TRUE(ViewOf(plain));
        bayes->Run->trigger();
        ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();
        TIsvedimas& viewed = *bayes->CurrentResults();
        FunctionView* view = ViewOf(viewed);
        ASSERT_TRUE(view);
        ASSERT_TRUE(Settle(*view));
        view->Map->grab();
        EXPECT_EQ(view->Map->DrawnTrials(), viewed.Trace().TrialCount);
        EXPECT_EQ(viewed.Trace().TrialCount, plain.Trace().TrialCount);
        EXPECT_EQ(viewed.Trace().Values, plain.Trace().Values);
    }

    compare::JobInput input;
    input.job.method = Method::Mig1;
    input.job.function = "bbob-f8";
    input.job.dim = 3;
    input.job.run = 2;
    input.settings = "[Parametrai]\nIT=30\nLT=5\nN=3\nF=bbob-f8\nFI=1\nR=2\nXZ1=-5\nXV1=5\nXZ2=-5\n"
                     "XV2=5\nXZ3=-5\nXV3=5\n";
    bayes->ReplayJob(input);
    ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();
    FunctionView* view = ViewOf(*bayes->CurrentResults());
    ASSERT_TRUE(view);
    ASSERT_TRUE(Settle(*view));
    EXPECT_TRUE(view->windowTitle().contains(QStringLiteral("paleidimas 2")));
    EXPECT_EQ(view->Map->Grid()->plane.base.size(), 3u);
}

}  // namespace
}  // namespace sodrava
