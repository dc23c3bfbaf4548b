#include <benchmark/benchmark.h>

#include <QChartView>
#include <QCoreApplication>
#include <QEvent>
#include <QScopeGuard>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Cases.h"
#include "Registration.h"
#include "app/window/bajes.h"
#include "contours/window/FunctionView.h"
#include "numerics/SequenceData.h"
#include "numerics/Task.h"
#include "params/ConfigFile.h"
#include "params/window/param.h"
#include "results/window/ChartExport.h"
#include "results/window/SaveDialog.h"
#include "results/window/isved.h"

namespace sodrava::bench {

namespace {

class CollectedErrors : public ErrorSink {
public:
    void Report(const std::exception& error) override { texts.emplace_back(error.what()); }
    std::vector<std::string> texts;
};

// Nothing in the suite waits for a user: the boxes are noted and closed at once.
class NotedBoxes : public MessagePresenter {
public:
    void Show(const MessageBox& box) override { last = box; }
    MessageBox last;
};

// What the user would see, but offscreen: the main window shown, its boxes noted.
struct Desktop {
    CollectedErrors errors;
    NotedBoxes boxes;
    TBayes window{MainWindowSetup{&errors, SequenceFilePath(), '.', &boxes}};
};

std::unique_ptr<Desktop>& DesktopInstance()
{
    static std::unique_ptr<Desktop> desktop;
    return desktop;
}

// Lets closed windows go, as the event loop would between two user actions.
void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Desktop& TheDesktop()
{
    std::unique_ptr<Desktop>& desktop = DesktopInstance();
    if (!desktop) {
        desktop = std::make_unique<Desktop>();
        desktop->window.show();
        Settle();
    }
    return *desktop;
}

void Choose(TBayes& window, Method method) { window.Choose(method); }

// One click, from the click to its return; the run's window is closed again afterwards.
// functionView: the run is to have "Funkcijos vaizdas" open beside it.
double TimedRun(benchmark::State& state, Desktop& desktop, RunSize size, bool functionView)
{
    WriteSettings(ConfigFilePath(), size.IT, size.LT, 3);
    desktop.errors.texts.clear();
    const auto start = std::chrono::steady_clock::now();
    desktop.window.RunClick();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    TIsvedimas* results = desktop.window.CurrentResults();
    if (!desktop.errors.texts.empty())
        state.SkipWithError(desktop.errors.texts.front().c_str());
    else if (!results || results->Trace().TrialCount < size.IT)
        state.SkipWithError("the run made fewer trials than its budget");
    else if (functionView && !results->findChild<FunctionView*>())
        state.SkipWithError("Funkcijos vaizdas did not open with the run");
    if (results)
        results->BitBtn1Click();
    Settle();
    return seconds;
}

// Full-capacity runs, each beside runs a tenth of its size made right before it: a machine that
// slows down for a while then slows both sizes alike, and the growth stays what the program does.
// functionView: each run with "Funkcijos vaizdas" open beside it.
void DesktopRuns(benchmark::State& state, Method method, bool functionView)
{
    constexpr int kTenthRuns = 3;
    Desktop& desktop = TheDesktop();
    Choose(desktop.window, method);
    ChooseFunctionView(functionView);
    const auto chosen = qScopeGuard([] { ChooseFunctionView(false); });
    const bool ownPeak = ResetPeakResident();
    double tenth = 0.0, full = 0.0;
    for (auto _ : state) {
        for (int run = 0; run < kTenthRuns && !state.error_occurred(); ++run)
            tenth += TimedRun(state, desktop, TenthCapacity(method), functionView);
        if (state.error_occurred())
            break;
        const double seconds = TimedRun(state, desktop, FullCapacity(method), functionView);
        if (state.error_occurred())
            break;
        full += seconds;
        state.SetIterationTime(seconds);
    }
    const double runs = static_cast<double>(state.iterations());
    if (state.error_occurred() || runs == 0.0)
        return;
    state.counters[kTenthMs] = tenth / (kTenthRuns * runs) * 1e3;
    state.counters[kGrowth] = full * kTenthRuns / tenth;
    if (const auto peak = PeakResidentMiB())
        state.counters[kPeakResidentMiB] = *peak;
    if (!ownPeak)
        state.SetLabel("peak of the whole process");
}

// The values of a Mig1 run: what a chart of that many trials holds.
std::vector<double> Mig1Values(int count)
{
    SequenceData data;
    LoadSequenceData(data, SequenceFilePath());
    const double lower[3] = {0.0, 0.0, 0.0};
    const double upper[3] = {1.0, 1.0, 1.0};
    double x[3];
    std::vector<double> values(static_cast<std::size_t>(count));
    for (double& value : values) {
        RandomPointInBox(data, x, lower, upper, 3);
        value = Mig1Objective(x);
    }
    return values;
}

class FixedName : public SaveFilePrompt {
public:
    explicit FixedName(QString file) : file_(std::move(file)) {}
    std::optional<QString> Execute(const QString&, const QStringList&) override { return file_; }

private:
    QString file_;
};

// A results window on its own whose chart holds the given number of values.
struct ChartWindow {
    ChartWindow(ErrorSink& errors, MessagePresenter& messages, int points)
        : values(Mig1Values(points)), window(errors, messages, '.')
    {
        window.Trace().N = 3;
        window.show();
        Settle();
        if (points > 0) {
            window.BeginRun(Method::Mig1);
            window.Isvesk_Reiksme(values.data(), points, points - 1);
            window.EndRun();
        }
        Settle();
    }

