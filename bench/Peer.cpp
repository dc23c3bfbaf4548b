/*
 * Runs the Python peer script through the shell, hands it our own throughput and picks the scipy
 * figure out of its text. When no figure can be read, pointsPerSecond stays empty and the output
 * is still returned for the summary.
 */
#include "Peer.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <string_view>

#include "Cases.h"

namespace sodrava::bench {

PeerRun RunPeer(double oursPointsPerSecond)
{
    // The quotes keep a path with spaces in one argument; 2>&1 puts error messages into the same
    // output.
    const std::string command = std::string("'") + SODRAVA_PEER_PYTHON + "' '" +
                                SODRAVA_PEER_SCRIPT + "' --points " + std::to_string(kPoints) +
                                " --dimensions " + std::to_string(kPeerDimensions) + " --ours " +
                                std::to_string(static_cast<long long>(oursPointsPerSecond)) +
                                " 2>&1";
    PeerRun run;
    // With pclose as the deleter, the child is waited for on every return.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        run.output = std::string("  cannot start ") + SODRAVA_PEER_PYTHON + "\n";
        return run;
    }
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        run.output.append(buffer, read);

    constexpr std::string_view kKey = "scipy points per second: ";
    const std::size_t at = run.output.find(kKey);
    if (at == std::string::npos)
        return run;
    const char* first = run.output.data() + at + kKey.size();
    double value = 0.0;
    // from_chars stops at the first character after the number and ignores the locale.
    const auto [end, error] =
        std::from_chars(first, run.output.data() + run.output.size(), value);
    if (error == std::errc() && end != first)
        run.pointsPerSecond = value;
    return run;
}

std::string& LatestPeerOutput()
{
    static std::string output;
    return output;
}

}  // namespace sodrava::bench
