/*
 * Keeps GI records in separate lists that refer to each other by index: renderers, atlases and
 * terrain chunks name systems, and systems name renderers and atlases. Adding a scene shifts its
 * indices behind the present records; removing one erases its blocks and shifts later ones back,
 * so scene ranges must follow the order of the blocks. Renderer lookup uses a sorted map that must
 * be rebuilt whenever the renderer list changes; reading, adding and removing do this. Queries may
 * return pointers into the lists, which a later add or remove can invalidate. The transfer of
 * GISettings is defined here as well.
 */
#include "Runtime/Lighting/EnlightenSceneMapping.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Lighting/GISettings.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// One body serves both directions: the hash goes through its stored form, and is copied back only
// when reading, so writing leaves the caller's hash untouched.
template <class TransferFunction> void TransferHash(TransferFunction& transfer, Hash128& hash, const char* name)
{
    StoredHash128 stored{hash};
    transfer.Transfer(stored, name);
    if constexpr (TransferFunction::kIsReading)
        hash = stored.m_Hash;
}

// Only reports; the caller does the skipping. The 64-bit index holds both signed indices,
// including negative ones, and the full unsigned range of renderer indices without changing their
// printed value.
void WarnSkipped(const char* what, int64_t index, size_t count)
{
    WarningString(FormatString("Realtime GI scene mapping: %s index %lld is outside its %zu entries; the record is "
                               "skipped.",
                               what, static_cast<long long>(index), count)
                      .c_str());
}

// Indices read from a file can sit anywhere in the int range; moving them by a
// scene's base wraps like the unsigned stored form instead of overflowing, so
// an out-of-range index stays out of range and is caught where it is used.
int32_t ShiftIndex(int32_t index, int32_t base)
{
    return static_cast<int32_t>(static_cast<uint32_t>(index) + static_cast<uint32_t>(base));
}
} // namespace

// Answers a position in the range list, not a system index, and the first match wins. Removing an
// earlier range moves later ones down, so a position must be looked up again after a removal.
int32_t FindSceneRangeIndex(const dynamic_array<SceneRange>& ranges, int32_t sceneHandle)
{
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        if (ranges[i].m_SceneHandle == sceneHandle)
            return static_cast<int32_t>(i);
    }
    return -1;
}

template <class TransferFunction> void EnlightenRendererInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Renderer, "renderer");
    transfer.Transfer(m_DynamicLightmapSTInSystem, "dynamicLightmapSTInSystem", 0x200000);
    transfer.Transfer(m_SystemId, "systemId");
    TransferHash(transfer, m_InstanceHash, "instanceHash");
}

template <class TransferFunction> void EnlightenSystemInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_RendererIndex, "rendererIndex");
    transfer.Transfer(m_RendererSize, "rendererSize");
    transfer.Transfer(m_AtlasIndex, "atlasIndex");
    transfer.Transfer(m_AtlasOffsetX, "atlasOffsetX");
    transfer.Transfer(m_AtlasOffsetY, "atlasOffsetY");
    TransferHash(transfer, m_InputSystemHash, "inputSystemHash");
    TransferHash(transfer, m_RadiositySystemHash, "radiositySystemHash");
}

template <class TransferFunction> void EnlightenSystemAtlasInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_AtlasSize, "atlasSize");
    TransferHash(transfer, m_AtlasHash, "atlasHash");
    transfer.Transfer(m_FirstSystemId, "firstSystemId");
}

template <class TransferFunction> void EnlightenTerrainChunksInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_FirstSystemId, "firstSystemId");
    transfer.Transfer(m_NumChunksInX, "numChunksInX");
    transfer.Transfer(m_NumChunksInY, "numChunksInY");
}

