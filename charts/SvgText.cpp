/*
 * Turns a laid-out scene into the text of one SVG element. SvgText writes the frame and title,
 * then one element per item in the scene's order, which matters because SVG paints later elements
 * over earlier ones. Coordinates and sizes pass through Number and texts through EscapedXml, so
 * the output does not depend on the locale.
 */
#include "charts/SvgText.h"

#include <charconv>
#include <cmath>

namespace sodrava::charts {

namespace {

// Two fixed decimals are written and trailing zeros then cut: 12.50 gives 12.5 and 100.00 gives
// 100, since the loop stops at the period before it can reach the zeros of the whole part.
std::string Number(double v)
{
    const double rounded = std::round(v * 100.0) / 100.0;
    char text[64];
    // A small negative such as -0.001 rounds to -0.0, which would be printed with its sign, so
    // plain 0.0 takes its place.
    const auto result =
        std::to_chars(text, text + sizeof text, rounded == 0.0 ? 0.0 : rounded, std::chars_format::fixed, 2);
    std::string s(text, result.ptr);
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

std::string Colour(Rgb c)
{
    static const char digits[] = "0123456789abcdef";
    std::string text = "#";
    // High four bits first, then the low four: 213, 94, 0 becomes #d55e00.
    for (std::uint8_t v : {c.r, c.g, c.b}) {
        text += digits[v >> 4];
        text += digits[v & 15];
    }
    return text;
}

}  // namespace

std::string EscapedXml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

namespace {

std::string PathElement(const Path& path)
{
    std::string d;
    for (std::size_t i = 0; i < path.points.size(); ++i)
        d += (i == 0 ? "M" : " L") + Number(path.points[i].x) + ' ' + Number(path.points[i].y);
    if (path.closed)
        d += " Z";
    std::string text = "<path d=\"" + d + "\"";
    if (path.fill && path.closed) {
        text += " fill=\"" + Colour(path.fill->colour) + "\"";
        if (path.fill->opacity < 1.0)
            text += " fill-opacity=\"" + Number(path.fill->opacity) + "\"";
    } else {
        // SVG fills a shape with black unless told otherwise, so an open or unfilled line has to
        // say none.
        text += " fill=\"none\"";
    }
    if (path.stroke) {
        text += " stroke=\"" + Colour(path.stroke->colour) + "\" stroke-width=\"" +
                Number(path.width) + "\" stroke-linejoin=\"round\"";
        if (!path.dashes.empty()) {
            text += " stroke-dasharray=\"";
            for (std::size_t i = 0; i < path.dashes.size(); ++i)
                text += (i ? " " : "") + Number(path.dashes[i]);
            text += "\"";
        }
    }
    return text + "/>\n";
}

std::string TextElement(const Text& t)
{
    static const char* const anchors[] = {"start", "middle", "end"};
    std::string text = "<text x=\"" + Number(t.at.x) + "\" y=\"" + Number(t.at.y) +
                       "\" font-size=\"" + Number(t.size) + "\"";
    if (t.anchor != Anchor::Start)
        text += std::string(" text-anchor=\"") + anchors[int(t.anchor)] + "\"";
    if (t.bold)
        text += " font-weight=\"bold\"";
    if (!(t.colour == Rgb{}))
        text += " fill=\"" + Colour(t.colour) + "\"";
    // SVG turns clockwise for a positive angle, the opposite of Text's angle, hence the minus. The
    // centre is the text's own point, so its anchor stays in place.
    if (t.angle != 0.0)
        text += " transform=\"rotate(" + Number(-t.angle) + ' ' + Number(t.at.x) + ' ' +
                Number(t.at.y) + ")\"";
    return text + '>' + EscapedXml(t.text) + "</text>\n";
}

}  // namespace

std::string SvgText(const Scene& scene)
{
    const std::string w = Number(scene.width), h = Number(scene.height);
    std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" +
                       h + "\" viewBox=\"0 0 " + w + ' ' + h +
                       "\" font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\">\n";
    text += "<title>" + EscapedXml(scene.title) + "</title>\n";
    for (const Item& item : scene.items)
        text += std::holds_alternative<Path>(item) ? PathElement(std::get<Path>(item))
                                                   : TextElement(std::get<Text>(item));
    return text + "</svg>\n";
}

std::string ChartSvg(const Chart& chart, double width, double height)
{
    return SvgText(Layout(chart, width, height));
}

}  // namespace sodrava::charts
