/*
 * Registers the benchmark cases, runs those the command line selects, then prints the peer's last
 * output, if there is any, and the table of targets from the figures the reporter kept during the
 * run.
 */
#include <benchmark/benchmark.h>

#include <iostream>

#include "BenchSupport.h"
#include "Peer.h"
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
    // Initialize has taken its own flags out of argv, so anything left is unknown and ends the
    // program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::SetDefaultTimeUnit(benchmark::kMillisecond);

    RegisterCoreCases();
    RegisterBayesPCases();
    RegisterProgramCases();
    RegisterCompareCases();
    RegisterFunctionCases();
    RegisterBbobCases();
    RegisterProcessCases();
#ifdef SODRAVA_BENCH_DESKTOP
    RegisterDesktopCases();
    RegisterComparisonCases();
#endif
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
#ifdef SODRAVA_BENCH_DESKTOP
    CloseDesktop();
#endif

    if (!LatestPeerOutput().empty())
        std::cout << "\nPeer (" SODRAVA_PEER_SCRIPT "), its last repetition:\n"
                  << LatestPeerOutput();
    PrintTargets(std::cout, reporter.Recorded());
    benchmark::Shutdown();
    return 0;
}