template <class TransferFunction> void EnlightenSceneMapping::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Renderers, "m_Renderers");
    transfer.Transfer(m_Systems, "m_Systems");
    // The member list holds plain hashes while the stored list holds their stored form, so a
    // temporary list stands between them: filled before the transfer when writing, copied back
    // after it when reading.
    dynamic_array<StoredHash128> probesets(kMemTempAlloc);
    if constexpr (!TransferFunction::kIsReading)
    {
        for (const Hash128& hash : m_Probesets)
            probesets.push_back(StoredHash128{hash});
    }
    transfer.Transfer(probesets, "m_Probesets");
    if constexpr (TransferFunction::kIsReading)
    {
        m_Probesets.clear();
        for (const StoredHash128& stored : probesets)
            m_Probesets.push_back(stored.m_Hash);
    }
    transfer.Transfer(m_SystemAtlases, "m_SystemAtlases");
    transfer.Transfer(m_TerrainChunks, "m_TerrainChunks");
    // The index map isn't transferred, since it derives from m_Renderers. Without this rebuild,
    // lookups after a read would still follow the previous renderer list. The scene ranges aren't
    // transferred either; ResetSceneRanges sets them.
    if constexpr (TransferFunction::kIsReading)
        BuildRendererIndexMap();
}

template <class TransferFunction> void GISettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_BounceScale, "m_BounceScale");
    transfer.Transfer(m_IndirectOutputScale, "m_IndirectOutputScale");
    transfer.Transfer(m_AlbedoBoost, "m_AlbedoBoost");
    transfer.Transfer(m_TemporalCoherenceThreshold, "m_TemporalCoherenceThreshold");
    transfer.Transfer(m_EnvironmentLightingMode, "m_EnvironmentLightingMode");
    transfer.Transfer(m_EnableBakedLightmaps, "m_EnableBakedLightmaps");
    transfer.Transfer(m_EnableRealtimeLightmaps, "m_EnableRealtimeLightmaps");
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // Older data had one switch for realtime environment lighting,
        // on when absent.
        if (transfer.IsStoredVersionAtMost(1))
        {
            bool dynamicEnvironment = true;
            transfer.Transfer(dynamicEnvironment, "m_DynamicEnv");
            // Restores the default if the field was absent, whatever the attempted read did to the
            // variable.
            if (!transfer.LastFieldWasRead())
                dynamicEnvironment = true;
            // Replaces the mode transferred above for this old data: a stored switch that is off
            // gives 1, while one that is on or absent gives 0.
            m_EnvironmentLightingMode = dynamicEnvironment ? 0u : 1u;
        }
    }
    transfer.Align();
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(EnlightenSceneMapping)
NUVRA_INSTANTIATE_STRUCT_TRANSFER(GISettings)

EnlightenSceneMapping::EnlightenSceneMapping(MemLabel label)
    : m_Renderers(label), m_Systems(label), m_Probesets(label), m_SystemSceneRanges(label), m_SystemAtlases(label),
      m_TerrainChunks(label), m_RendererIndexMap(label)
{
}

// Treats all present systems as belonging to one scene. With no systems the list stays empty, so
// FindSceneRange answers -1 for the handle and RemoveScene then does nothing.
void EnlightenSceneMapping::ResetSceneRanges(int32_t sceneHandle)
{
    m_SystemSceneRanges.clear();
    if (!m_Systems.empty())
        m_SystemSceneRanges.push_back(SceneRange{sceneHandle, 0, static_cast<int32_t>(m_Systems.size())});
}

