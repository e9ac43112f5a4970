/*
 * Checks that start-up has already made the renderer pool and its terrain records, all zeroed,
 * since the test reads them through getters and sets up nothing itself.
 */
#include "Runtime/Meshes/TerrainStartupData.h"

#include "Runtime/Core/Memory/PoolAllocator.h"

#include <gtest/gtest.h>


namespace Nuvra::Testing
{
namespace
{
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
    // The count is the first index past the end, where the getter answers null.
    EXPECT_EQ(GetTerrainStartupRecord(kTerrainStartupRecordCount), nullptr);
}
} // namespace
} // namespace Nuvra::Testing
