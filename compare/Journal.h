#pragma once
#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "compare/Results.h"
#include "numerics/FileHandle.h"

namespace sodrava::compare {

inline constexpr const char* kJournalFile = "comparison.journal";

// What a journal holds: the plan it was started for, and the finished runs by job number, their
// trials left in the journal and read from `store`.
struct JournalContents {
    std::string plan;
    std::map<std::size_t, RunRecord> runs;
    std::shared_ptr<const TrialStore> store;
};

// The journal of a comparison folder, read back. Each record carries its length and a checksum:
// reading stops at the first one that is cut short or damaged (the last write of a killed
// process), so no record is ever misread. Empty when there is none; throws Error when it cannot
// be read.
std::optional<JournalContents> ReadJournal(const std::filesystem::path& folder);

// The finished jobs of a comparison, appended as they finish and flushed to the system at once,
// so that a kill loses none of them; to the disk at most a second later. It is also where the
// runs' trials stay until the folder is written: a run handed to it keeps only their place.
class Journal {
public:
    // Starts the folder's journal (or the file `name` in it) with the plan and the runs a resumed
    // comparison brings (those stored in `from`, an old journal, read from there), replacing an
    // old one whole; their trials move into it. Throws WriteError.
    Journal(const std::filesystem::path& folder, const std::string& plan,
            std::map<std::size_t, RunRecord>& runs, const std::string& name = kJournalFile,
            const std::shared_ptr<const TrialStore>& from = {});
    Journal(Journal&&) = delete;
    Journal& operator=(Journal&&) = delete;

    // Appends the run and moves its trials into the journal. Throws WriteError.
    void Keep(std::size_t job, RunRecord& run);
    // Reads the trials of the runs kept back.
    std::shared_ptr<const TrialStore> Trials() const { return store_; }
    // The comparison is written whole: its journal is no longer needed.
    void Remove();
    // A file only this process reads back: its name goes at once, so that a kill leaves nothing.
    void Unname();

private:
    std::filesystem::path file_;
    FileHandle handle_;
    std::uint64_t size_ = 0;
    std::shared_ptr<const TrialStore> store_;
    // Takes the records to the disk once a second, on a thread of its own: the workers that
    // append never wait for the disk. Last, so that it ends before the file closes.
    std::jthread syncer_;
};

}  // namespace sodrava::compare
