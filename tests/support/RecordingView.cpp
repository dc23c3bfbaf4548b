/*
 * Records the calls a method makes to its view, so that tests can check their order and content.
 * The overrides append through Add, and Letters and Of read the list back. RecordedRun ties a
 * trace, a view watching it and a run context together, ready for a method to run.
 */
#include "support/RecordingView.h"

#include "support/BatchSupport.h"

namespace sodrava::test {

// The returned reference is valid only until the next Add, which may reallocate the vector;
// callers fill in their fields at once.
ViewCall& RecordingView::Add(ViewCall::Kind kind)
{
    ViewCall& call = calls.emplace_back();
    call.kind = kind;
    if (trace_)
        call.trialCount = trace_->TrialCount;
    return call;
}

void RecordingView::BeginRun(Method method) { Add(ViewCall::Kind::BeginRun).method = method; }

void RecordingView::ReportCurrent(double value, const double* point, int n)
{
    ViewCall& call = Add(ViewCall::Kind::ReportCurrent);
    call.value = value;
    call.point.assign(point, point + n);
}

void RecordingView::ReportBest(double value, const double* point, int n)
{
    ViewCall& call = Add(ViewCall::Kind::ReportBest);
    call.value = value;
    call.point.assign(point, point + n);
}

void RecordingView::ShowCurrentValue(double value)
{
    Add(ViewCall::Kind::ShowCurrentValue).value = value;
}

void RecordingView::Isvesk_Reiksme(const double* values, int scale, int last)
{
    ViewCall& call = Add(ViewCall::Kind::Isvesk_Reiksme);
    // Only the address is kept, so later changes to the array show through it; the value shown is
    // copied below, with 0.0 standing in when last is negative.
    call.values = values;
    call.scale = scale;
    call.index = last;
    call.value = last >= 0 ? values[last] : 0.0;
}

void RecordingView::Isvesk_Min_Reiksme(const double* values, int scale, int index)
{
    ViewCall& call = Add(ViewCall::Kind::Isvesk_Min_Reiksme);
    call.values = values;
    call.scale = scale;
    call.index = index;
    call.value = index >= 0 ? values[index] : 0.0;
}

void RecordingView::Isvesk_XProj(const double* lower, const double* upper, const double* point,
                                 int scale, int index)
{
    ViewCall& call = Add(ViewCall::Kind::Isvesk_XProj);
    call.lower = lower;
    call.upper = upper;
    call.scale = scale;
    call.index = index;
    // The call carries no length, so the count of coordinates comes from the trace; without a
    // trace the point stays empty.
    if (trace_)
        call.point.assign(point, point + trace_->N);
}

void RecordingView::ComboBox1Change() { Add(ViewCall::Kind::ComboBox1Change); }

std::string RecordingView::Letters() const
{
    // Indexed by the numeric value of Kind, so the letters must follow the order of the
    // enumerators: BeginRun, ReportCurrent, ReportBest reads "SCB".
    static constexpr char kLetters[] = "SCBEVMXP";
    std::string letters;
    for (const ViewCall& call : calls)
        letters += kLetters[static_cast<int>(call.kind)];
    return letters;
}

std::vector<ViewCall> RecordingView::Of(ViewCall::Kind kind) const
{
    std::vector<ViewCall> selected;
    for (const ViewCall& call : calls)
        if (call.kind == kind)
            selected.push_back(call);
    return selected;
}

// The context is declared last in the struct and so is initialized after the members it is built
// from. The view holds the address of this object's own trace.
RecordedRun::RecordedRun(int IT, int LT, std::vector<double> lower, std::vector<double> upper,
                         Objective objective)
    : config(GoldenFile("no-such-bkonfig.ini"), '.'),
      replacement(objective),
      context{trace, view, config, GoldenFile("nrfile.txt"), objective ? &replacement : nullptr}
{
    trace.IT = IT;
    // The size is taken before lower is moved from. It also sets the number of variables, so upper
    // needs the same length.
    trace.N = static_cast<int>(lower.size());
    trace.Lower = std::move(lower);
    trace.Upper = std::move(upper);
    fields.N = trace.N;
    fields.LT = LT;
}

RecordedRun::RecordedRun(int IT, int LT, int N, Objective objective)
    : RecordedRun(IT, LT, std::vector<double>(static_cast<std::size_t>(N), 0.0),
                  std::vector<double>(static_cast<std::size_t>(N), 1.0), objective)
{
}

std::vector<double> RecordedRun::Point(int trial) const
{
    // Copies the first N coordinates, so the result does not depend on the trace afterwards.
    return std::vector<double>(trace.Points[trial], trace.Points[trial] + trace.N);
}

}  // namespace sodrava::test
