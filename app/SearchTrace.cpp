/*
 * Records a made trial by copying its point and moving the count past it.
 */
#include "app/SearchTrace.h"

#include <algorithm>

namespace sodrava {

void SearchTrace::CountTrial(int trial, const double* point, int n)
{
    std::copy_n(point, n > 0 ? n : 0, Points[trial]);
    // Trials count from 0: trial 4 makes the count 5.
    TrialCount = trial + 1;
}

}  // namespace sodrava
