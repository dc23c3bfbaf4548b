#include "compare/Engine.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "app/HeadlessView.h"
#include "app/MethodTraits.h"
#include "app/RunStart.h"
#include "params/ConfigFile.h"

namespace sodrava::compare {

namespace {

// The boxes a run would show (Exkor's line-search messages), counted, never shown.
class CountingPresenter : public MessagePresenter {
public:
    void Show(const MessageBox&) override { ++count; }
    int count = 0;
};

}  // namespace

void FillBestSoFar(RunRecord& run)
{
    run.best.resize(run.values.size());
    for (std::size_t t = 0; t < run.values.size(); ++t)
        run.best[t] = t == 0 ? run.values[0] : std::min(run.best[t - 1], run.values[t]);
}

RunRecord RunOneJob(const JobInput& input, const std::filesystem::path& nrfile, bool points,
                    const StopRequest* stop)
{
    SearchTrace trace;
    MainFields fields;
    HeadlessView view(trace, fields);
    CountingPresenter presenter;
    const ConfigFile config = ConfigFile::FromText(input.settings, '.');
    RunContext context{trace, view, config, nrfile};
    context.stop = stop;
    context.messages = &presenter;
    StartRun(input.job.method, context, fields);

    RunRecord record;
    record.job = input.job;
    record.messages = presenter.count;
    const int count = trace.TrialCount;
    record.values.assign(trace.Values.begin(), trace.Values.begin() + count);
    FillBestSoFar(record);
    if (points) {
        record.points.reserve(std::size_t(count) * std::size_t(trace.N));
        for (int t = 0; t < count; ++t)
            record.points.insert(record.points.end(), trace.Points[t], trace.Points[t] + trace.N);
    }
    return record;
}

std::vector<RunRecord> EngineOutcome::Finished() &&
{
    std::vector<RunRecord> runs;
    for (std::optional<RunRecord>& record : records)
        if (record)
            runs.push_back(std::move(*record));
    return runs;
}

EngineOutcome RunJobs(const std::vector<JobInput>& jobs, const EngineSettings& settings,
                      const JobFinished& finished)
{
    EngineOutcome outcome;
    outcome.records.resize(jobs.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;  // guards the outcome and serialises `finished`
    const auto stopped = [&] { return settings.stop && settings.stop->Requested(); };

    const auto work = [&] {
        while (!failed.load() && !stopped()) {
            const std::size_t index = next.fetch_add(1);
            if (index >= jobs.size())
                return;
            try {
                RunRecord record = RunOneJob(jobs[index], settings.nrfile, settings.points,
                                             settings.stop);
                // A run cut short by the cancel did not finish.
                if (stopped())
                    return;
                if (settings.prepare)
                    settings.prepare(record);
                const std::lock_guard lock(mutex);
                outcome.records[index] = std::move(record);
                if (finished)
                    finished(index, *outcome.records[index]);
            } catch (const std::exception& error) {
                const std::lock_guard lock(mutex);
                failed = true;
                if (!outcome.failure || index < outcome.failure->index)
                    outcome.failure = JobFailure{index, error.what()};
            }
        }
    };
    const int workers = std::clamp<int>(settings.workers, 1, std::max<int>(1, int(jobs.size())));
    {
        std::vector<std::jthread> pool;
        for (int w = 1; w < workers; ++w)
            pool.emplace_back(work);
        work();
    }
    outcome.cancelled = stopped();
    return outcome;
}

}  // namespace sodrava::compare
