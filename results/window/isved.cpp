/*
 * Shows a search for a function's least value while it is still running, as two number boxes, a
 * grid of coordinates, two drawn pictures and a chart. BeginRun prepares the window and opens the
 * input gate, the reporting methods then draw what each trial brings, and EndRun shows whatever
 * was held back and closes the window if that is due. The reports come from inside the
 * computation, so repaints and event delivery are rationed by elapsed time. Chart points wait in
 * series_ until FlushSeries, while the projection, the function view and the closing text read the
 * shared trace_.
 */
#include "results/window/isved.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <string>

#include "widgets/RunInput.h"
#include "contours/Slice.h"
#include "contours/window/FunctionView.h"
#include "language/window/QtTr.h"
#include "numerics/EscapedText.h"
#include "functions/Catalogue.h"
#include "params/NumberText.h"
#include "results/window/ChartExport.h"
#include "widgets/DesktopSettings.h"
#include "widgets/Faces.h"
#include "numerics/FloatFlags.h"
#include "widgets/Panel.h"
#include "results/window/PaceBar.h"
#include "results/window/PlotImage.h"
#include "results/window/ReadoutText.h"
#include "results/window/StringGrid.h"
#include "results/window/TrialPace.h"
#include "numerics/Gap.h"

namespace sodrava {

namespace {

// Least time between repaints asked for through RequestRepaint, about 60 a second.
constexpr qint64 kScreenRefreshMs = 16;
// Well inside the 100 ms a stop may take, and rare enough to cost the run nothing.
constexpr qint64 kDeliveryMs = 40;
// At most about four scheduled chart updates a second during a run.
constexpr qint64 kChartRefreshMs = 250;
const QString kBestSoFarKey = QStringLiteral("bestSoFar");
const QString kFunctionViewKey = QStringLiteral("functionView");

QLabel* NewLabel(const QString& caption, QWidget* parent, int left, int top)
{
    auto* label = new QLabel(caption, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// Beside the results window where the screen has room, else over its right part.
QPoint FunctionViewPlace(const QWidget& results, const QSize& size)
{
    const QPoint corner = results.mapToGlobal(QPoint(results.width() + 12, 0));
    const QScreen* screen = results.screen();
    if (!screen)
        return corner;
    const QRect area = screen->availableGeometry();
    // The inner max keeps the upper bound from falling below the lower one when the view is larger
    // than the screen, which std::clamp does not allow. On an area from 0 to 1919, a view 600 wide
    // wanted at x 1500 is moved to 1319.
    return {
        std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() - size.width())),
        std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() - size.height()))};
}

}  // namespace

QString StoppedRunText(int trials)
{
    return QTrN(trials, "Skaičiavimas sustabdytas po %1 bandymo",
                "Skaičiavimas sustabdytas po %1 bandymų", "Skaičiavimas sustabdytas po %1 bandymų")
        .arg(trials);
}

QString FinishedRunText(int trials)
{
    return QTrN(trials, "Baigta: %1 bandymas", "Baigta: %1 bandymai", "Baigta: %1 bandymų")
        .arg(trials);
}

bool FunctionViewChosen() { return DesktopSettings().value(kFunctionViewKey, false).toBool(); }

void ChooseFunctionView(bool chosen) { DesktopSettings().setValue(kFunctionViewKey, chosen); }

TIsvedimas::TIsvedimas(ErrorSink& errors, MessagePresenter& messages, char decimalSeparator,
                       QWidget* parent)
    : QWidget(parent), errors_(errors), messages_(messages), decimalSeparator_(decimalSeparator)
{
    setWindowTitle(QTr("Išvedimas"));
    // Set before the bands are built, since BuildChart derives the fonts of the axes and the
    // legend from font().
    setFont(LayoutSans(11));
    resize(kClientWidth, kClientHeight);

    Panel1 = new Panel(this, Bevel::Raised);
    Panel1->setGeometry(rect());
    Panel2 = new Panel(Panel1, Bevel::Lowered, Bevel::Lowered);
    Panel1->Arrange(Panel2, Align::Bottom, 37);
    BitBtn1 = new QPushButton(QTr("Išeiti"), Panel2);
    BitBtn1->setGeometry(450, 7, 75, 25);
    BitBtn2 = new QPushButton(QTr("Sustabdyti"), Panel2);
    BitBtn2->setGeometry(370, 7, 75, 25);
    BitBtn2->hide();
    Label4 = new QLabel(Panel2);
    Label4->setGeometry(10, 10, 355, 17);
    Label4->hide();
    BuildTopBand();
    BuildBottomBand();

    connect(BitBtn1, &QPushButton::clicked, this, &TIsvedimas::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TIsvedimas::RequestStop);
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { Guarded(errors_, [this] { ComboBox1Change(); }); });
    FormCreate();
    // Comes last because it works on the chart, both series, the feed and the menu entry that
    // BuildChart made.
    ShowBestSoFar(DesktopSettings().value(kBestSoFarKey, false).toBool());
}

