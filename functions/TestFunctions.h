#pragma once

namespace sodrava {

// A classic test function: reads coordinates 0 .. n-1 of x (n its dimension, or the run's N for
// a function of any dimension) and returns its value, in double precision.
using TestFunction = double (*)(const double* x, int n);

double CosSum(const double* x, int n);      // the routine of LPmin and Exkor
double SinProduct(const double* x, int n);  // the routine of Mig1 and Bayes
double Branin(const double* x, int n);
double GoldsteinPrice(const double* x, int n);
double SixHumpCamel(const double* x, int n);
double Hartmann3(const double* x, int n);
double Hartmann6(const double* x, int n);
double Shekel5(const double* x, int n);
double Shekel7(const double* x, int n);
double Shekel10(const double* x, int n);
double Rastrigin(const double* x, int n);
double Ackley(const double* x, int n);
double Griewank(const double* x, int n);
double Rosenbrock(const double* x, int n);
double Schwefel(const double* x, int n);
double Levy(const double* x, int n);
double StyblinskiTang(const double* x, int n);

}  // namespace sodrava
