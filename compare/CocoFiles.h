#pragma once
#include <vector>

#include "compare/Writers.h"

namespace sodrava::compare {

// The subfolder of COCO's files.
inline constexpr const char* kCocoFolder = "coco";

// The runs on BBOB functions as COCO's bbob logger writes an experiment, per method:
// "coco/METHOD/bbobexp_fK_iI.info" (a block per dimension: the header line, "%", the data file
// and instance:evaluations|final gap of each run) and, in "coco/METHOD/data_fK/",
// "bbobexp_fK_DIMN_iI.dat" (a line when the best value reaches the next of 100 targets a decade),
// ".tdat" (a line at 1, 10^(k/20) and N·{1,2,5}·10^k evaluations and at the last) and ".rdat"
// (the headers: no restarts), I the first instance of the method's runs. The points are written
// only when the comparison records them. Nothing for a comparison without BBOB functions.
std::vector<OutputFile> CocoFiles(const ComparisonResult& result, bool points);

}  // namespace sodrava::compare
