#include <gtest/gtest.h>

#include <string>

#include "compare/window/ProgressText.h"

namespace sodrava {
namespace {

TEST(ComparisonProgress, PaceAndTimeLeftFollowTheFinishedJobs)
{
    struct Case {
        ComparisonProgress progress;
        double perSecond;
        double left;
        std::string text;
    };
    const Case cases[] = {
        // Nothing finished yet: no pace, no time left.
        {{0, 40, 0, 0.0}, 0.0, -1.0, "0 iš 40 darbų"},
        {{0, 40, 0, 2.0}, 0.0, -1.0, "0 iš 40 darbų"},
        // 10 of 40 in 5 s: 30 more take 15 s; 20000 trials in 5 s.
        {{10, 40, 20000, 5.0}, 4000.0, 15.0, "10 iš 40 darbų · 4000 bandymų/s · liko 0:15"},
        // Time left rounds up to whole seconds and shows minutes.
        {{1, 100, 7, 0.7}, 10.0, 69.3, "1 iš 100 darbų · 10 bandymų/s · liko 1:10"},
        // Done: no time left is shown.
        {{40, 40, 80000, 8.0}, 10000.0, 0.0, "40 iš 40 darbų · 10000 bandymų/s"},
        // Stopped short: the pace stays, the time left goes.
        {{10, 40, 20000, 5.0, false}, 4000.0, 15.0, "10 iš 40 darbų · 4000 bandymų/s"},
        // 9 light jobs done of 10, the one left as heavy as 91 of them: by work, not by jobs.
        {{9, 10, 900, 9.0, true, 9.0, 100.0}, 100.0, 91.0,
         "9 iš 10 darbų · 100 bandymų/s · liko 1:31"},
        // All the work of jobs alike: as by jobs.
        {{10, 40, 20000, 5.0, true, 10.0, 40.0}, 4000.0, 15.0,
         "10 iš 40 darbų · 4000 bandymų/s · liko 0:15"},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.progress.TrialsPerSecond(), c.perSecond) << c.text;
        EXPECT_NEAR(c.progress.SecondsLeft(), c.left, 1e-9) << c.text;
        EXPECT_EQ(ProgressText(c.progress), c.text);
    }
}

}  // namespace
}  // namespace sodrava
