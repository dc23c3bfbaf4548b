/*
 * Turns best-so-far curves and final gaps into the figures of a comparison. RuntimeToTarget
 * reduces a curve to a Runtime, which the expected running time and the runtime distribution then
 * count; final gaps go to the quantiles and the rank test, whose p-values the Holm correction
 * adjusts together. The functions share no state and work from their arguments alone.
 */
#include "compare/Statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include <boost/math/distributions/normal.hpp>

#include "numerics/Gap.h"

namespace sodrava::compare {

double Target(int k)
{
    // Whole powers of ten (1e2, 1, 1e-2, ...) come out exactly as their decimal literal.
    return static_cast<double>(std::pow(10.0L, static_cast<long double>(10 - k) / 5.0L));
}

std::vector<double> Targets()
{
    std::vector<double> targets(kTargetCount);
    for (int k = 0; k < kTargetCount; ++k)
        targets[k] = Target(k);
    return targets;
}

Runtime RuntimeToTarget(const std::vector<double>& best, double fstar, double target)
{
    // With gaps 5, 0.5, 0.05 a target of 1 gives {2, true}, and a target of 0.01 gives {3, false}.
    for (std::size_t t = 0; t < best.size(); ++t)
        if (Gap(best[t], fstar) <= target)
            return {static_cast<int>(t) + 1, true};
    return {static_cast<int>(best.size()), false};
}

double ExpectedRunningTime(const std::vector<Runtime>& runtimes)
{
    double sum = 0.0;
    int successes = 0;
    // Failed runs add their trials but not to the divisor: 10 trials with success and 30 without
    // give 40.
    for (const Runtime& r : runtimes) {
        sum += r.trials;
        successes += r.success ? 1 : 0;
    }
    return successes == 0 ? std::numeric_limits<double>::infinity() : sum / successes;
}

std::optional<double> Quantile(std::vector<double> values, double q)
{
    // Must come before the index, since size() - 1 would wrap round on an empty vector.
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    // For 1, 2, 4, 8 and q = 0.25 the index is 0.75, so the result lies between 1 and 2, at 1.75.
    const double index = static_cast<double>(values.size() - 1) * q;
    const double below = std::floor(index);
    const std::size_t i = static_cast<std::size_t>(below);
    // q = 1 or a single value lands on the last element, which has no right neighbour to read.
    if (i + 1 >= values.size())
        return values.back();
    const double gamma = index - below;
    const double a = values[i];
    const double b = values[i + 1];
    const double step = b - a;
    // numpy's lerp: from the nearer end, so that the result stays between a and b.
    return gamma >= 0.5 ? b - step * (1.0 - gamma) : a + step * gamma;
}

std::vector<int> EcdfBudgets(int budget)
{
    std::vector<int> budgets;
    for (int i = 0;; ++i) {
        const long b = std::lround(std::pow(10.0, i / 20.0));
        if (b >= budget)
            break;
        // Small i round to the same number (1, 1.12, 1.26 and 1.41 all give 1); the powers only
        // grow, so comparing with the last entry finds every repeat.
        if (budgets.empty() || budgets.back() != b)
            budgets.push_back(static_cast<int>(b));
    }
    if (budget >= 1)
        budgets.push_back(budget);
    return budgets;
}

std::size_t EcdfReached(const std::vector<Runtime>& runtimes, int budget)
{
    return std::size_t(std::count_if(runtimes.begin(), runtimes.end(), [budget](const Runtime& r) {
        // The success flag is needed because a failed run also carries a trial count, which may
        // lie within the budget.
        return r.success && r.trials <= budget;
    }));
}

double ReachedFraction(std::size_t reached, std::size_t count)
{
    return count == 0 ? 0.0 : static_cast<double>(reached) / static_cast<double>(count);
}

double EcdfFraction(const std::vector<Runtime>& runtimes, int budget)
{
    return ReachedFraction(EcdfReached(runtimes, budget), runtimes.size());
}

MannWhitney MannWhitneyU(const std::vector<double>& a, const std::vector<double>& b)
{
    MannWhitney result;
    const std::size_t n1 = a.size();
    const std::size_t n2 = b.size();
    const std::size_t n = n1 + n2;
    std::vector<std::pair<double, bool>> pooled;  // value, from a
    pooled.reserve(n);
    for (double v : a)
        pooled.emplace_back(v, true);
    for (double v : b)
        pooled.emplace_back(v, false);
    std::sort(pooled.begin(), pooled.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });

    // Mid-ranks (from 1) for ties; sum of t^3 - t over the tie groups.
    double rankSumA = 0.0;
    double tieTerm = 0.0;
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j < n && pooled[j].first == pooled[i].first)
            ++j;
        // The group fills ranks i + 1 to j, and each member gets their mean: i = 1, j = 4 gives
        // rank 3 and adds 24 to the tie term.
        const double rank = (static_cast<double>(i + 1) + static_cast<double>(j)) / 2.0;
        for (std::size_t k = i; k < j; ++k)
            if (pooled[k].second)
                rankSumA += rank;
        const double t = static_cast<double>(j - i);
        tieTerm += t * t * t - t;
        i = j;
    }
    const double dn1 = static_cast<double>(n1);
    const double dn2 = static_cast<double>(n2);
    const double dn = static_cast<double>(n);
    result.u = rankSumA - dn1 * (dn1 + 1.0) / 2.0;
    // Past this point n is at least 2, so dn - 1 cannot be zero below.
    if (n1 == 0 || n2 == 0)
        return result;
    const double variance = dn1 * dn2 / 12.0 * ((dn + 1.0) - tieTerm / (dn * (dn - 1.0)));
    // When all values are tied the tie term cancels dn + 1 and the variance is zero; the negated
    // test stops a NaN too.
    if (!(variance > 0.0))
        return result;
    const double mean = dn1 * dn2 / 2.0;
    const double larger = std::max(result.u, dn1 * dn2 - result.u);
    // Taking the larger U lets the upper tail be doubled. For {1, 2} against {3, 4}, u is 0,
    // larger 4, mean 2 and variance 5/3, so z is about 1.16 and p about 0.245. When U equals the
    // mean, z is negative and the doubled tail passes 1, hence the cap below.
    const double z = (larger - mean - 0.5) / std::sqrt(variance);
    result.z = z;
    const boost::math::normal normal;
    result.p = std::min(1.0, 2.0 * boost::math::cdf(boost::math::complement(normal, z)));
    return result;
}

std::vector<double> HolmCorrection(const std::vector<double>& p)
{
    const std::size_t m = p.size();
    std::vector<std::size_t> order(m);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&p](std::size_t x, std::size_t y) { return p[x] < p[y]; });
    std::vector<double> adjusted(m);
    double running = 0.0;
    for (std::size_t rank = 0; rank < m; ++rank) {
        const double scaled = std::min(1.0, static_cast<double>(m - rank) * p[order[rank]]);
        // The running maximum keeps a larger p from getting a smaller adjusted value: 0.01, 0.04,
        // 0.03 scale to 0.03, 0.04, 0.06 in input order and come out as 0.03, 0.06, 0.06.
        running = std::max(running, scaled);
        adjusted[order[rank]] = running;
    }
    return adjusted;
}

}  // namespace sodrava::compare