TIsvedimas::~TIsvedimas()
{
    // Before the trace it reads goes, and without taking back the user's choice.
    delete functionView_.data();
}

void TIsvedimas::BuildTopBand()
{
    Panel3 = new Panel(Panel1, Bevel::Raised);
    Panel1->Arrange(Panel3, Align::Top, 151);

    Panel7 = new Panel(Panel3, Bevel::Raised, Bevel::Lowered);
    Panel3->Arrange(Panel7, Align::Client);
    Panel9 = new Panel(Panel7, Bevel::Raised, Bevel::None, QTr("Taško projekcija"));
    Panel7->Arrange(Panel9, Align::Top, 23);
    Label3 = new QLabel(QStringLiteral("X"), Panel9);
    QFont bold = Label3->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    Label3->setFont(bold);
    Label3->setGeometry(179, 2, 10, 16);
    ComboBox1 = new QComboBox(Panel9);
    ComboBox1->setEditable(false);
    ComboBox1->setGeometry(192, 1, 48, 21);
    Image2 = new PlotImage(Panel7);
    Panel7->Arrange(Image2, Align::Client);

    Panel8 = new Panel(Panel3, Bevel::Raised, Bevel::Lowered);
    Panel3->Arrange(Panel8, Align::Right, 280);
    Panel12 = new Panel(Panel8, Bevel::Raised, Bevel::None, QTr("Skaitinės reiksmės"));
    Panel8->Arrange(Panel12, Align::Top, 24);
    Label1 = NewLabel(QTr("Minimali reikšmė:"), Panel8, 9, 33);
    Edit1 = new QLineEdit(QStringLiteral("Edit1"), Panel8);
    Edit1->setGeometry(14, 48, 84, 21);
    Label2 = NewLabel(QTr("Einama reikšmė:"), Panel8, 10, 75);
    Edit2 = new QLineEdit(QStringLiteral("Edit2"), Panel8);
    Edit2->setGeometry(13, 90, 85, 21);
    // Six rows are the heading and five coordinates; further coordinates are kept unseen and can
    // still be copied. The columns need 170 + 2 grid lines + 4 of frame = 176 pixels of the 173
    // given, so TextRect trims the last one.
    StringGrid1 = new StringGrid(Panel8, {56, 59, 55}, {16, 17, 16, 16, 16, 16});
    StringGrid1->setGeometry(101, 34, 173, 107);
}

void TIsvedimas::BuildBottomBand()
{
    Panel4 = new Panel(Panel1, Bevel::Raised);
    Panel1->Arrange(Panel4, Align::Client);

    Panel5 = new Panel(Panel4, Bevel::Raised, Bevel::Lowered);
    Panel4->Arrange(Panel5, Align::Left, 261);
    Panel10 = new Panel(Panel5, Bevel::Raised, Bevel::None, QTr("Funkcijos reikšmė"));
    Panel5->Arrange(Panel10, Align::Top, 22);
    Image3 = new PlotImage(Panel5);
    Panel5->Arrange(Image3, Align::Client);

    Panel6 = new Panel(Panel4, Bevel::Raised, Bevel::Lowered);
    Panel4->Arrange(Panel6, Align::Client);
    BuildChart();
    Panel6->Arrange(Chart1, Align::Client);
}

