#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <cfenv>

#include "gui/MainWindowFixture.h"
#include "results/window/PlotImage.h"
#include "results/window/isved.h"

namespace sodrava {
namespace {

// A careless toolkit: every event it handles leaves a floating-point flag raised.
class FlagRaiser : public QObject {
public:
    explicit FlagRaiser(int flag) : flag_(flag) { qApp->installEventFilter(this); }
    ~FlagRaiser() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        std::feraiseexcept(flag_);
        return false;
    }

private:
    int flag_;
};

// The user cancels whatever dialog is open.
void CancelDialogSoon()
{
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
}

struct Pictures {
    QImage projection;
    QImage values;
};

Pictures PicturesOf(const TIsvedimas& window)
{
    return {window.Image2->Canvas().Bitmap(), window.Image3->Canvas().Bitmap()};
}

class FloatStatus : public test::MainWindow {
protected:
    // A run, then coordinate 2 picked with the keyboard: its two pictures then.
    Pictures RunAndPickCoordinate2()
    {
        bayes->Run->trigger();
        TIsvedimas* window = bayes->CurrentResults();
        const Pictures afterRun = PicturesOf(*window);
        CancelDialogSoon();
        window->SaugotiBMPformatu1Click();
        QTest::keyClick(window->ComboBox1, Qt::Key_Down);
        EXPECT_EQ(window->ComboBox1->currentText(), QStringLiteral("2"));
        return {PicturesOf(*window).projection, afterRun.values};
    }
};

TEST_F(FloatStatus, FlagsTheToolkitLeavesAreNeverARunOrPlotError)
{
    struct Case {
        const char* settings;
        QAction* TBayes::*item;
    };
    // Bayes and Exkor also redraw the projection at the end of the run.
    for (const Case& c : {Case{"mig1-n5.ini", &TBayes::Ex1}, Case{"bayes-default.ini", &TBayes::Bajesas1},
                          Case{"exkor-default.ini", &TBayes::Exkoras1}}) {
        SCOPED_TRACE(c.settings);
        UseGolden(c.settings);
        (bayes.get()->*c.item)->trigger();
        const Pictures clean = RunAndPickCoordinate2();
        ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();

        for (const int flag : {FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW}) {
            SCOPED_TRACE(flag);
            const FlagRaiser toolkit(flag);
            const Pictures raised = RunAndPickCoordinate2();
            EXPECT_TRUE(errors.texts.empty()) << errors.texts.front();
            EXPECT_EQ(raised.values, clean.values);
            EXPECT_EQ(raised.projection, clean.projection);
            errors.texts.clear();
        }
    }
}

TEST_F(FloatStatus, OurOwnDivisionByZeroIsStillReported)
{
    // LPmin's projection marker divides by the zero span of coordinate 1.
    WriteSettings("[Parametrai]\nIT=20\nN=3\nXZ1=0.5\nXV1=0.5\n");
    const FlagRaiser toolkit(FE_INVALID);
    bayes->LPmin1->trigger();
    bayes->Run->trigger();
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_EQ(errors.texts[0], "Floating point division by zero");
}

}  // namespace
}  // namespace sodrava
