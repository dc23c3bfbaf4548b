#pragma once
#include <vector>

#include "functions/bbob/Instance.h"

namespace sodrava::bbob {

// One instance of one function, drawn when it is made; a value costs no allocation. It keeps
// scratch space, so one thread at a time evaluates it.
class Function {
public:
    Function(int function, int number, int n);
    double operator()(const double* x);
    const Instance& instance() const { return in_; }

private:
    Instance in_;
    std::vector<double> a_;
    std::vector<double> b_;
};

}  // namespace sodrava::bbob
