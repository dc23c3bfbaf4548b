// sodrava-batch: one run of a search method without windows, its trials as CSV.
#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "app/BatchRun.h"
#include "language/Language.h"
#include "language/Tr.h"
#include "numerics/SequenceData.h"
#include "params/ConfigFile.h"
#include "params/UserDecimalSeparator.h"

namespace {

sodrava::StopRequest stopRequest;
sodrava::StopRequest abandonRequest;
volatile std::sig_atomic_t endingSignal = 0;

void RequestStop(int) { stopRequest.Request(); }

void RequestEnd(int signal)
{
    endingSignal = signal;
    abandonRequest.Request();
    stopRequest.Request();
}

// Ctrl+C stops the run after the trial under way and its trials are written; SIGTERM and SIGHUP
// end it there without writing, so no temporary file is left behind. A second signal of the same
// kind ends the tool at once.
void HandleSignals()
{
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    action.sa_handler = RequestStop;
    sigaction(SIGINT, &action, nullptr);
    // Not restarted: a wait in a system call ends, and the request is seen.
    action.sa_flags = SA_RESETHAND;
    action.sa_handler = RequestEnd;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // A reader that goes away is a write error with its message, not a silent end.
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    HandleSignals();
    sodrava::UseEnvironmentLanguage();
    int code = 1;
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        const sodrava::BatchEnvironment environment{sodrava::UserDecimalSeparator(),
                                                    sodrava::ConfigFilePath(),
                                                    sodrava::SequenceFilePath(),
                                                    isatty(STDERR_FILENO) == 1,
                                                    nullptr,
                                                    &stopRequest,
                                                    &abandonRequest,
                                                    &std::cin};
        code = sodrava::RunBatchTool(arguments, environment, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << sodrava::TrTool("klaida: ") << error.what() << '\n';
    }
    // Ended as the signal asked, so that the caller sees which.
    if (endingSignal != 0) {
        std::cout.flush();
        std::signal(endingSignal, SIG_DFL);
        std::raise(endingSignal);
    }
    return code;
}
