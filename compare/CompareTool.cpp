#include "compare/CompareTool.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <optional>
#include <ostream>

#include "language/Tr.h"
#include "app/MethodTraits.h"
#include "compare/Engine.h"
#include "compare/Journal.h"
#include "compare/JobList.h"
#include "compare/OutputFolder.h"
#include "functions/FunctionSettings.h"
#include "compare/Plan.h"
#include "compare/ProgressLine.h"
#include "compare/Report.h"
#include "compare/Summary.h"
#include "compare/TrialsStream.h"
#include "compare/Writers.h"

namespace sodrava::compare {

namespace {

std::string TableNumber(double value)
{
    // Six significant digits keep the text short at any magnitude: 0.0000123456789 becomes
    // "1.23457e-05", and an infinite value becomes "inf". Even a sign and a three-digit exponent
    // fit well within the 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Writes the folder and the summary table; names what the folder holds that is not ours.
void WriteOutputs(const std::filesystem::path& folder, const ComparisonPlan& plan,
                  const ComparisonResult& result, bool report, std::ostream& out, std::ostream& err,
                  const ReadyFiles& ready = {})
{
    for (const std::filesystem::path& kept : WriteFolder(folder, plan, result, ready))
        err << Format(TrTool("pastaba: %1 parašė ne sodrava-compare; paliktas vietoje\n"),
                      kept.string());
    // From the folder as written, as sodrava-report would make it.
    if (report)
        WriteReport(folder, folder / kReportFile);
    out << SummaryTable(result) << std::flush;
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) ||
           std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

int Merge(const CompareOptions& options, std::ostream& out, std::ostream& err)
{
    for (const std::filesystem::path& folder : options.merge)
        if (SameFolder(folder, options.output)) {
            err << Format(TrTool("sodrava-compare: --output %1 yra vienas iš jungiamų aplankų\n"),
                          options.output.string())
                << TrTool(kCompareUsage);
            return 2;
        }
    try {
        // Once the shards agree, the output is taken and the runs' trials go to a file in it as
        // they are read: memory holds one run's.
        std::optional<OutputFolder> output;
        std::optional<Journal> trials;
        std::size_t count = 0;
        auto [plan, runs] = MergeShards(options.merge, [&](RunRecord& run) {
            if (!trials) {
                output.emplace(options.output, options.wait);
                std::map<std::size_t, RunRecord> none;
                trials.emplace(options.output, "", none, ".merge." + std::to_string(::getpid()));
                trials->Unname();
            }
            trials->Keep(count++, run);
        });
        if (!output)
            output.emplace(options.output, options.wait);
        const ComparisonResult result =
            Summarise(std::move(runs), plan.Known(), trials ? trials->Trials() : nullptr);
        WriteOutputs(options.output, plan, result, options.report, out, err);
        return 0;
    } catch (const MergeError& error) {
        for (const std::string& problem : error.problems)
            err << TrTool("klaida: ") << problem << '\n';
        err << error.rerun;
        return 1;
    } catch (const std::exception& error) {
        err << TrTool("klaida: ") << error.what() << '\n';
        return 1;
    }
}

// The runs a resumed comparison already has, by job number: those of the folder's journal
// (their trials left there, in `store`), or, without one, those its files hold. Throws Error when
// the folder is of another comparison.
std::map<std::size_t, RunRecord> Resumed(const std::filesystem::path& folder,
                                         const ComparisonPlan& plan, const std::vector<Job>& jobs,
                                         std::shared_ptr<const TrialStore>& store)
{
    std::map<std::size_t, RunRecord> runs;
    ComparisonPlan theirs;
    std::vector<RunRecord> written;
    if (std::optional<JournalContents> journal = ReadJournal(folder)) {
        theirs = ParsePlan(journal->plan, folder / kJournalFile);
        runs = std::move(journal->runs);
        store = journal->store;
    } else if (std::filesystem::exists(folder / kPlanFile)) {
        theirs = ReadPlan(folder / kPlanFile);
        written = ReadRuns(folder, plan.points);
    } else
        return runs;
    std::string difference = PlanDifference(plan, theirs);
    if (difference.empty() && !(theirs.shard == plan.shard))
        difference = TrTool("skiriasi dalys");
    if (!difference.empty())
        throw Error(Format(TrTool("--resume: %1 yra kito palyginimo aplankas (%2)"),
                           folder.string(), difference));
    // The files' runs in job order, each the slice's next finished job.
    std::size_t next = 0;
    for (std::size_t j = 0; j < jobs.size() && next < written.size(); ++j) {
        const Job& job = jobs[j];
        const RunRecord& run = written[next];
        if (plan.shard.Holds(j) && run.job.method == job.method &&
            run.job.function == job.function && run.job.dim == job.dim &&
            run.job.instance == job.instance && run.job.run == job.run)
            runs[j] = std::move(written[next++]);
    }
    // A record of a job outside the slice, or with points of another size, is not ours.
    for (auto it = runs.begin(); it != runs.end();) {
        const RunRecord& run = it->second;
        const std::size_t points = run.stored ? run.stored->points : run.points.size();
        const bool fits =
            it->first < jobs.size() && plan.shard.Holds(it->first) &&
            points ==
                (plan.points ? std::size_t(run.Trials()) * std::size_t(jobs[it->first].dim) : 0);
        if (!fits)
            throw Error(Format(TrTool("%1: jo žurnale yra kito palyginimo paleidimas"),
                               folder.string()));
        it->second.job = jobs[it->first];
        ++it;
    }
    return runs;
}

}  // namespace

// Shown through TrTool: English under C, as the tool always spoke there.
const char* const kCompareUsage = TrKey(
    "Naudojimas: sodrava-compare [--methods mig1,lpmin,bayes,exkor] [--functions VARDAI] [--dims 2,5,10]\n"
    "                       [--instances SĄRAŠAS] [--runs R] [--budget IT] [--lt LT]\n"
    "                       [--config FAILAS] [--nrfile FAILAS] [--jobs J] [--shard I/K|auto]\n"
    "                       [--resume] [--wait] [--points] [--output APLANKAS] [--report] [--quiet]\n"
    "       sodrava-compare --merge APLANKAS... --output APLANKAS [--wait] [--report]\n"
    "Paleidžia kiekvieną metodą su kiekviena funkcija paleidimais 0..R-1 ir įrašo runs.csv,\n"
    "trials.csv, summary.csv, ecdf.csv, tests.csv ir ioh/ į APLANKĄ (numatyta: comparison).\n"
    "  --methods    paketiniai vardai arba grupės system (keturi, numatyta), reference\n"
    "               (bayes-p, bayes-pl ir aštuoni bibliotekų metodai) ir all\n"
    "  --functions  katalogo vardai, bbob (24 BBOB funkcijos), formula, program (numatyta:\n"
    "               branin, goldstein-price, six-hump-camel, hartmann3, hartmann6, shekel5,\n"
    "               shekel10, rastrigin, ackley)\n"
    "  --dims       bet kurios dimensijos funkcijų N (numatyta: 3)\n"
    "  --instances  BBOB funkcijų egzemplioriai, pvz. 1-5,101-110 (numatyta)\n"
    "  --runs R     paleidimų kiekvienam metodui, funkcijai ir egzemplioriui (numatyta: 15)\n"
    "  --budget IT  kiekvieno paleidimo iteracijos (numatyta: 2000) arba ITd: IT kintamajam;\n"
    "               --lt LT pradinės (numatyta: 10)\n"
    "  --config     formulės ir programos nustatymai (numatyta: bkonfig.ini)\n"
    "  --nrfile     sekų duomenys (numatyta: nrfile.txt šalia programos)\n"
    "  --jobs J     darbo gijos (numatyta: po vieną kiekvienam šiam procesui leistam CPU)\n"
    "  --shard I/K  tik I-oji iš K darbų dalių; auto: Slurm masyvo užduoties dalis;\n"
    "               --merge sujungia K aplankų\n"
    "  --resume     vykdyti tik darbus, kurių aplanke trūksta (po nutraukimo, atšaukimo, laiko ribos)\n"
    "  --wait       laukti, kol kitas palyginimas rašo aplanką (numatyta: atsisakyti)\n"
    "  --points     taip pat bandymų taškai trials.csv\n"
    "  --report     taip pat APLANKAS/report.html, kaip jį rašo sodrava-report\n"
    "  --quiet      be eigos standartinėje klaidų išvestyje\n"
    "SIGINT, SIGTERM ir SIGHUP nutraukia darbų dalijimą ir įrašo tai, kas baigta.\n"
    "Išėjimo kodas: 0 visi darbai atlikti, 1 paleidimo klaida, atšaukimas arba neįrašoma\n"
    "išvestis, 2 netinkamas naudojimas.\n");

std::string SummaryTable(const ComparisonResult& result)
{
    std::vector<std::vector<std::string>> rows = {
        {TrTool("metodas"), TrTool("funkcija"), "dim", TrTool("paleidimai"), "f*",
         TrTool("sėkmė"), "ERT(1e-2)", "ERT(1e-6)", TrTool("atotr. mediana"),
         TrTool("atotr. geriausias"), TrTool("atotr. blogiausias")}};
    for (const SummaryRow& row : result.summary)
        rows.push_back({row.method, row.function, std::to_string(row.dim), std::to_string(row.runs),
                        TableNumber(row.reference.fstar) +
                            (row.reference.known ? "" : TrTool(" geriausia žinoma")),
                        TableNumber(row.successRate), TableNumber(row.ert[0]),
                        TableNumber(row.ert[2]), TableNumber(row.gapMedian),
                        TableNumber(row.gapBest), TableNumber(row.gapWorst)});
    // Columns line up by letters, not bytes: a Lithuanian heading has letters of two bytes.
    const auto letters = [](const std::string& text) {
        return std::size_t(std::count_if(text.begin(), text.end(),
                                         [](unsigned char c) { return (c & 0xC0) != 0x80; }));
    };
    std::vector<std::size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], letters(row[c]));
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Names to the left, numbers to the right.
            const std::string pad(widths[c] - letters(row[c]), ' ');
            line += (c == 0 ? "" : "  ") + (c < 2 ? row[c] + pad : pad + row[c]);
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line + '\n';
    }
    return text;
}

