#pragma once
#include <QMainWindow>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/Progress.h"
#include "functions/DetachedEnds.h"
#include "widgets/HeldClose.h"
#include "widgets/QtMessages.h"
#include "widgets/Question.h"
#include "app/RunStart.h"
#include "results/window/TrialPace.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;

namespace sodrava {

class FunctionMenu;
class TIsvedimas;
class ComparisonWindow;
namespace compare {
struct JobInput;
}

// What the main window takes from its surroundings; tests replace each part.
struct MainWindowSetup {
    ErrorSink* errors = nullptr;          // the standard error box over the main window
    std::filesystem::path nrfile;         // the "nrfile.txt" beside the program
    std::optional<char> decimalSeparator; // the user's, from the system's regional settings
    MessagePresenter* messages = nullptr; // boxes over the main window (see UseMessageBoxes)
    Question* questions = nullptr;        // before results are lost; boxes over it if null
    // Starts the program again, for a language chosen in the menu to speak at once; without it
    // the choice takes effect at the next start.
    std::function<void()> restart = nullptr;
};

// The main window: an MDI frame with the method choice, the parameters dialog and the run start.
class TBayes : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 685, kHeight = 508;

    explicit TBayes(MainWindowSetup setup = {});
    ~TBayes() override;

    // The results window of the latest run (empty before the first one or once it is closed).
    TIsvedimas* CurrentResults() const;
    const MainFields& Fields() const { return fields_; }
    // The checked method item.
    Method CheckedMethod() const;
    // The boxes the runs and the chart exports show (by default its own, over the main window);
    // each run tells them when it begins and ends, and the status bar says how many the user
    // chose not to see.
    void UseMessageBoxes(QtMessagePresenter& boxes)
    {
        boxes_ = &boxes;
        messages_ = &boxes;
    }
    // Another presenter in place of the boxes (tests).
    void UseMessages(MessagePresenter& messages) { messages_ = &messages; }

    QMdiArea* MdiArea;
    QStatusBar* StatusBar1;
    QLabel* Choice1 = nullptr;  // at the right of the status bar: the method and function the next run takes
    QMenu* Metodas1;
    QAction* Bajesas1;
    QAction* Exkoras1;
    QAction* Ex1;
    QAction* LPmin1;
    QAction* BayesP1;     // after a separator: "Bayes-&P (P-algoritmas)"
    QAction* BayesPL1;    // "Bayes-P + vietinė paieška"
    QMenu* KitiMetodai1;  // "&Kiti metodai": the methods without an item of their own
    FunctionMenu* Funkcija1;
    QAction* Parametrai1;
    QMenu* Kalba1;  // "&Kalba / Language": the language now or at the next start
    QAction* Run;
    QAction* Palyginti1;
    QAction* Ieiti1;

public slots:
    void Bajesas1Click();
    void Exkoras1Click();
    void Ex1Click();
    void LPmin1Click();
    // As clicking the method's item under "Metodas".
    void Choose(Method method);
    void Parametrai1Click();
    void RunClick();
    // A new comparison window "Palyginimas"; several may be open.
    void Palyginti1Click();
    void Ieiti1Click();
    // A run of a comparison again in an ordinary results window: the job's trials, as a
    // single run with its settings and run number makes them, shown at `speed` (TrialPace).
    void ReplayJob(const compare::JobInput& input, int speed = TrialPace::kFullSpeed);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CheckOnly(QAction* item);
    QAction* AddMethodItem(QMenu* menu, const QString& text, Method method);
    TIsvedimas* NewResultsWindow();
    // Its size as last closed, all of it on the screen.
    void PlaceComparison(ComparisonWindow& window) const;
    // Where a new results window of the given outer size goes.
    QPoint NextPlace(const QSize& size, int step) const;
    // A run in a results window of its own, as RunIn makes it; the run items wait meanwhile.
    void RunInNewWindow(const std::function<void(TIsvedimas&)>& run);
    void RunIn(TIsvedimas& window, Method method, const ConfigFile& config);
    // The finished run of a window again, with its settings, from before its first trial.
    void ReplayRun(Method method, const ConfigFile& config);
    // Whether the user lets go of what the comparison windows would lose.
    bool MayLeaveComparisons();
    void LanguageChosen();
    void ShowChoice();
    // Ctrl+plus / Ctrl+minus / Ctrl+0: every window larger, smaller, as designed.
    void AddPresentationKeys();
    void ChangePresentationSize(int direction);

    std::unique_ptr<ErrorBoxSink> ownErrors_;
    ErrorSink* errors_;
    QtMessagePresenter ownBoxes_{this};
    QtMessagePresenter* boxes_ = &ownBoxes_;
    MessagePresenter* messages_;
    QuestionBox ownQuestions_{this};
    Question* questions_;
    std::function<void()> restart_;
    std::filesystem::path nrfile_;
    char decimalSeparator_;
    MainFields fields_;
    QPointer<TIsvedimas> current_;
    // Every method item with its method, the four first.
    std::vector<std::pair<QAction*, Method>> methodItems_;
    HeldClose run_;
    // The runs' programs, ending after their message whether or not their window stays open.
    DetachedEnds programEnds_;
};

}  // namespace sodrava
