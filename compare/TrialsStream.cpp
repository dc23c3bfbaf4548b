/*
 * Turns finished runs into the rows of one CSV file on a background thread, in job order.
 * Finished() parks a copy of a run in ready_ and wakes the thread; Write() takes runs out strictly
 * by next_, so a late run holds back those after it. Take() ends the thread and hands over the
 * file only if every run was written.
 */
#include "compare/TrialsStream.h"

namespace sodrava::compare {

TrialsStream::TrialsStream(const std::filesystem::path& folder, std::vector<Job> jobs, bool points,
                           std::shared_ptr<const TrialStore> store)
    : jobs_(std::move(jobs)), points_(points), layout_(LayoutOf(jobs_, points)),
      store_(std::move(store)), file_(std::make_shared<FileReplacement>(folder / kTrialsFile))
{
    file_->Write(TrialsHeader(layout_));
    // Started once the header is written, as from here on the thread does the writing.
    thread_ = std::thread([this] { Write(); });
}

TrialsStream::~TrialsStream()
{
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void TrialsStream::Finished(std::size_t position, const RunRecord& run)
{
    {
        const std::lock_guard lock(mutex_);
        if (position >= jobs_.size())
            return;
        RunRecord& kept = ready_[position] = run;
        kept.targets.reset();  // not needed here
    }
    changed_.notify_one();
}

void TrialsStream::Write()
{
    std::string text;
    constexpr std::size_t kPiece = 1 << 20;
    std::unique_lock lock(mutex_);
    while (next_ < jobs_.size()) {
        // Ending does not drop runs already parked: the loop goes on until the first position that
        // is absent.
        changed_.wait(lock, [this] { return ending_ || ready_.count(next_) > 0; });
        const auto it = ready_.find(next_);
        if (it == ready_.end())
            break;
        const RunRecord run = std::move(it->second);
        ready_.erase(it);
        // Loading and formatting go on without the mutex, so Finished() need not wait for them.
        lock.unlock();
        try {
            AppendTrialRows(run.stored ? store_->Load(run) : run, layout_, points_, text);
            if (text.size() >= kPiece) {
                file_->Write(text);
                text.clear();
            }
        } catch (const std::exception&) {
            lock.lock();
            failed_ = true;
            return;
        }
        lock.lock();
        ++next_;
    }
    lock.unlock();
    try {
        file_->Write(text);
    } catch (const std::exception&) {
        lock.lock();
        failed_ = true;
    }
}

std::shared_ptr<FileReplacement> TrialsStream::Take()
{
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_one();
    if (thread_.joinable())
        thread_.join();
    // Needs no lock: the join has ended the only thread that changes these two.
    if (failed_ || next_ < jobs_.size())
        return nullptr;
    return std::move(file_);
}

}  // namespace sodrava::compare
