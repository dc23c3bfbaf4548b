/*
 * Checks the storage for trial points and the trace that fills it. Allocate takes the last slot
 * index and the dimension of a point, and a slot that is not allocated reads as null. CountTrial
 * copies a point into its slot, so the tests allocate the slots before they count trials.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "app/SearchTrace.h"

namespace sodrava {
namespace {

// A copy would point into the original's storage.
static_assert(!std::is_copy_constructible_v<PointStore> && !std::is_copy_assignable_v<PointStore>);
static_assert(!std::is_copy_constructible_v<SearchTrace>);

TEST(PointStore, AllocateGivesZeroedSlotsUpToTheLastAndNoneAfter)
{
    PointStore store;
    EXPECT_EQ(store[0], nullptr);
    store.Allocate(2, 4);
    for (int slot = 0; slot <= 2; ++slot) {
        ASSERT_NE(store[slot], nullptr) << slot;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(store[slot][k], 0.0) << slot;
    }
    // Neighbouring points lie back to back, four doubles apart.
    EXPECT_EQ(store[1] - store[0], 4);
    EXPECT_EQ(store[3], nullptr);

    store[1][3] = 7.0;
    store.Allocate(kPointSlots - 1, 1);  // all slots; the earlier points are gone
    EXPECT_EQ(store[1][0], 0.0);
    EXPECT_NE(store[kPointSlots - 1], nullptr);
    EXPECT_EQ(store.data()[5], store[5]);
}

TEST(PointStore, ReleaseLeavesTheSlotsBeforeItsFirstAsTheyWere)
{
    PointStore store;
    store.Allocate(4, 2);
    store[1][0] = 3.0;
    // The same address after Release shows that the kept points were not moved, so pointers to
    // them stay valid.
    double* const kept = store[1];
    store.Release(2);
    EXPECT_EQ(store[1], kept);
    EXPECT_EQ(store[1][0], 3.0);
    for (int slot = 2; slot <= 4; ++slot)
        EXPECT_EQ(store[slot], nullptr) << slot;
    store.Release(0);
    EXPECT_EQ(store[0], nullptr);
}

TEST(SearchTrace, CountTrialStoresThePointAndCountsPastIt)
{
    SearchTrace trace;
    trace.Points.Allocate(3, 2);
    trace.Values = {0.5, 0.25, 0.0, 0.0};
    trace.StartTrials();
    const double point[] = {1.5, -2.0};
    trace.CountTrial(0, point, 2);
    // Trial 1 brings the count to 2, its index plus one.
    trace.CountTrial(1, point, 2);
    EXPECT_EQ(trace.TrialCount, 2);
    EXPECT_EQ(trace.Points[1][0], 1.5);
    EXPECT_EQ(trace.Points[1][1], -2.0);
    EXPECT_EQ(trace.Points[2][0], 0.0);
    trace.StartTrials();
    EXPECT_EQ(trace.TrialCount, 0);
    // 0 is a real trial index, so "no best yet" has to be -1.
    EXPECT_EQ(trace.BestTrial, -1);
}

}  // namespace
}  // namespace sodrava
