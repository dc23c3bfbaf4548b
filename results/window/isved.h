#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

#include "app/Progress.h"
#include "widgets/HeldClose.h"
#include "widgets/QtMessages.h"
#include "widgets/Question.h"
#include "app/SearchTrace.h"
#include "app/StopRequest.h"
#include "results/window/ProgressPlots.h"
#include "results/window/SaveDialog.h"
#include "results/window/SeriesFeed.h"

class QAction;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QMenu;
class QPushButton;

namespace sodrava {

// What a stopped run's window and the main window's status bar say of it.
QString StoppedRunText(int trials);
// What they say of a run that made all its trials.
QString FinishedRunText(int trials);

// Whether the next results windows open "Funkcijos vaizdas" with a run that it can show.
bool FunctionViewChosen();
void ChooseFunctionView(bool chosen);

class FunctionView;
class PaceBar;
class Panel;
class PlotImage;
class RunInputGate;
class StringGrid;
class TrialPace;

// The results window of one run: readouts, value plot, projection plot and chart, drawn live
// through the progress interface. It owns the run's trace.
class TIsvedimas : public QWidget, public ProgressView {
    Q_OBJECT
public:
    // Client area of the window as laid out.
    static constexpr int kClientWidth = 536, kClientHeight = 353;

    // decimalSeparator: the user's, for the readouts; messages: the export's information boxes.
    TIsvedimas(ErrorSink& errors, MessagePresenter& messages, char decimalSeparator,
               QWidget* parent = nullptr);
    ~TIsvedimas() override;

    SearchTrace& Trace() { return trace_; }
    const SearchTrace& Trace() const { return trace_; }
    // Asked for by Esc in the window or by "Sustabdyti" while the run goes on.
    const StopRequest& Stop() const { return stop_; }

    // The run replays run `run` of a comparison: the caption says which.
    void SetReplayedRun(int run) { replayedRun_ = run; }
    // The run to come shows its trials at a chosen speed (TrialPace), with the controls of the
    // pace in place of the window's end line while it goes on.
    void PaceTrials(int speed);
    TrialPace* Pace() const { return pace_.get(); }
    void BeginRun(Method method) override;
    void ReportCurrent(double value, const double* point, int n) override;
    void ReportBest(double value, const double* point, int n) override;
    void ShowCurrentValue(double value) override;
    void Isvesk_Reiksme(const double* values, int scale, int last) override;
    void Isvesk_Min_Reiksme(const double* values, int scale, int index) override;
    void Isvesk_XProj(const double* lower, const double* upper, const double* point, int scale,
                      int index) override;
    void ComboBox1Change() override;
    void WhileWaiting() override { KeepResponsive(); }
    void Isvesk_XProj_N();

    // Grid rows X1..XN and the selector 1..N, coordinate 1 chosen; the projection is not drawn.
    void FormShow();
    // The run is over (or failed): its last state is painted now, the input that came during it
    // is dropped, and a close asked for while it ran takes place.
    void EndRun();
    // Why the run was refused or ended early, kept in the window's status line.
    void ShowEndReason(const QString& reason);
    // Who answers before a program's function view opens (by default a box over the window).
    void UseQuestions(Question& questions) { questions_ = &questions; }

    QSize sizeHint() const override { return {kClientWidth, kClientHeight}; }

    Panel* Panel1;
    Panel* Panel2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;  // "Sustabdyti", shown while the run goes on
    QLabel* Label4;        // the mark of a stopped run, shown after it
    PaceBar* PaceBar1 = nullptr;  // a paced run's, in Label4's place while it goes on
    Panel* Panel3;
    Panel* Panel7;
    Panel* Panel9;
    QLabel* Label3;
    QComboBox* ComboBox1;
    PlotImage* Image2;
    Panel* Panel8;
    Panel* Panel12;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    StringGrid* StringGrid1;
    Panel* Panel4;
    Panel* Panel5;
    Panel* Panel10;
    PlotImage* Image3;
    Panel* Panel6;
    QChartView* Chart1;
    QLineSeries* Series1;
    QLineSeries* Series2;  // the best so far, shown with RodytiGeriausia1
    QMenu* PopupMenu1;
    QAction* SaugotiBMPformatu1;
    QAction* SaugotiJPGformatu1;
    QAction* RodytiGeriausia1;  // after the two: the best so far, a legend, axis titles, the count
    QAction* FunkcijosVaizdas1;    // "Funkcijos vaizdas", once a run begins that it can draw
    QAction* Pakartoti1;           // "Pakartoti žingsniais", once a run has made all its trials
    SaveDialog SaveDialog1{this};  // shared by both items: it keeps the chosen name

signals:
    // Pakartoti1: the run again, its trials shown one at a time.
    void ReplayAsked();

public slots:
    void BitBtn1Click();
    // The chart's right-click menu: save the picture as BMP or as JPEG.
    void SaugotiBMPformatu1Click();
    void SaugotiJPGformatu1Click();
    // Series1 receives the points that wait (also before the chart is saved).
    void FlushSeries();
    // The chart for a class: the best so far beside the values, a legend, axis titles and the
    // trial count; the choice is kept for the next windows.
    void ShowBestSoFar(bool shown);
    // "Funkcijos vaizdas" of this run opened or closed; the choice is kept for the next windows.
    void ShowFunctionView(bool shown);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void BuildTopBand();
    void BuildBottomBand();
    void BuildChart();
    int ChosenCoordinate() const;
    double FlatThreshold() const;
    void ShowReadout(QLineEdit* box, int column, double value, const double* point, int n);
    // The "repaint at once" of the point markers, at most once per screen refresh.
    void RequestRepaint(Repaint what);
    void RepaintNow(Repaint what);
    void ScheduleSeriesFlush();
    // While a run goes: paints and the stop reach the screen every few trials' time.
    void KeepResponsive();
    void RequestStop();
    // What is drawn so far, on screen now.
    void ShowAll();
    // For a method that marks no points itself, the trials counted so far join the projection.
    void ProjectCountedTrials();

    ErrorSink& errors_;
    MessagePresenter& messages_;
    char decimalSeparator_;
    SearchTrace trace_;
    StopRequest stop_;
    std::optional<Method> method_;
    std::optional<int> replayedRun_;
    ValuePlot valuePlot_;
    std::unique_ptr<SeriesFeed> series_;
    bool flushScheduled_ = false;
    QElapsedTimer sinceFlush_;
    QElapsedTimer sinceRepaint_;
    Repaint heldRepaint_ = Repaint::None;
    bool marksPoints_ = false;
    int projected_ = 0;
    HeldClose run_;
    std::unique_ptr<RunInputGate> gate_;
    std::unique_ptr<TrialPace> pace_;
    QElapsedTimer sinceDelivery_;
    QuestionBox ownQuestions_{this};
    Question* questions_ = &ownQuestions_;
    QPointer<FunctionView> functionView_;
};

}  // namespace sodrava
