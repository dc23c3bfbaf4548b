#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/window/bajes.h"
#include "compare/window/ComparisonWindow.h"
#include "compare/window/SettingsForm.h"
#include "gui/GuiSupport.h"
#include "support/BatchSupport.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

// A click as the X server delivers it, at a point of a top-level window.
void ClickThroughTheServer(xcb_connection_t* connection, xcb_window_t window, QPoint at)
{
    for (const uint8_t type : {uint8_t(XCB_BUTTON_PRESS), uint8_t(XCB_BUTTON_RELEASE)}) {
        xcb_button_press_event_t event{};
        event.response_type = type;
        event.detail = 1;
        event.time = XCB_CURRENT_TIME;
        event.root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        event.event = window;
        event.child = XCB_NONE;
        event.event_x = int16_t(at.x());
        event.event_y = int16_t(at.y());
        event.same_screen = 1;
        event.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection);
}

// The program's main window on an X server of its own: the comparison window is opened from
// the menu, runs two methods on two functions (three runs, IT 200), answers a click that the
// server delivers while its jobs run, and shows the table at the end.
TEST(ComparisonUnderX, AnswersInputWhileItRunsAndShowsTheTable)
{
    const test::XvfbServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start: run scripts/install-deps";
    const test::TempDir home;
    std::filesystem::permissions(home.Path(), std::filesystem::perms::owner_all);
    std::filesystem::create_directories(home / "sodrava");
    // The function under "Funkcija" is a program that takes a few milliseconds a trial, so that
    // the jobs last long enough to be clicked at.
    test::WriteFile(home / "sodrava" / "bkonfig.ini",
                    "[Parametrai]\nIT=200\nLT=5\nN=3\nF=program\nFT=10\n"
                    "FP=while read a b c; do sleep 0.002; echo \"$a\"; done\n");
    test::UseXServer(server, home.Path());

    int argc = 1;
    char name[] = "sodrava";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    test::RecordingErrors errors;
    TBayes bayes(MainWindowSetup{&errors, test::GoldenFile("nrfile.txt"), '.'});
    bayes.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bayes));
    bayes.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bayes));

    QTest::keyClick(&bayes, Qt::Key_L, Qt::AltModifier);
    auto* window = bayes.findChild<ComparisonWindow*>();
    ASSERT_NE(window, nullptr) << "Alt+L opened no window";
    bayes.resize(1024, 740);
    bayes.move(0, 0);
    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    compare::CompareOptions options = window->Settings->Options();
    options.methods = {"bayes", "lpmin"};
    options.functions = {"hartmann3", "program"};
    options.runs = 3;
    options.jobs = 1;
    window->Settings->SetOptions(options);
    EXPECT_EQ(window->Settings->Options().budget, 200);
    QTest::qWait(50);

    // While the jobs run: the event loop's timer, and the click on the "ECDF" tab (how long it
    // may pause is measured by make bench).
    int ticksWhileRunning = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (window->Running())
            ++ticksWhileRunning;
    });
    bool clickedWhileRunning = false;
    QObject::connect(window->Tabs, &QTabWidget::currentChanged,
                     [&](int index) { clickedWhileRunning = index == 1 && window->Running(); });

    xcb_connection_t* connection = xcb_connect(server.Display().c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> closing(connection,
                                                                                &xcb_disconnect);
    QTabBar* tabs = window->Tabs->tabBar();
    const QPoint ecdfTab = tabs->mapTo(window, tabs->tabRect(1).center());

    QSignalSpy finished(window, &ComparisonWindow::Finished);
    ticker.start(5);
    QTest::mouseClick(window->StartButton, Qt::LeftButton);
    ASSERT_TRUE(window->Running());
    ClickThroughTheServer(connection, xcb_window_t(window->winId()), ecdfTab);
    ASSERT_TRUE(finished.wait(120000));
    ticker.stop();

    EXPECT_TRUE(errors.texts.empty()) << errors.texts.front();
    EXPECT_TRUE(clickedWhileRunning) << "the click was not answered while the jobs ran";
    EXPECT_GE(ticksWhileRunning, 3);
    EXPECT_EQ(window->Result().runs.size(), 12u);

    window->Tabs->setCurrentIndex(2);
    QTest::qWait(100);
    EXPECT_TRUE(window->SummaryTable->isVisible());
    EXPECT_EQ(window->SummaryTable->model()->rowCount(), 4);
    // The window as the server shows it, the curves in front, for the README.
    window->Tabs->setCurrentIndex(0);
    QTest::qWait(100);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(window->winId());
    EXPECT_FALSE(shot.isNull());
    shot.save(QString::fromStdString(std::string(SODRAVA_BINARY_DIR) + "/comparison-window.png"));
}

}  // namespace
}  // namespace sodrava
