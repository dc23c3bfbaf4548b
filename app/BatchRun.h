#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/Progress.h"
#include "app/RunStart.h"
#include "results/PlotMapping.h"

namespace sodrava {

// A progress line on a terminal, shown once a run has lasted `delay` and redrawn at most every
// `interval`; Clear removes it so that other lines can be written.
class ProgressBar {
public:
    ProgressBar(std::ostream& terminal, std::chrono::milliseconds delay,
                std::chrono::milliseconds interval);
    void Start(int total);
    void Update(int done);
    void Clear();

private:
    using Clock = std::chrono::steady_clock;
    std::ostream& terminal_;
    std::chrono::milliseconds delay_;
    std::chrono::milliseconds interval_;
    Clock::time_point start_{};
    Clock::time_point lastDrawn_{};
    int total_ = 0;
    bool shown_ = false;
};

// The results window without a window: it draws nothing but does the arithmetic of every plot
// operation in the variant of the run's method, so that a run fails exactly where the window
// would (a zero scale or span is a division by zero). Coordinate 1 is the chosen one, as after
// FormShow.
class HeadlessView : public ProgressView {
public:
    HeadlessView(const SearchTrace& trace, const MainFields& fields, ProgressBar* bar = nullptr);

    bool Began() const { return began_; }

    void BeginRun(Method method) override;
    void ReportCurrent(double value, const double* point, int n) override;
    void ReportBest(double value, const double* point, int n) override;
    void ShowCurrentValue(double value) override;
    void Isvesk_Reiksme(const double* values, int scale, int last) override;
    void Isvesk_Min_Reiksme(const double* values, int scale, int index) override;
    void Isvesk_XProj(const double* lower, const double* upper, const double* point, int scale,
                      int index) override;
    void ComboBox1Change() override;

private:
    void Tick();

    const SearchTrace& trace_;
    const MainFields& fields_;
    ProgressBar* bar_;
    Method method_ = Method::Bayes;
    bool began_ = false;
    ValueExtrema extrema_;
};

// One line per catalogue function: NAME, DIM ("n" for any), LOWER and UPPER (comma-separated per
// coordinate, one number for any dimension), FSTAR (17 significant digits, at N for any
// dimension, of the instance for a BBOB function) and TITLE, separated by tabs.
void WriteFunctionList(std::ostream& out, int N, int instance = 1);

// "trial,value,x1,...,xN", then one row per recorded trial in trial order, handed to write in
// pieces; throws Error between rows once cancel is requested.
void WriteTraceCsv(const SearchTrace& trace, const std::function<void(std::string_view)>& write,
                   const StopRequest* cancel = nullptr);
void WriteTraceCsv(std::ostream& out, const SearchTrace& trace);

// What the batch tool takes from its surroundings.
struct BatchEnvironment {
    char decimalSeparator = '.';
    std::filesystem::path config;  // the fixed place of "bkonfig.ini"
    std::filesystem::path nrfile;  // "nrfile.txt" beside the executable
    bool stderrIsTerminal = false;
    RunObjective* objective = nullptr;     // replaces the settings' function (tests)
    const StopRequest* stop = nullptr;     // set by the tool's SIGINT handler
    const StopRequest* abandon = nullptr;  // SIGTERM or SIGHUP: nothing is written
    std::istream* input = nullptr;         // the points of --evaluate; null: none
};

std::string BatchUsage();

// The whole batch tool over the core: arguments without the program name; returns the exit code
// (0 success, 1 run error, 2 wrong usage, 130 stopped: the trials made are written).
int RunBatchTool(const std::vector<std::string>& arguments, const BatchEnvironment& environment,
                 std::ostream& out, std::ostream& err);

}  // namespace sodrava
