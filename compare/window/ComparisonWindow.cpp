/*
 * Runs a comparison of methods from its settings form and shows the results while they arrive.
 * StartClick builds the plan and its jobs and gives them to Jobs, whose thread posts finished runs
 * to Receive and the end to JobsEnded, so the window's members change only on its own thread.
 * Receive schedules a throttled Redraw, which recomputes the statistics and refreshes selectors,
 * charts and tables in that order. result_.runs and order_ stay parallel, sorted by job index, and
 * jobs_ is non-null exactly while a comparison counts as running. OpenClick fills the same state
 * from a saved folder instead.
 */
#include "compare/window/ComparisonWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <thread>

#include "language/Tr.h"
#include "language/window/QtTr.h"
#include "compare/Charts.h"
#include "app/MethodTraits.h"
#include "compare/Engine.h"
#include "compare/JobList.h"
#include "compare/Journal.h"
#include "compare/OutputFolder.h"
#include "compare/Plan.h"
#include "compare/Report.h"
#include "compare/Summary.h"
#include "compare/Writers.h"
#include "compare/window/ChartFile.h"
#include "compare/window/ChartWidget.h"
#include "compare/window/ColumnHeadings.h"
#include "compare/window/CsvTableModel.h"
#include "compare/window/FolderPrompt.h"
#include "compare/window/GroupSelector.h"
#include "compare/window/SettingsForm.h"
#include "results/window/PaceBar.h"
#include "results/window/TrialPace.h"
#include "language/Tr.h"
#include "numerics/Messages.h"
#include "params/AtomicFile.h"
#include "params/ConfigFile.h"
#include "widgets/DesktopSettings.h"
#include "widgets/RunInput.h"

