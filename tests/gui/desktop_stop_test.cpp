#include <gtest/gtest.h>

#include <utility>

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "gui/MainWindowFixture.h"
#include "params/NumberText.h"
#include "results/window/PlotImage.h"
#include "results/window/isved.h"

namespace sodrava {
namespace {

enum class Way { EscInTheWindow, StopButton };

struct Case {
    const char* name;
    QAction* TBayes::*item;
    Way way;
    bool plotsEachTrial;  // Exkor plots after each line search, not after each trial
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class DesktopStop : public test::MainWindow, public ::testing::WithParamInterface<Case> {};

TEST_P(DesktopStop, EndsAfterTheTrialUnderWayAndTheWindowWorksAsAfterAFinishedRun)
{
    const Case& c = GetParam();
    // The origin inside the box: an unfilled slot would show on the projection.
    WriteSettings("[Parametrai]\nIT=14000\nLT=5\nN=3\nXZ1=-1\nXZ2=-1\nXZ3=-1\n");
    (bayes.get()->*c.item)->trigger();
    bool buttonShown = false;
    // The user acts as soon as the run's window is on screen, before its first trial ends.
    QTimer::singleShot(0, [&] {
        TIsvedimas* window = bayes->CurrentResults();
        buttonShown = window->BitBtn2->isVisible();
        if (c.way == Way::EscInTheWindow)  // wherever the focus is in the window
            QTest::keyClick(c.item == &TBayes::Exkoras1 ? static_cast<QWidget*>(window->BitBtn2)
                                                         : window->Edit1,
                            Qt::Key_Escape);
        else
            QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    });
    bayes->Run->trigger();
    ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();

    TIsvedimas* window = bayes->CurrentResults();
    const SearchTrace& trace = window->Trace();
    EXPECT_TRUE(buttonShown);
    EXPECT_EQ(window->BitBtn2->text(), QStringLiteral("Sustabdyti"));
    EXPECT_TRUE(trace.Stopped);
    EXPECT_EQ(trace.TrialCount, 1);
    EXPECT_FALSE(window->BitBtn2->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The trials made stay shown.
    EXPECT_EQ(window->Edit2->toolTip(),
              QString::fromStdString(FormatNumber(trace.Values[0], '.')));
    if (c.plotsEachTrial) {
        EXPECT_EQ(window->Series1->count(), trace.TrialCount);
        EXPECT_NE(window->Image2->Canvas().Bitmap(), test::BlankFrame(248, 122));
    }
    // Both windows say that the run was stopped, and after how many trials.
    EXPECT_EQ(bayes->StatusBar1->currentMessage(),
              QStringLiteral("Skaičiavimas sustabdytas po 1 bandymo"));
    EXPECT_TRUE(window->Label4->isVisible());
    EXPECT_EQ(window->Label4->text(), bayes->StatusBar1->currentMessage());

    // And the window answers as after any run; its projection holds the one trial made, at the
    // left edge, not the unfilled slots at the origin across the plot.
    QTest::keyClick(window->ComboBox1, Qt::Key_Down);
    EXPECT_EQ(window->ComboBox1->currentText(), QStringLiteral("2"));
    EXPECT_TRUE(errors.texts.empty()) << errors.texts.front();
    const QImage& projection = window->Image2->Canvas().Bitmap();
    int marked = 0;
    for (int x = 10; x < projection.width() - 1; ++x)
        for (int y = 1; y < projection.height() - 1; ++y)
            marked += projection.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(marked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, DesktopStop,
    ::testing::Values(Case{"mig1_esc", &TBayes::Ex1, Way::EscInTheWindow, true},
                      Case{"lpmin_button", &TBayes::LPmin1, Way::StopButton, true},
                      Case{"bayes_esc", &TBayes::Bajesas1, Way::EscInTheWindow, true},
                      Case{"bayes_button", &TBayes::Bajesas1, Way::StopButton, true},
                      Case{"exkor_esc", &TBayes::Exkoras1, Way::EscInTheWindow, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

using StopKeys = test::MainWindow;

TEST_F(StopKeys, EscOutsideTheRunWindowDoesNotStopIt)
{
    WriteSettings("[Parametrai]\nIT=300\nLT=5\nN=3\n");
    bayes->Ex1->trigger();
    QTimer::singleShot(0, [&] { QTest::keyClick(bayes->menuBar(), Qt::Key_Escape); });
    bayes->Run->trigger();
    EXPECT_FALSE(bayes->CurrentResults()->Trace().Stopped);
    EXPECT_EQ(bayes->CurrentResults()->Trace().TrialCount, 301);
    // A finished run says so, as a stopped one does.
    EXPECT_TRUE(bayes->CurrentResults()->Label4->isVisible());
    EXPECT_EQ(bayes->CurrentResults()->Label4->text(), FinishedRunText(301));
    EXPECT_EQ(bayes->StatusBar1->currentMessage(), FinishedRunText(301));
}

TEST(FinishedRunText, TakesTheFormLithuanianTakesAfterTheCount)
{
    for (const auto& [trials, word] :
         {std::pair{1, "bandymas"}, {21, "bandymas"}, {301, "bandymas"}, {2, "bandymai"},
          {29, "bandymai"}, {10, "bandymų"}, {11, "bandymų"}, {15, "bandymų"}, {111, "bandymų"},
          {15000, "bandymų"}})
        EXPECT_EQ(FinishedRunText(trials),
                  QStringLiteral("Baigta: %1 ").arg(trials) + QString::fromUtf8(word))
            << trials;
}

TEST(StoppedRunText, TakesTheSingularAfterOneButNotAfterEleven)
{
    for (const auto& [trials, word] : {std::pair{1, "bandymo"}, {21, "bandymo"}, {101, "bandymo"},
                                       {2, "bandymų"}, {11, "bandymų"}, {111, "bandymų"},
                                       {15000, "bandymų"}})
        EXPECT_EQ(StoppedRunText(trials),
                  QStringLiteral("Skaičiavimas sustabdytas po %1 ").arg(trials) +
                      QString::fromUtf8(word))
            << trials;
}

}  // namespace
}  // namespace sodrava
