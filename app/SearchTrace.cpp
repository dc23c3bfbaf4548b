#include "app/SearchTrace.h"

#include <cstddef>

namespace sodrava {

void SearchTrace::AllocatePoints(int lastSlot, int n)
{
    Points.fill(nullptr);
    pointOwner.reset();
    const std::size_t width = n > 0 ? static_cast<std::size_t>(n) : 0;
    pointStore_.assign((static_cast<std::size_t>(lastSlot) + 1) * width, 0.0);
    for (int slot = 0; slot <= lastSlot && slot < kPointSlots; ++slot)
        Points[slot] = pointStore_.data() + static_cast<std::size_t>(slot) * width;
}

}  // namespace sodrava