void TIsvedimas::BuildChart()
{
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);

    Series1 = new QLineSeries;
    Series1->setPen(QPen(Qt::red, 1));
    Series1->setPointsVisible(false);
    Series1->setPointLabelsVisible(false);
    Series1->setName(QTr("Reikšmės"));
    chart->addSeries(Series1);
    auto* axisX = new QValueAxis;
    auto* axisY = new QValueAxis;
    for (QValueAxis* axis : {axisX, axisY})
        axis->setLabelsFont(font());
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    // A series can be attached only to an axis of its own chart, so both are added to the chart
    // first.
    Series1->attachAxis(axisX);
    Series1->attachAxis(axisY);
    // The feed gets bare pointers. The chart owns the series and axes once they are added, so they
    // last as long as Chart1 keeps the chart.
    series_ = std::make_unique<SeriesFeed>(Series1, axisX, axisY);
    Series2 = new QLineSeries;
    Series2->setPen(QPen(QColor(0, 70, 200), 2));
    Series2->setName(QTr("Geriausia iki šiol"));
    chart->addSeries(Series2);
    Series2->attachAxis(axisX);
    Series2->attachAxis(axisY);
    series_->FeedBest(Series2);
    chart->legend()->setAlignment(Qt::AlignBottom);
    QFont small = font();
    small.setPixelSize(9);
    chart->legend()->setFont(small);
    axisX->setTitleFont(small);
    axisY->setTitleFont(small);
    axisX->setTitleText(QTr("Bandymas"));
    axisY->setTitleText(QTr("Reikšmė"));

    Chart1 = new QChartView(chart, Panel6);  // the view owns the chart
    Chart1->setToolTip(QTr("Spauskite dešinį pėlės klavišą atvaizdo išsaugojimui"));
    Chart1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    SaugotiBMPformatu1 = PopupMenu1->addAction(QTr("Saugoti &BMP formatu"));
    SaugotiJPGformatu1 = PopupMenu1->addAction(QTr("Saugoti &JPG formatu"));
    PopupMenu1->addSeparator();
    RodytiGeriausia1 = PopupMenu1->addAction(QTr("Rodyti &geriausią iki šiol"));
    RodytiGeriausia1->setCheckable(true);
    connect(RodytiGeriausia1, &QAction::toggled, this, &TIsvedimas::ShowBestSoFar);
    FunkcijosVaizdas1 = PopupMenu1->addAction(QTr("&Funkcijos vaizdas"));
    FunkcijosVaizdas1->setCheckable(true);
    FunkcijosVaizdas1->setChecked(FunctionViewChosen());
    FunkcijosVaizdas1->setEnabled(false);
    // Bound to triggered, which setChecked does not emit: code can set or clear the tick without
    // opening a view or storing a choice.
    connect(FunkcijosVaizdas1, &QAction::triggered, this, &TIsvedimas::ShowFunctionView);
    Pakartoti1 = PopupMenu1->addAction(QTr("&Pakartoti žingsniais"));
    Pakartoti1->setEnabled(false);
    connect(Pakartoti1, &QAction::triggered, this, &TIsvedimas::ReplayAsked);
    connect(Chart1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Chart1->mapToGlobal(at)); });
    connect(SaugotiBMPformatu1, &QAction::triggered, this, &TIsvedimas::SaugotiBMPformatu1Click);
    connect(SaugotiJPGformatu1, &QAction::triggered, this, &TIsvedimas::SaugotiJPGformatu1Click);
}

void TIsvedimas::FormCreate()
{
    Image2->CreateBitmap();
    Image3->CreateBitmap();
    StringGrid1->SetCell(0, 0, QTr("Taškas"));
    StringGrid1->SetCell(1, 0, QTr("M.Reikšmė"));
    StringGrid1->SetCell(2, 0, QTr("E.Reikšmė"));
    ComboBox1->clear();
}

void TIsvedimas::FormShow()
{
    ComboBox1->clear();
    // Coordinates count from 1: coordinate k stands in grid row k, under the heading, and at index
    // k - 1 of the list.
    for (int k = 1; k <= trace_.N; ++k) {
        const QString number = QString::number(k);
        StringGrid1->SetCell(0, k, QStringLiteral("X") + number);
        ComboBox1->addItem(number);
    }
    // activated is emitted for the user's choices only, so filling the list and picking the first
    // entry start no redraw.
    if (ComboBox1->count() > 0)
        ComboBox1->setCurrentIndex(0);
}