int RunCompareTool(const std::vector<std::string>& arguments, const CompareEnvironment& environment,
                   std::ostream& out, std::ostream& err)
{
    CompareOptions options;
    std::vector<FunctionSetup> setups;
    std::vector<Job> jobs;
    std::vector<std::size_t> slice;  // the job numbers of this process's slice
    std::vector<JobInput> all;
    ComparisonPlan plan;
    try {
        options = ParseCompareArguments(arguments, {"system"});
        if (options.help) {
            out << TrTool(kCompareUsage);
            return 0;
        }
        if (!options.merge.empty())
            return Merge(options, out, err);
        std::optional<int> firstTask;
        if (options.shardFromSlurm)
            std::tie(options.shard, firstTask) = SlurmShard(environment.variable);
        const ConfigFile user = ReadToolSettings(options.config.value_or(environment.config),
                                                 options.config.has_value(),
                                                 environment.decimalSeparator);
        setups = ResolveFunctions(options.functions, options.dims, user,
                                  options.instances.empty() ? DefaultBbobInstances()
                                                            : options.instances);
        // The user's N is read only for the functions of the settings.
        if (std::any_of(setups.begin(), setups.end(), [](const FunctionSetup& f) {
                return f.name == kFormulaName || f.name == kProgramName;
            }))
            if (const auto warning = user.IntegerWarning("N", 3))
                err << TrTool("įspėjimas: ") << *warning << '\n';
        plan.methods = ExpandMethods(options.methods);
        plan.functions = setups;
        plan.runs = options.runs;
        plan.budget = options.budget;
        plan.budgetPerDim = options.budgetPerDim;
        plan.lt = options.lt;
        plan.points = options.points;
        plan.shard = options.shard;
        plan.firstTask = firstTask;
        jobs = plan.Jobs();
        all = JobInputs(jobs, setups);
        CheckJobLimits(all);
        for (std::size_t j = 0; j < all.size(); ++j)
            if (options.shard.Holds(j))
                slice.push_back(j);
    } catch (const UsageError& error) {
        err << "sodrava-compare: " << error.what() << '\n' << TrTool(kCompareUsage);
        return 2;
    } catch (const UnreadableSettingsError& error) {
        err << TrTool("klaida: ") << error.what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        // A function or a limit the methods cannot take: the message of a single run.
        err << "sodrava-compare: " << error.what() << '\n';
        return 2;
    }
    const std::filesystem::path nrfile = options.nrfile.value_or(environment.nrfile);
    RecordInputs(plan, options, nrfile);

    // The folder, the runs it has and its journal, before any job.
    std::optional<OutputFolder> folder;
    std::map<std::size_t, RunRecord> finished;
    std::optional<Journal> journal;
    try {
        folder.emplace(options.output, options.wait);
        std::shared_ptr<const TrialStore> old;
        if (options.resume)
            finished = Resumed(options.output, plan, jobs, old);
        // The journal's plan is the one a resume must find: its slice, not its files.
        ComparisonPlan journalled = plan;
        journalled.options.clear();
        journal.emplace(options.output, PlanText(journalled), finished, kJournalFile, old);
    } catch (const std::exception& error) {
        err << TrTool("klaida: ") << error.what() << '\n';
        return 1;
    }
    std::vector<JobInput> inputs;
    std::vector<std::size_t> numbers;  // each input's job number
    for (std::size_t j : slice)
        if (!finished.count(j)) {
            inputs.push_back(std::move(all[j]));  // the settings texts once, not twice
            numbers.push_back(j);
        }

    // trials.csv as the jobs finish, each run after every one before it in the slice.
    std::vector<std::size_t> position(jobs.size());
    std::vector<Job> order;
    for (std::size_t p = 0; p < slice.size(); ++p) {
        position[slice[p]] = p;
        order.push_back(jobs[slice[p]]);
    }
    std::optional<TrialsStream> stream;
    try {
        stream.emplace(options.output, std::move(order), options.points, journal->Trials());
        for (const auto& [number, run] : finished)
            stream->Finished(position[number], run);
    } catch (const std::exception&) {
        stream.reset();  // the folder's write makes the file and says what is wrong
    }

    std::optional<ProgressLine> progress;
    if (!options.quiet)
        progress.emplace(err, environment.stderrIsTerminal, static_cast<int>(inputs.size()));
    int done = 0;
    long long trials = 0;
    EngineSettings settings;
    settings.nrfile = nrfile;
    settings.points = options.points;
    settings.workers = options.jobs > 0 ? options.jobs : std::max(1, environment.cores);
    settings.stop = environment.stop;
    settings.prepare = [known = plan.Known()](RunRecord& record) { MeasureTargets(record, known); };
    // Each run's trials go to the journal as it ends: memory holds the runs under way.
    EngineOutcome outcome = RunJobs(inputs, settings, [&](std::size_t index, RunRecord& record) {
        journal->Keep(numbers[index], record);
        if (stream)
            stream->Finished(position[numbers[index]], record);
        trials += record.Trials();
        ++done;
        if (progress)
            progress->Update(done, trials);
    });
    if (progress)
        progress->Finish();
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (outcome.records[i])
            finished[numbers[i]] = std::move(*outcome.records[i]);
    std::vector<std::optional<RunRecord>>().swap(outcome.records);  // what was moved out

    int code = 0;
    if (outcome.failure) {
        err << TrTool("klaida: ") << JobName(inputs[outcome.failure->index].job) << ": "
            << outcome.failure->message << '\n';
        code = 1;
    } else if (outcome.cancelled) {
        err << Format(Tr("sodrava-compare: nutraukta; įrašyti %1 iš %2 darbų\n"), finished.size(),
                      slice.size());
        code = 1;
    }
    // The jobs' settings are done with: what is left of memory goes to the summary and the files.
    std::vector<JobInput>().swap(inputs);
    std::vector<JobInput>().swap(all);
    try {
        std::vector<RunRecord> runs;
        runs.reserve(finished.size());
        for (auto& [number, run] : finished)
            runs.push_back(std::move(run));
        finished.clear();
        const bool whole = runs.size() == slice.size();
        ReadyFiles ready;
        if (stream && whole)
            if (std::shared_ptr<FileReplacement> trials = stream->Take())
                ready[kTrialsFile] = std::move(trials);
        stream.reset();
        const ComparisonResult result = Summarise(std::move(runs), plan.Known(), journal->Trials());
        WriteOutputs(options.output, plan, result, options.report, out, err, ready);
        if (whole)
            journal->Remove();
    } catch (const std::exception& error) {
        err << TrTool("klaida: ") << error.what() << '\n';
        return 1;
    }
    return code;
}

}  // namespace sodrava::compare
