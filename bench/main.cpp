#include <benchmark/benchmark.h>

#include <iostream>

#include "BenchSupport.h"
#include "Cases.h"
#include "Registration.h"
#include "Targets.h"

#ifdef SODRAVA_BENCH_DESKTOP
#include <QApplication>
#endif

int main(int argc, char** argv)
{
    using namespace sodrava::bench;
    PrepareEnvironment();
#ifdef SODRAVA_BENCH_DESKTOP
    QApplication application(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::SetDefaultTimeUnit(benchmark::kMillisecond);

    RegisterCoreCases();
#ifdef SODRAVA_BENCH_DESKTOP
    RegisterDesktopCases();
#endif
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
#ifdef SODRAVA_BENCH_DESKTOP
    CloseDesktop();
#endif

    const Measurements& measured = reporter.Recorded();
    std::optional<double> peer;
    if (const auto ours = measured.find(LpTauCase(false, kPeerDimensions)); ours != measured.end())
        peer = RunPeer(std::cout, ours->second.counters.at(kPointsPerSecond));
    PrintTargets(std::cout, measured, peer);
    benchmark::Shutdown();
    return 0;
}
