#pragma once
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "compare/Results.h"
#include "compare/Writers.h"
#include "params/AtomicFile.h"

namespace sodrava::compare {

// trials.csv written while the jobs run, so that little of it is left for the end: on a thread
// of its own, the rows of each run as soon as every run before it has finished, into the file's
// replacement in the folder (put in place only with the rest of the folder).
class TrialsStream {
public:
    // `jobs`: the runs the file will hold, in its order; their trials are read from `store`.
    // Throws WriteError when the file cannot be started.
    TrialsStream(const std::filesystem::path& folder, std::vector<Job> jobs, bool points,
                 std::shared_ptr<const TrialStore> store);
    ~TrialsStream();
    TrialsStream(const TrialsStream&) = delete;
    TrialsStream& operator=(const TrialsStream&) = delete;

    // Run `position` of `jobs` has finished and its trials are in the store.
    void Finished(std::size_t position, const RunRecord& run);
    // After the last run: the file holding every row, still to be committed; empty when a run is
    // missing or a write failed (the folder's write then makes the file again and says why).
    std::shared_ptr<FileReplacement> Take();

private:
    void Write();

    std::vector<Job> jobs_;
    bool points_;
    TrialsLayout layout_;
    std::shared_ptr<const TrialStore> store_;
    std::shared_ptr<FileReplacement> file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::size_t, RunRecord> ready_;  // finished runs not yet written, by position
    std::size_t next_ = 0;                    // the first run not yet written
    bool ending_ = false;
    bool failed_ = false;
    std::thread thread_;
};

}  // namespace sodrava::compare
