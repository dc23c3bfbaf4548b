/*
 * Takes the place of the results window in a batch run: reports of current values move the
 * progress bar, and plot calls perform only the mapping arithmetic. BeginRun must come first,
 * because it records the method whose flat threshold the value plot uses.
 */
#include "app/HeadlessView.h"

#include "app/MethodTraits.h"
#include "app/ProgressBar.h"

namespace sodrava {

HeadlessView::HeadlessView(const SearchTrace& trace, const MainFields& fields, ProgressBar* bar)
    : trace_(trace), fields_(fields), bar_(bar)
{
}

void HeadlessView::BeginRun(Method method)
{
    method_ = method;
    began_ = true;
    // IT and LT must already be set in the trace and the fields, as the bar's total is worked out
    // here once.
    if (bar_)
        bar_->Start(TraitsOf(method).expectedTrials(trace_.IT, fields_.LT));
}

void HeadlessView::Tick()
{
    if (bar_)
        bar_->Update(trace_.TrialCount);
}

void HeadlessView::ReportCurrent(double, const double*, int) { Tick(); }
void HeadlessView::ReportBest(double, const double*, int) {}
void HeadlessView::ShowCurrentValue(double) { Tick(); }

void HeadlessView::Isvesk_Reiksme(const double* values, int scale, int last)
{
    // Once the mapping stands no vertex can fail, so the vertices themselves are not computed.
    extrema_.Update(values, last);
    MapValues(extrema_.Max(), extrema_.Min(), scale, kValuePlotWidth, kValuePlotHeight,
              TraitsOf(method_).flatThreshold);
}

void HeadlessView::Isvesk_Min_Reiksme(const double* values, int scale, int index)
{
    // Uses the variant threshold whatever the method, unlike Isvesk_Reiksme, and keeps no extrema
    // between calls.
    MapValues(FindMax(values, index), FindMin(values, index), scale, kValuePlotWidth,
              kValuePlotHeight, kVariantFlatThreshold);
}

void HeadlessView::Isvesk_XProj(const double* lower, const double* upper, const double*, int scale,
                                int)
{
    MapProjection(lower[0], upper[0], scale, kProjectionWidth, kProjectionHeight, false);
}

void HeadlessView::ComboBox1Change()
{
    // An empty selector chooses no coordinate.
    if (trace_.Lower.empty() || trace_.Upper.empty())
        return;
    // Index 0 is coordinate 1; the check above makes this access valid.
    MapProjection(trace_.Lower[0], trace_.Upper[0], trace_.IT, kProjectionWidth,
                  kProjectionHeight, true);
}

}  // namespace sodrava
