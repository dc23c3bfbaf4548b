#pragma once

namespace sodrava {

// An objective: reads coordinates 0, 1 and 2 of a point and returns its value.
using Objective = double (*)(const double* x);

double LpminObjective(const double* x);  // 10 cos(x0 + x1 + x2)
double ExkorObjective(const double* x);  // 10 cos(x0 + x1 + x2)
double Mig1Objective(const double* x);   // 10 sin(x0 x1 x2)
double BayesObjective(const double* x);  // 10 sin(x0 x1 x2)

}  // namespace sodrava
