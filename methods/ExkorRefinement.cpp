/*
 * Homes in on a local minimum by fitting a parabola through three points and evaluating its
 * vertex. LocalRefinement starts from the centre of a matched window and its two neighbours,
 * updates the bracket after a trial, and repeats until prediction and step settle, the parabola
 * degenerates or the line search must end. It counts its trials in the shared LineState and needs
 * SetGuards to have run.
 */
#include "methods/ExkorRefinement.h"

#include <cmath>

#include "methods/ExkorModel.h"
#include "numerics/Extended.h"

namespace sodrava {

namespace {

struct BracketPoint {
    double x = 0.0;
    double y = 0.0;
};

}  // namespace

RefinementEnd LocalRefinement(LineState& line, int cs)
{
    auto& X = line.arrays.TrialX;
    auto& Y = line.arrays.TrialY;
    const double tiny = line.state.limits.Tiny;

    BracketPoint a{X[cs - 1], Y[cs - 1]};
    BracketPoint b{X[cs], Y[cs]};
    BracketPoint c{X[cs + 1], Y[cs + 1]};
    // Measured from the left guard, so the first step never converges on its own.
    double prev = X[0];
    bool locked = false;
    const bool atLeftEnd = cs == 3;
    const bool atRightEnd = cs == line.m + 2;

    for (;;) {
        const double d1y = static_cast<double>(static_cast<ext>(a.y) - b.y);
        const double d1x = static_cast<double>(static_cast<ext>(a.x) - b.x);
        // Both differences are divisors below.
        if (std::fabs(d1y) <= tiny || std::fabs(d1x) <= tiny)
            break;
        const double d2y = static_cast<double>(static_cast<ext>(a.y) - c.y);
        const double d2x = static_cast<double>(static_cast<ext>(a.x) - c.x);
        const double den =
            static_cast<double>(2.0L * (static_cast<ext>(d2y) / d1y - static_cast<ext>(d2x) / d1x));
        // Three points on a straight line have no vertex.
        if (std::fabs(den) <= tiny)
            break;
        // For a = (0, 4), b = (1.5, 0.25) and c = (3, 1), all on (x - 2)^2, den is -2.4 and xn is
        // 2; below, r is then 0.25, q is 0.9375 and yHat is 0.
        const double xn = static_cast<double>(((static_cast<ext>(a.x) + b.x) * d2y / d1y -
                                               (static_cast<ext>(a.x) + c.x) * d2x / d1x) /
                                              den);

        // The parabola's value at its vertex.
        double yHat = a.y;
        if (!(std::fabs(static_cast<ext>(a.x) - xn) < tiny)) {
            const double r =
                static_cast<double>((static_cast<ext>(b.x) - xn) / (static_cast<ext>(a.x) - xn));
            const double q = static_cast<double>(1.0L - static_cast<ext>(r) * r);
            // A q near zero means that b almost mirrors a about the vertex. When d1y is more than
            // a million times such a q, a fixed drop of 100000 replaces the quotient.
            if (std::fabs(q) >= tiny || std::fabs(static_cast<ext>(q)) * 1000000.0L >= d1y)
                yHat = static_cast<double>(static_cast<ext>(a.y) - d1y / static_cast<ext>(q));
            else
                yHat = static_cast<double>(static_cast<ext>(a.y) - 100000.0L);
        }

        double v = 0.0;
        const TrialOutcome outcome = line.EvaluateTrial(xn, TrialPhase::Refinement, v);
        if (outcome == TrialOutcome::TooLarge)
            return RefinementEnd::TooLarge;
        if (outcome == TrialOutcome::Improved)
            line.c = AspirationLevel(line.best, line.fmax);
        line.xLast = xn;
        line.vLast = v;
        if (outcome == TrialOutcome::Stopped)
            return RefinementEnd::Stopped;
        if (line.k >= line.nmax)
            return RefinementEnd::BudgetUsed;

        const double dx = static_cast<double>(std::fabs(static_cast<ext>(xn) - prev));
        const double dy = static_cast<double>(std::fabs(static_cast<ext>(yHat) - v));
        if ((dy <= line.epsF && dx <= line.epsX) || dy <= tiny || dx <= tiny)
            break;

        // At an end of the line the guard member stays the mirror of the opposite member until an
        // update of the other kind locks it.
        const bool right = xn > b.x;
        // True when c is the member this update leaves untouched: a better point on the right
        // moves b into a, and a worse one on the left replaces a.
        const bool mirrorRight = v < b.y ? right : !right;
        if (v < b.y) {
            if (right)
                a = b;
            else
                c = b;
            b = {xn, v};
        } else if (right) {
            c = {xn, v};
        } else {
            a = {xn, v};
        }
        if (mirrorRight && atRightEnd && !locked)
            c = {ExtendBeyond(b.x, a.x), a.y};
        else if (!mirrorRight && atLeftEnd && !locked)
            a = {ExtendBeyond(b.x, c.x), c.y};
        else
            locked = true;
        prev = xn;
    }

    // The early returns skip this, as they end the line search. The caller has closed the
    // intervals on both sides of cs, so the changed slot needs no new candidate.
    X[cs] = line.xLast;
    Y[cs] = line.vLast;
    return RefinementEnd::Finished;
}

}  // namespace sodrava
