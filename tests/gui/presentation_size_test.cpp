/*
 * Drives the program's main window with Ctrl key presses and checks that a presentation scale
 * applies to the main, results and comparison windows alike. Pictures and sizes taken at scale 1.0
 * are the reference for the scaled windows and for the return by Ctrl+0. The scale outlives the
 * main window object, so a test that changes it has to set it back. Further tests carry the scale
 * over a restart through its own file, change it during a paused replay, and step it without any
 * window.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/window/bajes.h"
#include "compare/window/ComparisonWindow.h"
#include "gui/MainWindowFixture.h"
#include "results/window/TrialPace.h"
#include "results/window/isved.h"
#include "support/TestSupport.h"
#include "widgets/PresentationSize.h"

namespace sodrava {
namespace {

namespace fs = std::filesystem;

class Presentation : public test::MainWindow {
protected:
    void SetUp() override
    {
        test::MainWindow::SetUp();
        WriteSettings("[Parametrai]\nIT=30\nLT=4\nN=3\n");
    }

    // As the user's keys reach the program: in its active window.
    void Press(int key)
    {
        bayes->activateWindow();
        // A failed ASSERT leaves only this helper: the calling test goes on without the key having
        // been sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(bayes.get()));
        QTest::keyClick(bayes.get(), Qt::Key(key), Qt::ControlModifier);
    }

    // The main window, a results window and a comparison window, as they are on screen.
    std::vector<QWidget*> Shown()
    {
        // The order is fixed, main window first, because the tests pair these windows by index
        // with sizes and pictures taken earlier.
        std::vector<QWidget*> windows{bayes.get()};
        for (QMdiSubWindow* frame : Windows())
            windows.push_back(frame);
        for (ComparisonWindow* comparison : Comparisons())
            windows.push_back(comparison);
        return windows;
    }

    std::vector<QImage> Pictures()
    {
        // A change of scale leaves its percentage in the status bar, which would make otherwise
        // equal pictures differ.
        bayes->StatusBar1->clearMessage();
        QCoreApplication::processEvents();
        std::vector<QImage> pictures;
        for (QWidget* window : Shown())
            pictures.push_back(window->grab().toImage());
        return pictures;
    }

    fs::path DesktopFile() const { return config.Path() / "sodrava" / "desktop.ini"; }
};

TEST_F(Presentation, CtrlPlusScalesEveryWindowAndCtrl0GivesBackItsPixels)
{
    bayes->RunClick();
    bayes->Palyginti1Click();
    ASSERT_EQ(Windows().size(), 1u);
    ASSERT_NE(qobject_cast<TIsvedimas*>(Windows()[0]->widget()), nullptr);
    ASSERT_EQ(Comparisons().size(), 1u);
    const std::vector<QImage> designed = Pictures();
    std::vector<QSize> sizes;
    for (QWidget* window : Shown())
        sizes.push_back(window->size());

    struct Step {
        int key;
        double scale;
    };
    // Starting from 1.0, the steps are quarters, which a double holds exactly, so the scales can
    // be compared with ==. Ctrl+= steps up just as Ctrl++ does.
    for (const Step step : {Step{Qt::Key_Plus, 1.25}, Step{Qt::Key_Plus, 1.5},
                            Step{Qt::Key_Equal, 1.75}, Step{Qt::Key_Minus, 1.5}}) {
        Press(step.key);
        ASSERT_EQ(PresentationScale(), step.scale) << step.key;
        const std::vector<QWidget*> windows = Shown();
        for (std::size_t i = 0; i < windows.size(); ++i) {
            // Larger on screen, the same in the window's own units: nothing moves or is cut.
            const QPixmap picture = windows[i]->grab();
            EXPECT_EQ(picture.devicePixelRatio(), step.scale) << i;
            EXPECT_EQ(windows[i]->size(), sizes[i]) << i;
            // A scaled side need not be whole: 101 units at 1.25 make 126.25 pixels, hence the
            // tolerance of one pixel.
            EXPECT_NEAR(picture.width(), sizes[i].width() * step.scale, 1.0) << i;
            EXPECT_NEAR(picture.height(), sizes[i].height() * step.scale, 1.0) << i;
        }
    }
    EXPECT_NE(bayes->StatusBar1->currentMessage().indexOf(QStringLiteral("150 %")), -1);

    Press(Qt::Key_0);
    EXPECT_EQ(PresentationScale(), 1.0);
    const std::vector<QImage> back = Pictures();
    // The loop below indexes both lists, so a differing count has to end the test here.
    ASSERT_EQ(back.size(), designed.size());
    for (std::size_t i = 0; i < back.size(); ++i)
        EXPECT_TRUE(back[i] == designed[i]) << i;
}

TEST_F(Presentation, IsKeptBesideTheLanguageForTheNextStart)
{
    Press(Qt::Key_Plus);
    Press(Qt::Key_Plus);
    ASSERT_EQ(PresentationScale(), 1.5);
    ASSERT_TRUE(fs::exists(DesktopFile()));
    EXPECT_FALSE(fs::exists(config.Path() / "sodrava" / "bkonfig.ini.bak"));
    // The settings must still read exactly as SetUp wrote them: the scale goes to the desktop file
    // alone.
    EXPECT_EQ(test::ReadFile(config.Path() / "sodrava" / "bkonfig.ini"),
              "[Parametrai]\nIT=30\nLT=4\nN=3\n");
    const std::string kept = test::ReadFile(DesktopFile());

    // A new start: the program at the designed size until it reads the file the last one left.
    bayes.reset();
    // The scale survives the window's destruction. Without this reset the 1.5 expected below would
    // hold even if the file were never read. The kept text is written back afterwards, so the new
    // start finds it whatever the reset did to the file.
    SetPresentationScale(1.0);
    test::WriteFile(DesktopFile(), kept);
    bayes = std::make_unique<TBayes>(
        MainWindowSetup{&errors, test::GoldenFile("nrfile.txt"), '.', &boxes, &questions});
    bayes->show();
    EXPECT_EQ(PresentationScale(), 1.5);
    EXPECT_EQ(bayes->grab().devicePixelRatio(), 1.5);
    bayes->RunClick();
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Windows()[0]->grab().devicePixelRatio(), 1.5);
    // Leaves the scale at 1.0 for whichever test runs next in this process.
    Press(Qt::Key_0);
}

// A class watching a paused replay: the teacher makes it larger meanwhile.
TEST_F(Presentation, ChangesWhileAReplayIsPaused)
{
    bayes->RunClick();
    TIsvedimas* run = bayes->CurrentResults();
    std::vector<double> scales;
    // Queued before the replay is triggered, since it can fire only from the event loop running
    // during the replay; by then the current results window is the replay's.
    QTimer::singleShot(0, [&] {
        TIsvedimas* replay = bayes->CurrentResults();
        QObject::connect(replay->Pace(), &TrialPace::Held, replay, [&, replay] {
            // The zero timer lets the emission of Held return before the keys are pressed.
            QTimer::singleShot(0, replay, [&, replay] {
                Press(Qt::Key_Plus);
                scales.push_back(PresentationScale());
                Press(Qt::Key_0);
                scales.push_back(PresentationScale());
                // Without the release the replay would stay paused and the checks after the
                // trigger would not be reached.
                replay->Pace()->SetSpeed(TrialPace::kFullSpeed);
                replay->Pace()->SetPaused(false);
            });
        });
    });
    run->Pakartoti1->trigger();
    EXPECT_NE(bayes->CurrentResults(), run);
    EXPECT_EQ(scales, (std::vector<double>{1.25, 1.0}));
}

TEST(PresentationScales, StepWithinTheOfferedRange)
{
    EXPECT_EQ(NextPresentationScale(1.0, 1), 1.25);
    EXPECT_EQ(NextPresentationScale(1.25, -1), 1.0);
    // At either end of the range, 1.0 and 3.0, a further step returns the same scale.
    EXPECT_EQ(NextPresentationScale(1.0, -1), 1.0);
    EXPECT_EQ(NextPresentationScale(3.0, 1), 3.0);
    // Goes to the nearest step in the direction asked, 1.5 or 1.25, instead of adding a quarter to
    // give 1.55.
    EXPECT_EQ(NextPresentationScale(1.3, 1), 1.5);  // a kept value between two steps
    EXPECT_EQ(NextPresentationScale(1.3, -1), 1.25);
}

}  // namespace
}  // namespace sodrava