    std::vector<double> values;
    TIsvedimas window;
};

void Export(benchmark::State& state, bool jpeg, int points)
{
    Desktop& desktop = TheDesktop();
    ChartWindow chart(desktop.errors, desktop.boxes, points);
    const auto file =
        PictureFolder() / ("chart-" + std::to_string(points) + (jpeg ? ".jpg" : ".bmp"));
    FixedName name(QString::fromStdString(file.string()));
    for (auto _ : state) {
        desktop.boxes.last = {};
        ExportChart(*chart.window.Chart1, name, jpeg ? PictureFormat::Jpeg : PictureFormat::Bmp,
                    desktop.boxes);
        if (desktop.boxes.last.text.rfind("Failas ", 0) != 0) {
            state.SkipWithError(("not saved: " + desktop.boxes.last.text).c_str());
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

std::filesystem::path DialogSettings()
{
    const auto file = BenchFolder() / "dialog-large.ini";
    std::filesystem::remove(file);
    ConfigFile(file, '.').WriteKeys(DialogKeys(kSettingsVariables));
    return file;
}

// The parameters dialog opened on the file (it loads every row), then closed unsaved.
void DialogOpen(benchmark::State& state)
{
    const auto file = DialogSettings();
    CollectedErrors errors;
    for (auto _ : state) {
        const std::unique_ptr<TParametrai> dialog =
            std::make_unique<TParametrai>(nullptr, ConfigFile(file, '.'), &errors);
        benchmark::DoNotOptimize(dialog.get());
    }
    Settle();
}

// "Įvesti" on a dialog opened on the file: every key in one save.
void DialogSave(benchmark::State& state)
{
    const auto file = DialogSettings();
    CollectedErrors errors;
    for (auto _ : state) {
        state.PauseTiming();
        auto* dialog = new TParametrai(nullptr, ConfigFile(file, '.'), &errors);
        state.ResumeTiming();
        dialog->BitBtn1Click();  // closes it; deleted on close
        state.PauseTiming();
        Settle();
        state.ResumeTiming();
    }
    if (!errors.texts.empty())
        state.SkipWithError(errors.texts.front().c_str());
}

}  // namespace

void RegisterDesktopCases()
{
    benchmark::RegisterBenchmark(SettingsCase("dialog-open").c_str(), DialogOpen);
    benchmark::RegisterBenchmark(SettingsCase("dialog-save").c_str(), DialogSave);
    // A full-capacity run takes most of a second: several of them, so that no single one decides.
    for (const Method method : kMethods)
        benchmark::RegisterBenchmark(DesktopCase(method).c_str(), DesktopRuns, method, false)
            ->UseManualTime()
            ->MinTime(4.0);
    benchmark::RegisterBenchmark(DesktopFunctionViewCase().c_str(), DesktopRuns, Method::Mig1, true)
        ->UseManualTime()
        ->MinTime(4.0);
    for (const bool jpeg : {true, false})
        for (const int points : {0, kPoints})
            Repeated(benchmark::RegisterBenchmark(ExportCase(jpeg, points).c_str(), Export, jpeg,
                                                  points));
}

void CloseDesktop()
{
    DesktopInstance().reset();
    Settle();
}

}  // namespace sodrava::bench