void EnlightenSceneMapping::AddScene(int32_t sceneHandle, const EnlightenSceneMapping& other)
{
    // The bases must be taken before anything is appended, as they are the positions where the new
    // blocks start. With 5 renderers, 3 systems and 2 atlases present, an incoming system with
    // renderer index 0 and atlas index 1 gets 5 and 3, and an incoming renderer of system 1 gets
    // system 4.
    const uint32_t rendererBase = static_cast<uint32_t>(m_Renderers.size());
    const int32_t systemBase = static_cast<int32_t>(m_Systems.size());
    const int32_t atlasBase = static_cast<int32_t>(m_SystemAtlases.size());
    m_SystemSceneRanges.push_back(SceneRange{sceneHandle, systemBase, static_cast<int32_t>(other.m_Systems.size())});
    // The loop variable is a copy, here and in the loops below, so re-basing doesn't alter the
    // other mapping.
    for (EnlightenRendererInformation renderer : other.m_Renderers)
    {
        renderer.m_SystemId = ShiftIndex(renderer.m_SystemId, systemBase);
        m_Renderers.push_back(renderer);
    }
    for (EnlightenSystemInformation system : other.m_Systems)
    {
        system.m_RendererIndex += rendererBase;
        system.m_AtlasIndex = ShiftIndex(system.m_AtlasIndex, atlasBase);
        m_Systems.push_back(system);
    }
    for (EnlightenSystemAtlasInformation atlas : other.m_SystemAtlases)
    {
        atlas.m_FirstSystemId = ShiftIndex(atlas.m_FirstSystemId, systemBase);
        m_SystemAtlases.push_back(atlas);
    }
    for (EnlightenTerrainChunksInformation chunks : other.m_TerrainChunks)
    {
        chunks.m_FirstSystemId = ShiftIndex(chunks.m_FirstSystemId, systemBase);
        m_TerrainChunks.push_back(chunks);
    }
    BuildRendererIndexMap();
}

int32_t EnlightenSceneMapping::FindSceneRange(int32_t sceneHandle) const
{
    return FindSceneRangeIndex(m_SystemSceneRanges, sceneHandle);
}

