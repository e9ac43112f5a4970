// A shadow map's draw list: which casters a cascade draws, the key layout
// (material before sort value before depth, flagged casters last) and the
// sort of small and large lists on the job system.

#include "Runtime/Lighting/Shadows/ShadowDrawItems.h"

#include "Runtime/Core/Jobs/JobQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

namespace Nuvra::Testing
{
namespace
{
class ShadowDrawItemsTest : public ::testing::Test
{
protected:
    void SetUp() override { CreateJobQueue("Nuvra Job System", "Worker Thread", 4); }
    void TearDown() override { DestroyJobQueue(); }
};

// A camera at the origin looking down -Z, depth 0..1 over 1..100.
Matrix4x4f CameraViewProjection()
{
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 1.0f, 100.0f);
    // Map the device's -1..1 depth to 0..1 so keys use the whole range.
    Matrix4x4f toUnit;
    toUnit.SetIdentity();
    toUnit.Get(2, 2) = 0.5f;
    toUnit.Get(2, 3) = 0.5f;
    return toUnit * projection;
}

TEST(ShadowSortKey, Layout)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float depth;
        uint32_t sortValue, materialKey;
        uint8_t flags;
        uint64_t key;
    };
    const Case cases[] = {
        {0.0f, 0, 0, 0, 0},
        {1.0f, 0, 0, 0, 16383},
        {2.0f, 0, 0, 0, 16383},
        {-3.0f, 0, 0, 0, 0},
        {nan, 0, 0, 0, 0},
        {0.5f, 0x12345, 0, 0, (uint64_t(0x2345) << 16) | 8191},
        {0.0f, 0, 0xFFFFFFFFu, 0, uint64_t(0x7FFFFFFF) << 32},
        {0.0f, 0, 0, 2, uint64_t(1) << 63},
        {0.0f, 0, 0, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeShadowSortKey(c.depth, c.sortValue, c.materialKey, c.flags), c.key)
            << c.depth << " " << c.sortValue << " " << c.materialKey << " " << int(c.flags);
}

TEST_F(ShadowDrawItemsTest, CascadeBitsMaterialsAndDepthOrder)
{
    const std::vector<ShadowCasterPass> passes = {{7, 0, 0}, {3, 1, 0}, {7, 0, 0}, {3, 0, 0}};
    std::vector<ShadowCasterEntry> casters(3);
    casters[0] = {{0.0f, 0.0f, -50.0f}, 0, 0, 0b0011, 0, 2}; // far, two passes
    casters[1] = {{0.0f, 0.0f, -5.0f}, 0, 0, 0b0001, 2, 3};  // near, cascade 0 only
    casters[2] = {{0.0f, 0.0f, -2.0f}, 0, 0, 0b0100, 3, 9};  // pass range past the list
    const Matrix4x4f viewProjection = CameraViewProjection();

    std::vector<ShadowDrawItem> items;
    EXPECT_EQ(BuildShadowDrawItems(3, casters, passes, viewProjection, items), 0u);
    EXPECT_EQ(BuildShadowDrawItems(2, casters, passes, viewProjection, items), 1u);
    EXPECT_EQ(items[0].passIndex, 3u);
    items.clear();

    ASSERT_EQ(BuildShadowDrawItems(0, casters, passes, viewProjection, items), 3u);
    SortShadowDrawItems(items.data(), items.size());
    // Material 3 first, then material 7 with the near caster before the far.
    EXPECT_EQ(items[0].casterIndex, 0u);
    EXPECT_EQ(items[0].passIndex, 1u);
    EXPECT_EQ(items[1].casterIndex, 1u);
    EXPECT_EQ(items[2].casterIndex, 0u);
    EXPECT_EQ(items[2].passIndex, 0u);
    EXPECT_LT(items[1].key & 0x3FFF, items[2].key & 0x3FFF);
}

TEST_F(ShadowDrawItemsTest, SmallListsSortInPlaceLargeOnesUseJobs)
{
    std::mt19937 random(11);
    for (size_t count : {size_t(20), size_t(600)})
    {
        std::vector<ShadowDrawItem> items(count);
        for (size_t i = 0; i < count; ++i)
            items[i] = {(uint64_t(random()) << 32) | random(), uint32_t(i), i};
        std::vector<ShadowDrawItem> expected = items;
        std::sort(expected.begin(), expected.end(),
                  [](const ShadowDrawItem& a, const ShadowDrawItem& b) { return a.key < b.key; });
        int jobs = -1;
        SortShadowDrawItems(items.data(), items.size(), &jobs);
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(items[i].key, expected[i].key) << count << " at " << i;
        if (count == 20)
            EXPECT_EQ(jobs, 0);
        else
        {
            EXPECT_GE(jobs, 0);
            EXPECT_LE(jobs, 4);
        }
    }
}
} // namespace
} // namespace Nuvra::Testing