void TIsvedimas::BeginRun(Method method)
{
    const FloatFlagsGuard textLayout;
    method_ = method;
    // The projection starts afresh: no trial is drawn yet, and the method has not shown that it
    // marks its own points.
    marksPoints_ = false;
    projected_ = 0;
    run_.BeginRun();
    stop_.Reset();
    BitBtn2->show();
    BitBtn2->setFocus();  // Esc reaches the window at once
    // From here until EndRun a non-null gate_ also means that a run is on: event delivery, the
    // pace of chart updates and the projection of counted trials all depend on it.
    gate_ = std::make_unique<RunInputGate>(this, BitBtn2, [this] { RequestStop(); });
    QString caption = QTr(TraitsOf(method).caption);
    if (!trace_.FunctionTitle.empty())
        caption += QStringLiteral(" — ") + QString::fromStdString(trace_.FunctionTitle);
    if (replayedRun_)
        caption += QTr(", paleidimas %1").arg(*replayedRun_);
    setWindowTitle(caption);
    if (trace_.FStar)
        series_->ShowLevel(*trace_.FStar);
    FormShow();
    FunkcijosVaizdas1->setEnabled(SliceOffered(trace_.Function, trace_.N));
    // A program's view costs calls: it opens only when asked for in this window.
    const bool asked = FunkcijosVaizdas1->isEnabled() && SliceCallsProgram(*trace_.Function);
    // Clears the tick but leaves the stored choice alone, so a later run on another kind of
    // function can still open its view by itself.
    if (asked)
        FunkcijosVaizdas1->setChecked(false);
    else if (FunkcijosVaizdas1->isEnabled() && FunkcijosVaizdas1->isChecked())
        ShowFunctionView(true);
    // The window shows whole before the first trial, however long the trials take.
    RepaintNow(Repaint::Window);
    gate_->Deliver();
    sinceDelivery_.start();
}

void TIsvedimas::PaceTrials(int speed)
{
    // Called by BeforeTrial at most once for each trial held back, and not at all when the trial
    // may go on at once.
    pace_ = std::make_unique<TrialPace>(speed, [this] {
        // Held between two trials: the one just made is in every plot.
        ProjectCountedTrials();
        ShowAll();
    });
    PaceBar1 = new PaceBar(*pace_, Panel2);
    // Lies over the place of Label4, which is why EndRun hides the bar before it shows the label.
    PaceBar1->setGeometry(8, 7, 357, 25);
    PaceBar1->show();
}

void TIsvedimas::RequestStop()
{
    // Waking only ends the wait. BeforeTrial then finds the request in its loop condition and
    // returns; without the wake a paused run would sit there until a step or a resume.
    stop_.Request();
    if (pace_)
        pace_->Wake();
}

void TIsvedimas::ShowAll()
{
    // The chart is brought up to date even when no repaint was held back, since its points wait
    // apart from the pictures.
    FlushSeries();
    if (heldRepaint_ != Repaint::None)
        RepaintNow(heldRepaint_);
}

void TIsvedimas::KeepResponsive()
{
    // Does nothing outside a run. The clock restarts after the delivery, so time spent in event
    // handlers does not count towards the next 40 ms.
    if (gate_ && sinceDelivery_.elapsed() >= kDeliveryMs) {
        gate_->Deliver();
        sinceDelivery_.start();
    }
}

void TIsvedimas::EndRun()
{
    // Shown while the gate still stands; then the last input is delivered and the gate goes. From
    // there on, a scheduled chart update no longer waits its 250 ms.
    ShowAll();
    if (gate_) {
        gate_->Deliver();
        gate_.reset();
    }
    BitBtn2->hide();
    if (PaceBar1)
        PaceBar1->hide();
    {
        const FloatFlagsGuard textLayout;
        Label4->setText(trace_.Stopped ? StoppedRunText(trace_.TrialCount)
                                       : FinishedRunText(trace_.TrialCount));
        Label4->setToolTip({});
        Label4->show();
    }
    // Last of all, as nothing after it may touch a window that is closing.
    if (run_.EndRun())
        BitBtn1Click();
}

