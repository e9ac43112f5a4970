#pragma once
// The precomputed realtime GI data of the loaded scenes, by data hash: one
// RadiosityData per radiosity system (its kit blocks, its texel map and,
// made on first need, the buffers its albedo and emission are converted
// into) and one ProbeSetData per probe set. Blocks are read from the scene's
// GI folder one file per block.
//
//   RadiosityDataStore store;
//   LoadSystemBlock(store, folder, hash, "rsc");
//   RadiosityData* data = store.FindSystem(hash);
//   if (data != nullptr && data->EnsureAlbedoBlocks()) ...

#include "Platform/GIKit/KitAlbedo.h"
#include "Platform/GIKit/KitBlocks.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Lighting/GI/GuidSet.h"

#include <cstdint>
#include <map>

namespace Nuvra
{
class ProbeSetPositions;
struct GIImage;

struct HashLess
{
    bool operator()(const Hash128& a, const Hash128& b) const { return GuidLess(a, b); }
};

struct RadiosityData
{
    RadiosityData() = default;
    ~RadiosityData();
    RadiosityData(const RadiosityData&) = delete;
    RadiosityData& operator=(const RadiosityData&) = delete;

    GIKit::InputWorkspace* m_InputWorkspace = nullptr;           // "iws"
    GIKit::VisibilityData* m_Visibility = nullptr;               // "vis"
    GIKit::SystemCore* m_Core = nullptr;                         // "rsc"
    GIKit::ClusterAlbedoMaterialData* m_ClusterAlbedo = nullptr; // "caw"
    GIKit::RGBXTexture* m_StaticImage = nullptr;                 // "rgb"
    GIImage* m_TexelMap = nullptr;                               // "ecm"

    // Made together by EnsureAlbedoBlocks.
    GIKit::DynamicMaterialWorkspace* m_DynamicMaterials = nullptr;
    GIKit::AlbedoBuffer* m_AlbedoBuffer = nullptr;
    GIKit::AlbedoBuffer* m_EmissiveBuffer = nullptr;
    uint8_t* m_AlbedoTexture = nullptr;   // output width × height × 4 bytes
    uint8_t* m_EmissiveTexture = nullptr; // the same

    // Needs the core, the cluster albedo data and the input workspace;
    // false (nothing made) without them or without memory.
    bool EnsureAlbedoBlocks();
    bool HasAlbedoBlocks() const
    {
        return m_DynamicMaterials && m_AlbedoBuffer && m_EmissiveBuffer && m_AlbedoTexture && m_EmissiveTexture;
    }
};

struct ProbeSetData
{
    ProbeSetData() = default;
    ~ProbeSetData();
    ProbeSetData(const ProbeSetData&) = delete;
    ProbeSetData& operator=(const ProbeSetData&) = delete;

    GIKit::ProbeSetCore* m_Core = nullptr;    // "rpc"
    ProbeSetPositions* m_Positions = nullptr; // "pos"
};

class RadiosityDataStore
{
public:
    ~RadiosityDataStore() { Clear(); }

    RadiosityData* FindSystem(const Hash128& hash);
    ProbeSetData* FindProbeSet(const Hash128& hash);
    // A zero-filled record when the hash has none.
    RadiosityData& GetOrCreateSystem(const Hash128& hash);
    ProbeSetData& GetOrCreateProbeSet(const Hash128& hash);
    void RemoveSystem(const Hash128& hash);
    void RemoveProbeSet(const Hash128& hash);
    void Clear();

    // The newly loaded sets join the loaded ones.
    void Commit();

    GuidSet<GuidSetKey> m_LoadedSystems;
    GuidSet<GuidSetKey> m_NewlyLoadedSystems;
    GuidSet<GuidSetKey> m_LoadedProbeSets;
    GuidSet<GuidSetKey> m_NewlyLoadedProbeSets;

private:
    std::map<Hash128, RadiosityData*, HashLess> m_Systems;
    std::map<Hash128, ProbeSetData*, HashLess> m_ProbeSets;
};

// Reads one block ("iws", "vis", "rsc", "caw", "rgb", "ecm"; "rpc", "pos")
// of the hash from the folder into its slot of the hash's record, creating
// the record; a failed read stores nothing and creates no record. A file
// that cannot be opened or holds no block is logged as the data files do.
bool LoadSystemBlock(RadiosityDataStore& store, const char* folder, const Hash128& hash, const char* tag);
bool LoadProbeSetBlock(RadiosityDataStore& store, const char* folder, const Hash128& hash, const char* tag);
} // namespace Nuvra
