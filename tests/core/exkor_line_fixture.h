#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "methods/exkor.h"
#include "methods/ExkorLineState.h"
#include "support/RecordingView.h"
#include "support/TestSupport.h"

namespace sodrava::test {

// The storage of a run for hand-made line searches along coordinate 0: trial slots, limits, work
// arrays, a recording view and recorded message boxes.
class ExkorLineFixture : public ::testing::Test {
protected:
    static constexpr int kN = 3;
    static constexpr int kSlots = 400;

    ExkorLineFixture()
    {
        context.messages = &presenter;
        state.limits = InitExkorLimits();
        state.N = kN;
        trace.Values.assign(kSlots, 0.0);
        trace.Points.Allocate(kSlots - 1, kN + 1);
    }

    // The line-search state over W with objective f and budget nmax, tolerances 1e-6.
    LineState Line(Objective f, int nmax)
    {
        LineState line{state, trace, view, TrialObjective(context, f), arrays, best, W.data(),
                       kN, 0, nmax, 1e-6, 1e-6};
        line.messages = &presenter;
        return line;
    }

    // The abscissa (coordinate 0) of each trial made so far.
    std::vector<double> TrialAbscissae() const
    {
        std::vector<double> x;
        for (int j = 0; j < trace.TrialCount; ++j)
            x.push_back(trace.Points[j][0]);
        return x;
    }

    static MessageBox Box(const std::string& text)
    {
        return {text, "Klaida", MessageButtons::Ok, MessageIcon::Error};
    }

    RecordingPresenter presenter;
    TExkoras state;
    SearchTrace trace;
    RecordingView view{&trace};
    ConfigFile config{"unused-bkonfig.ini", '.'};
    RunContext context{trace, view, config, {}};
    PlainObjective replacement{nullptr};

    // The line searches of the test evaluate f.
    void Replace(Objective f)
    {
        replacement = PlainObjective(f);
        context.objective = &replacement;
    }
    ExkorWorkArrays arrays;
    std::vector<double> W = std::vector<double>(kN, 0.0);
    double best = 0.0;
};

}  // namespace sodrava::test
