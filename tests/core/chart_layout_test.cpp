#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <span>
#include <string>

#include "app/MethodTraits.h"
#include "charts/MethodStyle.h"
#include "charts/Scene.h"
#include "charts/SvgText.h"

namespace sodrava::charts {
namespace {

const Path* FindPath(const Scene& scene, auto pick)
{
    for (const Item& item : scene.items)
        if (const Path* path = std::get_if<Path>(&item); path && pick(*path))
            return path;
    return nullptr;
}

const Text* FindText(const Scene& scene, const std::string& text)
{
    for (const Item& item : scene.items)
        if (const Text* t = std::get_if<Text>(&item); t && t->text == text)
            return t;
    return nullptr;
}

// A line of width 2 in the style's colour: a series' line, not its markers or legend sample.
const Path* SeriesLine(const Scene& scene, const LineStyle& style, bool first = true)
{
    std::vector<const Path*> lines;
    for (const Item& item : scene.items)
        if (const Path* p = std::get_if<Path>(&item);
            p && !p->closed && p->stroke && p->stroke->colour == style.colour && p->width == 2.0 &&
            p->points.size() > 2)
            lines.push_back(p);
    return lines.empty() ? nullptr : first ? lines.front() : lines.back();
}

TEST(ChartStyle, EveryMethodHasItsOwnLookInColourAndInGrey)
{
    const std::span<const MethodTraits> methods = AllMethods();
    ASSERT_GE(methods.size(), 13u);
    std::set<std::pair<std::vector<double>, int>> dashAndMarker;
    std::set<std::tuple<int, int, int, std::vector<double>>> colourAndDash;
    std::set<std::tuple<int, int, int, int>> colourAndMarker;
    for (const MethodTraits& m : methods) {
        const LineStyle style = MethodStyle(m.batchName);
        EXPECT_EQ(style, MethodStyle(m.name)) << m.name;  // batch and menu name alike
        dashAndMarker.insert({style.dashes, int(style.marker)});
        colourAndDash.insert({style.colour.r, style.colour.g, style.colour.b, style.dashes});
        colourAndMarker.insert({style.colour.r, style.colour.g, style.colour.b, int(style.marker)});
    }
    EXPECT_EQ(dashAndMarker.size(), methods.size());
    EXPECT_EQ(colourAndDash.size(), methods.size());
    EXPECT_EQ(colourAndMarker.size(), methods.size());
    // The pairs that once shared a colour.
    for (const auto& [a, b] : {std::pair{"mig1", "pagmo-cmaes"}, {"lpmin", "pagmo-de"},
                               {"bayes", "pagmo-pso"}, {"mig1", "bayes-p"}})
        EXPECT_FALSE(MethodStyle(a).colour == MethodStyle(b).colour) << a << " " << b;
}

Chart Convergence()
{
    Chart chart;
    chart.title = "branin <2> & co";
    chart.x = {"Bandymai", Scale::Log, {}, {}};
    chart.y = {"tarpas", Scale::Log, {}, {}};
    chart.floorLabel = "0 (≤ 10⁻⁸)";
    chart.series.push_back({"Bayes", MethodStyle("bayes"), {1, 10, 100, 1000}, {10, 1, 1e-3, 0},
                            {1, 0.1, 1e-4, 0}, {100, 10, 1e-2, 0}, {}, {}, false});
    return chart;
}

TEST(ChartLayout, GapsOfZeroLieOnALabelledFloorBelowTheLowestDecade)
{
    const Scene scene = Layout(Convergence(), 800, 500);
    const Text* floorLabel = FindText(scene, "0 (≤ 10⁻⁸)");
    ASSERT_NE(floorLabel, nullptr);
    const Text* lowest = FindText(scene, "10⁻⁴");  // the band's lowest positive value
    ASSERT_NE(lowest, nullptr);
    const Path* line = SeriesLine(scene, MethodStyle("bayes"));
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->points.size(), 4u);
    // The last vertex (gap 0) lies below the 1e-4 line and on the dashed floor line, inside
    // the plot; 1e-3 is one decade above 1e-4.
    const double floorY = line->points[3].y;
    EXPECT_GT(floorY, lowest->at.y + 5);
    const Path* floor = FindPath(scene, [&](const Path& p) {
        return !p.dashes.empty() && p.points.size() == 2 && p.points[0].y == floorY &&
               p.points[1].y == floorY;
    });
    EXPECT_NE(floor, nullptr);
    const Path* frame = FindPath(scene, [](const Path& p) {
        return p.closed && !p.fill && p.points.size() == 4;
    });
    ASSERT_NE(frame, nullptr);
    EXPECT_LT(floorY, frame->points[2].y);

