// The parameters dialog on a "bkonfig.ini" from another machine: it shows the settings and its
// save keeps every byte it does not write, in the file's CRLF style.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "gui/GuiSupport.h"
#include "params/window/param.h"
#include "support/ForeignConfig.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

TEST(ForeignConfigDialog, ShowsTheSettingsAndSavesOnlyItsKeys)
{
    TempDir dir;
    const auto file = dir / "bkonfig.ini";
    WriteFile(file, kForeign);
    RecordingErrors errors;
    const QPointer<TParametrai> dialog = new TParametrai(nullptr, ConfigFile(file, ','), &errors);
    EXPECT_EQ(dialog->Cell(0, 1), QStringLiteral("-1"));
    EXPECT_EQ(dialog->Cell(1, 1), QStringLiteral("2"));
    EXPECT_EQ(dialog->Cell(0, 2), QStringLiteral("-0,5"));
    EXPECT_EQ(dialog->Cell(2, 4), QStringLiteral("0"));

    dialog->BitBtn1Click();
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_EQ(ReadFile(file), kForeignSaved);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

}  // namespace
}  // namespace sodrava::test