LightmapRemap EnlightenSceneMapping::RemoveScene(int32_t rangeIndex)
{
    if (rangeIndex < 0 || static_cast<size_t>(rangeIndex) >= m_SystemSceneRanges.size())
        return kNoLightmapRemap;
    // Copied rather than referenced, because the entry itself is erased further down.
    const SceneRange range = m_SystemSceneRanges[static_cast<size_t>(rangeIndex)];
    const bool lastRange = static_cast<size_t>(rangeIndex) + 1 == m_SystemSceneRanges.size();
    const int64_t systemCount = static_cast<int64_t>(m_Systems.size());
    const int64_t a = range.m_First;
    const int64_t n = range.m_Count;
    // Widened to 64 bits, the sum can't overflow whatever the range holds. With first 4, count 3
    // and 5 systems, 7 exceeds 5, so the warning names index 6, the last one the range claims.
    if (n < 1 || a < 0 || a + n > systemCount)
    {
        // A range that names systems the mapping does not hold: only the
        // range itself goes, nothing is indexed through it.
        WarnSkipped("scene range system", a + std::max<int64_t>(n, 1) - 1, m_Systems.size());
        EraseElements(m_SystemSceneRanges, static_cast<size_t>(rangeIndex), 1);
        return kNoLightmapRemap;
    }

    // Renderers of the scene's systems.
    const EnlightenSystemInformation& firstSystem = m_Systems[static_cast<size_t>(a)];
    const EnlightenSystemInformation& lastSystem = m_Systems[static_cast<size_t>(a + n - 1)];
    // The block runs from the first system's first renderer to the end of the last system's, which
    // relies on a scene's systems listing their renderers in order. First index 5, last index 8
    // and size 2 give 5 up to 10, so r is 5. The clamps keep bad indices inside the list and make
    // a reversed block empty. This must precede the erasing, as both system references point into
    // m_Systems.
    const size_t rendererFirst = std::min<size_t>(firstSystem.m_RendererIndex, m_Renderers.size());
    const size_t rendererEnd = std::clamp<size_t>(
        static_cast<size_t>(lastSystem.m_RendererIndex) + lastSystem.m_RendererSize, rendererFirst, m_Renderers.size());
    const size_t r = rendererEnd - rendererFirst;

    // Atlases of the scene's systems.
    int64_t atlasLow = INT64_MAX;
    int64_t atlasHigh = INT64_MIN;
    for (int64_t s = a; s < a + n; ++s)
    {
        atlasLow = std::min<int64_t>(atlasLow, m_Systems[static_cast<size_t>(s)].m_AtlasIndex);
        atlasHigh = std::max<int64_t>(atlasHigh, m_Systems[static_cast<size_t>(s)].m_AtlasIndex);
    }
    const int64_t atlasCount = static_cast<int64_t>(m_SystemAtlases.size());
    // Everything from the lowest to the highest atlas index used by the scene goes, so its atlases
    // must form one block shared with no other scene. The clamps limit that block to existing
    // atlases: indices of -1 to 1 with 4 atlases give f = 0 and m = 2.
    const int64_t f = std::clamp<int64_t>(atlasLow, 0, atlasCount);
    const int64_t atlasEnd = std::clamp<int64_t>(atlasHigh + 1, f, atlasCount);
    const int64_t m = atlasEnd - f;

    EraseElements(m_Renderers, rendererFirst, r);
    EraseElements(m_Systems, static_cast<size_t>(a), static_cast<size_t>(n));
    EraseElements(m_SystemSceneRanges, static_cast<size_t>(rangeIndex), 1);
    EraseElements(m_SystemAtlases, static_cast<size_t>(f), static_cast<size_t>(m));

    // Re-base what was behind the erased records. Stored indices are
    // whatever the file held, so the shift wraps rather than overflows; a
    // bad index stays bad and is refused where it is used.
    const auto shifted = [](int32_t value, size_t by) {
        return static_cast<int32_t>(static_cast<uint32_t>(value) - static_cast<uint32_t>(by));
    };
    // After the erase, position rendererFirst holds the first renderer behind the removed block,
    // so this loop and the next three visit just the records that moved down. Records before the
    // block keep their indices.
    for (size_t i = rendererFirst; i < m_Renderers.size(); ++i)
        m_Renderers[i].m_SystemId = shifted(m_Renderers[i].m_SystemId, n);
    for (size_t i = static_cast<size_t>(a); i < m_Systems.size(); ++i)
    {
        m_Systems[i].m_RendererIndex -= static_cast<uint32_t>(r);
        m_Systems[i].m_AtlasIndex = shifted(m_Systems[i].m_AtlasIndex, m);
    }
    for (size_t i = static_cast<size_t>(rangeIndex); i < m_SystemSceneRanges.size(); ++i)
        m_SystemSceneRanges[i].m_First = shifted(m_SystemSceneRanges[i].m_First, n);
    for (size_t i = static_cast<size_t>(f); i < m_SystemAtlases.size(); ++i)
        m_SystemAtlases[i].m_FirstSystemId = shifted(m_SystemAtlases[i].m_FirstSystemId, n);
    // Terrain chunks have no block of their own to cut, so each entry is judged by its first
    // system: inside the removed systems it is erased, behind them it is shifted, before them it
    // stays. After an erase, i isn't advanced, because the next entry has moved into its place.
    for (size_t i = 0; i < m_TerrainChunks.size();)
    {
        EnlightenTerrainChunksInformation& chunks = m_TerrainChunks[i];
        if (chunks.m_FirstSystemId >= a && chunks.m_FirstSystemId < a + n)
        {
            EraseElements(m_TerrainChunks, i, 1);
            continue;
        }
        if (chunks.m_FirstSystemId >= a + n)
            chunks.m_FirstSystemId -= static_cast<int32_t>(n);
        ++i;
    }
    BuildRendererIndexMap();

    // Nothing lies behind the last range, so no surviving atlas index changes.
    if (lastRange)
        return kNoLightmapRemap;
    // The threshold is the old index of the first atlas behind the block. Removing atlases 0 and 1
    // gives f = 0 and m = 2, so indices from 2 up move by -2 and old atlas 2 becomes 0.
    return MakeLightmapRemap(static_cast<uint32_t>(f + m), -static_cast<int32_t>(m));
}