namespace sodrava {

namespace {

// Pairwise differences at this Holm-corrected level are marked.
constexpr double kSignificance = 0.05;
// A redraw that took t waits at least 4 t before the next one: the window never spends more
// than a fifth of its thread on redrawing while jobs pour in.
constexpr qint64 kRedrawShare = 4;
constexpr int kSizedRows = 100;

// A job's size for the time left: the trials its method is expected to make.
double JobWork(const compare::Job& job)
{
    // At least 1, so that a job whose method expects no trials still moves the work done forward.
    return std::max(1, TraitsOf(job.method).expectedTrials(job.budget, job.lt));
}

MessageBox Information(const std::string& text)
{
    return {text, Tr("Informacija"), MessageButtons::Ok, MessageIcon::Information};
}

// The (function, dim) groups of the summary, in its order.
std::vector<GroupKey> Groups(const compare::ComparisonResult& result)
{
    // The summary has a row per method, so a group comes up several times: three methods on one
    // function and dimension still give one entry. The search is linear, which suits the small
    // number of groups.
    std::vector<GroupKey> groups;
    for (const compare::SummaryRow& row : result.summary)
        if (std::find(groups.begin(), groups.end(), GroupKey{row.function, row.dim}) == groups.end())
            groups.push_back({row.function, row.dim});
    return groups;
}

QTableView* NewTable(CsvTableModel* model, QWidget* parent)
{
    auto* view = new QTableView(parent);
    // The view does not take ownership of the model; the window does, as its parent.
    view->setModel(model);
    // In the order of the files until the user picks a column.
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the header's current indicator, which is why the indicator
    // is set to no column before this.
    view->setSortingEnabled(true);
    view->horizontalHeader()->setSortIndicatorShown(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setDefaultSectionSize(20);
    // Columns sized from the first rows only: a table of thousands of runs stays cheap.
    view->horizontalHeader()->setResizeContentsPrecision(kSizedRows);
    return view;
}

}  // namespace

// The comparison's jobs on their own thread, which hands them to the engine's workers; results
// and the end reach the window through queued calls, which Qt drops once the window is gone.
class ComparisonWindow::Jobs {
public:
    // Opens the trial file first and starts the thread last, so the thread finds the other members
    // ready. The inputs are kept by reference: the caller must not change or destroy them before
    // this object is gone.
    Jobs(ComparisonWindow& window, const std::vector<compare::JobInput>& inputs,
         compare::EngineSettings settings)
        : inputs_(inputs)
    {
        // The engine gets the address of a member, which stays valid because the destructor joins
        // the thread before the members go.
        settings.stop = &stop_;
        // The runs' trials wait in a file of their own, nameless, so that the window holds what
        // it shows; without one they stay in memory.
        try {
            std::map<std::size_t, compare::RunRecord> none;
            // The process id in the name keeps two running programs from using the same file.
            trials_.emplace(std::filesystem::temp_directory_path(), "", none,
                            ".sodrava-comparison." + std::to_string(::getpid()));
            trials_->Unname();
        } catch (const std::exception&) {
            // Also needed when the journal was opened but Unname threw, since trials_ would then
            // still hold it.
            trials_.reset();
        }
        ComparisonWindow* target = &window;
        // Settings are copied into the thread, as the constructor's argument is gone once it
        // returns. The window is passed as a plain pointer and used only as the receiver of queued
        // calls.
        thread_ = std::thread([this, settings, target] {
            compare::EngineOutcome outcome = compare::RunJobs(
                inputs_, settings, [this, target](std::size_t index, compare::RunRecord& record) {
                    // Keep comes before the lambda below copies the record, so the window receives
                    // the record as Keep left it.
                    if (trials_)
                        trials_->Keep(index, record);
                    QMetaObject::invokeMethod(
                        target, [target, index, record] { target->Receive(index, record); },
                        Qt::QueuedConnection);
                });
            // Posted once RunJobs has returned. Qt delivers queued calls to one receiver in the
            // order they were posted, so JobsEnded runs after the Receive calls already in the
            // queue. The shared pointer lets the lambda, whose captures are const, still move the
            // outcome out instead of copying it.
            QMetaObject::invokeMethod(
                target,
                [target, outcome = std::make_shared<compare::EngineOutcome>(std::move(outcome))] {
                    target->JobsEnded(std::move(*outcome));
                },
                Qt::QueuedConnection);
        });
    }
    ~Jobs()
    {
        // The request comes first, or the join would wait for the whole comparison. The join
        // cannot be left out: destroying a running std::thread ends the program.
        stop_.Request();
        thread_.join();
    }
    // The thread holds this object's address, so it can be neither copied nor moved.
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    void Cancel() { stop_.Request(); }
    bool Cancelled() const { return stop_.Requested(); }
    std::shared_ptr<const compare::TrialStore> Trials() const
    {
        // Null when the trial file could not be opened and the trials stay in the records.
        return trials_ ? trials_->Trials() : nullptr;
    }

private:
    const std::vector<compare::JobInput>& inputs_;  // the window's, unchanged while jobs run
    // Set by the window's thread through Cancel or the destructor and read by the engine through
    // settings.stop.
    StopRequest stop_;
    std::optional<compare::Journal> trials_;
    // Declared last and started at the end of the constructor, so the thread never sees a member
    // that is not yet built.
    std::thread thread_;
};

// setup.errors must not be null and has to outlive the window, which keeps a reference to it.
// Without setup.questions the window asks through its own object. The file and folder prompts
// start as the window's own dialogs, and SetPrompts can replace them.
ComparisonWindow::ComparisonWindow(ComparisonWindowSetup setup, QWidget* parent)
    : QWidget(parent),
      errors_(*setup.errors),
      config_(std::move(setup.config)),
      nrfile_(std::move(setup.nrfile)),
      decimalSeparator_(setup.decimalSeparator),
      messages_(setup.messages),
      ownPicturePrompt_(std::make_unique<SaveDialog>(this)),
      ownFolderPrompt_(std::make_unique<FolderDialog>(this)),
      picturePrompt_(ownPicturePrompt_.get()),
      folderPrompt_(ownFolderPrompt_.get()),
      questions_(setup.questions ? setup.questions : &ownQuestions_)
{
    setWindowTitle(QTr("Palyginimas"));
    // A window of its own: inside the main window it could not show all of itself.
    setWindowFlag(Qt::Window);
    // The models come before BuildLayout, which attaches them to its tables.
    summaryModel_ = new CsvTableModel(this);
    testsModel_ = new CsvTableModel(this);
    runsModel_ = new CsvTableModel(this);
    BuildLayout();
    // One start gives one redraw; ScheduleRedraw starts the timer again when more runs arrive.
    redrawTimer_.setSingleShot(true);
    connect(&redrawTimer_, &QTimer::timeout, this, &ComparisonWindow::Redraw);
    // Sets the buttons' first state, so it has to follow BuildLayout, which creates them.
    SetRunning(false);
    RunInputGate::LetThrough(this);
}

ComparisonWindow::~ComparisonWindow()
{
    // The jobs end before the window: nothing reaches it once it is gone.
    jobs_.reset();
}

bool ComparisonWindow::Running() const { return jobs_ != nullptr; }

// An empty answer means the window may close without asking. A running comparison is asked about
// first, whatever has been saved; after that, only runs not yet on disk are worth a question.
QString ComparisonWindow::LeavingQuestion() const
{
    if (Running())
        return QTr("Palyginimas dar vyksta: išeiti?");
    if (!result_.runs.empty() && !saved_)
        return QTr("Palyginimas neišsaugotas: išeiti?");
    return {};
}

// Only the addresses are kept, so both prompts have to outlive the window or be replaced before
// they go.
void ComparisonWindow::SetPrompts(SaveFilePrompt& picture, FolderPrompt& folder)
{
    picturePrompt_ = &picture;
    folderPrompt_ = &folder;
}

// Builds the new plan and inputs in local variables and moves them into the window only after the
// checks. An error on the way, such as an empty choice of methods or a job beyond the limits,
// leaves the comparison on screen as it was.
void ComparisonWindow::StartClick()
{
    if (jobs_)
        return;
    Guarded(errors_, [this] {
        const compare::CompareOptions options = Settings->Options();
        if (options.methods.empty() || options.functions.empty())
            throw Error(Tr("Pasirinkite bent vieną metodą ir bent vieną funkciją."));
        const ConfigFile user(config_, decimalSeparator_);
        compare::ComparisonPlan plan;
        plan.methods = compare::ExpandMethods(options.methods);
        plan.functions = compare::ResolveFunctions(options.functions, options.dims, user);
        plan.runs = options.runs;
        plan.budget = options.budget;
        plan.lt = options.lt;
        compare::RecordInputs(plan, options, nrfile_);
        std::vector<compare::JobInput> inputs = compare::JobInputs(plan.Jobs(), plan.functions);
        compare::CheckJobLimits(inputs);

        // From here on the previous comparison is being replaced. known_ has to be set before
        // Redraw, which passes it to the statistics.
        plan_ = std::move(plan);
        inputs_ = std::move(inputs);
        known_ = plan_.Known();
        result_ = {};
        saved_ = false;
        order_.clear();
        progress_ = ComparisonProgress{0, int(inputs_.size()), 0, 0.0};
        // The same measure that Receive adds for each finished job, so the work done and the total
        // can be compared.
        for (const compare::JobInput& input : inputs_)
            progress_.totalWork += JobWork(input.job);
        clock_.start();
        redrawTimer_.stop();
        // With result_ just emptied, this clears the previous comparison's charts and tables.
        Redraw();
        ShowProgress();
        SetRunning(true);
        compare::EngineSettings settings;
        settings.nrfile = nrfile_;
        settings.workers = options.jobs;
        // Captures its own copy of known_, so the engine's side does not read a member of the
        // window.
        settings.prepare = [known = known_](compare::RunRecord& record) {
            compare::MeasureTargets(record, known);
        };
        // inputs_ must have its final content by now, because Jobs refers to it rather than
        // copying it.
        jobs_ = std::make_unique<Jobs>(*this, inputs_, settings);
        // Receive cannot run before this line: its calls wait in this thread's event queue. Redraw
        // hands the store on each time it replaces result_.
        result_.store = jobs_->Trials();
    });
}

// Only asks the jobs to stop. jobs_ stays until JobsEnded arrives, so the window still counts as
// running and StartClick does nothing meanwhile.
void ComparisonWindow::StopClick()
{
    if (!jobs_)
        return;
    jobs_->Cancel();
    StopButton->setEnabled(false);
    ShowProgress();
}

void ComparisonWindow::JobsEnded(compare::EngineOutcome outcome)
{
    // Read before jobs_ is reset below, as the stop request goes with it.
    const bool cancelled = jobs_ && jobs_->Cancelled();
    std::optional<std::string> failure;
    // The message is put together while inputs_ is at hand and reported at the very end. The index
    // is checked because it comes from the engine.
    if (outcome.failure && outcome.failure->index < inputs_.size())
        failure = compare::JobName(inputs_[outcome.failure->index].job, " N = ", Tr(" paleidimas ")) + ": " + outcome.failure->message;
    // Joins the thread, which has little left to do: posting this call was its last step.
    jobs_.reset();
    // What the engine kept is the result: a run cut short by the stop is not one.
    result_.runs.clear();
    order_.clear();
    progress_.done = 0;
    progress_.trials = 0;
    // Rebuilds what Receive had counted from the engine's own records, skipping jobs that have
    // none. If jobs 0, 2 and 3 of ten have a record, done becomes 3 and order_ {0, 2, 3}.
    for (std::size_t index = 0; index < outcome.records.size(); ++index)
        if (outcome.records[index]) {
            ++progress_.done;
            progress_.trials += outcome.records[index]->Trials();
            result_.runs.push_back(std::move(*outcome.records[index]));
            order_.push_back(index);
        }
    // A redraw still waiting would only repeat the one made here.
    redrawTimer_.stop();
    Redraw();
    ShowProgress();
    // Appended after ShowProgress, which writes the whole text anew and, with jobs_ gone, no
    // longer mentions a stop.
    if (cancelled)
        JobProgressText->setText(JobProgressText->text() + QTr(" · sustabdyta"));
    SetRunning(false);
    // Reported last, when the results are shown and the buttons are usable again.
    if (failure)
        errors_.Report(Error(*failure));
    emit Finished();
}

// Refusing the question leaves the window open and the jobs running. With nothing running and
// nothing unsaved the question is empty and the window closes at once.
void ComparisonWindow::closeEvent(QCloseEvent* event)
{
    if (const QString question = LeavingQuestion();
        !question.isEmpty() && !questions_->Ask(question)) {
        event->ignore();
        return;
    }
    // Closed is stopped: the jobs end here, not whenever the window happens to be deleted.
    jobs_.reset();
    event->accept();
    if (parentWidget())  // opened by the main window
        DesktopSettings().setValue(kSizeKey, size());
}

// Creates the widgets, settings column on the left and tabs on the right, and connects them at the
// end. The configuration is read first because the settings form is built from it.
void ComparisonWindow::BuildLayout()
{
    const ConfigFile config(config_, decimalSeparator_);
    auto* layout = new QHBoxLayout(this);
    // The settings scroll where the window is too low for them; their column keeps one width
    // whatever the tab beside it asks for.
    auto* settingsArea = new QScrollArea(this);
    settingsArea->setWidgetResizable(true);
    settingsArea->setFrameShape(QFrame::NoFrame);
    settingsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget(settingsArea);
    auto* left = new QVBoxLayout(column);
    left->setContentsMargins(0, 0, 0, 0);
    Settings = new SettingsForm(config, column);
    left->addWidget(Settings, 1);
    auto* buttons = new QHBoxLayout;
    StartButton = new QPushButton(QTr("Pradėti"), column);
    StopButton = new QPushButton(QTr("Sustabdyti"), column);
    buttons->addWidget(StartButton);
    buttons->addWidget(StopButton);
    left->addLayout(buttons);
    SaveDataButton = new QPushButton(QTr("Išsaugoti duomenis…"), column);
    SaveChartButton = new QPushButton(QTr("Išsaugoti grafiką…"), column);
    OpenButton = new QPushButton(QTr("Atidaryti palyginimą…"), column);
    SaveReportButton = new QPushButton(QTr("Išsaugoti ataskaitą…"), column);
    left->addWidget(SaveDataButton);
    left->addWidget(OpenButton);
    left->addWidget(SaveReportButton);
    left->addWidget(SaveChartButton);
    // The picture's logical size and, for PNG, its pixels per unit.
    auto* picture = new QHBoxLayout;
    PictureWidth = new QSpinBox(column);
    PictureHeight = new QSpinBox(column);
    for (QSpinBox* box : {PictureWidth, PictureHeight})
        box->setRange(200, 4000);
    // The boxes start from PictureSize's own defaults, so those are kept in one place.
    PictureWidth->setValue(int(PictureSize{}.width));
    PictureHeight->setValue(int(PictureSize{}.height));
    PictureScale = new QDoubleSpinBox(column);
    PictureScale->setRange(0.5, 8.0);
    PictureScale->setSingleStep(0.5);
    PictureScale->setDecimals(1);
    PictureScale->setValue(PictureSize{}.scale);
    PictureScale->setSuffix(QStringLiteral("×"));
    PictureScale->setToolTip(QTr("PNG taškų skaičius vienam vienetui"));
    picture->addWidget(PictureWidth);
    picture->addWidget(new QLabel(QStringLiteral("×"), column));
    picture->addWidget(PictureHeight);
    picture->addWidget(PictureScale);
    left->addLayout(picture);
    settingsArea->setWidget(column);
    // With the horizontal scroll bar off, the area has to be as wide as its content plus the
    // vertical bar, or the bar would cover the settings when it appears. The size hint counts the
    // widgets added so far, so this follows the last of them.
    settingsArea->setFixedWidth(column->sizeHint().width() +
                                settingsArea->verticalScrollBar()->sizeHint().width());
    settingsArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    layout->addWidget(settingsArea, 0);
    // Tall enough for all the settings; a screen too low for that bounds it (TBayes).
    const QMargins margins = layout->contentsMargins();
    // With margins of 9 above and below, a column asking for 700 opens the window 718 high, while
    // one asking for 500 gives 518 and the minimum of 640 applies.
    resize(980, std::max(640, column->sizeHint().height() + margins.top() + margins.bottom()));

    auto* right = new QVBoxLayout;
    JobProgressBar = new QProgressBar(this);
    JobProgressBar->setFormat(QStringLiteral("%v / %m"));
    // A range of 0 to 0 would make Qt show a busy bar, so an idle window has 0 of 1 with the text
    // hidden. ShowProgress sets the real range and shows the text.
    JobProgressBar->setRange(0, 1);
    JobProgressBar->setValue(0);
    JobProgressBar->setTextVisible(false);
    JobProgressText = new QLabel(this);
    right->addWidget(JobProgressBar);
    right->addWidget(JobProgressText);
    Tabs = new QTabWidget(this);
    // Created without a parent; it gets one when BuildChartTab puts it into the layout of its
    // page.
    LogGap = new QCheckBox(QTr("Logaritminė tarpo skalė"));
    LogGap->setChecked(true);
    Tabs->addTab(BuildChartTab(ConvergenceFunction, ConvergenceView, false, LogGap),
                 QTr("Konvergavimas"));
    Tabs->addTab(BuildChartTab(EcdfFunction, EcdfView, true), QStringLiteral("ECDF"));
    Tabs->addTab(BuildTableTab(), QTr("Lentelė"));
    auto* runsPage = new QWidget;
    auto* runsColumn = new QVBoxLayout(runsPage);
    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(new QLabel(QTr("Pakartojimo greitis:"), runsPage));
    ReplaySpeed = new PaceSlider(TrialPace::kFullSpeed, runsPage);
    speedRow->addWidget(ReplaySpeed, 1);
    runsColumn->addLayout(speedRow);
    RunsTable = NewTable(runsModel_, runsPage);
    RunsTable->setToolTip(QTr("Dukart spustelėkite paleidimą, kad jį pakartotumėte"));
    runsColumn->addWidget(RunsTable, 1);
    Tabs->addTab(runsPage, QTr("Bandymai"));
    Tabs->addTab(BuildChartTab(FixedBudgetFunction, FixedBudgetView, false),
                 QTr("Biudžeto pabaigoje"));
    ErtTarget = new QComboBox;
    ErtTarget->addItems({QStringLiteral("ERT(1e−2)"), QStringLiteral("ERT(1e−6)")});
    auto* ertPage = new QWidget;
    auto* ertColumn = new QVBoxLayout(ertPage);
    auto* ertRow = new QHBoxLayout;
    ertRow->addWidget(ErtTarget);
    ertRow->addStretch(1);
    ertColumn->addLayout(ertRow);
    ErtView = new ChartWidget(ertPage);
    ertColumn->addWidget(ErtView, 1);
    Tabs->addTab(ertPage, QTr("ERT pagal N"));
    right->addWidget(Tabs, 1);
    layout->addLayout(right, 1);

    // Connected only now, since filling the widgets emits signals too: adding the first entries to
    // ErtTarget changes its index before ErtView exists, and RefreshCharts would then use a null
    // pointer.
    connect(StartButton, &QPushButton::clicked, this, &ComparisonWindow::StartClick);
    connect(StopButton, &QPushButton::clicked, this, &ComparisonWindow::StopClick);
    connect(SaveDataButton, &QPushButton::clicked, this, &ComparisonWindow::SaveDataClick);
    connect(SaveChartButton, &QPushButton::clicked, this, &ComparisonWindow::SaveChartClick);
    connect(OpenButton, &QPushButton::clicked, this, &ComparisonWindow::OpenClick);
    connect(SaveReportButton, &QPushButton::clicked, this, &ComparisonWindow::SaveReportClick);
    for (GroupSelector* selector : {ConvergenceFunction, EcdfFunction, FixedBudgetFunction})
        connect(selector, &GroupSelector::Changed, this, [this] { RefreshCharts(); });
    connect(ErtTarget, &QComboBox::currentIndexChanged, this, [this] { RefreshCharts(); });
    connect(TestsFunction, &GroupSelector::Changed, this, [this] { RefreshTables(); });
    connect(LogGap, &QCheckBox::toggled, this, [this] { RefreshCharts(); });
    connect(Tabs, &QTabWidget::currentChanged, this, [this] { UpdateSaveChart(); });
    // The view shows runsModel_ directly, with no proxy between them, so the clicked row is the
    // model's row.
    connect(RunsTable, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { ReplayRow(index.row()); });
}

// Creates the selector and the chart and returns them through the reference parameters, which are
// the window's own members. The page has no parent until the caller adds it to the tabs; extra, if
// given, sits beside the selector and becomes a child of the page.
QWidget* ComparisonWindow::BuildChartTab(GroupSelector*& selector, ChartWidget*& chart,
                                         bool withAll, QWidget* extra)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    selector = new GroupSelector(QTr("Funkcija:"), withAll, page);
    row->addWidget(selector);
    if (extra)
        row->addWidget(extra);
    row->addStretch(1);
    column->addLayout(row);
    chart = new ChartWidget(page);
    column->addWidget(chart, 1);
    return page;
}

QWidget* ComparisonWindow::BuildTableTab()
{
    auto* page = new QSplitter(Qt::Vertical);
    SummaryTable = NewTable(summaryModel_, page);
    auto* lower = new QWidget(page);
    auto* column = new QVBoxLayout(lower);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    TestsFunction = new GroupSelector(QTr("Poriniai testai, funkcija:"), false, lower);
    row->addWidget(TestsFunction);
    row->addWidget(new QLabel(QTr("(paryškinti: %1 < %2)")
                                  .arg(ColumnHeading("p_holm"))
                                  .arg(kSignificance),
                              lower));
    row->addStretch(1);
    column->addLayout(row);
    TestsTable = NewTable(testsModel_, lower);
    column->addWidget(TestsTable, 1);
    // Extra height is shared 3 to 2 between the summary and the tests.
    page->setStretchFactor(0, 3);
    page->setStretchFactor(1, 2);
    return page;
}

// Takes the state as an argument instead of asking jobs_, because StartClick calls it before the
// jobs exist. Callers update the results first, since the save buttons depend on them.
void ComparisonWindow::SetRunning(bool running)
{
    StartButton->setEnabled(!running);
    StopButton->setEnabled(running);
    Settings->setEnabled(!running);
    // What finished can be saved at any time once a comparison has started.
    SaveDataButton->setEnabled(HasComparison());
    SaveReportButton->setEnabled(HasComparison());
    OpenButton->setEnabled(!running);
    UpdateSaveChart();
}

// Finds the chart by asking which one lies inside the current page, so the order of the tabs does
// not matter. Null when a table is in front.
const ChartWidget* ComparisonWindow::ChartInFront() const
{
    QWidget* page = Tabs->currentWidget();
    for (const ChartWidget* chart : {ConvergenceView, EcdfView, FixedBudgetView, ErtView})
        if (page && page->isAncestorOf(chart))
            return chart;
    return nullptr;
}

PictureSize ComparisonWindow::ChosenSize() const
{
    return {double(PictureWidth->value()), double(PictureHeight->value()), PictureScale->value()};
}

void ComparisonWindow::UpdateSaveChart()
{
    // Only the chart the user sees is saved; a table has its CSV file among the data.
    const bool chart = ChartInFront() != nullptr;
    SaveChartButton->setEnabled(HasComparison() && chart);
    SaveChartButton->setToolTip(chart
                                    ? QTr("Išsaugo matomą grafiką kaip PNG arba SVG")
                                    : QTr("Priekyje lentelė: ją išsaugo „Išsaugoti duomenis…“ kaip "
                                          "CSV failą"));
}

void ComparisonWindow::Receive(std::size_t index, compare::RunRecord record)
{
    // The index is used on inputs_ and as the sort key in order_, so one outside the job list is
    // dropped.
    if (index >= inputs_.size())
        return;
    progress_.done += 1;
    progress_.trials += record.Trials();
    progress_.work += JobWork(inputs_[index].job);
    // The runs stay in the order of the job list, as the files have them.
    const auto at = std::lower_bound(order_.begin(), order_.end(), index);
    // With order_ {0, 3, 5}, job 4 goes to position 2, between 3 and 5. The run is inserted first
    // because inserting into order_ makes the iterator "at" invalid.
    result_.runs.insert(result_.runs.begin() + (at - order_.begin()), std::move(record));
    order_.insert(at, index);
    ShowProgress();
    ScheduleRedraw();
}

void ComparisonWindow::ShowProgress()
{
    // Stopping lasts from the stop request until JobsEnded resets jobs_; in that time the text
    // says so and the progress no longer counts as running.
    const bool stopping = jobs_ && jobs_->Cancelled();
    progress_.running = jobs_ && !stopping;
    // The clock is invalid after a folder has been opened, and the time is then 0.
    progress_.seconds = clock_.isValid() ? double(clock_.elapsed()) / 1000.0 : 0.0;
    JobProgressBar->setTextVisible(true);
    // The maximum is at least 1, since 0 of 0 would turn the bar into a busy indicator.
    JobProgressBar->setRange(0, std::max(1, progress_.total));
    JobProgressBar->setValue(progress_.done);
    JobProgressText->setText(QString::fromStdString(ProgressText(progress_)) +
                             (stopping ? QTr(" · stabdoma") : QString()));
}

void ComparisonWindow::ScheduleRedraw()
{
    // The waiting redraw will show this run too, and restarting the timer would put it off again
    // and again while runs pour in.
    if (redrawTimer_.isActive())
        return;
    const qint64 gap = std::max<qint64>(kRedrawMs, kRedrawShare * redrawCost_);
    // Before the first redraw nothing has been measured, so the wait comes out as 0.
    const qint64 since = sinceRedraw_.isValid() ? sinceRedraw_.elapsed() : gap;
    // If the last redraw took 200 ms and kRedrawMs is no larger than 800, the gap is 800; with 300
    // ms gone since then, the timer waits 500. A gap already over gives 0, and no wait exceeds
    // 1000 ms.
    redrawTimer_.start(int(std::clamp<qint64>(gap - since, 0, 1000)));
}

void ComparisonWindow::Redraw()
{
    QElapsedTimer cost;
    cost.start();
    // The runs move through the statistics and back: nothing is copied.
    result_ = compare::Summarise(std::move(result_.runs), known_, result_.store);
    // The selectors come first, as charts and tables are drawn for the group picked in them.
    RefreshSelectors();
    RefreshCharts();
    RefreshTables();
    ++redraws_;
    redrawCost_ = cost.elapsed();
    // Counted from the end of the redraw, so its own duration is not taken off the next wait.
    sinceRedraw_.start();
}

void ComparisonWindow::RefreshSelectors()
{
    const std::vector<GroupKey> groups = Groups(result_);
    for (GroupSelector* selector : {ConvergenceFunction, EcdfFunction, FixedBudgetFunction, TestsFunction})
        selector->SetGroups(groups);
}

void ComparisonWindow::RefreshCharts()
{
    if (const std::optional<GroupKey> group = ConvergenceFunction->Picked()) {
        compare::Reference reference;
        // The reference comes from the summary's rows for the picked group; without such a row it
        // keeps its default.
        for (const compare::SummaryRow& row : result_.summary)
            if (row.function == group->function && row.dim == group->dim)
                reference = row.reference;
        ConvergenceView->SetChart(compare::ConvergenceChart(
            result_, group->function, group->dim, reference,
            LogGap->isChecked() ? charts::Scale::Log : charts::Scale::Linear));
    } else {
        ConvergenceView->SetChart({});
    }
    if (const std::optional<GroupKey> group = EcdfFunction->Picked())
        EcdfView->SetChart(compare::EcdfChart(result_.ecdf, group->function, group->dim));
    else
        EcdfView->SetChart({});
    if (const std::optional<GroupKey> group = FixedBudgetFunction->Picked())
        FixedBudgetView->SetChart(compare::FixedBudgetChart(result_, group->function, group->dim));
    else
        FixedBudgetView->SetChart({});
    // The box lists two targets, so its index is translated: the first entry asks for 0, the
    // second for 2. Another entry would need its own case here.
    ErtView->SetChart(compare::ErtDimensionChart(result_, ErtTarget->currentIndex() == 0 ? 0 : 2));
}

void ComparisonWindow::RefreshTables()
{
    // The summary as summary.csv writes it, with the line-search messages of its runs beside.
    CsvTable summary = ParseCsv(compare::SummaryCsv(result_));
    summary.header.push_back("messages");
    // Relies on SummaryCsv writing the rows in the order of result_.summary, so that row i of the
    // text belongs to summary row i. The messages of all runs with the row's method, function and
    // dimension are added up and appended under the heading pushed above.
    for (std::size_t i = 0; i < summary.rows.size(); ++i) {
        const compare::SummaryRow& row = result_.summary[i];
        long long messages = 0;
        for (const compare::RunRecord& run : result_.runs)
            if (TraitsOf(run.job.method).batchName == row.method && run.job.function == row.function &&
                run.job.dim == row.dim)
                messages += run.messages;
        summary.rows[i].push_back(std::to_string(messages));
    }
    summaryModel_->SetTable(std::move(summary));

    CsvTable tests = ParseCsv(compare::TestsCsv(result_));
    // Keeps the tests of the picked function and dimension, the first two columns of the file; a
    // row too short to have both is dropped. Without a picked group the table stays whole.
    if (const std::optional<GroupKey> group = TestsFunction->Picked()) {
        const std::string dim = std::to_string(group->dim);
        std::erase_if(tests.rows, [&](const std::vector<std::string>& row) {
            return row.size() < 2 || row[0] != group->function || row[1] != dim;
        });
    }
    // Without a p_holm column this is the header's length, and a row no longer than the header is
    // then not marked.
    const std::size_t holm = std::size_t(
        std::find(tests.header.begin(), tests.header.end(), "p_holm") - tests.header.begin());
    testsModel_->SetTable(std::move(tests), [holm](const std::vector<std::string>& row) {
        const std::optional<double> p = holm < row.size() ? CellNumber(row[holm]) : std::nullopt;
        // The comparison is strict: 0.049 is marked, 0.05 is not, and neither is a cell without a
        // number.
        return p && *p < kSignificance;
    });

    runsModel_->SetTable(ParseCsv(compare::RunsCsv(result_)));
    for (QTableView* view : {SummaryTable, TestsTable, RunsTable})
        view->resizeColumnsToContents();
}

// Finds the job behind a row of the runs table and asks for its replay at the chosen speed. The
// row indexes the model's table directly, so Table() has to be in the order shown.
void ComparisonWindow::ReplayRow(int row)
{
    const CsvTable& table = runsModel_->Table();
    if (row < 0 || std::size_t(row) >= table.rows.size())
        return;
    const std::vector<std::string>& cells = table.rows[std::size_t(row)];
    // Set by OpenClick when a folder's jobs could not be rebuilt from the current configuration;
    // inputs_ is empty then and there is nothing to search.
    if (!replayProblem_.empty()) {
        errors_.Report(Error(replayProblem_));
        return;
    }
    // By the columns' names: runs.csv has an instance column only with BBOB functions.
    const auto cell = [&](const char* name) -> std::string {
        const auto at = std::find(table.header.begin(), table.header.end(), name);
        const std::size_t column = std::size_t(at - table.header.begin());
        // A missing column reads as "0", so in a file without instances a row matches only jobs
        // whose instance is 0.
        return at != table.header.end() && column < cells.size() ? cells[column] : "0";
    };
    // The first job that agrees in all five values is replayed. Numbers are compared as text, in
    // the form std::to_string gives them.
    for (const compare::JobInput& input : inputs_) {
        const compare::Job& job = input.job;
        if (TraitsOf(job.method).batchName == cell("method") && job.function == cell("function") &&
            std::to_string(job.dim) == cell("dim") && std::to_string(job.run) == cell("run") &&
            std::to_string(job.instance) == cell("instance")) {
            emit ReplayRequested(input, ReplaySpeed->Speed());
            return;
        }
    }
}

void ComparisonWindow::SaveDataClick()
{
    Guarded(errors_, [this] {
        const std::optional<std::filesystem::path> folder = folderPrompt_->Execute();
        if (!folder)
            return;
        // The runs that arrived since the last redraw are in the statistics too.
        redrawTimer_.stop();
        Redraw();
        const std::string name = folder->string();
        try {
            // Lives until the end of the try block and so covers the whole writing.
            const compare::OutputFolder lock(*folder, false);
            compare::WriteFolder(*folder, plan_, result_);
            // While jobs run, more results are still to come, so the comparison does not count as
            // saved yet. After an error this line is not reached and LeavingQuestion asks as
            // before.
            saved_ = !Running();
            ShowMessage(messages_,
                        Information(Format(Tr("Duomenys sėkmingai išsaugoti aplanke %1"), name)));
        } catch (const std::exception& error) {
            ShowMessage(messages_,
                        Information(Format(Tr("Klaida išsaugant duomenis: %1"), error.what())));
        }
    });
}

// Reads everything into local variables before touching the window, so a folder that cannot be
// read leaves the current comparison in place. It does nothing while jobs run, because they refer
// to inputs_.
void ComparisonWindow::OpenClick()
{
    if (jobs_)
        return;
    Guarded(errors_, [this] {
        const std::optional<std::filesystem::path> folder = folderPrompt_->Execute();
        if (!folder)
            return;
        auto [plan, runs] = compare::ReadFolder(*folder);
        // A replay runs the comparison's own settings or none: a formula or a program whose
        // settings have changed since is refused when its run is asked for.
        std::vector<compare::JobInput> inputs;
        std::string problem;
        // An error here does not stop the opening: the charts and tables need only the runs. The
        // text is kept and reported by ReplayRow.
        try {
            inputs = compare::JobInputs(
                plan.Jobs(), compare::RecordedSetups(plan, ConfigFile(config_, decimalSeparator_)));
        } catch (const std::exception& error) {
            problem = error.what();
        }
        compare::CompareOptions options;
        options.methods.clear();
        for (Method method : plan.methods)
            options.methods.push_back(TraitsOf(method).batchName);
        options.functions.clear();
        options.dims.clear();
        // The plan has an entry per function and dimension, while the form wants each name once: f
        // at 2 and 5 and g at 2 give the functions {f, g} and the dimensions {2, 5}.
        for (const compare::FunctionSetup& f : plan.functions) {
            if (std::find(options.functions.begin(), options.functions.end(), f.name) ==
                options.functions.end())
                options.functions.push_back(f.name);
            if (std::find(options.dims.begin(), options.dims.end(), f.dim) == options.dims.end())
                options.dims.push_back(f.dim);
        }
        options.runs = plan.runs;
        options.budget = plan.budget;
        options.lt = plan.lt;
        Settings->SetOptions(options);

        plan_ = std::move(plan);
        known_ = plan_.Known();
        inputs_ = std::move(inputs);
        replayProblem_ = std::move(problem);
        result_ = {};
        order_.clear();
        // The total is what the plan asked for, so a folder saved after a stop shows, say, 7 of
        // 10.
        progress_ = ComparisonProgress{0, int(plan_.SliceJobs()), 0, 0.0};
        // The runs keep the folder's order, so order_ is simply 0, 1, 2 and so on, and stays
        // parallel to them.
        for (std::size_t i = 0; i < runs.size(); ++i) {
            order_.push_back(i);
            ++progress_.done;
            progress_.trials += runs[i].Trials();
        }
        result_.runs = std::move(runs);
        saved_ = true;  // it is on disk already
        // The time the runs took is not measured here; an invalid clock makes ShowProgress use 0
        // seconds.
        clock_.invalidate();
        redrawTimer_.stop();
        Redraw();
        ShowProgress();
        SetRunning(false);
    });
}

void ComparisonWindow::SaveReportClick()
{
    Guarded(errors_, [this] {
        const auto chosen =
            picturePrompt_->Execute(QStringLiteral("html"), {QStringLiteral("HTML (*.html)")});
        if (!chosen)
            return;
        // Brings in the runs that arrived since the last redraw, so the report and the statistics
        // agree.
        redrawTimer_.stop();
        Redraw();
        // The plan as the folder would hold it, so that the report is that of the saved folder.
        compare::ComparisonPlan written = plan_;
        // With 40 of 100 jobs finished the report is marked as cancelled after 40. Only the copy
        // is changed: plan_ may belong to a comparison still running.
        if (result_.runs.size() < plan_.SliceJobs())
            written.cancelledAfter = result_.runs.size();
        const QString fileName = QFileInfo(*chosen).absoluteFilePath();
        try {
            // encodeName turns the name into the bytes the file system uses; the message below
            // shows it as UTF-8.
            ReplaceFileAtomically(QFile::encodeName(fileName).toStdString(),
                                  compare::ReportHtml(written, result_));
            ShowMessage(messages_, Information(Format(Tr("Failas %1 sėkmingai išsaugotas"),
                                                      fileName.toStdString())));
        } catch (const std::exception&) {
            ShowMessage(messages_, Information(Format(Tr("Klaida išsaugant failą %1"),
                                                      fileName.toStdString())));
        }
    });
}

// Saves the chart of the tab in front. It is laid out anew at the size chosen in the picture
// boxes, so the file does not depend on the size of the window.
void ComparisonWindow::SaveChartClick()
{
    Guarded(errors_, [this] {
        const ChartWidget* chart = ChartInFront();
        if (!chart)
            return;
        const auto chosen = picturePrompt_->Execute(
            QStringLiteral("png"), {QStringLiteral("PNG (*.png)"), QStringLiteral("SVG (*.svg)")});
        if (!chosen)
            return;
        const QString fileName = QFileInfo(*chosen).absoluteFilePath();
        // The suffix decides, in any case: "gaps.SVG" is written as SVG. Any other suffix, or
        // none, gives PNG.
        const ChartFileFormat format = QFileInfo(fileName).suffix().compare(
                                           QStringLiteral("svg"), Qt::CaseInsensitive) == 0
                                           ? ChartFileFormat::Svg
                                           : ChartFileFormat::Png;
        try {
            SaveChartFile(QFile::encodeName(fileName).toStdString(), chart->Chart(), ChosenSize(),
                          format);
            ShowMessage(messages_, Information(
                Format(Tr("Failas %1 sėkmingai išsaugotas"), fileName.toStdString())));
        } catch (const std::exception&) {
            ShowMessage(messages_, Information(Format(Tr("Klaida išsaugant failą %1"), fileName.toStdString())));
        }
    });
}

}  // namespace sodrava