void TIsvedimas::ShowEndReason(const QString& reason)
{
    const FloatFlagsGuard textLayout;
    // Line breaks become single spaces for the one-line label, while the tool tip keeps the reason
    // as given. EndRun writes the same label and clears its tip, so a reason has to be shown after
    // it.
    const QString line = reason.simplified();
    Label4->setText(Label4->fontMetrics().elidedText(line, Qt::ElideRight, Label4->width()));
    Label4->setToolTip(reason);
    Label4->show();
}

void TIsvedimas::ShowReadout(QLineEdit* box, int column, double value, const double* point, int n)
{
    const FloatFlagsGuard textLayout;
    const QString whole = QString::fromStdString(FormatNumber(value, decimalSeparator_));
    // The box gets a form of the number that fits its width, the tool tip the whole one. The
    // cursor goes to the start so that the leading digits are the ones in view.
    box->setText(FittedNumber(value, whole, decimalSeparator_, box->fontMetrics(), TextRoom(*box)));
    box->setCursorPosition(0);
    box->setToolTip(whole);
    // point may be null when n is 0, as ShowCurrentValue passes it; the grid then keeps its former
    // coordinates. Otherwise point[0] goes to row 1.
    for (int k = 1; k <= n; ++k)
        StringGrid1->SetCell(column, k,
                             QString::fromStdString(FormatNumber(point[k - 1], decimalSeparator_)));
}

void TIsvedimas::ReportCurrent(double value, const double* point, int n)
{
    // Every method shows a trial's value first.
    if (pace_)
        pace_->BeforeTrial(stop_);
    ShowReadout(Edit2, 2, value, point, n);
    KeepResponsive();
}

void TIsvedimas::ReportBest(double value, const double* point, int n)
{
    ShowReadout(Edit1, 1, value, point, n);
    if (trace_.FStar) {
        const FloatFlagsGuard textLayout;
        // ShowReadout has just set the tip anew, so the line about f* is added once and does not
        // pile up from trial to trial.
        Edit1->setToolTip(Edit1->toolTip() + QStringLiteral("\nf* = ") +
                          QString::fromStdString(FormatNumber(*trace_.FStar, decimalSeparator_)) +
                          QTr(", skirtumas nuo f* = ") +
                          QString::fromStdString(FormatNumber(Gap(value, *trace_.FStar),
                                                              decimalSeparator_)));
    }
}

void TIsvedimas::ShowCurrentValue(double value)
{
    ShowReadout(Edit2, 2, value, nullptr, 0);
    KeepResponsive();
}

double TIsvedimas::FlatThreshold() const
{
    // Before the first BeginRun there is no method to ask, so the window's own threshold serves.
    return method_ ? TraitsOf(*method_).flatThreshold : kOwnFlatThreshold;
}

void TIsvedimas::Isvesk_Reiksme(const double* values, int scale, int last)
{
    {
        // Runs when the block ends, also if Draw throws: the edge columns are read after the
        // drawing that finds them, and whatever was drawn gets shown.
        const auto show = qScopeGuard([this] {
            Image3->SetEdgeMarks(valuePlot_.EdgeColumns());
            Image3->update();
        });
        valuePlot_.Draw(Image3->Canvas(), values, scale, last, Image3->width(), Image3->height(),
                        FlatThreshold());
    }
    // Append also returns true for points left waiting by earlier calls; ScheduleSeriesFlush
    // ignores the repeats.
    if (series_->Append(values, last))
        ScheduleSeriesFlush();
    if (gate_)
        ProjectCountedTrials();
}

void TIsvedimas::ProjectCountedTrials()
{
    // Stops for the rest of the run once Isvesk_XProj has marked a point, so that no trial is
    // drawn in both ways. It also waits until there is a coordinate to project on.
    if (marksPoints_ || trace_.TrialCount <= projected_ || ComboBox1->count() == 0)
        return;
    PlotCanvas& canvas = Image2->Canvas();
    // Draws only the trials added since the last call: with projected_ at 10 and 13 trials
    // counted, the range handed over is 10 to 13, and projected_ then moves to 13.
    ProjectTrials(canvas, trace_, ChosenCoordinate(), projected_, trace_.TrialCount,
                  Image2->width(), Image2->height());
    canvas.SetPenColour(kBlackPen);
    projected_ = trace_.TrialCount;
    Image2->update();
}

