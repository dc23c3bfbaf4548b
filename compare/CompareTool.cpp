#include "compare/CompareTool.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>

#include "app/MethodTraits.h"
#include "compare/Engine.h"
#include "compare/JobList.h"
#include "functions/FunctionSettings.h"
#include "compare/Plan.h"
#include "compare/ProgressLine.h"
#include "compare/Report.h"
#include "compare/Summary.h"
#include "compare/Writers.h"

namespace sodrava::compare {

namespace {

// The batch names of the methods that names and groups ("system", "reference", "all") stand
// for, each once, in the order given.
std::vector<std::string> ExpandMethods(const std::vector<std::string>& names)
{
    std::vector<std::string> methods;
    for (const std::string& name : names) {
        const std::vector<Method> named = MethodsNamed(name);
        if (named.empty())
            throw UsageError("unknown method '" + name + "'; the methods are " +
                             BatchMethodNames() + ", or system, reference, all");
        for (Method method : named) {
            const std::string batchName = TraitsOf(method).batchName;
            if (std::find(methods.begin(), methods.end(), batchName) == methods.end())
                methods.push_back(batchName);
        }
    }
    return methods;
}

std::string TableNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string JobName(const Job& job)
{
    return job.method + ' ' + job.function + " N=" + std::to_string(job.dim) + " run " +
           std::to_string(job.run);
}

void WriteOutputs(const std::filesystem::path& folder, const ComparisonPlan& plan,
                  const ComparisonResult& result, bool report, std::ostream& out)
{
    WriteFolder(folder, FolderFiles(plan, result));
    // From the folder as written, as sodrava-report would make it.
    if (report)
        WriteReport(folder, folder / kReportFile);
    out << SummaryTable(result) << std::flush;
}

int Merge(const CompareOptions& options, std::ostream& out, std::ostream& err)
{
    try {
        auto [plan, runs] = MergeShards(options.merge);
        const ComparisonResult result = Summarise(std::move(runs), plan.Known());
        WriteOutputs(options.output, plan, result, options.report, out);
        return 0;
    } catch (const std::exception& error) {
        err << "error: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace

const char* const kCompareUsage =
    "Usage: sodrava-compare [--methods mig1,lpmin,bayes,exkor] [--functions NAMES] [--dims 2,5,10]\n"
    "                       [--runs R] [--budget IT] [--lt LT] [--config FILE] [--nrfile FILE]\n"
    "                       [--jobs J] [--shard I/K] [--points] [--output DIR] [--report] [--quiet]\n"
    "       sodrava-compare --merge DIR... --output DIR [--report]\n"
    "Runs every method on every function over runs 0..R-1 and writes runs.csv, trials.csv,\n"
    "summary.csv, ecdf.csv, tests.csv and ioh/ into DIR (default: comparison).\n"
    "  --methods    batch names, or the groups system (the four, the default), reference\n"
    "               (bayes-p and the eight library methods) and all\n"
    "  --functions  catalogue names, formula, program (default: branin, goldstein-price,\n"
    "               six-hump-camel, hartmann3, hartmann6, shekel5, shekel10, rastrigin, ackley)\n"
    "  --dims       N of the functions of any dimension (default: 3)\n"
    "  --runs R     runs per method and function (default: 15)\n"
    "  --budget IT  iterations of each run (default: 2000); --lt LT initial ones (default: 10)\n"
    "  --config     the settings of formula and program (default: bkonfig.ini)\n"
    "  --nrfile     the sequence data (default: nrfile.txt beside the program)\n"
    "  --jobs J     worker threads (default: one per core)\n"
    "  --shard I/K  only the I-th of K slices of the jobs; --merge joins the K folders\n"
    "  --points     also the trial points in trials.csv\n"
    "  --report     also DIR/report.html, as sodrava-report writes it\n"
    "  --quiet      no progress on standard error\n"
    "Exit status: 0 every job ran, 1 a run error or a cancel, 2 wrong usage.\n";

std::string SummaryTable(const ComparisonResult& result)
{
    std::vector<std::vector<std::string>> rows = {{"method", "function", "dim", "runs", "f*",
                                                   "success", "ERT(1e-2)", "ERT(1e-6)",
                                                   "gap median", "gap best", "gap worst"}};
    for (const SummaryRow& row : result.summary)
        rows.push_back({row.method, row.function, std::to_string(row.dim), std::to_string(row.runs),
                        TableNumber(row.reference.fstar) + (row.reference.known ? "" : " best known"),
                        TableNumber(row.successRate), TableNumber(row.ert[0]),
                        TableNumber(row.ert[2]), TableNumber(row.gapMedian),
                        TableNumber(row.gapBest), TableNumber(row.gapWorst)});
    std::vector<std::size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Names to the left, numbers to the right.
            const std::string pad(widths[c] - row[c].size(), ' ');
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
    std::vector<JobInput> inputs;
    ComparisonPlan plan;
    try {
        options = ParseCompareArguments(arguments, {"system"});
        if (options.help) {
            out << kCompareUsage;
            return 0;
        }
        if (!options.merge.empty())
            return Merge(options, out, err);
        options.methods = ExpandMethods(options.methods);
        const ConfigFile user = ReadToolSettings(options.config.value_or(environment.config),
                                                 options.config.has_value(),
                                                 environment.decimalSeparator);
        setups = ResolveFunctions(options.functions, options.dims, user);
        // The user's N is read only for the functions of the settings.
        if (std::any_of(setups.begin(), setups.end(), [](const FunctionSetup& f) {
                return f.name == kFormulaName || f.name == kProgramName;
            }))
            if (const auto warning = user.IntegerWarning("N", 3))
                err << "warning: " << *warning << '\n';
        plan = {options.methods, setups, options.runs, options.budget, options.lt,
                options.points, options.shard, {}};
        const std::vector<Job> jobs = plan.Jobs();
        const std::vector<JobInput> all = JobInputs(jobs, setups);
        CheckJobLimits(all);
        for (std::size_t j = 0; j < all.size(); ++j)
            if (options.shard.Holds(j))
                inputs.push_back(all[j]);
    } catch (const UsageError& error) {
        err << "sodrava-compare: " << error.what() << '\n' << kCompareUsage;
        return 2;
    } catch (const UnreadableSettingsError& error) {
        err << "error: " << error.what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        // A function or a limit the methods cannot take: the message of a single run.
        err << "sodrava-compare: " << error.what() << '\n';
        return 2;
    }

    std::optional<ProgressLine> progress;
    if (!options.quiet)
        progress.emplace(err, environment.stderrIsTerminal, static_cast<int>(inputs.size()));
    int done = 0;
    long long trials = 0;
    EngineSettings settings;
    settings.nrfile = options.nrfile.value_or(environment.nrfile);
    settings.points = options.points;
    settings.workers = options.jobs > 0 ? options.jobs : std::max(1, environment.cores);
    settings.stop = environment.stop;
    EngineOutcome outcome = RunJobs(inputs, settings, [&](std::size_t, const RunRecord& record) {
        trials += record.Trials();
        ++done;
        if (progress)
            progress->Update(done, trials);
    });
    if (progress)
        progress->Finish();

    int code = 0;
    if (outcome.failure) {
        err << "error: " << JobName(inputs[outcome.failure->index].job) << ": "
            << outcome.failure->message << '\n';
        code = 1;
    } else if (outcome.cancelled) {
        err << "sodrava-compare: nutraukta; įrašyti " << done << " iš " << inputs.size()
            << " darbų\n";
        code = 1;
    }
    try {
        const ComparisonResult result =
            Summarise(std::move(outcome).Finished(), plan.Known());
        WriteOutputs(options.output, plan, result, options.report, out);
    } catch (const std::exception& error) {
        err << "error: " << error.what() << '\n';
        return 1;
    }
    return code;
}

}  // namespace sodrava::compare
