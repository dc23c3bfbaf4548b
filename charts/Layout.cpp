/*
 * Turns a chart description into a flat list of paths and texts in pixels, with y growing
 * downward. Layout first fixes a Frame, whose two AxisMaps carry data values to pixels, and the
 * later steps place their shapes through it. Shapes are appended back to front: ground, grid and
 * border, boxes, bands, lines with markers, legend, titles. Boxes and series also note their
 * points in a shared list, which the legend reads to find a free corner, so it has to come after
 * them.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "charts/Scene.h"

namespace sodrava::charts {

namespace {

constexpr double kTop = 34.0, kRight = 16.0, kLeft = 74.0, kBottom = 54.0;
constexpr double kTickSize = 11.0, kLabelSize = 12.0, kTitleSize = 14.0, kLegendSize = 11.0;
constexpr double kLineWidth = 2.0, kMarkerRadius = 4.0, kBandOpacity = 0.18;
constexpr Rgb kBlack{0, 0, 0}, kGrid{225, 225, 225}, kFrame{90, 90, 90}, kFloor{110, 110, 110};
constexpr Rgb kWhite{255, 255, 255};
constexpr int kMarkersAlong = 6;
constexpr double kEdgeRoom = 0.15;  // of a decade

bool Finite(double v) { return std::isfinite(v); }

// The width of a text as the sans fonts of the report and the window set it, near enough to
// keep labels apart; the renderers place the text by its anchor, so it need not be exact.
double TextWidth(const std::string& text, double size, bool bold = false)
{
    // Counts characters, not bytes: a UTF-8 continuation byte has the top bits 10 and is skipped.
    // "10⁻⁸" is eight bytes but four characters, so at size 11 it comes to 4 · 11 · 0.58 = 25.5
    // pixels.
    std::size_t points = 0;
    for (unsigned char c : text)
        points += (c & 0xC0) != 0x80 ? 1 : 0;
    return double(points) * size * (bold ? 0.64 : 0.58);
}

// One axis: where values land between two pixel positions.
struct AxisMap {
    Scale scale = Scale::Log;
    double low = 0.0, high = 1.0;  // log10 of the bounds on a log axis
    double from = 0.0, to = 1.0;   // pixels of low and high
    // On a log axis, values at or below floorValue go to floorUnit (when set).
    std::optional<double> floorUnit;
    double floorValue = 0.0;

    // The floor test comes before the logarithm, so that a 0 lands on the floor's row; without a
    // floor, values of 0 or below fall to the low bound.
    double Unit(double v) const
    {
        if (scale != Scale::Log)
            return v;
        if (floorUnit && v <= floorValue)
            return *floorUnit;
        return v > 0.0 ? std::log10(v) : low;
    }
    // Clamping puts a value outside the range on the plot's edge. High must be above low, since
    // their difference divides; FrameFor keeps them apart. With low 0, high 4 and pixels 74 to
    // 624, a value of 100 on a log axis gives 74 + 2/4 · 550 = 349.
    double Pixel(double v) const
    {
        const double u = std::clamp(Unit(v), low, high);
        return from + (u - low) / (high - low) * (to - from);
    }
};

struct Frame {
    double left = 0, top = 0, right = 0, bottom = 0;
    AxisMap x, y;
    Point Map(double vx, double vy) const { return {x.Pixel(vx), y.Pixel(vy)}; }
};

// Lowest and highest finite value of a set, those at or below `above` left out.
struct Extent {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    bool atFloor = false;
    void Add(double v, double above)
    {
        if (!Finite(v))
            return;
        // Such a value must not stretch the range, but it is remembered: atFloor is what makes
        // FrameFor add the floor's row.
        if (v <= above) {
            atFloor = true;
            return;
        }
        low = std::min(low, v);
        high = std::max(high, v);
    }
    bool Empty() const { return low > high; }
};

Extent XExtent(const Chart& chart)
{
    Extent e;
    // A log axis has no place for 0 or below; on a linear axis the bound is the lowest double,
    // which lets ordinary negative values through.
    const double above = chart.x.scale == Scale::Log ? 0.0 : -std::numeric_limits<double>::max();
    for (const Series& s : chart.series)
        for (double v : s.x)
            e.Add(v, above);
    return e;
}

Extent YExtent(const Chart& chart)
{
    const bool log = chart.y.scale == Scale::Log;
    // With a floor label the cut is floorValue, so values that reached it are noted without
    // pulling the decades down.
    const double above = !log ? -std::numeric_limits<double>::max()
                              : chart.floorLabel ? chart.floorValue : 0.0;
    Extent e;
    for (const Series& s : chart.series)
        for (const std::vector<double>* values : {&s.y, &s.low, &s.high, &s.errorLow, &s.errorHigh})
            for (double v : *values)
                e.Add(v, above);
    for (const Box& b : chart.boxes)
        for (double v : {b.lowest, b.q1, b.median, b.q3, b.highest})
            e.Add(v, above);
    return e;
}

// A round step that splits a span into about five parts.
double NiceStep(double span)
{
    // The span must be above 0 for the logarithm. A span of 47 gives raw 9.4 and magnitude 1; 1, 2
    // and 5 are too small, so the step is 10. A span of 7 gives raw 1.4 and step 2. The 0.999
    // keeps rounding errors from pushing a round step to the next factor.
    const double raw = span / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * magnitude >= raw * 0.999)
            return factor * magnitude;
    return 10.0 * magnitude;
}

// Bounds fixed by the axis win over the data. A free upper bound is rounded out to a whole step,
// and a free lower one with it: with fromZero, data from 3 to 47 becomes 0 to 50. If the upper
// bound is fixed, neither end is rounded.
void LinearRange(const Axis& axis, const Extent& e, bool fromZero, double& low, double& high)
{
    low = axis.low.value_or(e.Empty() ? 0.0 : fromZero ? std::min(0.0, e.low) : e.low);
    high = axis.high.value_or(e.Empty() ? 1.0 : e.high);
    // Equal bounds, as when all values are 0, would make AxisMap divide by zero, so the range is
    // opened to one unit.
    if (!(high > low)) {
        high = low + 1.0;
    } else if (!axis.high) {
        const double step = NiceStep(high - low);
        high = std::ceil(high / step) * step;
        if (!axis.low)
            low = std::floor(low / step) * step;
    }
}

// The decades around a value; a power of ten is its own decade whatever log10's last bit says.
double FloorDecade(double v) { return std::floor(std::log10(v) + 1e-9); }
// If log10 of 1000 came out a hair above 3, a plain ceil would give 4 and add an empty decade.
double CeilDecade(double v) { return std::ceil(std::log10(v) - 1e-9); }

Frame FrameFor(const Chart& chart, double width, double height)
{
    Frame frame;
    const bool categories = chart.x.scale == Scale::Category;
    frame.left = kLeft;
    frame.top = kTop;
    frame.right = width - kRight;
    frame.bottom = height - kBottom - (categories ? 14.0 : 0.0);
    frame.x.from = frame.left;
    frame.x.to = frame.right;
    frame.y.from = frame.bottom;
    frame.y.to = frame.top;

    frame.x.scale = chart.x.scale;
    if (categories) {
        // Box i is drawn at i + 1, so these bounds put it in the middle of its slot: four boxes
        // span 0.5 to 4.5. With no boxes the range is still one slot wide.
        frame.x.low = 0.5;
        frame.x.high = double(std::max<std::size_t>(1, chart.boxes.size())) + 0.5;
    } else if (chart.x.scale == Scale::Log) {
        const Extent e = XExtent(chart);
        // Values from 20 to 5000 give the bounds 1 and 3.70. If the highest value does not pass
        // the lower bound, as with a single x of 1, the axis takes one whole decade.
        frame.x.low = e.Empty() ? 0.0 : FloorDecade(e.low);
        // The axis ends where the trials do (the budget), not at the decade after it.
        frame.x.high = e.Empty() || !(std::log10(e.high) > frame.x.low) ? frame.x.low + 1.0
                                                                         : std::log10(e.high);
    } else {
        LinearRange(chart.x, XExtent(chart), false, frame.x.low, frame.x.high);
    }

    frame.y.scale = chart.y.scale;
    const Extent e = YExtent(chart);
    if (chart.y.scale == Scale::Log) {
        // With a floor the decades start no lower than floorValue, -8 for 1e-8; otherwise the
        // limit lies near the smallest exponents of a double.
        const double lowest = chart.floorLabel ? std::log10(chart.floorValue) : -300.0;
        // Nothing to show yet: the decade from 1, as on the trial axis.
        frame.y.low = e.Empty() ? 0.0 : std::max(lowest, FloorDecade(e.low));
        // At least one decade is shown. Values from 0.001 to 50 give -3 and 2; the edge room then
        // moves only the lower bound, to -3.15, as 50 lies 0.30 under the top.
        frame.y.high = e.Empty() ? frame.y.low + 1.0
                                 : std::max(frame.y.low + 1.0, CeilDecade(e.high));
        // A line on a decade at the edge would hide in the frame.
        if (!e.Empty() && std::log10(e.low) - frame.y.low < kEdgeRoom)
            frame.y.low -= kEdgeRoom;
        if (!e.Empty() && frame.y.high - std::log10(e.high) < kEdgeRoom)
            frame.y.high += kEdgeRoom;
        // The row is added only if some value reached the floor; a label alone leaves the axis as
        // it is.
        if (chart.floorLabel && e.atFloor) {
            // The floor lies below the lowest decade, apart from every value above it.
            frame.y.floorUnit = frame.y.low - 0.6;
            frame.y.floorValue = chart.floorValue;
            // Lowered last, because floorUnit is measured from the old bound: with decades from
            // -3, the floor stands at -3.6 and the axis starts at -4.
            frame.y.low -= 1.0;
        }
    } else {
        // A linear y axis takes in 0 unless its lower bound is fixed; a linear x axis follows its
        // data.
        LinearRange(chart.y, e, true, frame.y.low, frame.y.high);
    }
    return frame;
}

Path Line(std::vector<Point> points, Rgb colour, double width, std::vector<double> dashes = {})
{
    Path path;
    path.points = std::move(points);
    path.stroke = Paint{colour, 1.0};
    path.width = width;
    path.dashes = std::move(dashes);
    return path;
}

Text Label(Point at, std::string text, double size, Anchor anchor, Rgb colour = kBlack)
{
    Text t;
    t.at = at;
    t.text = std::move(text);
    t.size = size;
    t.anchor = anchor;
    t.colour = colour;
    return t;
}

// to_chars writes a dot whatever the locale. A negative count of decimals, which Ticks passes for
// steps of 10 and more, is taken as none. Text of only zeros, dot and sign becomes "0", so no tick
// reads "0.0" or "-0".
std::string Fixed(double v, int decimals)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed,
                                      std::max(0, decimals));
    std::string s(text, result.ptr);
    if (s == "-0" || s.find_first_not_of("-0.") == std::string::npos)
        return "0";
    return s;
}

// As a class writes it: "10⁻⁸", not "1e-8".
std::string PowerOfTen(int k)
{
    // Strings, not chars, because a raised digit takes several bytes in UTF-8. For k = -12 the
    // digits 1 and 2 are looked up in turn, giving "10⁻¹²".
    static constexpr std::array<const char*, 10> kRaised{"⁰", "¹", "²", "³", "⁴",
                                                         "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string text = k < 0 ? "10⁻" : "10";
    for (const char digit : std::to_string(k < 0 ? -k : k))
        text += kRaised[static_cast<std::size_t>(digit - '0')];
    return text;
}

// A value between decades among powers of ten: "1.5·10⁴".
std::string TimesPowerOfTen(double v)
{
    // v must be above 0. For 15000, k is 4 and "1.500" loses its zeros to become "1.5"; 20000
    // gives "2.000", then "2.", and the bare dot goes too.
    const int k = int(FloorDecade(v));
    std::string mantissa = Fixed(v / std::pow(10.0, k), 3);
    if (mantissa.find('.') != std::string::npos) {
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    return mantissa + "·" + PowerOfTen(k);
}

struct Tick {
    double value;
    std::string label;
};

// A category axis gets no ticks here; AddAxes writes the box names instead. A log axis from 1 to
// 50000 ends at 4.70, so after 10000 it gets a last tick reading 50000.
std::vector<Tick> Ticks(const AxisMap& axis)
{
    std::vector<Tick> ticks;
    // First and last are whole exponents inside the bounds. With a floor, a lower bound of -4.15
    // gives first = -3, as the decade below belongs to the floor.
    if (axis.scale == Scale::Log) {
        // The decade lines start above the floor's own row.
        const int first = int(std::lround(axis.floorUnit ? axis.low + 1.0 : std::ceil(axis.low)));
        const int last = int(std::floor(axis.high));
        // An eighth of the decades, rounded up, leaves at most nine decade labels: from -12 to 8
        // the step is 2 + 1 = 3, with ticks at -12, -9 and on to 6.
        const int step = std::max(1, (last - first) / 8 + ((last - first) % 8 ? 1 : 0));
        // Whole numbers up to a million (trials, ERT) read plainly; an axis reaching below 1 or
        // beyond reads every label as a power of ten, so that no axis mixes the two.
        const bool powers = first < 0 || last > 6;
        for (int k = first; k <= last; k += step)
            ticks.push_back(
                {std::pow(10.0, k), powers ? PowerOfTen(k) : Fixed(std::pow(10.0, k), 0)});
        // An axis that ends between decades (at a budget) says where, unless too near the last.
        if (const double end = std::pow(10.0, axis.high); axis.high - last > 0.3 && end < 1e15)
            ticks.push_back(
                {end, powers ? TimesPowerOfTen(std::round(end)) : Fixed(std::round(end), 0)});
    } else if (axis.scale == Scale::Linear) {
        const double step = NiceStep(axis.high - axis.low);
        // A step of 0.05 has log10 -1.3, floored to -2, so two decimals; a step of 20 gives -1,
        // which Fixed takes as none.
        const int decimals = int(-std::floor(std::log10(step) + 1e-9));
        // Each value is k · step rather than a running sum, so rounding errors do not pile up. The
        // small slacks keep a tick that falls on either bound.
        for (double k = std::ceil(axis.low / step - 1e-9); k * step <= axis.high + step * 1e-9; ++k)
            ticks.push_back({k * step, Fixed(k * step, decimals)});
    }
    return ticks;
}

void AddAxes(Scene& scene, const Chart& chart, const Frame& frame)
{
    for (const Tick& tick : Ticks(frame.y)) {
        const double y = frame.y.Pixel(tick.value);
        scene.items.push_back(Line({{frame.left, y}, {frame.right, y}}, kGrid, 1.0));
        scene.items.push_back(
            Label({frame.left - 6, y + kTickSize * 0.35}, tick.label, kTickSize, Anchor::End));
    }
    if (chart.x.scale == Scale::Category) {
        // One name too wide for its slot turns them all. On a plot 550 pixels wide, ten boxes have
        // 55 each, less 4 as a gap: a name of eight characters, 51.04 wide, turns them, one of
        // seven does not.
        const bool turn = chart.boxes.size() > 1 &&
                          std::any_of(chart.boxes.begin(), chart.boxes.end(), [&](const Box& b) {
                              return TextWidth(b.name, kTickSize) >
                                     (frame.right - frame.left) / double(chart.boxes.size()) - 4;
                          });
        for (std::size_t i = 0; i < chart.boxes.size(); ++i) {
            const double x = frame.x.Pixel(double(i + 1));
            Text label = Label({x, frame.bottom + 16}, chart.boxes[i].name, kTickSize,
                               turn ? Anchor::End : Anchor::Middle);
            if (turn) {
                label.angle = 30.0;
                label.at = {x + 4, frame.bottom + 12};
            }
            scene.items.push_back(std::move(label));
        }
    } else {
        for (const Tick& tick : Ticks(frame.x)) {
            const double x = frame.x.Pixel(tick.value);
            scene.items.push_back(Line({{x, frame.top}, {x, frame.bottom}}, kGrid, 1.0));
            scene.items.push_back(Label({x, frame.bottom + 16}, tick.label, kTickSize, Anchor::Middle));
        }
    }
    Path border = Line({{frame.left, frame.top}, {frame.right, frame.top}, {frame.right, frame.bottom},
                        {frame.left, frame.bottom}},
                       kFrame, 1.0);
    border.closed = true;
    scene.items.push_back(std::move(border));

    // Pixel(floorValue) yields the floor's own row, where the values that reached it lie too.
    if (frame.y.floorUnit && chart.floorLabel) {
        const double y = frame.y.Pixel(chart.floorValue);
        scene.items.push_back(Line({{frame.left, y}, {frame.right, y}}, kFloor, 1.0, {5, 3}));
        // Inside the plot, above its line: the margin holds the decade labels.
        scene.items.push_back(Label({frame.left + 4, y - 3}, *chart.floorLabel, kTickSize,
                                    Anchor::Start, kFloor));
    }
}

// Fewer vertices, the same drawing: a vertex inside a straight horizontal or vertical run goes,
// and so does one the SVG text would write at the place of the one before. A curve of many
// trials that changes seldom keeps a few vertices, not one per trial.
std::vector<Point> Thinned(const std::vector<Point>& points)
{
    const auto same = [](const Point& a, const Point& b) {
        return std::round(a.x * 100) == std::round(b.x * 100) &&
               std::round(a.y * 100) == std::round(b.y * 100);
    };
    // The first and last vertices always stay, so the line keeps its ends. The others are compared
    // with the last one kept and the next in the input: (0,5), (1,5), (2,5), (3,5), (4,8) becomes
    // (0,5), (1,5), (3,5), (4,8). The second stays because a run is tested only once two are kept.
    std::vector<Point> kept;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        if (!kept.empty() && same(kept.back(), p) && i + 1 < points.size())
            continue;
        if (kept.size() >= 2 && i + 1 < points.size()) {
            const Point& before = kept.back();
            const Point& next = points[i + 1];
            // Exact comparison is enough, as Map gives equal values the same pixel.
            if ((before.y == p.y && p.y == next.y) || (before.x == p.x && p.x == next.x))
                continue;
        }
        kept.push_back(p);
    }
    return kept;
}

// The pieces of a series' line between values that cannot be drawn (an infinite ERT).
std::vector<std::vector<Point>> Pieces(const Frame& frame, const std::vector<double>& x,
                                       const std::vector<double>& y)
{
    // Starting with one piece keeps back() valid. A gap opens a new piece only if the current one
    // has points, so 1, 2, inf, inf, 3 gives pieces of two points and one. An empty piece left by
    // a trailing gap is erased at the end.
    std::vector<std::vector<Point>> pieces(1);
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (Finite(x[i]) && Finite(y[i]))
            pieces.back().push_back(frame.Map(x[i], y[i]));
        else if (!pieces.back().empty())
            pieces.emplace_back();
    }
    std::erase_if(pieces, [](const auto& piece) { return piece.empty(); });
    return pieces;
}

// Filled markers come back as one closed path, Cross and Plus as two separate strokes. As y grows
// downward, the tip of TriangleUp has the smaller y.
std::vector<Path> MarkerPaths(Marker marker, Point c, Rgb colour)
{
    const double r = kMarkerRadius;
    const auto closed = [&](std::vector<Point> points) {
        Path path = Line(std::move(points), colour, 1.0);
        path.closed = true;
        path.fill = Paint{colour, 1.0};
        return path;
    };
    switch (marker) {
    case Marker::Circle: {
        std::vector<Point> points;
        for (int i = 0; i < 16; ++i) {
            const double a = 2.0 * M_PI * i / 16.0;
            points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        return {closed(points)};
    }
    case Marker::Square:
        return {closed({{c.x - r * 0.85, c.y - r * 0.85}, {c.x + r * 0.85, c.y - r * 0.85},
                        {c.x + r * 0.85, c.y + r * 0.85}, {c.x - r * 0.85, c.y + r * 0.85}})};
    case Marker::TriangleUp:
        return {closed({{c.x, c.y - r * 1.1}, {c.x + r, c.y + r * 0.8}, {c.x - r, c.y + r * 0.8}})};
    case Marker::TriangleDown:
        return {closed({{c.x, c.y + r * 1.1}, {c.x + r, c.y - r * 0.8}, {c.x - r, c.y - r * 0.8}})};
    case Marker::Diamond:
        return {closed({{c.x, c.y - r * 1.2}, {c.x + r, c.y}, {c.x, c.y + r * 1.2}, {c.x - r, c.y}})};
    case Marker::Cross:
        return {Line({{c.x - r, c.y - r}, {c.x + r, c.y + r}}, colour, 2.0),
                Line({{c.x - r, c.y + r}, {c.x + r, c.y - r}}, colour, 2.0)};
    case Marker::Plus:
        return {Line({{c.x - r * 1.2, c.y}, {c.x + r * 1.2, c.y}}, colour, 2.0),
                Line({{c.x, c.y - r * 1.2}, {c.x, c.y + r * 1.2}}, colour, 2.0)};
    }
    return {};
}

void AddMarkers(Scene& scene, const Marker marker, Rgb colour, const std::vector<Point>& at)
{
    for (const Point& p : at)
        for (Path& path : MarkerPaths(marker, p, colour))
            scene.items.push_back(std::move(path));
}

std::vector<double> Dashes(const LineStyle& style, double width)
{
    // The pattern is in line widths and becomes pixels: {4, 2} at a width of 2 is {8, 4}. An empty
    // pattern stays empty, so the line stays solid.
    std::vector<double> dashes;
    for (double d : style.dashes)
        dashes.push_back(d * width);
    return dashes;
}

// Where a long line carries its markers: a few places spread over the plot's width, shifted per
// series so that the markers of lines lying on each other stay apart.
std::vector<Point> MarkerPlaces(const std::vector<std::vector<Point>>& pieces, const Frame& frame,
                                std::size_t order)
{
    std::vector<Point> places;
    // Each sixth of the plot has one target, 0.25 to 0.68 of the way through it. On a plot 600
    // pixels wide, series 0 aims at 25, 125 and so on, series 1 about 7 pixels further right;
    // series 7 shares the targets of series 0.
    const double shift = double(order % 7) / 7.0;
    for (int k = 0; k < kMarkersAlong; ++k) {
        const double x =
            frame.left + (frame.right - frame.left) * (double(k) + 0.25 + 0.5 * shift) / kMarkersAlong;
        const Point* nearest = nullptr;
        // A marker sits on the series point nearest in x. The pieces must be those before Thinned,
        // since a thinned flat stretch has no vertices near the targets in its middle.
        for (const auto& piece : pieces)
            for (const Point& p : piece)
                if (!nearest || std::abs(p.x - x) < std::abs(nearest->x - x))
                    nearest = &p;
        // A point half a sixth or more away, 50 pixels of 600, is refused, so a gap gets no
        // marker. A series of few points may offer the same one twice running; it is marked once.
        if (nearest && std::abs(nearest->x - x) < (frame.right - frame.left) / kMarkersAlong / 2 &&
            (places.empty() || !(places.back() == *nearest)))
            places.push_back(*nearest);
    }
    return places;
}

void AddSeries(Scene& scene, const Chart& chart, const Frame& frame, std::vector<Point>& drawn)
{
    // Bands are a pass of their own ahead of the lines, so that no band tints another series'
    // line.
    for (const Series& s : chart.series) {
        if (s.low.empty() || s.high.empty())
            continue;
        std::vector<Point> lower, upper;
        // Entries with a value that is not finite are skipped, and the band runs straight on to
        // the next usable one.
        for (std::size_t i = 0; i < s.x.size() && i < s.low.size() && i < s.high.size(); ++i)
            if (Finite(s.x[i]) && Finite(s.low[i]) && Finite(s.high[i])) {
                lower.push_back(frame.Map(s.x[i], s.low[i]));
                upper.push_back(frame.Map(s.x[i], s.high[i]));
            }
        // The legend counts the points before thinning, so a long flat stretch still weighs in
        // full.
        drawn.insert(drawn.end(), lower.begin(), lower.end());
        drawn.insert(drawn.end(), upper.begin(), upper.end());
        Path band;
        band.points = Thinned(lower);
        upper = Thinned(upper);
        // The lower edge runs forward and the upper one back, which makes one outline; with both
        // forward the polygon would cross itself.
        band.points.insert(band.points.end(), upper.rbegin(), upper.rend());
        band.closed = true;
        band.fill = Paint{s.style.colour, kBandOpacity};
        scene.items.push_back(std::move(band));
    }
    for (std::size_t order = 0; order < chart.series.size(); ++order) {
        const Series& s = chart.series[order];
        const std::vector<std::vector<Point>> pieces = Pieces(frame, s.x, s.y);
        for (const auto& piece : pieces) {
            drawn.insert(drawn.end(), piece.begin(), piece.end());
            scene.items.push_back(
                Line(Thinned(piece), s.style.colour, kLineWidth, Dashes(s.style, kLineWidth)));
        }
        for (std::size_t i = 0; i < s.x.size() && i < s.errorLow.size() && i < s.errorHigh.size(); ++i) {
            if (!Finite(s.x[i]) || !Finite(s.errorLow[i]))
                continue;
            // A bar needs a finite lower end, but an infinite upper end is drawn up to the top of
            // the plot.
            const Point low = frame.Map(s.x[i], s.errorLow[i]);
            const Point high = Finite(s.errorHigh[i]) ? frame.Map(s.x[i], s.errorHigh[i])
                                                      : Point{low.x, frame.top};
            scene.items.push_back(Line({low, high}, s.style.colour, 1.2));
            for (const Point& end : {low, high})
                scene.items.push_back(
                    Line({{end.x - 4, end.y}, {end.x + 4, end.y}}, s.style.colour, 1.2));
            drawn.push_back(low);
            drawn.push_back(high);
        }
        std::vector<Point> places;
        if (s.markerAtEachPoint)
            for (const auto& piece : pieces)
                places.insert(places.end(), piece.begin(), piece.end());
        else
            places = MarkerPlaces(pieces, frame, order);
        AddMarkers(scene, s.style.marker, s.style.colour, places);
    }
}

void AddBoxes(Scene& scene, const Chart& chart, const Frame& frame, std::vector<Point>& drawn)
{
    const double slot = (frame.right - frame.left) / double(std::max<std::size_t>(1, chart.boxes.size()));
    // A box takes at most 60 percent of its slot and 44 pixels: with slots of 55, half is 16.5.
    const double half = std::min(22.0, slot * 0.3);
    for (std::size_t i = 0; i < chart.boxes.size(); ++i) {
        const Box& b = chart.boxes[i];
        const double x = frame.x.Pixel(double(i + 1));
        const auto y = [&](double v) { return frame.y.Pixel(v); };
        Path box = Line({{x - half, y(b.q3)}, {x + half, y(b.q3)}, {x + half, y(b.q1)}, {x - half, y(b.q1)}},
                        b.style.colour, 1.5);
        box.closed = true;
        box.fill = Paint{b.style.colour, 0.25};
        scene.items.push_back(std::move(box));
        scene.items.push_back(Line({{x, y(b.q1)}, {x, y(b.lowest)}}, b.style.colour, 1.2));
        scene.items.push_back(Line({{x, y(b.q3)}, {x, y(b.highest)}}, b.style.colour, 1.2));
        for (double v : {b.lowest, b.highest})
            scene.items.push_back(Line({{x - half / 2, y(v)}, {x + half / 2, y(v)}}, b.style.colour, 1.2));
        scene.items.push_back(
            Line({{x - half, y(b.median)}, {x + half, y(b.median)}}, b.style.colour, 2.5));
        AddMarkers(scene, b.style.marker, b.style.colour, {{x, y(b.median)}});
        // The legend's search sees a box as five points on its centre line, not as an area.
        for (double v : {b.lowest, b.q1, b.median, b.q3, b.highest})
            drawn.push_back({x, y(v)});
    }
}

// The legend goes to the corner of the plot that covers the fewest drawn points.
void AddLegend(Scene& scene, const Chart& chart, const Frame& frame, const std::vector<Point>& drawn)
{
    if (chart.series.empty())
        return;
    const double row = kLegendSize + 6;
    double textWidth = 0.0;
    for (const Series& s : chart.series)
        textWidth = std::max(textWidth, TextWidth(s.name, kLegendSize));
    // The 36 pixels hold the line sample and its gap; three series give a height of 3 · 17 + 8 =
    // 59.
    const double width = 36 + textWidth + 10, height = row * double(chart.series.size()) + 8;
    const double inset = 8;
    const Point corners[] = {{frame.right - inset - width, frame.top + inset},
                             {frame.left + inset, frame.top + inset},
                             {frame.right - inset - width, frame.bottom - inset - height},
                             {frame.left + inset, frame.bottom - inset - height}};
    Point at = corners[0];
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    for (const Point& corner : corners) {
        const std::size_t covered = std::size_t(std::count_if(drawn.begin(), drawn.end(), [&](const Point& p) {
            return p.x >= corner.x && p.x <= corner.x + width && p.y >= corner.y &&
                   p.y <= corner.y + height;
        }));
        // The strict comparison keeps the earlier corner on a tie, so the list is in order of
        // preference, top right first.
        if (covered < fewest) {
            fewest = covered;
            at = corner;
        }
    }
    Path box = Line({{at.x, at.y}, {at.x + width, at.y}, {at.x + width, at.y + height}, {at.x, at.y + height}},
                    {160, 160, 160}, 1.0);
    box.closed = true;
    box.fill = Paint{kWhite, 0.9};
    scene.items.push_back(std::move(box));
    for (std::size_t i = 0; i < chart.series.size(); ++i) {
        const Series& s = chart.series[i];
        const double y = at.y + 4 + row * double(i) + row / 2;
        scene.items.push_back(Line({{at.x + 6, y}, {at.x + 30, y}}, s.style.colour, kLineWidth,
                                   Dashes(s.style, kLineWidth)));
        AddMarkers(scene, s.style.marker, s.style.colour, {{at.x + 18, y}});
        scene.items.push_back(Label({at.x + 36, y + kLegendSize * 0.35}, s.name, kLegendSize, Anchor::Start));
    }
}

}  // namespace

Scene Layout(const Chart& chart, double width, double height)
{
    Scene scene;
    scene.width = width;
    scene.height = height;
    scene.title = chart.title;
    Path ground = Line({{0, 0}, {width, 0}, {width, height}, {0, height}}, kWhite, 0.0);
    // Line always sets a stroke, but the ground is fill alone.
    ground.stroke.reset();
    ground.closed = true;
    ground.fill = Paint{kWhite, 1.0};
    scene.items.push_back(std::move(ground));
    const Frame frame = FrameFor(chart, width, height);
    // A scene narrower than 98 pixels or lower than 96 (110 with categories) gets the ground
    // alone, as the margins leave its plot too small or even inverted.
    if (frame.right - frame.left < 8 || frame.bottom - frame.top < 8)
        return scene;

    AddAxes(scene, chart, frame);
    std::vector<Point> drawn;
    AddBoxes(scene, chart, frame, drawn);
    AddSeries(scene, chart, frame, drawn);
    AddLegend(scene, chart, frame, drawn);

    Text title = Label({width / 2, 22}, chart.title, kTitleSize, Anchor::Middle);
    title.bold = true;
    scene.items.push_back(std::move(title));
    scene.items.push_back(
        Label({(frame.left + frame.right) / 2, height - 10}, chart.x.label, kLabelSize, Anchor::Middle));
    Text yLabel = Label({18, (frame.top + frame.bottom) / 2}, chart.y.label, kLabelSize, Anchor::Middle);
    yLabel.angle = 90.0;
    scene.items.push_back(std::move(yLabel));
    // The note shares the x label's height beneath the plot and starts at the plot's left edge.
    if (!chart.note.empty())
        scene.items.push_back(Label({frame.left, height - 10}, chart.note, kTickSize, Anchor::Start));
    return scene;
}

}  // namespace sodrava::charts
