#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <chrono>
#include <csignal>
#include <fstream>

#include "app/RunStart.h"
#include "functions/ObjectiveFactory.h"
#include "gui/GuiSupport.h"
#include "gui/MainWindowFixture.h"
#include "results/window/isved.h"
#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

// A results window shown, and a Mig1 run of IT 5, LT 5, N 3 on a program, started into it.
class RunWindow : public ::testing::Test {
protected:
    RunWindow() { window.show(); }

    void RunOnProgram(const std::string& command)
    {
        FunctionSettings program;
        program.name = kProgramName;
        program.program = command;
        const std::unique_ptr<RunObjective> objective =
            MakeRunObjective(program, 3, HostOf(context));
        context.objective = objective.get();
        StartRun(Method::Mig1, context, fields);
        window.EndRun();
    }

    const ConfigFile config = ConfigFile::FromText("[Parametrai]\nIT=5\nLT=5\nN=3\n", '.');
    test::RecordingErrors errors;
    test::RecordingPresenter boxes;
    TIsvedimas window{errors, boxes, '.'};
    MainFields fields;
    RunContext context{window.Trace(), window, config, test::GoldenFile("nrfile.txt")};
};

// The second trial's answer takes half a second; a timer due meanwhile must fire during it.
TEST_F(RunWindow, StaysLiveWhileTheRunWaitsForItsProgram)
{
    // Until its answer has come, the trial's value stays as allocated.
    int trialsWhenDue = -1;
    double valueWhenDue = -1.0;
    QTimer::singleShot(200, &window, [&] {
        trialsWhenDue = window.Trace().TrialCount;
        valueWhenDue = window.Trace().Values.at(1);
    });
    RunOnProgram(
        "read -r l; echo 1; read -r l; sleep 0.5; echo 1; while read -r l; do echo 1; done");
    EXPECT_EQ(window.Trace().TrialCount, 6);
    EXPECT_EQ(trialsWhenDue, 1);
    EXPECT_EQ(valueWhenDue, 0.0);
}

// A click on the window's stop button while the program thinks ends the run as stopped, at once.
TEST_F(RunWindow, ItsStopButtonEndsTheWaitForTheProgram)
{
    context.stop = &window.Stop();
    QTimer::singleShot(200, &window, [&] {
        QPushButton* button = window.BitBtn2;
        const QPointF at = button->rect().center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                button, new QMouseEvent(type, at, button->mapToGlobal(at), Qt::LeftButton,
                                        type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                         : Qt::NoButton,
                                        Qt::NoModifier));
    });
    const auto start = std::chrono::steady_clock::now();
    RunOnProgram("read -r l; echo 1; read -r l; sleep 30");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_TRUE(window.Trace().Stopped);
    EXPECT_EQ(window.Trace().TrialCount, 1);
}

using ProgramDesktop = test::MainWindow;

// The desktop has no terminal for the program's standard error: its last lines end the error box.
TEST_F(ProgramDesktop, TheErrorBoxEndsWithTheProgramsLastErrorLines)
{
    WriteSettings("[Parametrai]\nIT=20\nLT=5\nN=3\nF=program\nFP=n=0; while read -r l; do "
                  "echo \"eilute $n\" >&2; if [ $n -ge 14 ]; then echo bad; else echo 1; fi; "
                  "n=$((n+1)); done\n");
    bayes->Ex1->trigger();
    bayes->Run->trigger();
    ASSERT_EQ(errors.texts.size(), 1u);
    const std::string& text = errors.texts[0];
    EXPECT_EQ(text.rfind("Išorinė programa: atsakymas „bad“ nėra vienas skaičius (bandymas 14).",
                         0),
              0u)
        << text;
    EXPECT_TRUE(text.ends_with("\n\nKlaidų išvestis (paskutinės eilutės):\neilute 5\neilute 6\n"
                               "eilute 7\neilute 8\neilute 9\neilute 10\neilute 11\neilute 12\n"
                               "eilute 13\neilute 14"))
        << text;
    ASSERT_EQ(Windows().size(), 1);
}

bool Alive(const std::filesystem::path& pidFile)
{
    std::ifstream in(pidFile);
    pid_t pid = 0;
    return in >> pid && pid > 0 && ::kill(pid, 0) == 0;
}

// A program silent past FT is said at FT: the box comes while it still runs (it waits after its
// input closes for the test's word), and its end follows apart from the results window, also one
// closed at once; neither it nor what it started in a session of its own is left.
TEST_F(ProgramDesktop, ATimeOutIsSaidWhileTheProgramStillRuns)
{
    for (const bool closeAtOnce : {false, true}) {
        SCOPED_TRACE(closeAtOnce ? "window closed at once" : "window kept");
        const test::TempDir folder;
        const std::string shell = (folder / "shell").string(), child = (folder / "child").string(),
                          word = (folder / "go").string();
        WriteSettings("[Parametrai]\nIT=5\nLT=5\nN=3\nF=program\nFT=0.2\nFP=echo $$ > " + shell +
                      "; (setsid sleep 60 </dev/null >/dev/null 2>&1 & echo $! > " + child +
                      "); read -r l; echo 1; while read -r l; do :; done; while [ ! -e " + word +
                      " ]; do sleep 0.05; done\n");
        bool shownWhileRunning = false;
        errors.whileShown = [&] {
            shownWhileRunning = Alive(folder / "shell") && Alive(folder / "child");
            if (closeAtOnce)
                Windows().front()->close();
            test::WriteFile(word, "");
        };
        bayes->Ex1->trigger();
        bayes->Run->trigger();
        ASSERT_EQ(errors.texts.size(), 1u);
        EXPECT_NE(errors.texts[0].find("neatsakė per laiko ribą 0.2 s"), std::string::npos)
            << errors.texts[0];
        EXPECT_TRUE(shownWhileRunning);
        for (int k = 0; k < 600 && (Alive(folder / "shell") || Alive(folder / "child")); ++k)
            QTest::qWait(50);
        EXPECT_FALSE(Alive(folder / "shell"));
        EXPECT_FALSE(Alive(folder / "child"));
        EXPECT_EQ(Windows().size(), closeAtOnce ? 0 : 1);
        for (QMdiSubWindow* window : Windows())
            window->close();
        QTest::qWait(0);
        errors.texts.clear();
    }
}

}  // namespace
}  // namespace sodrava
