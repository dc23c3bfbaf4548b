#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/Results.h"

// The files of a comparison folder, as text. Numbers are written in their shortest round-trip
// form with a period whatever the locale; an empty cell is a missing value.
namespace sodrava::compare {

// method,function,dim,run,trials,final_best,final_gap,messages
std::string RunsCsv(const ComparisonResult& result);
// Receives a file's text piece by piece, in order.
using TextSink = std::function<void(std::string_view)>;

inline constexpr const char* kTrialsFile = "trials.csv";

// method,function,dim,run,trial,value,best (trial from 0); with points also x1..xN, as many as
// the largest dimension, empty beyond a run's own. Written in pieces, as it may be large; the
// pieces are made on up to `threads` threads.
void WriteTrialsCsv(const ComparisonResult& result, bool points, const TextSink& sink,
                    int threads = 1);
// What shapes trials.csv beyond its rows: an instance column, and the point columns.
struct TrialsLayout {
    bool instances = false;
    int columns = 0;
    friend bool operator==(const TrialsLayout&, const TrialsLayout&) = default;
};
TrialsLayout LayoutOf(const std::vector<Job>& jobs, bool points);
std::string TrialsHeader(const TrialsLayout& layout);
// The rows of one run (with its trials) appended to `out`.
void AppendTrialRows(const RunRecord& run, const TrialsLayout& layout, bool points,
                     std::string& out);
std::string TrialsCsv(const ComparisonResult& result, bool points);
// One row per method, function and dim (see SummaryRow).
std::string SummaryCsv(const ComparisonResult& result);
// method,function,dim,budget,fraction; function "all" with an empty dim pools every function.
std::string EcdfCsv(const ComparisonResult& result);
// function,dim,method_a,method_b,n_a,n_b,u,z,p,p_holm
std::string TestsCsv(const ComparisonResult& result);

// A file of the folder: its path inside the folder and what writes its text. The large ones
// read the result as they write, so it must outlive them.
struct OutputFile {
    std::filesystem::path path;
    std::function<void(const TextSink&)> write;

    std::string Contents() const;
};

// The subfolder of IOHprofiler's files.
inline constexpr const char* kIohFolder = "ioh";

// IOHprofiler's two-column format, per method: "ioh/METHOD/IOHprofiler_fK_FUNCTION.info" and
// "ioh/METHOD/data_fK_FUNCTION/IOHprofiler_fK_DIMD.dat", K the function's place (from 1) in the
// comparison; the values are best-so-far gaps.
std::vector<OutputFile> IohFiles(const ComparisonResult& result);

// Every file of a comparison folder.
std::vector<OutputFile> ComparisonFiles(const ComparisonResult& result, bool points);

}  // namespace sodrava::compare
