#pragma once
#include <string>
#include <vector>

#include "app/Progress.h"
#include "app/RunStart.h"

namespace sodrava::test {

// One call a method made to its view, with what it showed.
struct ViewCall {
    enum class Kind {
        BeginRun,
        ReportCurrent,
        ReportBest,
        ShowCurrentValue,
        Isvesk_Reiksme,
        Isvesk_Min_Reiksme,
        Isvesk_XProj,
        ComboBox1Change,
    };
    Kind kind = Kind::BeginRun;
    Method method = Method::Bayes;  // BeginRun
    double value = 0.0;             // the value shown; for the plots values[last] or values[index]
    std::vector<double> point;      // ReportCurrent, ReportBest, Isvesk_XProj
    const double* values = nullptr;  // Isvesk_Reiksme, Isvesk_Min_Reiksme
    const double* lower = nullptr;   // Isvesk_XProj
    const double* upper = nullptr;
    int scale = 0;
    int index = 0;       // last for Isvesk_Reiksme
    int trialCount = 0;  // trace.TrialCount at the call, when a trace is watched
};

// A ProgressView that records every call in order.
class RecordingView : public ProgressView {
public:
    // With a trace, each call also notes how many trials the trace had recorded by then.
    explicit RecordingView(const SearchTrace* trace = nullptr) : trace_(trace) {}

    void BeginRun(Method method) override;
    void ReportCurrent(double value, const double* point, int n) override;
    void ReportBest(double value, const double* point, int n) override;
    void ShowCurrentValue(double value) override;
    void Isvesk_Reiksme(const double* values, int scale, int last) override;
    void Isvesk_Min_Reiksme(const double* values, int scale, int index) override;
    void Isvesk_XProj(const double* lower, const double* upper, const double* point, int scale,
                      int index) override;
    void ComboBox1Change() override;

    // One letter per call: S BeginRun, C ReportCurrent, B ReportBest, E ShowCurrentValue,
    // V Isvesk_Reiksme, M Isvesk_Min_Reiksme, X Isvesk_XProj, P ComboBox1Change.
    std::string Letters() const;
    std::vector<ViewCall> Of(ViewCall::Kind kind) const;

    std::vector<ViewCall> calls;

private:
    ViewCall& Add(ViewCall::Kind kind);
    const SearchTrace* trace_;
};

// A run set up as the run start leaves it (trace, main window's fields), reporting to a
// RecordingView, with the golden "nrfile.txt" and no settings file.
struct RecordedRun {
    RecordedRun(int IT, int LT, std::vector<double> lower, std::vector<double> upper,
                Objective objective = nullptr);
    // IT and LT with the box [0, 1] in N variables.
    RecordedRun(int IT, int LT, int N, Objective objective = nullptr);

    SearchTrace trace;
    MainFields fields;
    RecordingView view{&trace};
    ConfigFile config;
    PlainObjective replacement;
    RunContext context;

    std::vector<double> Point(int trial) const;
};

}  // namespace sodrava::test
