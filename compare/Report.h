#pragma once
#include <filesystem>
#include <string>

#include "compare/Plan.h"
#include "compare/Results.h"

namespace sodrava::compare {

inline constexpr const char* kReportFile = "report.html";

// The report of a comparison as one self-contained HTML page (inline SVG and CSS, no script):
// what was compared, a ranking per function and dim, per function its charts and pairwise
// tests, then the charts pooled over the functions. The same plan and result give the same
// bytes: no dates, no paths, a fixed bootstrap.
std::string ReportHtml(const ComparisonPlan& plan, const ComparisonResult& result);

// Reads the comparison folder (comparison.txt, runs.csv, trials.csv) and writes its report to
// `output` through the atomic replacement. Throws Error naming what could not be read, or
// WriteError.
void WriteReport(const std::filesystem::path& folder, const std::filesystem::path& output);

// The report's command line: sodrava-report DIR [--output FILE]; returns the exit code.
int RunReportTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace sodrava::compare
