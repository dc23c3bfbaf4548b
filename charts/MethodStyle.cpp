#include "charts/MethodStyle.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <span>

#include "app/MethodTraits.h"

namespace sodrava::charts {

namespace {

// Okabe and Ito's colours without their yellow, which is too faint on white.
constexpr Rgb kPalette[] = {{0, 114, 178},  {213, 94, 0},   {0, 158, 115}, {204, 121, 167},
                            {230, 159, 0},  {86, 180, 233}, {0, 0, 0}};
constexpr Marker kMarkers[] = {Marker::Circle,       Marker::Square, Marker::TriangleUp,
                               Marker::Diamond,      Marker::TriangleDown, Marker::Cross,
                               Marker::Plus};
static_assert(std::size(kPalette) == std::size(kMarkers));

bool SameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

LineStyle StyleAt(int index)
{
    // Colour cycles by 7, the dash by 4, and the marker by 7 shifted one place each round of
    // the colours: two methods of one colour differ in marker and dash too.
    static const std::vector<double> kDashes[] = {{}, {4, 2}, {1, 1.5}, {4, 1.5, 1, 1.5}};
    const std::size_t i = static_cast<std::size_t>(std::max(0, index));
    const std::size_t colours = std::size(kPalette);
    return {kPalette[i % colours], kDashes[i % std::size(kDashes)],
            kMarkers[(i + i / colours) % std::size(kMarkers)]};
}

LineStyle MethodStyle(std::string_view method)
{
    const std::span<const MethodTraits> methods = AllMethods();
    for (std::size_t i = 0; i < methods.size(); ++i)
        if (SameName(method, methods[i].name) || SameName(method, methods[i].batchName))
            return StyleAt(static_cast<int>(i));
    return {{128, 128, 128}, {}, Marker::Circle};
}

}  // namespace sodrava::charts
