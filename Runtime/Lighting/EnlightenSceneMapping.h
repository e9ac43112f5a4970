#pragma once
// EnlightenSceneMapping: ties a scene's renderers to the realtime GI systems
// precomputed for them, the systems to the atlases holding their realtime
// lightmaps, and lists the probe sets and terrain chunks. Stored inside
// LightmapSettings; at run time the current one holds the records of every
// loaded scene, each scene's systems named by one scene range.
//
//   mapping.AddScene(handle, loadedMapping);     // additive load: appended, re-based
//   int32_t range = mapping.FindSceneRange(handle);
//   LightmapRemap atlases = mapping.RemoveScene(range);
//   const EnlightenRendererInformation* info = mapping.GetRendererInformation(rendererID);
//
// Records come from scene files, so every index is checked before it is
// used: a record whose index lies outside its list is skipped with a
// warning. Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Lighting/SceneRange.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <utility>

namespace Nuvra
{
class BaseRenderer;
class Renderer;

struct EnlightenRendererInformation
{
    static constexpr const char* kTypeName = "EnlightenRendererInformation";
    PPtr<Object> m_Renderer;
    // Scale-offset of the renderer's realtime-lightmap UVs in its system.
    Vector4f m_DynamicLightmapSTInSystem{1.0f, 1.0f, 0.0f, 0.0f};
    int32_t m_SystemId = 0;
    Hash128 m_InstanceHash;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct EnlightenSystemInformation
{
    static constexpr const char* kTypeName = "EnlightenSystemInformation";
    uint32_t m_RendererIndex = 0;
    uint32_t m_RendererSize = 0;
    int32_t m_AtlasIndex = 0;
    int32_t m_AtlasOffsetX = 0;
    int32_t m_AtlasOffsetY = 0;
    Hash128 m_InputSystemHash;
    Hash128 m_RadiositySystemHash;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct EnlightenSystemAtlasInformation
{
    static constexpr const char* kTypeName = "EnlightenSystemAtlasInformation";
    int32_t m_AtlasSize = 0;
    Hash128 m_AtlasHash;
    int32_t m_FirstSystemId = 0;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct EnlightenTerrainChunksInformation
{
    static constexpr const char* kTypeName = "EnlightenTerrainChunksInformation";
    int32_t m_FirstSystemId = 0;
    int32_t m_NumChunksInX = 0;
    int32_t m_NumChunksInY = 0;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class EnlightenSceneMapping
{
public:
    static constexpr const char* kTypeName = "EnlightenSceneMapping";

    explicit EnlightenSceneMapping(MemLabel label = kMemGI);

    // Empties the scene ranges; with systems, one range {scene, 0, all}.
    void ResetSceneRanges(int32_t sceneHandle);
    // Appends the other mapping's renderers, systems, atlases and terrain
    // chunks, re-based behind the present ones (probe sets are not taken).
    void AddScene(int32_t sceneHandle, const EnlightenSceneMapping& other);
    int32_t FindSceneRange(int32_t sceneHandle) const;
    // Removes the records of scene range k; answers the remap of atlas
    // indices (first moving index and shift) for realtime lightmap indices.
    LightmapRemap RemoveScene(int32_t rangeIndex);
    void BuildRendererIndexMap();

    // Null when the mapping holds no record for the renderer.
    const EnlightenRendererInformation* GetRendererInformation(int32_t rendererInstanceID) const;
    Hash128 GetInputSystemHashOfRenderer(int32_t rendererInstanceID) const;
    const EnlightenRendererInformation* GetFirstRendererOfSystem(int32_t systemIndex) const;
    int32_t GetRendererCountOfSystem(int32_t systemIndex) const;
    int32_t GetSystemIndexByInputHash(const Hash128& hash) const;
    const EnlightenSystemInformation* GetSystemByInputHash(const Hash128& hash) const;
    const EnlightenSystemAtlasInformation* GetAtlasOfSystem(const EnlightenSystemInformation* system) const;
    const EnlightenSystemAtlasInformation* GetAtlasByInputHash(const Hash128& hash) const;
    void CollectRadiositySystemHashes(dynamic_array<Hash128>& out) const;
    void CollectProbeSetHashes(dynamic_array<Hash128>& out) const;
    // The stored scale-offset; a statically batched renderer's own realtime
    // scale-offset is divided out of it.
    Vector4f GetRendererLightmapST(const Renderer* renderer, const EnlightenRendererInformation& info) const;

    // The statically batched form: a renderer drawn from a static batch
    // addresses its system's realtime lightmap through its own scale-offset
    // too, which is divided out; (1, 1, 0, 0) without info.
    Vector4f GetRendererDynamicLightmapST(const BaseRenderer* renderer, const EnlightenRendererInformation* info) const;

    // Removes scene range k like RemoveScene; answers the shift as (threshold,
    // change): dynamic lightmap indices at or above the threshold move by the
    // change; (-1, 0) when no later index moves.
    std::pair<int32_t, int32_t> RemoveSceneRange(int32_t rangeIndex);

    // The first terrain-chunks entry whose first system's first renderer is
    // the terrain. Any out pointer may be null.
    bool FindTerrainChunks(int32_t terrainInstanceID, int32_t* firstSystemId, int32_t* chunksInX,
                           int32_t* chunksInY) const;
    // The scale-offset of the terrain's chunk whose system has inputHash:
    // (1 / X, 1 / Y, (j mod X) / X, (j div X) / Y). False when not found,
    // and for entries with no chunks or chunks past the system list.
    bool GetTerrainChunkScaleOffset(int32_t terrainInstanceID, const Hash128& inputHash, Vector4f& scaleOffset) const;
    // X and Y of the first terrain-chunks entry whose first system has inputHash.
    bool GetTerrainChunkCounts(const Hash128& inputHash, int32_t& chunksInX, int32_t& chunksInY) const;
    // Appends every live renderer that was not loaded from a file.
    static void CollectSceneRenderers(dynamic_array<Renderer*>& out);

    bool IsEmpty() const { return m_Systems.empty() && m_Renderers.empty(); }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    dynamic_array<EnlightenRendererInformation> m_Renderers;
    dynamic_array<EnlightenSystemInformation> m_Systems;
    dynamic_array<Hash128> m_Probesets;
    dynamic_array<SceneRange> m_SystemSceneRanges;
    dynamic_array<EnlightenSystemAtlasInformation> m_SystemAtlases;
    dynamic_array<EnlightenTerrainChunksInformation> m_TerrainChunks;
    // (renderer instance ID, renderer index), sorted, unique by ID.
    dynamic_array<std::pair<int32_t, int32_t>> m_RendererIndexMap;
};
} // namespace Nuvra
