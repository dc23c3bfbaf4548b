// sodrava-compare: methods compared over repeated runs, without windows.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "compare/CompareTool.h"
#include "compare/Engine.h"
#include "language/Language.h"
#include "language/Tr.h"
#include "numerics/SequenceData.h"
#include "params/ConfigFile.h"
#include "params/UserDecimalSeparator.h"

namespace {

sodrava::StopRequest stopRequest;

void RequestStop(int) { stopRequest.Request(); }

// Ctrl+C cancels: no job starts, running ones end after their trial, what finished is written.
// A second one ends the tool at once. SIGTERM and SIGHUP do the same, so that a batch system's
// time limit (SIGTERM, then SIGKILL after a grace period) leaves a folder --resume completes.
void StopOnInterrupt()
{
    struct sigaction action = {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

std::optional<std::string> Variable(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    StopOnInterrupt();
    sodrava::UseEnvironmentLanguage();
    try {
        sodrava::compare::CompareEnvironment environment;
        environment.decimalSeparator = sodrava::UserDecimalSeparator();
        environment.config = sodrava::ConfigFilePath();
        environment.nrfile = sodrava::SequenceFilePath();
        environment.stderrIsTerminal = isatty(STDERR_FILENO) == 1;
        environment.cores = sodrava::compare::UsableCpus();
        environment.variable = Variable;
        environment.stop = &stopRequest;
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        return sodrava::compare::RunCompareTool(arguments, environment, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << sodrava::TrTool("klaida: ") << error.what() << '\n';
        return 1;
    }
}
