// sodrava-batch: one run of a search method without windows, its trials as CSV.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "app/BatchRun.h"
#include "numerics/SequenceData.h"
#include "params/ConfigFile.h"
#include "tools/UserDecimalSeparator.h"

namespace {

sodrava::StopRequest stopRequest;

void RequestStop(int) { stopRequest.Request(); }

// Ctrl+C stops the run after the trial under way; a second one ends the tool at once.
void StopOnInterrupt()
{
    struct sigaction action = {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    StopOnInterrupt();
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        const sodrava::BatchEnvironment environment{sodrava::UserDecimalSeparator(),
                                                    sodrava::ConfigFilePath(),
                                                    sodrava::SequenceFilePath(),
                                                    isatty(STDERR_FILENO) == 1,
                                                    nullptr,
                                                    &stopRequest};
        return sodrava::RunBatchTool(arguments, environment, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    }
}
