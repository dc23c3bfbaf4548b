#pragma once
#include "app/MainFields.h"
#include "app/Progress.h"
#include "results/PlotMapping.h"

namespace sodrava {

class ProgressBar;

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

}  // namespace sodrava
