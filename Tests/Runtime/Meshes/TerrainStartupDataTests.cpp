#include "Runtime/Meshes/TerrainStartupData.h"

#include "Runtime/Core/Memory/PoolAllocator.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvra::Testing
{
namespace
{
int32_t IdOf(const char* name)
{
    for (int32_t i = 0; i < kTerrainStartupPropertyCount; ++i)
        if (std::strcmp(GetTerrainStartupPropertyName(i), name) == 0)
            return GetTerrainStartupPropertyId(i);
    return kShaderPropertyNone;
}

TEST(TerrainStartupData, NamesInternInTheGroupsOrderAndRepeatsAddNothing)
{
    for (int32_t i = 0; i < kTerrainStartupPropertyCount; ++i)
    {
        ASSERT_NE(GetTerrainStartupPropertyId(i), kShaderPropertyNone) << GetTerrainStartupPropertyName(i);
        EXPECT_STREQ(GetShaderPropertyName(GetTerrainStartupPropertyId(i)), GetTerrainStartupPropertyName(i));
    }
    // Names only the terrain interns, one from each group after the first:
    // each later group's ids lie above the earlier ones'.
    const char* const ordered[] = {"_maxDistanceSqr", "_WaveAndDistance", "_Splat0", "_Smoothness3",
                                   "_TerrainTreeLightDirections0", "_TreeBillboardDistances"};
    for (size_t i = 1; i < sizeof(ordered) / sizeof(ordered[0]); ++i)
        EXPECT_LT(IdOf(ordered[i - 1]), IdOf(ordered[i])) << ordered[i - 1] << " before " << ordered[i];
    // The second "_MainTex" and "_WindQuality" get the first one's id.
    EXPECT_EQ(GetTerrainStartupPropertyId(0), GetTerrainStartupPropertyId(2));
    EXPECT_EQ(GetTerrainStartupPropertyId(0), GetTerrainStartupPropertyId(35));
    EXPECT_EQ(GetTerrainStartupPropertyId(37), GetTerrainStartupPropertyId(39));
    EXPECT_STREQ(GetTerrainStartupPropertyName(39), "_WindQuality");
}

TEST(TerrainStartupData, StartUpMakesThePoolAndTheSixteenRecords)
{
    PoolAllocator* pool = GetQuadTreeNodeRendererPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetBlockSize(), 264u);
    EXPECT_EQ(pool->GetChunkSize() % PoolAllocator::kChunkGranularity, 0u) << "the 7,200-byte request is rounded up";
    for (int32_t i = 0; i < kTerrainStartupRecordCount; ++i)
    {
        const TerrainStartupRecord* record = GetTerrainStartupRecord(i);
        ASSERT_NE(record, nullptr) << i;
        EXPECT_EQ(record->m_Value, 0);
        EXPECT_EQ(record->m_Data, nullptr);
    }
    EXPECT_EQ(GetTerrainStartupRecord(kTerrainStartupRecordCount), nullptr);
}
} // namespace
} // namespace Nuvra::Testing
