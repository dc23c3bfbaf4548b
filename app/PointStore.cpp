/*
 * Keeps the points of a run in one zeroed block and hands out a pointer into it per slot;
 * releasing a slot clears its pointer but leaves the block allocated.
 */
#include "app/PointStore.h"

#include <cstddef>

namespace sodrava {

void PointStore::Allocate(int lastSlot, int width)
{
    slots_.fill(nullptr);
    const std::size_t n = width > 0 ? static_cast<std::size_t>(width) : 0;
    // lastSlot is included: lastSlot 20 with width 3 takes 21 * 3 = 63 doubles, and slot 2 starts
    // at offset 6.
    storage_.assign((static_cast<std::size_t>(lastSlot) + 1) * n, 0.0);
    for (int slot = 0; slot <= lastSlot && slot < kPointSlots; ++slot)
        slots_[slot] = storage_.data() + static_cast<std::size_t>(slot) * n;
}

void PointStore::Release(int firstSlot)
{
    for (int slot = firstSlot < 0 ? 0 : firstSlot; slot < kPointSlots; ++slot)
        slots_[slot] = nullptr;
}

}  // namespace sodrava
