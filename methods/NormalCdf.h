#pragma once

namespace sodrava {

// The standard normal distribution function (Hill's AS 66, lower tail).
double NormalCdf(double x);

}  // namespace sodrava
