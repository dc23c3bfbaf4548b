#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a chart shows, without any drawing: the window, the picture files and the report lay out
// the same description, so a chart looks the same wherever it appears.
namespace sodrava::charts {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

enum class Marker { Circle, Square, TriangleUp, Diamond, TriangleDown, Cross, Plus };

// How one method is drawn: its colour, its dash pattern (empty: solid; lengths in line widths)
// and its marker, so that it is told apart in colour and in grey print alike.
struct LineStyle {
    Rgb colour;
    std::vector<double> dashes;
    Marker marker = Marker::Circle;
    friend bool operator==(const LineStyle&, const LineStyle&) = default;
};

// Log: decades; Linear: from the data's range (or the one given); Category: one slot per box.
enum class Scale { Log, Linear, Category };

struct Axis {
    std::string label;
    Scale scale = Scale::Log;
    std::optional<double> low, high;  // a fixed range (Linear only)
};

// A line through (x, y), with a band from low to high and error bars from errorLow to errorHigh
// where they are given (each as long as x, or empty).
struct Series {
    std::string name;  // as the legend shows it
    LineStyle style;
    std::vector<double> x, y;
    std::vector<double> low, high;
    std::vector<double> errorLow, errorHigh;
    bool markerAtEachPoint = false;  // few points: each marked; many: a few markers along it
};

// A box of a box plot: whiskers from the lowest to the highest value, the box the quartiles.
struct Box {
    std::string name;
    LineStyle style;
    double lowest = 0.0, q1 = 0.0, median = 0.0, q3 = 0.0, highest = 0.0;
};

struct Chart {
    std::string title;
    Axis x, y;
    std::vector<Series> series;
    std::vector<Box> boxes;  // on a Category x axis
    // On a log y axis, values at or below floorValue (a gap of 0: f* reached) lie on a line of
    // their own below the lowest decade, labelled so.
    std::optional<std::string> floorLabel;
    double floorValue = 1e-8;
    std::string note;  // a line in the plot's lower left corner ("f* = …")
};

}  // namespace sodrava::charts