void TIsvedimas::Isvesk_Min_Reiksme(const double* values, int scale, int index)
{
    MarkMinimum(Image3->Canvas(), values, scale, index, Image3->width(), Image3->height());
    Image3->update();
    // A new minimum is painted at once if the method asks for a repaint, not held back like the
    // points of Isvesk_XProj.
    if (const Repaint what = method_ ? TraitsOf(*method_).minimumRepaint : Repaint::None;
        what != Repaint::None)
        RepaintNow(what);
}

void TIsvedimas::Isvesk_XProj(const double* lower, const double* upper, const double* point,
                              int scale, int index)
{
    // Set before ChosenCoordinate, which may throw, so ProjectCountedTrials leaves the picture to
    // the method from the first call on.
    marksPoints_ = true;
    MarkPoint(Image2->Canvas(), lower, upper, point, ChosenCoordinate(), scale, index,
              Image2->width(), Image2->height());
    Image2->update();
    // Points may come faster than the screen can follow, so this goes through the 16 ms limit.
    if (const Repaint what = method_ ? TraitsOf(*method_).pointRepaint : Repaint::None;
        what != Repaint::None)
        RequestRepaint(what);
}

void TIsvedimas::ComboBox1Change() { Isvesk_XProj_N(); }

void TIsvedimas::Isvesk_XProj_N()
{
    // Read first: if the text is no integer this throws with the old picture still whole, and the
    // slot that called hands the error to errors_.
    const int k = ChosenCoordinate();
    {
        const auto show = qScopeGuard([this] { Image2->update(); });
        RedrawProjection(Image2->Canvas(), trace_, k, Image2->width(), Image2->height());
    }
    RepaintNow(Repaint::Window);
    if (gate_) {
        gate_->Deliver();  // the run's input is dropped
    } else {
        const FloatFlagsGuard eventHandlers;
        // Input waits until the redraw has returned.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    Image2->Canvas().SetPenColour(kBlackPen);
}

int TIsvedimas::ChosenCoordinate() const
{
    // An empty list gives an empty text, which is no integer either, so callers that may run
    // before FormShow has filled the list check its count first.
    const std::string text = ComboBox1->currentText().toStdString();
    if (const std::optional<int> k = ParseInteger(text))
        return *k;
    throw Error("'" + EscapedText(text) + "' is not a valid integer value");
}

void TIsvedimas::RequestRepaint(Repaint what)
{
    // The larger request wins, so the order of Repaint's values matters: a window repaint held
    // back is not lost to a later projection. A request 10 ms after the last repaint is held until
    // one comes at 16 ms or later, or until ShowAll.
    heldRepaint_ = std::max(heldRepaint_, what);
    if (!sinceRepaint_.isValid() || sinceRepaint_.elapsed() >= kScreenRefreshMs)
        RepaintNow(heldRepaint_);
}

void TIsvedimas::RepaintNow(Repaint what)
{
    // Every repaint, whichever part it covers, settles the request held so far.
    heldRepaint_ = Repaint::None;
    {
        const FloatFlagsGuard painting;
        // The projection alone is cheap and leaves the chart's points waiting. Any other request
        // brings the chart up to date first and paints the whole window, with its frame if it sits
        // in an MDI area. repaint() paints before it returns, so no event loop is needed in the
        // middle of a run.
        if (what == Repaint::Projection) {
            Image2->repaint();
        } else {
            FlushSeries();
            auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
            (frame ? static_cast<QWidget*>(frame) : this)->repaint();
        }
    }
    // Counted from the end of the repaint, so a slow picture still leaves the run its time.
    sinceRepaint_.start();
}

void TIsvedimas::ScheduleSeriesFlush()
{
    // One update under way is enough: it takes every point that has gathered by the time it runs.
    if (flushScheduled_)
        return;
    flushScheduled_ = true;
    // During a run the chart, the dearest picture, follows a few times a second.
    const qint64 wait =
        gate_ && sinceFlush_.isValid() ? kChartRefreshMs - sinceFlush_.elapsed() : 0;
    const FloatFlagsGuard timerEvents;
    if (wait > 0)
        QTimer::singleShot(wait, this, &TIsvedimas::FlushSeries);
    else
        QMetaObject::invokeMethod(this, &TIsvedimas::FlushSeries, Qt::QueuedConnection);
}

void TIsvedimas::FlushSeries()
{
    // Cleared here because ShowAll, RepaintNow and the exports also call this directly. A timer
    // still running then merely flushes again.
    flushScheduled_ = false;
    series_->Flush();
    sinceFlush_.start();
    // The count in the legend: the small chart has no row to spare for a title.
    const int trials = static_cast<int>(Series1->count());
    Series1->setName(RodytiGeriausia1->isChecked()
                         ? QTr("Reikšmės") + QStringLiteral(" (") +
                               QTrN(trials, "%1 bandymas", "%1 bandymai", "%1 bandymų").arg(trials) +
                               QLatin1Char(')')
                         : QTr("Reikšmės"));
}

void TIsvedimas::ShowBestSoFar(bool shown)
{
    const FloatFlagsGuard chartLayout;
    // Setting the tick emits toggled, which calls this method once more when the state changes.
    // The inner call finds the tick already set, does the whole work and ends; the outer one
    // repeats it with the same values.
    RodytiGeriausia1->setChecked(shown);
    QChart* chart = Chart1->chart();
    Series2->setVisible(shown);
    chart->legend()->setVisible(shown);
    // Smaller ticks leave the titles and the legend their room in the small chart.
    QFont ticks = font();
    if (shown)
        ticks.setPixelSize(9);
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setTitleVisible(shown);
        axis->setLabelsFont(ticks);
    }
    DesktopSettings().setValue(kBestSoFarKey, shown);
    // Renames the series too, as the count of trials belongs in its name only while the legend is
    // shown.
    FlushSeries();
}

