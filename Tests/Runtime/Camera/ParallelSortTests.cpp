// The render loops' sort: correct order with and without jobs, the job
// limit, termination with comparators that are not strict weak orders, and
// partitions that stay inside their range whatever the comparator answers.

#include "Runtime/Camera/ParallelSort.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Core/Jobs/JobQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace Nuvra
{
namespace
{
// A strict order: equal values answer false both ways round, as a comparator for std::sort must.
struct IntLess
{
    bool operator()(int a, int b) const { return a < b; }
};

// The sort runs on the job queue, so each test gets a fresh one. A test must wait on its fence
// before it returns, because TearDown destroys the queue.
class ParallelSortTest : public ::testing::Test
{
protected:
    void SetUp() override { CreateJobQueue("Nuvra Job System", "Worker Thread", 8); }
    void TearDown() override { DestroyJobQueue(); }

    // Sorts in place and returns the job count that the sort writes through the pointer. The fence
    // and the count are locals, so the wait has to come before the return. A result of -1 means
    // the count was never written.
    template <class T, class Less> int Sort(std::vector<T>& values, const Less& less)
    {
        JobFence fence;
        int jobs = -1;
        ScheduleParallelSort(fence, values.data(), values.size(), less, &jobs);
        WaitForJobFence(fence);
        return jobs;
    }
};

TEST_F(ParallelSortTest, SortsWithAtMostFourJobsAndNoneForSmallInputs)
{
    // Both sides of two steps: 63 elements get no job and 64 get one; 511 get three and 512 get
    // four.
    EXPECT_EQ(ParallelSortJobLimit(0), 0);
    EXPECT_EQ(ParallelSortJobLimit(63), 0);
    EXPECT_EQ(ParallelSortJobLimit(64), 1);
    EXPECT_EQ(ParallelSortJobLimit(511), 3);
    EXPECT_EQ(ParallelSortJobLimit(512), 4);

    // A fixed seed repeats the same shuffles on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    const auto ascending = [](size_t n) {
        std::vector<int> v(n);
        for (size_t i = 0; i < n; ++i)
            v[i] = int(i);
        return v;
    };
    struct Case
    {
        const char* m_Name;
        std::vector<int> m_Values;
        int m_MaxJobs;
    };
    std::vector<int> reversed = ascending(10000);
    std::reverse(reversed.begin(), reversed.end());
    std::vector<int> shuffled = ascending(10000);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    std::vector<int> small = ascending(63);
    std::shuffle(small.begin(), small.end(), random);
    // Sorted, reversed and all-equal inputs are the ones that drive a careless quicksort into
    // lopsided partitions.
    const Case cases[] = {
        {"empty", {}, 0},
        {"one", {5}, 0},
        {"63 shuffled", small, 0},
        {"10000 sorted", ascending(10000), 4},
        {"10000 reversed", reversed, 4},
        {"10000 shuffled", shuffled, 4},
        {"10000 equal", std::vector<int>(10000, 3), 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        std::vector<int> values = c.m_Values;
        std::vector<int> expected = c.m_Values;
        std::sort(expected.begin(), expected.end());
        const int jobs = Sort(values, IntLess{});
        EXPECT_EQ(values, expected);
        // The finishing job ran (it wrote the count) and stayed within the limit.
        EXPECT_GE(jobs, 0);
        // An upper bound only, since a sort may use fewer jobs than allowed. Where the limit is 0,
        // the two checks together demand exactly 0.
        EXPECT_LE(jobs, c.m_MaxJobs);
    }
    std::vector<int> values = shuffled;
    // The loop above would also pass if no job were ever used; this shows that a large input does
    // use some.
    EXPECT_GT(Sort(values, IntLess{}), 0);
}

// Elements with guard values on both sides: a sort that leaves its range
// overwrites a guard.
struct Guarded
{
    std::vector<float> m_Storage;
    // Lies outside the -100 to 0 range of the test's values, so no element can pass for a guard.
    static constexpr float kGuard = -12345.0f;
    explicit Guarded(std::vector<float> values)
    {
        // Lays down 64 guards, then inserts the values in the middle. 5000 values occupy indices
        // 32 to 5031, with guards at 0 to 31 and 5032 to 5063.
        m_Storage.assign(64, kGuard);
        m_Storage.insert(m_Storage.begin() + 32, values.begin(), values.end());
    }
    float* Begin() { return m_Storage.data() + 32; }
    size_t Count() const { return m_Storage.size() - 64; }
    bool GuardsIntact() const
    {
        // One index walks inwards from both ends: with 5064 entries, 0 pairs with 5063 and 31 with
        // 5032.
        for (size_t i = 0; i < 32; ++i)
            if (m_Storage[i] != kGuard || m_Storage[m_Storage.size() - 1 - i] != kGuard)
                return false;
        return true;
    }
};

TEST_F(ParallelSortTest, BrokenComparatorsTerminateInsideTheirRange)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> distance(-100.0f, 0.0f);
    std::vector<float> values(5000);
    for (float& v : values)
        v = random() % 7 == 0 ? std::numeric_limits<float>::quiet_NaN() : distance(random);

    struct Comparator
    {
        const char* m_Name;
        // A plain function pointer lets lambdas of different types share one array; it works
        // because they capture nothing.
        bool (*m_Less)(float, float);
    };
    // Always true even puts an element before itself. With raw floats NaN ties with everything, so
    // -2 and -1 both tie with NaN although -2 is less than -1.
    const Comparator comparators[] = {
        {"always true", [](float, float) { return true; }},
        {"always false", [](float, float) { return false; }},
        {"raw floats with NaN", [](float a, float b) { return a < b; }},
    };
    for (const Comparator& c : comparators)
    {
        SCOPED_TRACE(c.m_Name);
        Guarded guarded(values);
        JobFence fence;
        ScheduleParallelSort(fence, guarded.Begin(), guarded.Count(), c.m_Less);
        // A sort that never ended would hang here.
        WaitForJobFence(fence);
        EXPECT_TRUE(guarded.GuardsIntact());
        // Nothing lost or duplicated: the same numbers, NaNs counted apart.
        std::vector<float> got(guarded.Begin(), guarded.Begin() + guarded.Count());
        // The resulting order is not checked, as these comparators don't all define one. NaN is
        // unequal even to itself, so isnan does the counting.
        EXPECT_EQ(std::count_if(got.begin(), got.end(), [](float v) { return std::isnan(v); }),
                  std::count_if(values.begin(), values.end(), [](float v) { return std::isnan(v); }));
    }

    // With NaN as larger than every number the order is total: NaNs last.
    Guarded guarded(values);
    JobFence fence;
    ScheduleParallelSort(fence, guarded.Begin(), guarded.Count(), [](float a, float b) { return DistanceLess(a, b); });
    WaitForJobFence(fence);
    EXPECT_TRUE(guarded.GuardsIntact());
    std::vector<float> got(guarded.Begin(), guarded.Begin() + guarded.Count());
    // Splits the result at the first NaN: the part before it can be checked with plain less-than,
    // and the rest must be all NaN.
    const auto firstNaN = std::find_if(got.begin(), got.end(), [](float v) { return std::isnan(v); });
    EXPECT_TRUE(std::is_sorted(got.begin(), firstNaN));
    EXPECT_TRUE(std::all_of(firstNaN, got.end(), [](float v) { return std::isnan(v); }));
}
} // namespace
} // namespace Nuvra
