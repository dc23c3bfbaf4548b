#pragma once
#include <string>
#include <vector>

#include "app/Progress.h"

namespace sodrava {

// The main window's fields: N and LT of the latest run, and the state Bayes keeps between steps.
struct MainFields {
    std::vector<double> CurrentPoint;    // Bayes current trial point; its best point after a run
    std::vector<double> CandidateBlock;  // 2N doubles: ReserveCandidate, then NewCandidate
    double* ReserveCandidate = nullptr;
    double* NewCandidate = nullptr;
    int N = 0;
    double CurrentValue = 0.0;
    int LT = 0;
    double CriterionScale = 0.0;  // nothing assigns it
};

// A setting the run cannot take; the text names the setting and its allowed range (Lithuanian).
class SettingsError : public Error {
public:
    using Error::Error;
};

// "Isvedimas Mig1", "Isvedimas Exkor", "Isvedimas Bayes", "Isvedimas Lpmin".
std::string RunCaption(Method method);

// Steps 2 to 5: IT, LT, N, then XZ1..XZN, then XV1..XVN into the trace and the fields. A bad real
// throws ConversionError at its key with the bounds read before it set.
void ReadRunSettings(const ConfigFile& config, SearchTrace& trace, MainFields& fields);

// Refuses, before any allocation or trial, settings that would overflow the point store or read
// outside a table; throws SettingsError.
void CheckRunSettings(Method method, const SearchTrace& trace, const MainFields& fields);

// Steps 2 to 8 of the run start for a view that stands for the new results window: read, guard,
// BeginRun, then the method (with the projection redraw after Exkor).
void StartRun(Method method, RunContext& context, MainFields& fields);

}  // namespace sodrava