void TIsvedimas::ShowFunctionView(bool shown)
{
    const FloatFlagsGuard showing;
    // Asks only when a new view would open and drawing it means calling a program. A refusal takes
    // the tick back without touching the stored choice.
    if (shown && !functionView_ && SliceOffered(trace_.Function, trace_.N) &&
        SliceCallsProgram(*trace_.Function) &&
        !questions_->Ask(FunctionView::ProgramQuestion(trace_.N))) {
        FunkcijosVaizdas1->setChecked(false);
        return;
    }
    FunkcijosVaizdas1->setChecked(shown);
    ChooseFunctionView(shown);
    if (!shown) {
        // An open view reports Closed, whose slot below sets the same tick and choice once more.
        if (functionView_)
            functionView_->close();
        return;
    }
    // The choice is already stored, so it holds for later runs even if there is nothing to show
    // now. A view that is open stays as it is.
    if (functionView_ || !method_ || !SliceOffered(trace_.Function, trace_.N))
        return;
    functionView_ = new FunctionView(trace_, *trace_.Function, *method_, decimalSeparator_,
                                     windowTitle(), this);
    // Closing the view by its own frame counts as switching it off for later runs too.
    connect(functionView_, &FunctionView::Closed, this, [this] {
        FunkcijosVaizdas1->setChecked(false);
        ChooseFunctionView(false);
    });
    functionView_->resize(functionView_->sizeHint());
    // Room for the frame a window manager puts around it, not known before it shows.
    functionView_->move(FunctionViewPlace(*this, functionView_->size() + QSize(24, 48)));
    functionView_->show();
}

void TIsvedimas::BitBtn1Click()
{
    // Inside an MDI area the frame has to go, not just its content; Qt asks the widget within
    // through closeEvent before the frame closes.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void TIsvedimas::SaugotiBMPformatu1Click()
{
    Guarded(errors_, [this] {
        // Points still waiting for the timer must be in the chart before its picture is taken.
        FlushSeries();
        ExportChart(*Chart1, SaveDialog1, PictureFormat::Bmp, messages_);
    });
}

void TIsvedimas::SaugotiJPGformatu1Click()
{
    Guarded(errors_, [this] {
        FlushSeries();
        ExportChart(*Chart1, SaveDialog1, PictureFormat::Jpeg, messages_);
    });
}

// Only the outermost panel follows the window here; the others were arranged within it.
void TIsvedimas::resizeEvent(QResizeEvent*) { Panel1->setGeometry(rect()); }

// run_ decides whether the window may close now; EndRun asks it again once the run is over.
void TIsvedimas::closeEvent(QCloseEvent* event) { run_.Close(event); }

}  // namespace sodrava
