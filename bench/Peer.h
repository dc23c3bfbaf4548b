#pragma once
#include <optional>
#include <string>

namespace sodrava::bench {

// bench/peer_sobol.py, run beside the shipped generator's throughput (points per second).
struct PeerRun {
    std::optional<double> pointsPerSecond;  // the peer's; nothing when it could not run
    std::string output;                     // what the script printed
};
PeerRun RunPeer(double oursPointsPerSecond);

// What the latest peer run printed, for the summary after all cases.
std::string& LatestPeerOutput();

}  // namespace sodrava::bench
