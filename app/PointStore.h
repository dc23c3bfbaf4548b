#pragma once
#include <array>
#include <vector>

namespace sodrava {

inline constexpr int kPointSlots = 15001;  // slots 0 .. 15000

// The point vectors of a run's trials, slot j the point of trial j, in storage of its own. Not
// copyable: a copy would point into the storage of the original.
class PointStore {
public:
    PointStore() = default;
    PointStore(const PointStore&) = delete;
    PointStore& operator=(const PointStore&) = delete;

    // Gives slots 0 .. lastSlot a vector of width doubles each, all zero; the others none.
    void Allocate(int lastSlot, int width);
    // Slots firstSlot and after hold none: a run that ended before its budget leaves no empty
    // point for the projection to draw.
    void Release(int firstSlot);

    double* operator[](int slot) const { return slots_[slot]; }
    double* const* data() const { return slots_.data(); }
    auto begin() const { return slots_.begin(); }
    auto end() const { return slots_.end(); }

private:
    std::array<double*, kPointSlots> slots_{};
    std::vector<double> storage_;
};

}  // namespace sodrava
