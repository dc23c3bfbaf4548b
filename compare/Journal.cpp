/*
 * Keeps finished runs in an append-only binary file, so that their trials can leave memory and a
 * stopped comparison can be taken up again. The file is a chain of framed records: a header with
 * the plan, then one record per run, each found by its byte offset. The Journal constructor writes
 * the runs known so far and Keep appends further ones; both then empty the run and leave it the
 * offset, from which JournalTrials loads the trials when they are needed. ReadJournal walks the
 * same chain from the start. Remove or Unname ends the journal's life on disk.
 */
#include "compare/Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

#include "compare/Engine.h"
#include "language/Tr.h"
#include "numerics/Errors.h"
#include "numerics/Fnv.h"
#include "params/AtomicFile.h"

namespace sodrava::compare {

namespace {

// Opens the header's payload, with the plan's text right after the newline. ReadJournal tells a
// journal by it and cuts it off by its length.
constexpr std::string_view kMagic = "sodrava-compare journal 1\n";
// Length and checksum before each record's bytes.
constexpr std::size_t kFrame = sizeof(std::uint32_t) + sizeof(std::uint64_t);

// Appends the value's bytes as they lie in memory, so the width of T and the machine's byte order
// are part of the format. Callers cast to fixed-width types for that reason.
template <class T>
void Put(std::string& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The mirror of Put. When too few bytes are left, both arguments stay as they were. The copy is
// needed because a value may start at an unaligned address.
template <class T>
bool Take(std::string_view& bytes, T& value)
{
    if (bytes.size() < sizeof value)
        return false;
    std::memcpy(&value, bytes.data(), sizeof value);
    bytes.remove_prefix(sizeof value);
    return true;
}

void PutDoubles(std::string& bytes, const std::vector<double>& values)
{
    bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
}

bool TakeDoubles(std::string_view& bytes, std::uint64_t count, std::vector<double>& values)
{
    // Divides rather than multiplies, so that a huge count cannot overflow and pass: with 20 bytes
    // left, 2 doubles fit and a count of 3 is refused.
    if (count > bytes.size() / sizeof(double))
        return false;
    values.resize(count);
    if (count > 0)  // an empty vector's data() may be null, which memcpy must not see
        std::memcpy(values.data(), bytes.data(), count * sizeof(double));
    bytes.remove_prefix(count * sizeof(double));
    return true;
}

// The checksum covers the payload alone, not the length. A payload of 100 bytes becomes 112 in the
// file: 4 of length, 8 of checksum, then itself.
std::string Framed(const std::string& payload)
{
    std::string bytes;
    Put(bytes, static_cast<std::uint32_t>(payload.size()));
    Fnv1a hash;
    hash.Add(payload);
    Put(bytes, hash.Value());
    return bytes + payload;
}

// ParseRun reads these fields in the same order, so a change here needs one there. Four numbers
// take 8 + 4 + 8 + 8 = 28 bytes; 10 values and 30 point numbers add 320, giving a payload of 348
// and a record of 360. The best-so-far column is left out, as it follows from the values.
std::string RunBytes(std::size_t job, const RunRecord& run)
{
    std::string payload;
    Put(payload, static_cast<std::uint64_t>(job));
    Put(payload, static_cast<std::int32_t>(run.messages));
    Put(payload, static_cast<std::uint64_t>(run.values.size()));
    Put(payload, static_cast<std::uint64_t>(run.points.size()));
    PutDoubles(payload, run.values);
    PutDoubles(payload, run.points);
    return Framed(payload);
}

// Bytes left over at the end refuse the record just as missing ones do. On failure job is
// untouched, but run may be partly filled.
bool ParseRun(std::string_view payload, std::size_t& job, RunRecord& run)
{
    std::uint64_t index = 0, trials = 0, points = 0;
    std::int32_t messages = 0;
    if (!Take(payload, index) || !Take(payload, messages) || !Take(payload, trials) ||
        !Take(payload, points) || !TakeDoubles(payload, trials, run.values) ||
        !TakeDoubles(payload, points, run.points) || !payload.empty())
        return false;
    job = std::size_t(index);
    run.messages = messages;
    FillBestSoFar(run);
    return true;
}

// Moves the run's trials to the record at `offset`.
void Release(RunRecord& run, std::uint64_t offset)
{
    const std::size_t points = run.stored ? run.stored->points : run.points.size();
    // Has to come before the vectors are emptied, as the counts and the final best are taken from
    // the run here. A run that was stored before has no points in memory, hence the count from its
    // old entry.
    run.stored = StoredTrials{offset, run.Trials(), run.FinalBest(), points};
    // Moved out, not cleared: a cleared vector keeps its memory.
    std::vector<double>().swap(run.values);
    std::vector<double>().swap(run.best);
    std::vector<double>().swap(run.points);
}

// A journal's records, read with pread so that threads share nothing.
class JournalTrials : public TrialStore {
public:
    explicit JournalTrials(FileHandle handle, const std::filesystem::path& file)
        : file_(file), handle_(std::move(handle))
    {}

    // The payload of the whole record at `offset`; empty at the end or at a record cut short
    // or damaged.
    std::optional<std::string> RecordAt(std::uint64_t offset) const
    {
        std::string frame(kFrame, '\0');
        std::uint32_t length = 0;
        std::uint64_t checksum = 0;
        if (!ReadAt(offset, frame))
            return std::nullopt;
        std::memcpy(&length, frame.data(), sizeof length);
        std::memcpy(&checksum, frame.data() + sizeof length, sizeof checksum);
        // A damaged length must not make room for what is not there.
        struct stat status {};
        // Offset, frame and length together must end within the file as it is now, which may still
        // be growing.
        if (::fstat(handle_.Get(), &status) != 0 ||
            offset + kFrame + length > std::uint64_t(status.st_size))
            return std::nullopt;
        std::string payload(length, '\0');
        if (!ReadAt(offset + kFrame, payload))
            return std::nullopt;
        Fnv1a hash;
        hash.Add(payload);
        if (hash.Value() != checksum)
            return std::nullopt;
        return payload;
    }

    // Needs run.stored to be set. The job and targets are not in the record, so they come from the
    // run passed in; a different number of trials means that the record is not this run's.
    RunRecord Load(const RunRecord& run) const override
    {
        RunRecord loaded;
        loaded.job = run.job;
        loaded.targets = run.targets;
        std::size_t job = 0;
        const std::optional<std::string> payload = RecordAt(run.stored->offset);
        if (!payload || !ParseRun(*payload, job, loaded) || loaded.Trials() != run.stored->trials)
            throw Error(Format(Tr("Nepavyko perskaityti %1"), file_.string()));
        return loaded;
    }

private:
    bool ReadAt(std::uint64_t offset, std::string& bytes) const
    {
        // pread may give fewer bytes than asked, so it goes on from where it got to. A return of 0
        // is the end of the file and counts as failure, as the caller wanted the full size.
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t got = ::pread(handle_.Get(), bytes.data() + done, bytes.size() - done,
                                        off_t(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            done += std::size_t(got);
        }
        return true;
    }

    std::filesystem::path file_;
    FileHandle handle_;
};

// On null, errno still holds the reason of the failed open: ReadJournal tells a missing journal
// from an unreadable one by it.
std::shared_ptr<const JournalTrials> OpenJournal(const std::filesystem::path& file)
{
    FileHandle handle(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!handle.IsOpen())
        return nullptr;
    return std::make_shared<const JournalTrials>(std::move(handle), file);
}

}  // namespace

std::optional<JournalContents> ReadJournal(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / kJournalFile;
    const std::shared_ptr<const JournalTrials> journal = OpenJournal(file);
    if (!journal) {
        if (errno == ENOENT)
            return std::nullopt;
        throw Error(Format(Tr("Nepavyko perskaityti %1"), file.string()));
    }
    const std::optional<std::string> header = journal->RecordAt(0);
    if (!header || !header->starts_with(kMagic))
        throw Error(Format(TrTool("%1: ne sodrava-compare žurnalas"), file.string()));
    JournalContents contents;
    contents.plan = header->substr(kMagic.size());
    contents.store = journal;
    // One record in memory at a time: each run keeps only where its trials are.
    std::uint64_t offset = kFrame + header->size();
    // Ends at the first record that is cut short or damaged, keeping the runs before it: the next
    // offset is known only from a whole record. After a header payload of 100 bytes the first run
    // is at 112.
    while (const std::optional<std::string> payload = journal->RecordAt(offset)) {
        std::size_t job = 0;
        RunRecord run;
        if (!ParseRun(*payload, job, run))
            break;
        Release(run, offset);
        // If a job was recorded twice, the later record wins.
        contents.runs[job] = std::move(run);
        offset += kFrame + payload->size();
    }
    return contents;
}

// Any run that is already stored needs `from` to load its trials. That store may be reading the
// very file being replaced, as its open handle still reaches the old contents after the rename.
Journal::Journal(const std::filesystem::path& folder, const std::string& plan,
                 std::map<std::size_t, RunRecord>& runs, const std::string& name,
                 const std::shared_ptr<const TrialStore>& from)
    : file_(folder / name)
{
    std::vector<std::uint64_t> offsets;
    {
        FileReplacement replacement(file_);
        const std::string header = Framed(std::string(kMagic) + plan);
        replacement.Write(header);
        size_ = header.size();
        for (const auto& [job, run] : runs) {
            const std::string bytes = RunBytes(job, run.stored ? from->Load(run) : run);
            replacement.Write(bytes);
            offsets.push_back(size_);
            size_ += bytes.size();
        }
        replacement.Commit();
    }
    // Opened only after the commit, when the name leads to the new file; a handle from before
    // would append to the old one.
    handle_.Reset(::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (!handle_.IsOpen())
        throw WriteError(file_, errno);
    store_ = OpenJournal(file_);
    if (!store_)
        throw Error(Format(Tr("Nepavyko perskaityti %1"), file_.string()));
    // Done last, so that a failure above leaves the runs as they were. The map is walked in the
    // same order as for writing, which pairs each run with its offset.
    auto offset = offsets.begin();
    for (auto& [job, run] : runs)
        Release(run, *offset++);
    // Flushes the appended records about once a second, so Keep need not wait for the disk. The
    // predicate is always false, so wait_for returns false on a timeout and on a stop alike;
    // stop_requested tells them apart.
    syncer_ = std::jthread([fd = handle_.Get()](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any tick;
        std::unique_lock lock(mutex);
        while (!tick.wait_for(lock, stop, std::chrono::seconds(1), [] { return false; }) &&
               !stop.stop_requested())
            ::fdatasync(fd);
    });
}

// Calls must come one at a time, as size_ is both read and advanced here. If the write fails, the
// run keeps its trials in memory.
void Journal::Keep(std::size_t job, RunRecord& run)
{
    const std::string bytes = RunBytes(job, run);
    // One write: what a kill leaves is a whole record or a torn last one.
    if (!CurrentFileSteps().Write(handle_.Get(), bytes)) {
        // Saved first, as fstat may overwrite errno.
        const int reason = errno;
        // Part of it may be there: the next record goes after what is.
        struct stat status {};
        if (::fstat(handle_.Get(), &status) == 0)
            size_ = std::uint64_t(status.st_size);
        throw WriteError(file_, reason);
    }
    // size_ is still the start of the new record here; it moves past it only afterwards.
    Release(run, size_);
    size_ += bytes.size();
}

void Journal::Remove()
{
    // Assigning an empty jthread asks the old one to stop and waits for it. This has to come
    // before the handle is closed, or the thread could flush a descriptor number that is closed or
    // already reused.
    syncer_ = {};
    handle_.Reset();
    ::unlink(file_.c_str());
}

// Takes away only the name: the open handles still work, so Keep can append and stored trials can
// be loaded until the last handle closes.
void Journal::Unname()
{
    ::unlink(file_.c_str());
    syncer_ = {};  // no one reads it after a kill
}

}  // namespace sodrava::compare
