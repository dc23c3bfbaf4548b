#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "charts/Chart.h"

// A chart laid out as drawing primitives in logical units (y down): the SVG writer and the
// window's painter both draw exactly these, so a chart has one drawing, not two.
namespace sodrava::charts {

struct Point {
    double x = 0.0, y = 0.0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Paint {
    Rgb colour;
    double opacity = 1.0;
};

// An open or closed line; a fill only for a closed one.
struct Path {
    std::vector<Point> points;
    bool closed = false;
    std::optional<Paint> fill;
    std::optional<Paint> stroke;
    double width = 1.0;
    std::vector<double> dashes;  // in logical units
};

enum class Anchor { Start, Middle, End };

// A line of text whose baseline starts, centres or ends at `at`, turned by `angle` degrees
// (counter-clockwise) about it.
struct Text {
    Point at;
    std::string text;  // UTF-8
    double size = 12.0;
    bool bold = false;
    Anchor anchor = Anchor::Start;
    double angle = 0.0;
    Rgb colour;
};

using Item = std::variant<Path, Text>;

struct Scene {
    double width = 0.0, height = 0.0;
    std::string title;
    std::vector<Item> items;  // in drawing order
};

// The chart laid out in an area of the given logical size.
Scene Layout(const Chart& chart, double width, double height);

// The logical size of every saved and reported chart.
inline constexpr double kChartWidth = 800.0, kChartHeight = 500.0;

}  // namespace sodrava::charts
