/*
 * Fixes the behaviour of the results window: its layout and first texts, how the number of
 * variables fills the selector and the grid, how numbers are written, and when the window may be
 * destroyed. Most tests use a window held by value, which stays alive for the whole test. The
 * closing tests need one that deletes itself, so they create it on the heap inside an MDI area and
 * watch it through guarded pointers. Trace().N is set before FormShow or BeginRun, both of which
 * fill the selector from it, and BeginRun is paired with EndRun.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "gui/GuiSupport.h"
#include "widgets/Panel.h"
#include "results/window/PlotImage.h"
#include "results/window/StringGrid.h"
#include "results/window/isved.h"

namespace sodrava {
namespace {

class ResultsWindow : public ::testing::Test {
protected:
    test::RecordingErrors errors;
    test::RecordingPresenter boxes;
    // Declared after errors and boxes because its constructor is given both, and members are built
    // in the order of declaration. The comma is the decimal separator that the readout test
    // expects.
    TIsvedimas window{errors, boxes, ','};
};

TEST_F(ResultsWindow, ControlsSitWhereTheyAreLaidOut)
{
    struct Case {
        const char* name;
        QWidget* control;
        QRect place;  // within its parent; a negative left or top is not checked
    };
    TIsvedimas& w = window;
    // The rectangles depend on each other: Panel3 starts at 1 and is 151 high, so Panel4 starts at
    // 152; its 163 end at 315, where Panel2 starts, and 37 more reach 352, one less than Panel1's
    // height. Changing one height therefore means changing several rows.
    const Case cases[] = {
        {"Panel1", w.Panel1, {0, 0, 536, 353}},
        {"Panel2", w.Panel2, {1, 315, 534, 37}},
        {"BitBtn1", w.BitBtn1, {450, 7, 75, 25}},
        {"Panel3", w.Panel3, {1, 1, 534, 151}},
        {"Panel7", w.Panel7, {1, 1, 252, 149}},
        {"Panel9", w.Panel9, {2, 2, 248, 23}},
        {"Label3", w.Label3, {179, 2, 10, 16}},
        {"ComboBox1", w.ComboBox1, {192, 1, 48, 21}},
        {"Image2", w.Image2, {2, 25, 248, 122}},
        {"Panel8", w.Panel8, {253, 1, 280, 149}},
        {"Panel12", w.Panel12, {2, 2, 276, 24}},
        {"Edit1", w.Edit1, {14, 48, 84, 21}},
        {"Edit2", w.Edit2, {13, 90, 85, 21}},
        {"StringGrid1", w.StringGrid1, {101, 34, 173, 107}},
        {"Panel4", w.Panel4, {1, 152, 534, 163}},
        {"Panel5", w.Panel5, {1, 1, 261, 161}},
        {"Panel10", w.Panel10, {2, 2, 257, 22}},
        {"Image3", w.Image3, {2, 24, 257, 135}},
        {"Panel6", w.Panel6, {262, 1, 271, 161}},
        {"Chart1", w.Chart1, {2, 2, 267, 157}},
    };
    // geometry() compares position and size together, in the coordinates of the control's parent.
    for (const Case& c : cases)
        EXPECT_EQ(c.control->geometry(), c.place) << c.name;
    // Only the corner of these two labels is fixed, so a different text width does not fail here.
    EXPECT_EQ(w.Label1->pos(), QPoint(9, 33));
    EXPECT_EQ(w.Label2->pos(), QPoint(10, 75));
}

TEST_F(ResultsWindow, StartsWithItsDesignTextsAndWhiteFramedPlots)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Išvedimas"));
    // The edits still carry their own names because no value has been reported yet; ReportBest
    // writes to Edit1 and ReportCurrent to Edit2.
    EXPECT_EQ(window.Edit1->text(), QStringLiteral("Edit1"));
    EXPECT_EQ(window.Edit2->text(), QStringLiteral("Edit2"));
    EXPECT_EQ(window.BitBtn1->text(), QStringLiteral("Išeiti"));
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Minimali reikšmė:"));
    EXPECT_EQ(window.Label2->text(), QStringLiteral("Einama reikšmė:"));
    EXPECT_EQ(window.Label3->text(), QStringLiteral("X"));
    EXPECT_TRUE(window.Label3->font().bold());
    EXPECT_EQ(window.Panel9->accessibleName(), QStringLiteral("Taško projekcija"));
    EXPECT_EQ(window.Panel12->accessibleName(), QStringLiteral("Skaitinės reiksmės"));
    EXPECT_EQ(window.Panel10->accessibleName(), QStringLiteral("Funkcijos reikšmė"));
    // Cell takes the column first and then the row, so these are the three headings in row 0.
    EXPECT_EQ(window.StringGrid1->Cell(0, 0), QStringLiteral("Taškas"));
    EXPECT_EQ(window.StringGrid1->Cell(1, 0), QStringLiteral("M.Reikšmė"));
    EXPECT_EQ(window.StringGrid1->Cell(2, 0), QStringLiteral("E.Reikšmė"));
    EXPECT_EQ(window.StringGrid1->RowCount(), 6);
    EXPECT_EQ(window.ComboBox1->count(), 0);
    EXPECT_TRUE(window.ComboBox1->currentText().isEmpty());
    EXPECT_FALSE(window.ComboBox1->isEditable());

    // The sizes are those of Image2 and Image3 in the layout test, and the two tests have to
    // change together.
    EXPECT_EQ(window.Image2->Canvas().Bitmap(), test::BlankFrame(248, 122));
    EXPECT_EQ(window.Image3->Canvas().Bitmap(), test::BlankFrame(257, 135));

    EXPECT_EQ(window.Chart1->toolTip(),
              QStringLiteral("Spauskite dešinį pėlės klavišą atvaizdo išsaugojimui"));
    EXPECT_FALSE(window.Chart1->chart()->legend()->isVisible());
    EXPECT_TRUE(window.Chart1->chart()->title().isEmpty());
    EXPECT_EQ(window.Chart1->chart()->plotAreaBackgroundBrush().color(), QColor(Qt::white));
    EXPECT_EQ(window.Series1->color(), QColor(Qt::red));
    EXPECT_FALSE(window.Series1->pointsVisible());
    EXPECT_EQ(window.Series1->count(), 0);
    // The two exports first; after them, apart, the views for a class, off at first, the
    // function's own waiting for a run that can show it, the replay for a run that has ended.
    ASSERT_EQ(window.PopupMenu1->actions().size(), 6);
    EXPECT_EQ(window.PopupMenu1->actions()[0], window.SaugotiBMPformatu1);
    EXPECT_EQ(window.PopupMenu1->actions()[1], window.SaugotiJPGformatu1);
    EXPECT_TRUE(window.PopupMenu1->actions()[2]->isSeparator());
    EXPECT_EQ(window.PopupMenu1->actions()[3], window.RodytiGeriausia1);
    EXPECT_FALSE(window.RodytiGeriausia1->isChecked());
    EXPECT_EQ(window.PopupMenu1->actions()[4], window.FunkcijosVaizdas1);
    EXPECT_FALSE(window.FunkcijosVaizdas1->isChecked());
    EXPECT_FALSE(window.FunkcijosVaizdas1->isEnabled());
    EXPECT_EQ(window.PopupMenu1->actions()[5], window.Pakartoti1);
    EXPECT_FALSE(window.Pakartoti1->isEnabled());
    EXPECT_FALSE(window.Series2->isVisible());
    // The ampersand marks the letter that chooses the item from the keyboard; it is part of the
    // text compared.
    EXPECT_EQ(window.SaugotiBMPformatu1->text(), QStringLiteral("Saugoti &BMP formatu"));
    EXPECT_EQ(window.SaugotiJPGformatu1->text(), QStringLiteral("Saugoti &JPG formatu"));
}

TEST_F(ResultsWindow, SevenVariablesFillTheSelectorAndKeepRowsBeyondTheVisibleFive)
{
    window.Trace().N = 7;
    window.FormShow();
    ASSERT_EQ(window.ComboBox1->count(), 7);
    // Coordinate k is item k - 1 of the selector but row k of the grid, whose row 0 holds the
    // headings. Rows 6 and 7 lie beyond the six that RowCount gives, yet their labels can still be
    // read.
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(window.ComboBox1->itemText(k - 1), QString::number(k));
        EXPECT_EQ(window.StringGrid1->Cell(0, k), QStringLiteral("X%1").arg(k));
    }
    EXPECT_EQ(window.ComboBox1->currentText(), QStringLiteral("1"));
    EXPECT_EQ(window.StringGrid1->RowCount(), 6) << "the grid never grows";
    EXPECT_EQ(window.Image2->Canvas().Bitmap(), test::BlankFrame(248, 122))
        << "choosing coordinate 1 does not draw the projection";

    // A second FormShow must replace the earlier items, not add to them; with no variables the
    // selector ends up empty.
    window.Trace().N = 0;
    window.FormShow();
    EXPECT_EQ(window.ComboBox1->count(), 0);
}

TEST_F(ResultsWindow, ReadoutsUseTheUsersDecimalSeparator)
{
    // The values cover the forms a number can take: -3 has no separator, 1e-7 and the seventeen
    // digits of 17960000000000000 go over to an exponent, and 2/3 is rounded to fifteen digits.
    const double current[] = {1.25, -3.0, 1e-7};
    const double best[] = {0.5, 17960000000000000.0, 2.0 / 3.0};
    window.ReportCurrent(-0.75, current, 3);
    window.ReportBest(0.125, best, 3);
    EXPECT_EQ(window.Edit2->text(), QStringLiteral("-0,75"));
    EXPECT_EQ(window.Edit1->text(), QStringLiteral("0,125"));
    const char* currentTexts[] = {"1,25", "-3", "1E-7"};
    const char* bestTexts[] = {"0,5", "1,796E16", "0,666666666666667"};
    for (int k = 1; k <= 3; ++k) {
        // Column 2 holds the current point and column 1 the best one, with coordinate k in row k.
        EXPECT_EQ(window.StringGrid1->Cell(2, k), QString::fromUtf8(currentTexts[k - 1])) << k;
        EXPECT_EQ(window.StringGrid1->Cell(1, k), QString::fromUtf8(bestTexts[k - 1])) << k;
    }
    // ShowCurrentValue changes only the value in Edit2; the coordinates in the grid stay those of
    // the last ReportCurrent.
    window.ShowCurrentValue(4.0);
    EXPECT_EQ(window.Edit2->text(), QStringLiteral("4"));
    EXPECT_EQ(window.StringGrid1->Cell(2, 1), QStringLiteral("1,25")) << "the grid stays";
}

TEST_F(ResultsWindow, EachMethodSetsItsCaption)
{
    struct Case {
        Method method;
        const char* caption;
    };
    // The captions of a run are written without the letter š that the window's first title has,
    // and they are compared exactly.
    for (const Case& c : {Case{Method::Mig1, "Isvedimas Mig1"}, Case{Method::Exkor, "Isvedimas Exkor"},
                          Case{Method::Bayes, "Isvedimas Bayes"},
                          Case{Method::Lpmin, "Isvedimas Lpmin"}}) {
        TIsvedimas run(errors, boxes, '.');
        run.Trace().N = 3;
        // FormShow is not called here: BeginRun itself must fill the selector with the three
        // variables.
        run.BeginRun(c.method);
        EXPECT_EQ(run.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(run.ComboBox1->count(), 3);
        run.EndRun();
    }
}

// The window as the main window shows it: an MDI child of its own size.
class ResultsChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        area.resize(800, 600);
        area.show();
        // Created on the heap because addSubWindow hands the window to its frame, and closing has
        // to be able to delete it.
        auto* window = new TIsvedimas(errors, boxes, '.');
        results = window;
        frame = area.addSubWindow(window);
        frame->show();
        QCoreApplication::processEvents();
    }

    // Deferred deletions wait for an event loop that a test does not return to, so they are
    // delivered here explicitly, for all receivers.
    static void Destroyed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Declared before area so that they are destroyed after it: windows still in the area were
    // given both of them.
    test::RecordingErrors errors;
    test::RecordingPresenter boxes;
    QMdiArea area;
    // QPointer turns null when its object is deleted, which is how the tests can tell that the
    // window has gone.
    QPointer<TIsvedimas> results;
    QPointer<QMdiSubWindow> frame;
};

TEST_F(ResultsChild, ExitButtonClosesAndDestroysTheWindow)
{
    results->BitBtn1->click();
    Destroyed();
    EXPECT_TRUE(results.isNull());
    EXPECT_TRUE(frame.isNull());
}

TEST_F(ResultsChild, CloseAskedForDuringARunWaitsUntilTheRunHasReturned)
{
    results->Trace().N = 3;
    results->BeginRun(Method::Exkor);
    // The close is asked for both ways, by the window's own button and by its frame, and neither
    // may take effect during the run.
    results->BitBtn1->click();
    frame->close();
    // Carries out any deletion already pending, so that one scheduled too early would show in the
    // next check.
    Destroyed();
    ASSERT_FALSE(results.isNull());
    EXPECT_TRUE(results->isVisible());
    // No further close is asked for: EndRun alone must complete the one that was put off.
    results->EndRun();
    Destroyed();
    EXPECT_TRUE(results.isNull());
}

}  // namespace
}  // namespace sodrava