    // Without a value at 0 there is no floor.
    Chart positive = Convergence();
    positive.series[0].y.back() = positive.series[0].low.back() = positive.series[0].high.back() = 1e-4;
    EXPECT_EQ(FindText(Layout(positive, 800, 500), "0 (≤ 10⁻⁸)"), nullptr);
}

TEST(ChartLayout, ALogTrialAxisEndsAtTheBudgetAndSaysIt)
{
    Chart chart = Convergence();
    chart.series[0].x = {1, 10, 100, 200};
    const Scene scene = Layout(chart, 800, 500);
    const Path* line = SeriesLine(scene, MethodStyle("bayes"));
    ASSERT_NE(line, nullptr);
    const Path* frame = FindPath(scene, [](const Path& p) {
        return p.closed && !p.fill && p.points.size() == 4;
    });
    ASSERT_NE(frame, nullptr);
    double right = 0;
    for (const Point& p : frame->points)
        right = std::max(right, p.x);
    EXPECT_DOUBLE_EQ(line->points.back().x, right);
    const Text* end = FindText(scene, "200");
    ASSERT_NE(end, nullptr);
    EXPECT_NEAR(end->at.x, right, 1.0);
    EXPECT_NE(FindText(scene, "100"), nullptr);
    EXPECT_EQ(FindText(scene, "1000"), nullptr);

    // Ending on a decade: that decade's own label, no second one.
    chart.series[0].x = {1, 10, 100, 1000};
    const Scene decade = Layout(chart, 800, 500);
    EXPECT_NE(FindText(decade, "1000"), nullptr);
}

// The labels of one axis as the layout writes them, in order along it.
std::vector<std::string> TickTexts(const Scene& scene, bool xAxis)
{
    std::vector<std::pair<double, std::string>> found;
    for (const Item& item : scene.items)
        if (const Text* t = std::get_if<Text>(&item); t && t->size == 11.0) {
            if (xAxis && t->anchor == Anchor::Middle && t->at.y == 462.0)
                found.emplace_back(t->at.x, t->text);
            else if (!xAxis && t->anchor == Anchor::End && t->at.x == 68.0)
                found.emplace_back(-t->at.y, t->text);
        }
    std::sort(found.begin(), found.end());
    std::vector<std::string> texts;
    for (const auto& [place, text] : found)
        texts.push_back(text);
    return texts;
}

// One style on an axis: whole numbers up to a million plainly, anything reaching below 1 or
// beyond a million in powers of ten, the budget at the end of the axis in the same style.
TEST(ChartLayout, EachAxisWritesItsLabelsInOneStyle)
{
    using Texts = std::vector<std::string>;
    struct Case {
        const char* name;
        std::vector<double> x, y;
        Texts xTexts, yTexts;
    };
    const Case cases[] = {
        {"trials past 1000, gaps from 100 to 10",
         {1, 10, 100, 1000, 50000},
         {100, 80, 50, 20, 10},
         {"1", "10", "100", "1000", "10000", "50000"},
         {"10", "100"}},
        {"gaps down to 1e-8",
         {1, 10, 200},
         {10, 1e-3, 1e-8},
         {"1", "10", "100", "200"},
         {"10⁻⁸", "10⁻⁶", "10⁻⁴", "10⁻²", "10⁰"}},  // every second decade of ten
        {"a budget past a million",
         {1, 1e3, 2.5e7},
         {2, 1.5, 1},
         {"10⁰", "10¹", "10²", "10³", "10⁴", "10⁵", "10⁶", "10⁷", "2.5·10⁷"},
         {"1", "10"}},
        // As a comparison window opens: both axes from 1 to 10, not 10⁻³⁰⁰ to 10⁻²⁹⁹.
        {"no trials yet", {}, {}, {"1", "10"}, {"1", "10"}},
    };
    for (const Case& c : cases) {
        Chart chart;
        chart.x = {"x", Scale::Log, {}, {}};
        chart.y = {"y", Scale::Log, {}, {}};
        chart.series.push_back({"Mig1", MethodStyle("mig1"), c.x, c.y, {}, {}, {}, {}, false});
        const Scene scene = Layout(chart, 800, 500);
        EXPECT_EQ(TickTexts(scene, true), c.xTexts) << c.name;
        EXPECT_EQ(TickTexts(scene, false), c.yTexts) << c.name;
        for (const bool xAxis : {true, false})
            for (const std::string& text : TickTexts(scene, xAxis))
                EXPECT_EQ(text.find('e'), std::string::npos) << c.name << ": " << text;
    }
}

TEST(ChartLayout, TheLegendTakesTheCornerWhereNoDataLie)
{
    // A line across the top, falling only at the right end: the top corners hold data, the
    // lower ones do not.
    Chart chart;
    chart.x = {"x", Scale::Log, {}, {}};
    chart.y = {"y", Scale::Log, {}, {}};
    std::vector<double> x, y;
    for (int t = 1; t <= 1000; ++t) {
        x.push_back(t);
        y.push_back(t == 1 ? 100.0 : t < 900 ? 70.0 : 1e-3);
    }
    chart.series.push_back({"Mig1", MethodStyle("mig1"), x, y, {}, {}, {}, {}, false});
    const Scene scene = Layout(chart, 800, 500);
    const Text* entry = FindText(scene, "Mig1");
    ASSERT_NE(entry, nullptr);
    EXPECT_GT(entry->at.y, 250);
    // Along the bottom instead: the legend goes up.
    for (double& v : chart.series[0].y)
        v = v == 70.0 ? 1.4e-3 : v == 1e-3 ? 100.0 : 1e-3;
    const Scene movedScene = Layout(chart, 800, 500);
    const Text* moved = FindText(movedScene, "Mig1");
    ASSERT_NE(moved, nullptr);
    EXPECT_LT(moved->at.y, 250);
}

TEST(ChartLayout, AnInfiniteValueBreaksTheLineAndErrorBarsReachTheTop)
{
    Chart chart;
    chart.x = {"N", Scale::Log, {}, {}};
    chart.y = {"ERT", Scale::Log, {}, {}};
    const double inf = std::numeric_limits<double>::infinity();
    chart.series.push_back({"Mig1", MethodStyle("mig1"), {2, 3, 5, 10}, {10, 20, inf, 40},
                            {}, {}, {5, 10, inf, 30}, {20, inf, inf, 50}, true});
    const Scene scene = Layout(chart, 800, 500);
    int pieces = 0;
    for (const Item& item : scene.items)
        if (const Path* p = std::get_if<Path>(&item);
            p && !p->closed && p->width == 2.0 && p->stroke &&
            p->stroke->colour == MethodStyle("mig1").colour && p->points.size() >= 1 &&
            p->points.front().x != p->points.back().x)
            ++pieces;
    // 2-3 one piece, 10 alone (a point, not counted as a line), plus the legend sample.
    EXPECT_EQ(pieces, 2);
    const std::string svg = SvgText(scene);
    EXPECT_NE(svg.find("<title>"), std::string::npos);
}

TEST(ChartLayout, ALongCurveThatChangesSeldomKeepsItsStepsNotEveryTrial)
{
    // 5000 trials, the median falling at trials 10, 100 and 1000: a staircase of four steps.
    Chart chart;
    chart.x = {"x", Scale::Log, {}, {}};
    chart.y = {"y", Scale::Log, {}, {}};
    std::vector<double> x, y;
    for (int t = 1; t <= 5000; ++t) {
        x.push_back(t);
        y.push_back(t < 10 ? 10.0 : t < 100 ? 1.0 : t < 1000 ? 0.1 : 0.01);
    }
    chart.series.push_back({"Mig1", MethodStyle("mig1"), x, y, y, y, {}, {}, false});
    const Scene scene = Layout(chart, 800, 500);
    const Path* line = SeriesLine(scene, MethodStyle("mig1"));
    ASSERT_NE(line, nullptr);
    // Each step: where it starts and where it ends, the first and the last trial kept.
    EXPECT_LE(line->points.size(), 9u);
    const Path* band = FindPath(scene, [](const Path& p) {
        return p.fill && p.fill->opacity < 1 && p.fill->colour == MethodStyle("mig1").colour;
    });
    ASSERT_NE(band, nullptr);
    EXPECT_LE(band->points.size(), 18u);
    EXPECT_EQ(line->points.front().x, 74.0);  // trial 1 at the left edge
    EXPECT_GT(line->points.back().x, 700.0);  // trial 5000 at the right
    // Four levels, each with its own y.
    std::set<double> levels;
    for (const Point& p : line->points)
        levels.insert(p.y);
    EXPECT_EQ(levels.size(), 4u);
}

TEST(ChartSvg, TheSameChartGivesTheSameBytesWithItsTextsEscaped)
{
    const std::string svg = ChartSvg(Convergence());
    EXPECT_EQ(svg, ChartSvg(Convergence()));
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"500\"", 0), 0u);
    EXPECT_NE(svg.find("branin &lt;2&gt; &amp; co"), std::string::npos);
    EXPECT_EQ(svg.find("branin <2>"), std::string::npos);
    EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);  // the floor
    // Numbers with a period and at most two decimals, whatever the locale.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t comma = svg.find(','); comma != std::string::npos;
         comma = svg.find(',', comma + 1))
        EXPECT_FALSE(comma > 0 && digit(svg[comma - 1]) && digit(svg[comma + 1]))
            << svg.substr(comma - std::min<std::size_t>(comma, 8), 16);
    EXPECT_EQ(svg.find("e+"), std::string::npos);
    EXPECT_NE(ChartSvg(Convergence(), 400, 300), svg);
}

}  // namespace
}  // namespace sodrava::charts
