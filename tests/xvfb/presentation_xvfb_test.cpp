#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <filesystem>

#include "app/window/bajes.h"
#include "gui/GuiSupport.h"
#include "support/BatchSupport.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"
#include "widgets/PresentationSize.h"

namespace sodrava {
namespace {

// The window's pixels as the X server holds them, not as the program would paint them.
QImage FromTheServer(const QWidget& window)
{
    return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
}

// A larger presentation size grows every window on the server; what it grew by must be
// painted too, not left as the server's black.
TEST(PresentationUnderX, PaintsAGrownWindowWhole)
{
    const test::XvfbServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start: run scripts/install-deps";
    const test::TempDir home;
    std::filesystem::permissions(home.Path(), std::filesystem::perms::owner_all);
    test::UseXServer(server, home.Path());

    int argc = 1;
    char name[] = "sodrava";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    test::RecordingErrors errors;
    TBayes bayes(MainWindowSetup{&errors, test::GoldenFile("nrfile.txt"), '.'});
    bayes.move(0, 0);
    bayes.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bayes));
    QTest::qWait(200);
    const QImage before = FromTheServer(bayes);
    ASSERT_FALSE(before.isNull());
    // The empty area under the menu, at the window's middle.
    const QRgb area = before.pixel(before.width() / 2, before.height() / 2);
    ASSERT_NE(qGray(area), 0);

    SetPresentationScale(1.25);
    QTest::qWait(300);
    const QImage after = FromTheServer(bayes);
    ASSERT_GT(after.width(), before.width());
    ASSERT_GT(after.height(), before.height());
    // Beyond the old right edge, and just below the old bottom, the same empty area.
    EXPECT_EQ(after.pixel(after.width() * 9 / 10, after.height() / 2), area);
    EXPECT_EQ(after.pixel(after.width() / 2, before.height() + 10), area);
    SetPresentationScale(1.0);
}

}  // namespace
}  // namespace sodrava
