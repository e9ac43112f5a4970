/*
 * Interns a fixed list of shader property names, creates one pool and fills a table of small
 * records at start-up, then frees the pool and the records at cleanup. A file-scope registration
 * object hands both functions to the init and cleanup registry, so nothing else here calls them.
 * The results sit in file-local statics that the accessors at the end read; callers get plain
 * pointers while ownership stays here.
 */
#include "Runtime/Meshes/TerrainStartupData.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/PoolAllocator.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"

namespace Nuvra
{
namespace
{
// Group by group: the base texture; detail and grass; splat maps; tree
// wind; tree lighting and billboards. Repeated names intern nothing new.
const char* const kPropertyNames[] = {
    "_MainTex",
    "_Cutoff", "_MainTex", "_maxDistanceSqr", "_CameraPosition", "_WaveAndDistance", "_WavingTint", "_CameraRight",
    "_CameraUp",
    "_Control", "_SpecColor", "_Shininess", "_Smoothness", "_SpecularTex", "_MetallicTex", "_Splat0", "_Splat1",
    "_Splat2", "_Splat3", "_Normal0", "_Normal1", "_Normal2", "_Normal3", "_Specular0", "_Specular1", "_Specular2",
    "_Specular3", "_Metallic0", "_Metallic1", "_Metallic2", "_Metallic3", "_Smoothness0", "_Smoothness1",
    "_Smoothness2", "_Smoothness3", "_MainTex",
    "_Wind", "_WindQuality", "_WindEnabled", "_WindQuality",
    "_TerrainTreeLightDirections0", "_TerrainTreeLightDirections1", "_TerrainTreeLightDirections2",
    "_TerrainTreeLightDirections3", "_TerrainTreeLightColors0", "_TerrainTreeLightColors1",
    "_TerrainTreeLightColors2", "_TerrainTreeLightColors3", "_TreeBillboardCameraRight", "_TreeBillboardCameraUp",
    "_TreeBillboardCameraFront", "_TreeBillboardCameraPos", "_TreeBillboardDistances"};

// The count includes repeats: "_MainTex" stands at indices 0, 2 and 35 and takes a slot in
// s_PropertyIds each time. Adding or removing a name must change the header's count too, or the
// build stops here.
static_assert(sizeof(kPropertyNames) / sizeof(kPropertyNames[0]) == kTerrainStartupPropertyCount);

int32_t s_PropertyIds[kTerrainStartupPropertyCount];
PoolAllocator* s_QuadTreeNodePool = nullptr;
TerrainStartupRecord* s_Records[kTerrainStartupRecordCount] = {};

constexpr int kQuadTreeNodeBlock = 264;
constexpr int kQuadTreeNodeChunk = 7200;

void CreateTerrainDataAtStartup(void*)
{
    // Names go in strictly by table position; sorting the table or dropping entries would shift
    // the ids of names interned later.
    for (int32_t i = 0; i < kTerrainStartupPropertyCount; ++i)
    {
        s_PropertyIds[i] = kShaderPropertyNone;
        InternShaderPropertyName(&s_PropertyIds[i], kPropertyNames[i]);
    }
    s_QuadTreeNodePool = NUVRA_NEW(PoolAllocator, kMemTerrain)(true, "QuadTreeNodeRenderer", kQuadTreeNodeBlock,
                                                               kQuadTreeNodeChunk, kMemTerrain, 16);
    for (TerrainStartupRecord*& record : s_Records)
        record = NUVRA_NEW(TerrainStartupRecord, kMemDefault)();
}

void DestroyTerrainDataAtCleanup(void*)
{
    for (TerrainStartupRecord*& record : s_Records)
    {
        if (record == nullptr)
            continue;
        // The data goes before its record, which holds the pointer to it. Start-up leaves it null,
        // so whoever fills it must allocate under kMemVertexData to match this free.
        if (record->m_Data != nullptr)
            NUVRA_FREE(kMemVertexData, record->m_Data);
        NUVRA_DELETE(record, kMemDefault);
        // Cleared so that GetTerrainStartupRecord returns null after cleanup and a second pass
        // skips the entry.
        record = nullptr;
    }
    NUVRA_DELETE(s_QuadTreeNodePool, kMemTerrain);
    s_QuadTreeNodePool = nullptr;
}

InitCleanupRegistration s_TerrainDataRegistration(&CreateTerrainDataAtStartup, &DestroyTerrainDataAtCleanup, 0,
                                                  nullptr);
} // namespace

const char* GetTerrainStartupPropertyName(int32_t index)
{
    return index >= 0 && index < kTerrainStartupPropertyCount ? kPropertyNames[index] : nullptr;
}

int32_t GetTerrainStartupPropertyId(int32_t index)
{
    return index >= 0 && index < kTerrainStartupPropertyCount ? s_PropertyIds[index] : kShaderPropertyNone;
}

PoolAllocator* GetQuadTreeNodeRendererPool()
{
    return s_QuadTreeNodePool;
}

TerrainStartupRecord* GetTerrainStartupRecord(int32_t index)
{
    return index >= 0 && index < kTerrainStartupRecordCount ? s_Records[index] : nullptr;
}
} // namespace Nuvra
