#pragma once
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "widgets/QtMessages.h"
#include "widgets/Question.h"
#include "numerics/Messages.h"
#include "compare/Engine.h"
#include "compare/Plan.h"
#include "compare/Results.h"
#include "compare/Summary.h"
#include "compare/window/ChartFile.h"
#include "compare/window/ProgressText.h"
#include "results/window/SaveDialog.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace sodrava {

class ChartWidget;
class GroupSelector;
class PaceSlider;
class CsvTableModel;
class FolderPrompt;
class SettingsForm;

// What the comparison window takes from the program.
struct ComparisonWindowSetup {
    ErrorSink* errors = nullptr;
    std::filesystem::path config;  // "bkonfig.ini"
    std::filesystem::path nrfile;
    char decimalSeparator = '.';
    MessagePresenter* messages = nullptr;  // the information boxes of the exports
    Question* questions = nullptr;         // before a close loses results; its own boxes if null
};

// The window "Palyginimas": the settings of a comparison, its progress and, as its jobs
// finish, the convergence curves, the runtime distributions, the summary with the pairwise
// tests, and the runs. Each window owns its comparison.
class ComparisonWindow : public QWidget {
    Q_OBJECT
public:
    // The shortest time between two redraws (one screen refresh).
    static constexpr int kRedrawMs = 16;
    // Where the size of the latest one closed is kept (DesktopSettings).
    static inline const QString kSizeKey = QStringLiteral("comparisonWindow");

    explicit ComparisonWindow(ComparisonWindowSetup setup, QWidget* parent = nullptr);
    ~ComparisonWindow() override;

    // Everything the finished jobs give, in the order of the job list (the statistics as of the
    // latest redraw).
    const compare::ComparisonResult& Result() const { return result_; }
    bool Running() const;
    // What to ask before the window goes while a comparison runs or its results are not saved
    // since it ended; empty when nothing would be lost.
    QString LeavingQuestion() const;
    int Redraws() const { return redraws_; }
    const ComparisonProgress& Progress() const { return progress_; }
    // The jobs of the latest start, in the order of the job list.
    const std::vector<compare::JobInput>& Inputs() const { return inputs_; }
    // Replaces the window's own file and folder dialogs (tests).
    void SetPrompts(SaveFilePrompt& picture, FolderPrompt& folder);

    SettingsForm* Settings;
    QPushButton* StartButton;
    QPushButton* StopButton;
    QPushButton* SaveDataButton;
    QPushButton* SaveChartButton;
    QSpinBox* PictureWidth;
    QSpinBox* PictureHeight;
    QDoubleSpinBox* PictureScale;
    QCheckBox* LogGap;
    QProgressBar* JobProgressBar;
    QLabel* JobProgressText;
    QTabWidget* Tabs;
    QPushButton* OpenButton;
    QPushButton* SaveReportButton;
    GroupSelector* ConvergenceFunction;
    ChartWidget* ConvergenceView;
    GroupSelector* EcdfFunction;
    ChartWidget* EcdfView;
    GroupSelector* FixedBudgetFunction;
    ChartWidget* FixedBudgetView;
    QComboBox* ErtTarget;  // 1e-2 or 1e-6
    ChartWidget* ErtView;
    QTableView* SummaryTable;
    GroupSelector* TestsFunction;
    QTableView* TestsTable;
    QTableView* RunsTable;
    PaceSlider* ReplaySpeed;  // above RunsTable: how fast a replay shows its trials

signals:
    // A run of the "Bandymai" tab was double-clicked: the program replays it in a results window
    // at the chosen speed (TrialPace).
    void ReplayRequested(const compare::JobInput& input, int speed);
    // Every job has ended (or the comparison was stopped and its running jobs have ended).
    void Finished();

public slots:
    void StartClick();
    void StopClick();
    void SaveDataClick();
    void SaveChartClick();
    // Shows a saved comparison folder as if it had run here.
    void OpenClick();
    // The report of what the window shows, the bytes sodrava-report makes of its saved folder.
    void SaveReportClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class Jobs;

    void BuildLayout();
    QWidget* BuildChartTab(GroupSelector*& selector, ChartWidget*& chart, bool withAll,
                           QWidget* extra = nullptr);
    // The chart of the tab in front, or null when a table is in front.
    const ChartWidget* ChartInFront() const;
    PictureSize ChosenSize() const;
    void UpdateSaveChart();
    // A comparison was started or opened: there is something to save.
    bool HasComparison() const { return !plan_.methods.empty(); }
    QWidget* BuildTableTab();
    // A job's result, on the window's thread.
    void Receive(std::size_t index, compare::RunRecord record);
    void JobsEnded(compare::EngineOutcome outcome);
    void ScheduleRedraw();
    void Redraw();
    void RefreshSelectors();
    void RefreshCharts();
    void RefreshTables();
    void ShowProgress();
    void SetRunning(bool running);
    void ReplayRow(int row);

    ErrorSink& errors_;
    std::filesystem::path config_;
    std::filesystem::path nrfile_;
    char decimalSeparator_;
    MessagePresenter* messages_;
    std::unique_ptr<SaveFilePrompt> ownPicturePrompt_;
    std::unique_ptr<FolderPrompt> ownFolderPrompt_;
    SaveFilePrompt* picturePrompt_;
    FolderPrompt* folderPrompt_;
    QuestionBox ownQuestions_{this};
    Question* questions_;
    bool saved_ = false;  // the results of the latest start are in a folder

    std::vector<compare::JobInput> inputs_;  // of the latest start
    std::string replayProblem_;  // why an opened folder's runs cannot be replayed
    std::unique_ptr<Jobs> jobs_;
    std::vector<std::size_t> order_;  // the place in the job list of each of result_.runs
    compare::ComparisonPlan plan_;
    compare::MinimumLookup known_;
    compare::ComparisonResult result_;
    ComparisonProgress progress_;
    QElapsedTimer clock_;

    CsvTableModel* summaryModel_;
    CsvTableModel* testsModel_;
    CsvTableModel* runsModel_;
    QTimer redrawTimer_;
    QElapsedTimer sinceRedraw_;
    qint64 redrawCost_ = 0;
    int redraws_ = 0;
};

}  // namespace sodrava
