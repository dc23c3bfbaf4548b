#include "compare/Report.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "charts/SvgText.h"
#include "compare/Bootstrap.h"
#include "compare/Charts.h"
#include "compare/Journal.h"
#include "compare/Statistics.h"
#include "compare/Summary.h"
#include "functions/Catalogue.h"
#include "language/Tr.h"
#include "numerics/ShortestText.h"
#include "params/AtomicFile.h"

namespace sodrava::compare {

namespace {

// Pairs apart at this Holm-corrected level are told apart.
constexpr double kSignificance = 0.05;
// The columns of the ranking: ERT at 1e-2 and at 1e-6 (places in kSummaryTargets).
constexpr int kRankedTargets[] = {0, 2};
constexpr const char* kTargetTexts[] = {"1e−2", "1e−4", "1e−6"};

const char* const kStyle = R"(body{font-family:"DejaVu Sans","Liberation Sans",Arial,sans-serif;margin:2em auto;max-width:1700px;padding:0 1em;color:#111}
h1{font-size:1.6em}h2{font-size:1.3em;margin-top:2em;border-bottom:1px solid #ccc}h3{font-size:1.05em}
table{border-collapse:collapse;margin:.5em 0 1em}th,td{border:1px solid #ccc;padding:.2em .6em;text-align:right}
th{background:#f0f0f0}td,th{white-space:nowrap}td.name,th.name{text-align:left}td.best{font-weight:bold}
td.tie::after{content:" ≈";color:#555}td.significant{font-weight:bold;background:#fde8e0}
.charts{display:flex;flex-wrap:wrap;gap:1em}.chart svg{width:800px;max-width:100%;height:auto;border:1px solid #ddd}
code{background:#f4f4f4;padding:.1em .3em}dl{display:grid;grid-template-columns:max-content auto;gap:.2em 1em}dt{font-weight:bold}dd{margin:0}
.note{color:#444;font-size:.9em;max-width:60em}
)";

std::string Html(const std::string& text) { return charts::EscapedXml(text); }

std::string Number(double value)
{
    if (std::isinf(value))
        return value > 0 ? "∞" : "−∞";
    return ShortestText(value);
}

// A ratio of ERTs to three significant digits: the table compares, the CSV files keep them whole.
std::string Ratio(double value)
{
    if (!std::isfinite(value))
        return "∞";
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 3);
    return std::string(text, result.ptr);
}

struct GroupKey {
    std::string function;
    int dim = 0;
    friend bool operator==(const GroupKey&, const GroupKey&) = default;
};

std::vector<GroupKey> Groups(const ComparisonResult& result)
{
    std::vector<GroupKey> groups;
    for (const SummaryRow& row : result.summary)
        if (std::find(groups.begin(), groups.end(), GroupKey{row.function, row.dim}) == groups.end())
            groups.push_back({row.function, row.dim});
    return groups;
}

std::vector<const SummaryRow*> RowsOf(const ComparisonResult& result, const GroupKey& group)
{
    std::vector<const SummaryRow*> rows;
    for (const SummaryRow& row : result.summary)
        if (row.function == group.function && row.dim == group.dim)
            rows.push_back(&row);
    return rows;
}

const TestRow* TestOf(const ComparisonResult& result, const GroupKey& group, const std::string& a,
                      const std::string& b)
{
    for (const TestRow& test : result.tests)
        if (test.function == group.function && test.dim == group.dim &&
            ((test.methodA == a && test.methodB == b) || (test.methodA == b && test.methodB == a)))
            return &test;
    return nullptr;
}

// Whether a run is one of the summary row's (of any instance).
bool Of(const RunRecord& run, const SummaryRow& row)
{
    return TraitsOf(run.job.method).batchName == row.method && run.job.function == row.function &&
           run.job.dim == row.dim;
}

std::vector<Runtime> RuntimesOf(const ComparisonResult& result, const SummaryRow& row, int target)
{
    std::vector<Runtime> runtimes;
    for (std::size_t i = 0; i < result.runs.size(); ++i) {
        const RunRecord& run = result.runs[i];
        if (Of(run, row) && run.Trials() > 0)
            runtimes.push_back(RuntimeOf(result, i, kSummaryTargets[target]));
    }
    return runtimes;
}

long long MessagesOf(const ComparisonResult& result, const SummaryRow& row)
{
    long long messages = 0;
    for (const RunRecord& run : result.runs)
        if (Of(run, row))
            messages += run.messages;
    return messages;
}

// The method a group is led by: the lowest ERT at 1e-6, then at 1e-2, then the lowest median
// final gap.
const SummaryRow* Best(const std::vector<const SummaryRow*>& rows)
{
    const auto key = [](const SummaryRow* r) { return std::tuple(r->ert[2], r->ert[0], r->gapMedian); };
    return *std::min_element(rows.begin(), rows.end(),
                             [&](const SummaryRow* a, const SummaryRow* b) { return key(a) < key(b); });
}

std::string Figure(const charts::Chart& chart)
{
    return "<div class=\"chart\">\n" + charts::ChartSvg(chart) + "</div>\n";
}

std::vector<int> DimsOf(const ComparisonPlan& plan)
{
    std::vector<int> dims;
    for (const FunctionSetup& f : plan.functions) {
        const CatalogueFunction* catalogue = FindCatalogueFunction(f.name);
        if ((!catalogue || catalogue->AnyDimension()) &&
            std::find(dims.begin(), dims.end(), f.dim) == dims.end())
            dims.push_back(f.dim);
    }
    return dims;
}

std::string Joined(const std::vector<std::string>& items, const std::string& separator)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

// The BBOB instances the plan runs, each once.
std::vector<std::string> InstancesOf(const ComparisonPlan& plan)
{
    std::vector<std::string> instances;
    for (const FunctionSetup& f : plan.functions)
        if (f.instance > 0 && std::find(instances.begin(), instances.end(),
                                        std::to_string(f.instance)) == instances.end())
            instances.push_back(std::to_string(f.instance));
    return instances;
}

// The command that makes the folder again: as the tool recorded it, or else from the plan
// (formula and program then also need the --config they were run with).
std::string Command(const ComparisonPlan& plan)
{
    if (!plan.options.empty())
        return "sodrava-compare " + plan.options +
               (plan.shard.Whole() ? ""
                                   : " --shard " + std::to_string(plan.shard.index) + "/" +
                                         std::to_string(plan.shard.count));
    std::vector<std::string> functions;
    bool anyDimension = false;
    for (const FunctionSetup& f : plan.functions) {
        if (std::find(functions.begin(), functions.end(), f.name) == functions.end())
            functions.push_back(f.name);
        const CatalogueFunction* catalogue = FindCatalogueFunction(f.name);
        anyDimension = anyDimension || (catalogue && catalogue->AnyDimension());
    }
    std::vector<std::string> methods;
    for (Method method : plan.methods)
        methods.push_back(TraitsOf(method).batchName);
    std::string command = "sodrava-compare --methods " + Joined(methods, ",") +
                          " --functions " + Joined(functions, ",");
    if (anyDimension) {
        std::vector<std::string> dims;
        for (const FunctionSetup& f : plan.functions) {
            const CatalogueFunction* catalogue = FindCatalogueFunction(f.name);
            const std::string dim = std::to_string(f.dim);
            if (catalogue && catalogue->AnyDimension() &&
                std::find(dims.begin(), dims.end(), dim) == dims.end())
                dims.push_back(dim);
        }
        command += " --dims " + Joined(dims, ",");
    }
    command += " --runs " + std::to_string(plan.runs) + " --budget " + std::to_string(plan.budget) +
               (plan.budgetPerDim ? "d" : "") + " --lt " + std::to_string(plan.lt);
    if (const std::vector<std::string> instances = InstancesOf(plan); !instances.empty())
        command += " --instances " + Joined(instances, ",");
    if (plan.points)
        command += " --points";
    if (!plan.shard.Whole())
        command += " --shard " + std::to_string(plan.shard.index) + "/" + std::to_string(plan.shard.count);
    return command;
}

std::string WhatWasCompared(const ComparisonPlan& plan, const ComparisonResult& result)
{
    std::vector<std::string> methods;
    for (Method m : plan.methods)
        methods.push_back(Html(TraitsOf(m).name) + " (<code>" + Html(TraitsOf(m).batchName) +
                          "</code>)");
    std::vector<std::string> dims;
    for (int dim : DimsOf(plan))
        dims.push_back(std::to_string(dim));
    std::string text = "<h2>" + Html(Tr("Kas palyginta")) + "</h2>\n<dl>\n";
    text += "<dt>" + Html(Tr("Metodai")) + "</dt><dd>" + Joined(methods, ", ") + "</dd>\n";
    if (!dims.empty())
        text += "<dt>" + Html(Tr("Dimensijos")) + "</dt><dd>" + Joined(dims, ", ") + "</dd>\n";
    if (const std::vector<std::string> instances = InstancesOf(plan); !instances.empty())
        text +=
            "<dt>" + Html(Tr("Egzemplioriai")) + "</dt><dd>" + Joined(instances, ", ") + "</dd>\n";
    text += "<dt>" + Html(Tr("Paleidimai")) + "</dt><dd>" +
            Html(Format(Tr("%1 kiekvieno metodo kiekvienai funkcijai"), plan.runs)) + "</dd>\n";
    text += "<dt>" + Html(Tr("Biudžetas")) + "</dt><dd>IT = " + std::to_string(plan.budget) +
            (plan.budgetPerDim ? "·N" : "") + ", LT = " + std::to_string(plan.lt) + "</dd>\n";
    text +=
        "<dt>" + Html(Tr("Komanda")) + "</dt><dd><code>" + Html(Command(plan)) + "</code></dd>\n";
    if (plan.cancelledAfter)
        text += "<dt>" + Html(Tr("Nutraukta")) + "</dt><dd>" +
                Html(Format(Tr("baigta %1 iš %2 darbų"), *plan.cancelledAfter, plan.SliceJobs())) +
                "</dd>\n";
    text += "</dl>\n<table>\n<tr><th class=\"name\">" + Html(Tr("Funkcija")) +
            "</th><th>N</th><th>f*</th></tr>\n";
    for (const GroupKey& group : Groups(result)) {
        const SummaryRow& row = *RowsOf(result, group).front();
        text +=
            "<tr><td class=\"name\">" + Html(group.function) + "</td><td>" +
            std::to_string(group.dim) + "</td><td>" +
            (row.reference.known ? Number(row.reference.fstar)
                                 : Number(row.reference.fstar) + TrTool(" (geriausia žinoma)")) +
            "</td></tr>\n";
    }
    return text + "</table>\n";
}

std::string Ranking(const ComparisonResult& result)
{
    const bool messages = std::any_of(result.runs.begin(), result.runs.end(),
                                      [](const RunRecord& run) { return run.messages > 0; });
    std::string text =
        "<h2>" + Html(Tr("Reitingas")) + "</h2>\n<p class=\"note\">" +
        Html(
            Format(Tr("ERT – tikėtinas bandymų skaičius iki tikslo (visų paleidimų bandymai, "
                      "padalyti iš sėkmingų paleidimų skaičiaus), čia santykiu su geriausio metodo "
                      "ERT; užvedus pelę – ERT ir jo 10–90 % intervalas (%1 paleidimų imčių su "
                      "grąžinimu, kaip COCO). Paryškintas geriausias metodas (mažiausias "
                      "ERT(1e−6), tada ERT(1e−2), tada tarpo mediana); ≈ – po Holmo pataisos nuo "
                      "jo reikšmingai nesiskiria (p ≥ 0.05, galutinių tarpų Mann–Whitney testas)."),
                   kBootstrapSamples)) +
        "</p>\n<table>\n<tr><th class=\"name\">" + Html(Tr("Funkcija")) +
        "</th><th>N</th><th class=\"name\">" + Html(Tr("Metodas")) + "</th><th>" +
        Html(Tr("ERT(1e−2) / geriausias")) + "</th><th>" + Html(Tr("ERT(1e−6) / geriausias")) +
        "</th><th>" + Html(Tr("Sėkmė")) + "</th><th>" + Html(Tr("Galutinio tarpo mediana")) +
        "</th>";
    if (messages)
        text += "<th>" + Html(Tr("Pranešimai")) + "</th>";
    text += "</tr>\n";
    for (const GroupKey& group : Groups(result)) {
        const std::vector<const SummaryRow*> rows = RowsOf(result, group);
        const SummaryRow* best = Best(rows);
        double lowest[3] = {};
        for (int t : kRankedTargets) {
            lowest[t] = best->ert[t];
            for (const SummaryRow* row : rows)
                lowest[t] = std::min(lowest[t], row->ert[t]);
        }
        for (const SummaryRow* row : rows) {
            std::string nameClass = "name";
            if (row == best)
                nameClass += " best";
            else if (const TestRow* test = TestOf(result, group, best->method, row->method);
                     test && test->pHolm >= kSignificance)
                nameClass += " tie";
            text += "<tr><td class=\"name\">" + Html(group.function) + "</td><td>" +
                    std::to_string(group.dim) + "</td><td class=\"" + nameClass + "\">" +
                    Html(MethodTitle(row->method)) + "</td>";
            for (int t : kRankedTargets) {
                const Interval interval =
                    ErtInterval(RuntimesOf(result, *row, t),
                                row->method + "/" + row->function + "/" + std::to_string(row->dim) +
                                    "/" + kTargetTexts[t]);
                const double ratio = std::isinf(lowest[t]) ? lowest[t] : row->ert[t] / lowest[t];
                text += "<td title=\"ERT = " + Number(row->ert[t]) + "; 10–90 %: " +
                        Number(interval.low) + " – " + Number(interval.high) + "\">" + Ratio(ratio) +
                        "</td>";
            }
            text += "<td>" + Number(row->successRate) + "</td><td>" + Number(row->gapMedian) + "</td>";
            if (messages)
                text += "<td>" + std::to_string(MessagesOf(result, *row)) + "</td>";
            text += "</tr>\n";
        }
    }
    return text + "</table>\n";
}

std::string TestMatrix(const ComparisonResult& result, const GroupKey& group)
{
    const std::vector<const SummaryRow*> rows = RowsOf(result, group);
    std::string text =
        "<h3>" + Html(Tr("Poriniai testai (Holmo pataisyta p)")) + "</h3>\n<table>\n<tr><th></th>";
    for (const SummaryRow* column : rows)
        text += "<th>" + Html(MethodTitle(column->method)) + "</th>";
    text += "</tr>\n";
    for (const SummaryRow* row : rows) {
        text += "<tr><th class=\"name\">" + Html(MethodTitle(row->method)) + "</th>";
        for (const SummaryRow* column : rows) {
            const TestRow* test = row == column ? nullptr : TestOf(result, group, row->method, column->method);
            if (!test) {
                text += "<td>—</td>";
                continue;
            }
            text += std::string("<td") + (test->pHolm < kSignificance ? " class=\"significant\"" : "") +
                    " title=\"U = " + Number(test->u) + ", z = " + (test->z ? Number(*test->z) : "") +
                    ", p = " + Number(test->p) + "\">" + Number(test->pHolm) + "</td>";
        }
        text += "</tr>\n";
    }
    return text + "</table>\n";
}

std::string PerFunction(const ComparisonResult& result)
{
    std::string text;
    for (const GroupKey& group : Groups(result)) {
        const Reference reference = RowsOf(result, group).front()->reference;
        text += "<h2>" + Html(GroupTitle(group.function, group.dim)) + "</h2>\n<div class=\"charts\">\n";
        text += Figure(ConvergenceChart(result, group.function, group.dim, reference));
        text += Figure(EcdfChart(result.ecdf, group.function, group.dim));
        text += Figure(FixedBudgetChart(result, group.function, group.dim));
        text += "</div>\n" + TestMatrix(result, group);
    }
    return text;
}

std::string Pooled(const ComparisonResult& result)
{
    std::string text = "<h2>" + Html(Tr("Visos funkcijos")) + "</h2>\n<div class=\"charts\">\n";
    text += Figure(EcdfChart(result.ecdf, "all", 0));
    if (ScaledDims(result.runs).size() > 1)
        for (int t : kRankedTargets)
            text += Figure(ErtDimensionChart(result, t));
    return text + "</div>\n";
}

}  // namespace

std::string ReportHtml(const ComparisonPlan& plan, const ComparisonResult& result)
{
    const std::string title = Html(Tr("Palyginimo ataskaita"));
    std::string text = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
                       "</title>\n<style>\n";
    text += kStyle;
    text += "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n";
    text += WhatWasCompared(plan, result);
    if (result.summary.empty())
        text += "<p>" + Html(Tr("Nė vienas darbas nebaigtas.")) + "</p>\n";
    else
        text += Ranking(result) + PerFunction(result) + Pooled(result);
    return text + "</body>\n</html>\n";
}

void WriteReport(const std::filesystem::path& folder, const std::filesystem::path& output)
{
    // The runs' trials wait in a nameless file beside the report, read back per function; where
    // there is no room for one, they stay in memory.
    std::optional<Journal> trials;
    try {
        std::map<std::size_t, RunRecord> none;
        const std::filesystem::path beside = output.parent_path();
        trials.emplace(beside.empty() ? "." : beside, "", none,
                       ".report." + std::to_string(::getpid()));
        trials->Unname();
    } catch (const std::exception&) {
        trials.reset();
    }
    std::size_t count = 0;
    auto [plan, runs] = ReadFolder(folder, [&](RunRecord& run) {
        if (trials)
            trials->Keep(count++, run);
    });
    const ComparisonResult result =
        Summarise(std::move(runs), plan.Known(), trials ? trials->Trials() : nullptr);
    ReplaceFileAtomically(output, ReportHtml(plan, result));
}

}  // namespace sodrava::compare
