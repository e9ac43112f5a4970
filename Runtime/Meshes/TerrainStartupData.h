#pragma once
// TerrainStartupData: what the terrain renderers keep from start-up to
// shutdown, made even though this engine draws no terrain: the shader
// property names they intern (so that every later name gets the id it gets
// with them present), the "QuadTreeNodeRenderer" pool and the table of 16
// small records. Nothing reads them beyond these accessors.

#include <cstdint>

namespace Nuvra
{
class PoolAllocator;

struct TerrainStartupRecord
{
    int32_t m_Value = 0;
    void* m_Data = nullptr;
};

constexpr int32_t kTerrainStartupRecordCount = 16;
constexpr int32_t kTerrainStartupPropertyCount = 53;

// The names in the order they are interned, and their ids (-1 before start-up).
const char* GetTerrainStartupPropertyName(int32_t index);
int32_t GetTerrainStartupPropertyId(int32_t index);
// Null outside start-up and shutdown.
PoolAllocator* GetQuadTreeNodeRendererPool();
TerrainStartupRecord* GetTerrainStartupRecord(int32_t index);
} // namespace Nuvra