void EnlightenSceneMapping::BuildRendererIndexMap()
{
    m_RendererIndexMap.clear();
    for (size_t i = 0; i < m_Renderers.size(); ++i)
        m_RendererIndexMap.push_back({m_Renderers[i].m_Renderer.GetInstanceID(), static_cast<int32_t>(i)});
    // The stable sort keeps entries with equal IDs in list order, so the unique step below retains
    // the lowest renderer index. IDs 30, 10, 30 at positions 0, 1, 2 end up as (10, 1) and (30,
    // 0).
    std::stable_sort(m_RendererIndexMap.begin(), m_RendererIndexMap.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto last = std::unique(m_RendererIndexMap.begin(), m_RendererIndexMap.end(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; });
    // std::unique only moves the kept entries to the front; the leftovers behind them must be cut
    // off here.
    m_RendererIndexMap.resize(static_cast<size_t>(last - m_RendererIndexMap.begin()));
}

// Binary search, valid only while the map is sorted and matches m_Renderers. lower_bound gives the
// first ID not below the wanted one, so equality still has to be tested.
const EnlightenRendererInformation* EnlightenSceneMapping::GetRendererInformation(int32_t rendererInstanceID) const
{
    const auto found = std::lower_bound(m_RendererIndexMap.begin(), m_RendererIndexMap.end(), rendererInstanceID,
                                        [](const auto& entry, int32_t id) { return entry.first < id; });
    if (found == m_RendererIndexMap.end() || found->first != rendererInstanceID)
        return nullptr;
    // The map holds positions, so this check keeps one left from a longer renderer list from being
    // used as an index.
    if (found->second < 0 || static_cast<size_t>(found->second) >= m_Renderers.size())
        return nullptr;
    return &m_Renderers[static_cast<size_t>(found->second)];
}

// A renderer without a record gets a default hash silently, while a record with a bad system index
// also logs a warning.
Hash128 EnlightenSceneMapping::GetInputSystemHashOfRenderer(int32_t rendererInstanceID) const
{
    const EnlightenRendererInformation* info = GetRendererInformation(rendererInstanceID);
    if (info == nullptr)
        return Hash128();
    if (info->m_SystemId < 0 || static_cast<size_t>(info->m_SystemId) >= m_Systems.size())
    {
        WarnSkipped("renderer system", info->m_SystemId, m_Systems.size());
        return Hash128();
    }
    return m_Systems[static_cast<size_t>(info->m_SystemId)].m_InputSystemHash;
}

const EnlightenRendererInformation* EnlightenSceneMapping::GetFirstRendererOfSystem(int32_t systemIndex) const
{
    if (systemIndex < 0 || static_cast<size_t>(systemIndex) >= m_Systems.size())
        return nullptr;
    // The index is unsigned, so the single upper-bound check below covers every bad value.
    const uint32_t rendererIndex = m_Systems[static_cast<size_t>(systemIndex)].m_RendererIndex;
    if (rendererIndex >= m_Renderers.size())
    {
        WarnSkipped("system renderer", rendererIndex, m_Renderers.size());
        return nullptr;
    }
    return &m_Renderers[rendererIndex];
}

int32_t EnlightenSceneMapping::GetRendererCountOfSystem(int32_t systemIndex) const
{
    if (systemIndex < 0 || static_cast<size_t>(systemIndex) >= m_Systems.size())
        return 0;
    return static_cast<int32_t>(m_Systems[static_cast<size_t>(systemIndex)].m_RendererSize);
}

// Linear search; when several systems share an input hash, the lowest index wins, and the lookups
// built on this one inherit that choice.
int32_t EnlightenSceneMapping::GetSystemIndexByInputHash(const Hash128& hash) const
{
    for (size_t i = 0; i < m_Systems.size(); ++i)
    {
        if (m_Systems[i].m_InputSystemHash == hash)
            return static_cast<int32_t>(i);
    }
    return -1;
}

const EnlightenSystemInformation* EnlightenSceneMapping::GetSystemByInputHash(const Hash128& hash) const
{
    const int32_t index = GetSystemIndexByInputHash(hash);
    return index < 0 ? nullptr : &m_Systems[static_cast<size_t>(index)];
}

const EnlightenSystemAtlasInformation* EnlightenSceneMapping::GetAtlasOfSystem(
    const EnlightenSystemInformation* system) const
{
    // Accepting null lets GetAtlasByInputHash pass on a failed lookup directly; an unknown hash
    // thus gives null without a warning.
    if (system == nullptr)
        return nullptr;
    if (system->m_AtlasIndex < 0 || static_cast<size_t>(system->m_AtlasIndex) >= m_SystemAtlases.size())
    {
        WarnSkipped("system atlas", system->m_AtlasIndex, m_SystemAtlases.size());
        return nullptr;
    }
    return &m_SystemAtlases[static_cast<size_t>(system->m_AtlasIndex)];
}

const EnlightenSystemAtlasInformation* EnlightenSceneMapping::GetAtlasByInputHash(const Hash128& hash) const
{
    return GetAtlasOfSystem(GetSystemByInputHash(hash));
}

// Replaces the contents of out with one hash per system, repeats included, so out[i] belongs to
// system i.
void EnlightenSceneMapping::CollectRadiositySystemHashes(dynamic_array<Hash128>& out) const
{
    out.clear();
    for (const EnlightenSystemInformation& system : m_Systems)
        out.push_back(system.m_RadiositySystemHash);
}

void EnlightenSceneMapping::CollectProbeSetHashes(dynamic_array<Hash128>& out) const
{
    out = m_Probesets;
}

Vector4f EnlightenSceneMapping::GetRendererLightmapST(const Renderer* renderer,
                                                      const EnlightenRendererInformation& info) const
{
    return GetRendererDynamicLightmapST(renderer, &info);
}

Vector4f EnlightenSceneMapping::GetRendererDynamicLightmapST(const BaseRenderer* renderer,
                                                             const EnlightenRendererInformation* info) const
{
    if (info == nullptr)
        return Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    const Vector4f& stored = info->m_DynamicLightmapSTInSystem;
    // Only a renderer with a nonzero static batch mesh ID needs the correction; otherwise, and
    // with no renderer at all, the stored value applies as it is.
    if (renderer == nullptr || renderer->GetStaticBatchMeshID() == 0)
        return stored;
    const Vector4f& own = renderer->GetLightmapST(true);
    // A zero scale would make the division meaningless; keep the stored value.
    if (own.x == 0.0f || own.y == 0.0f)
        return stored;
    // Solves for the transform that, applied after the renderer's own, gives the stored one. On
    // one axis, stored scale 0.5 and offset 0.25 with own scale 0.25 and offset 0.5 give scale 2
    // and offset 0.25 - 0.5 * 2 = -0.75. Check: (0.25u + 0.5) * 2 - 0.75 = 0.5u + 0.25.
    const float sx = stored.x / own.x;
    const float sy = stored.y / own.y;
    return Vector4f(sx, sy, stored.z - own.z * sx, stored.w - own.w * sy);
}

// The scene is removed even when the answer is (-1, 0), which means only that no later index has
// to move.
std::pair<int32_t, int32_t> EnlightenSceneMapping::RemoveSceneRange(int32_t rangeIndex)
{
    const LightmapRemap remap = RemoveScene(rangeIndex);
    if (GetRemapFirst(remap) == kNoRemapIndex)
        return {-1, 0};
    return {static_cast<int32_t>(GetRemapFirst(remap)), GetRemapShift(remap)};
}

bool EnlightenSceneMapping::FindTerrainChunks(int32_t terrainInstanceID, int32_t* firstSystemId, int32_t* chunksInX,
                                              int32_t* chunksInY) const
{
    // An entry holds no terrain ID, so it is identified through its first system and that system's
    // first renderer. Entries with a bad index on the way are passed over silently, and the out
    // values are written only on a match.
    for (const EnlightenTerrainChunksInformation& chunks : m_TerrainChunks)
    {
        if (chunks.m_FirstSystemId < 0 || static_cast<size_t>(chunks.m_FirstSystemId) >= m_Systems.size())
            continue;
        const uint32_t rendererIndex = m_Systems[static_cast<size_t>(chunks.m_FirstSystemId)].m_RendererIndex;
        if (rendererIndex >= m_Renderers.size() || m_Renderers[rendererIndex].m_Renderer.GetInstanceID() != terrainInstanceID)
            continue;
        if (firstSystemId != nullptr)
            *firstSystemId = chunks.m_FirstSystemId;
        if (chunksInX != nullptr)
            *chunksInX = chunks.m_NumChunksInX;
        if (chunksInY != nullptr)
            *chunksInY = chunks.m_NumChunksInY;
        return true;
    }
    return false;
}

bool EnlightenSceneMapping::GetTerrainChunkScaleOffset(int32_t terrainInstanceID, const Hash128& inputHash,
                                                       Vector4f& scaleOffset) const
{
    int32_t first = 0, x = 0, y = 0;
    if (!FindTerrainChunks(terrainInstanceID, &first, &x, &y))
        return false;
    // Counts come from scene data: no chunks, or chunks running past the
    // systems, name nothing (and must not divide by zero).
    if (x <= 0 || y <= 0)
        return false;
    // The product is taken in 64 bits because two valid 32-bit counts can exceed 32 bits together:
    // 65536 by 65536 is 4294967296.
    const int64_t count = static_cast<int64_t>(x) * y;
    if (static_cast<int64_t>(first) + count > static_cast<int64_t>(m_Systems.size()))
        return false;
    // The chunks' systems lie consecutively from first, row by row along X. With x = 4 and y = 2,
    // a match at j = 5 is column 1 of row 1, giving (0.25, 0.5, 0.25, 0.5).
    for (int64_t j = 0; j < count; ++j)
    {
        if (!(m_Systems[static_cast<size_t>(first + j)].m_InputSystemHash == inputHash))
            continue;
        const float fx = static_cast<float>(x);
        const float fy = static_cast<float>(y);
        scaleOffset = Vector4f(1.0f / fx, 1.0f / fy, static_cast<float>(j % x) / fx, static_cast<float>(j / x) / fy);
        return true;
    }
    return false;
}

// Compares the hash with each entry's first system only, so the hash of a later chunk isn't
// matched through its own entry. On false, both outputs keep their previous values.
bool EnlightenSceneMapping::GetTerrainChunkCounts(const Hash128& inputHash, int32_t& chunksInX,
                                                  int32_t& chunksInY) const
{
    for (const EnlightenTerrainChunksInformation& chunks : m_TerrainChunks)
    {
        if (chunks.m_FirstSystemId < 0 || static_cast<size_t>(chunks.m_FirstSystemId) >= m_Systems.size())
            continue;
        if (!(m_Systems[static_cast<size_t>(chunks.m_FirstSystemId)].m_InputSystemHash == inputHash))
            continue;
        chunksInX = chunks.m_NumChunksInX;
        chunksInY = chunks.m_NumChunksInY;
        return true;
    }
    return false;
}

// Adds to out without clearing it, unlike the hash collectors above. The cast relies on the search
// having asked for the Renderer class.
void EnlightenSceneMapping::CollectSceneRenderers(dynamic_array<Renderer*>& out)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    FindAllObjectsOfClass(ClassIDs::Renderer, objects, false);
    for (Object* object : objects)
    {
        if (object == nullptr || object->IsPersistent())
            continue;
        out.push_back(static_cast<Renderer*>(object));
    }
}
} // namespace Nuvra
