// The report as a browser shows it: Debian's chromium, headless, takes a screenshot of the page
// and logs its console.
#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "compare/Report.h"
#include "support/BatchSupport.h"
#include "support/CompareSupport.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

constexpr int kWidth = 1000;

struct Shown {
    QImage screenshot;
    std::string log;
};

// The page at kWidth × height, its console on stderr. Root in CI: chromium needs --no-sandbox.
Shown Open(const test::TempDir& dir, const std::filesystem::path& page, int height)
{
    const auto shot = dir / "shot.png", log = dir / "chromium.log";
    const std::string command =
        "timeout 120 chromium --headless --no-sandbox --disable-gpu --no-first-run "
        "--hide-scrollbars --user-data-dir='" + (dir / "profile").string() +
        "' --enable-logging=stderr --v=0 --window-size=" + std::to_string(kWidth) + "," +
        std::to_string(height) + " --screenshot='" + shot.string() + "' 'file://" +
        page.string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << test::ReadFile(log);
    Shown shown;
    EXPECT_TRUE(shown.screenshot.load(QString::fromStdString(shot.string())));
    shown.log = test::ReadFile(log);
    return shown;
}

std::vector<std::string> ConsoleLines(const std::string& log)
{
    std::vector<std::string> lines;
    for (const std::string& line : test::Lines(log))
        if (line.find(":CONSOLE") != std::string::npos)
            lines.push_back(line);
    return lines;
}

bool Grey(QRgb p)
{
    const int low = std::min({qRed(p), qGreen(p), qBlue(p)}), high = std::max({qRed(p), qGreen(p), qBlue(p)});
    // The plot frame (#5a5a5a), also antialiased over two rows; not the tables' #ccc.
    return high - low < 12 && high < 195;
}

bool Coloured(QRgb p)
{
    return std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 60;
}

struct Plot {
    int top, bottom, left, right;
};

// The plot frames of the charts: a row with a long grey run is a frame's top or bottom edge
// (antialiased over two rows at most); edges pair up from the top down.
std::vector<Plot> Plots(const QImage& image)
{
    std::vector<std::pair<int, std::pair<int, int>>> edges;  // row, run
    for (int y = 0; y < image.height(); ++y) {
        int start = -1;
        for (int x = 0; x <= image.width(); ++x) {
            const bool grey = x < image.width() && Grey(image.pixel(x, y));
            if (grey && start < 0)
                start = x;
            if (!grey && start >= 0) {
                if (x - start >= 500 && (edges.empty() || y - edges.back().first > 2))
                    edges.push_back({y, {start, x}});
                start = -1;
            }
        }
    }
    std::vector<Plot> plots;
    for (std::size_t i = 0; i + 1 < edges.size(); i += 2)
        plots.push_back({edges[i].first, edges[i + 1].first, edges[i].second.first, edges[i].second.second});
    return plots;
}

int ColouredInside(const QImage& image, const Plot& plot)
{
    int count = 0;
    for (int y = plot.top + 2; y < plot.bottom - 1; ++y)
        for (int x = plot.left + 2; x < plot.right - 2; ++x)
            count += Coloured(image.pixel(x, y)) ? 1 : 0;
    return count;
}

TEST(ReportInBrowser, TheDetectorsSeeAConsoleErrorAndABlankChart)
{
    // The checks below can fail: a page with a script error is seen, and a chart frame with
    // nothing in it counts no coloured pixels.
    const test::TempDir dir;
    test::WriteFile(dir / "bad.html",
                    "<html><body><svg width=\"800\" height=\"300\"><rect x=\"20\" y=\"20\" "
                    "width=\"700\" height=\"200\" fill=\"white\" stroke=\"#5a5a5a\"/></svg>"
                    "<script>nosuch();</script></body></html>");
    const Shown shown = Open(dir, dir / "bad.html", 400);
    EXPECT_EQ(ConsoleLines(shown.log).size(), 1u) << shown.log;
    const std::vector<Plot> plots = Plots(shown.screenshot);
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(ColouredInside(shown.screenshot, plots[0]), 0);
}

TEST(ReportInBrowser, EveryChartIsDrawnAndThePageLogsNoError)
{
    const test::TempDir dir;
    const auto folder = dir / "c";
    ASSERT_EQ(test::RunCompare(dir, {"--methods", "mig1,nlopt-direct-l,pagmo-cmaes", "--functions",
                                     "rastrigin", "--dims", "2,3", "--runs", "3", "--budget", "80",
                                     "--jobs", "2", "--quiet", "--output", folder.string(), "--report"})
                  .code,
              0);
    const std::string html = test::ReadFile(folder / compare::kReportFile);
    std::size_t charts = 0;
    for (std::size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 1))
        ++charts;
    ASSERT_EQ(charts, 2u * 3u + 3u);

    const Shown shown = Open(dir, folder / compare::kReportFile, 700 * int(charts) + 2500);
    EXPECT_TRUE(ConsoleLines(shown.log).empty()) << shown.log;
    const std::vector<Plot> plots = Plots(shown.screenshot);
    ASSERT_EQ(plots.size(), charts);
    for (const Plot& plot : plots) {
        EXPECT_GT(plot.bottom - plot.top, 300);
        EXPECT_GT(ColouredInside(shown.screenshot, plot), 100) << plot.top;
    }
    // Below the last chart the page ends in white.
    EXPECT_EQ(shown.screenshot.pixel(kWidth / 2, shown.screenshot.height() - 5), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace sodrava
