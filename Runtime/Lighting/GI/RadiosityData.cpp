/*
 * Loads precomputed GI blocks from files into per-hash records, which own them until they are
 * deleted. The two block loaders choose a reader, a slot and a release function by tag; LoadBlock
 * reads into a temporary and asks for the slot only after a successful read. The store's maps own
 * the records, while its four hash sets only note which hashes are loaded or newly loaded. Loading
 * a block does not touch those sets, so hashes have to be inserted separately before Commit can
 * move them. EnsureAlbedoBlocks builds on three of the loaded blocks and so has to come after
 * them.
 */
#include "Runtime/Lighting/GI/RadiosityData.h"

#include "Platform/GIKit/KitAllocator.h"
#include "Platform/GIKit/KitStream.h"
#include "Runtime/Lighting/GI/GIDataFiles.h"
#include "Runtime/Lighting/GI/ProbeSetPositions.h"

#include <cstring>
#include <functional>
#include <string>

namespace Nuvra
{
namespace
{
uint8_t* AllocateTextureData(const GIKit::SystemCore& core)
{
    // The leading cast carries the whole product in size_t. An output of 64 × 32 needs 8192 bytes;
    // an empty output gives null, which EnsureAlbedoBlocks treats like a failed allocation.
    const size_t bytes = size_t(core.m_OutputWidth) * core.m_OutputHeight * 4;
    if (bytes == 0)
        return nullptr;
    auto* data = static_cast<uint8_t*>(GIKit::Allocate(bytes, 16, "GI texture data"));
    if (data != nullptr)
        std::memset(data, 0, bytes);
    return data;
}

// Reader is a template argument, so each instance is a plain function that can be passed as a
// GIDataReader. The destination is really a Block**, and its type has to match the temporary in
// LoadBlock, as the cast is unchecked.
template <class Block, Block* (*Reader)(GIKit::Stream&)> bool ReadKitBlock(GIKit::Stream& stream, void* destination)
{
    Block* block = Reader(stream);
    *static_cast<Block**>(destination) = block;
    return block != nullptr;
}

// Starts from an empty 0 × 0 image that ReadGIImage fills. Until the read succeeds only this
// function knows the image, so a failure has to destroy it here; the destination is then left
// unwritten.
bool ReadTexelMap(GIKit::Stream& stream, void* destination)
{
    GIImage* image = CreateGIImage(0, 0);
    if (image == nullptr)
        return false;
    if (!ReadGIImage(*image, stream))
    {
        DestroyGIImage(image);
        return false;
    }
    *static_cast<GIImage**>(destination) = image;
    return true;
}

bool ReadPositions(GIKit::Stream& stream, void* destination)
{
    ProbeSetPositions* positions = CreateProbeSetPositions();
    if (positions == nullptr)
        return false;
    // A failed read can leave a partly filled array, so the object is released instead of being
    // handed on.
    if (!positions->Read(stream))
    {
        ReleaseProbeSetPositions(positions);
        return false;
    }
    *static_cast<ProbeSetPositions**>(destination) = positions;
    return true;
}

// The old block is released before the slot takes the new one, so loading a tag twice does not
// leak. Pointers to the old block taken from the record dangle afterwards.
template <class Block> void Replace(Block*& slot, Block* block, void (*release)(Block*))
{
    if (slot != nullptr)
        release(slot);
    slot = block;
}

void ReleaseTexelMap(GIImage* image) { DestroyGIImage(image); }
} // namespace

// Blocks arrive one at a time, so slots that were not loaded are still null here. The texel map
// comes from CreateGIImage and the two textures from GIKit::Allocate, so each goes back through
// its own counterpart.
RadiosityData::~RadiosityData()
{
    GIKit::Release(m_InputWorkspace);
    GIKit::Release(m_Visibility);
    GIKit::Release(m_Core);
    GIKit::Release(m_ClusterAlbedo);
    GIKit::Release(m_StaticImage);
    DestroyGIImage(m_TexelMap);
    GIKit::Release(m_DynamicMaterials);
    GIKit::Release(m_AlbedoBuffer);
    GIKit::Release(m_EmissiveBuffer);
    GIKit::Free(m_AlbedoTexture, "GI texture data");
    GIKit::Free(m_EmissiveTexture, "GI texture data");
}

// All five buffers are made in locals and stored together, so the record has either the full set
// or none of it. Once they exist, further calls return at once.
bool RadiosityData::EnsureAlbedoBlocks()
{
    if (HasAlbedoBlocks())
        return true;
    if (m_Core == nullptr || m_ClusterAlbedo == nullptr || m_InputWorkspace == nullptr)
        return false;
    GIKit::DynamicMaterialWorkspace* dynamic = GIKit::CreateDynamicMaterialWorkspace(*m_ClusterAlbedo);
    GIKit::AlbedoBuffer* albedo = GIKit::CreateAlbedoBuffer(*m_InputWorkspace);
    GIKit::AlbedoBuffer* emissive = GIKit::CreateAlbedoBuffer(*m_InputWorkspace);
    uint8_t* albedoTexture = AllocateTextureData(*m_Core);
    uint8_t* emissiveTexture = AllocateTextureData(*m_Core);
    // One failure gives back whatever the other calls made. The members stay null, so a later call
    // can try again from the start.
    if (!dynamic || !albedo || !emissive || !albedoTexture || !emissiveTexture)
    {
        GIKit::Release(dynamic);
        GIKit::Release(albedo);
        GIKit::Release(emissive);
        GIKit::Free(albedoTexture, "GI texture data");
        GIKit::Free(emissiveTexture, "GI texture data");
        return false;
    }
    m_DynamicMaterials = dynamic;
    m_AlbedoBuffer = albedo;
    m_EmissiveBuffer = emissive;
    m_AlbedoTexture = albedoTexture;
    m_EmissiveTexture = emissiveTexture;
    return true;
}

ProbeSetData::~ProbeSetData()
{
    GIKit::Release(m_Core);
    ReleaseProbeSetPositions(m_Positions);
}

RadiosityData* RadiosityDataStore::FindSystem(const Hash128& hash)
{
    auto it = m_Systems.find(hash);
    return it != m_Systems.end() ? it->second : nullptr;
}

ProbeSetData* RadiosityDataStore::FindProbeSet(const Hash128& hash)
{
    auto it = m_ProbeSets.find(hash);
    return it != m_ProbeSets.end() ? it->second : nullptr;
}

RadiosityData& RadiosityDataStore::GetOrCreateSystem(const Hash128& hash)
{
    // This is a reference to the pointer inside the map: operator[] inserts null for a new hash,
    // and the assignment below fills that same entry.
    RadiosityData*& data = m_Systems[hash];
    if (data == nullptr)
        data = new RadiosityData();
    return *data;
}

ProbeSetData& RadiosityDataStore::GetOrCreateProbeSet(const Hash128& hash)
{
    ProbeSetData*& data = m_ProbeSets[hash];
    if (data == nullptr)
        data = new ProbeSetData();
    return *data;
}

// Deletes the record with all its blocks, so pointers from FindSystem for this hash dangle
// afterwards.
void RadiosityDataStore::RemoveSystem(const Hash128& hash)
{
    auto it = m_Systems.find(hash);
    if (it != m_Systems.end())
    {
        delete it->second;
        m_Systems.erase(it);
    }
    // Done even when no record was found. A hash left in the newly loaded set would return to the
    // loaded set at the next Commit.
    m_LoadedSystems.Remove(hash);
    m_NewlyLoadedSystems.Remove(hash);
}

void RadiosityDataStore::RemoveProbeSet(const Hash128& hash)
{
    auto it = m_ProbeSets.find(hash);
    if (it != m_ProbeSets.end())
    {
        delete it->second;
        m_ProbeSets.erase(it);
    }
    m_LoadedProbeSets.Remove(hash);
    m_NewlyLoadedProbeSets.Remove(hash);
}

void RadiosityDataStore::Clear()
{
    // The maps hold raw pointers, so the records have to be deleted before the maps are emptied.
    for (auto& entry : m_Systems)
        delete entry.second;
    for (auto& entry : m_ProbeSets)
        delete entry.second;
    m_Systems.clear();
    m_ProbeSets.clear();
    m_LoadedSystems.Clear();
    m_NewlyLoadedSystems.Clear();
    m_LoadedProbeSets.Clear();
    m_NewlyLoadedProbeSets.Clear();
}

void RadiosityDataStore::Commit()
{
    // Entries are added to those already loaded, then the new sets are emptied, so a second Commit
    // with nothing new changes nothing.
    for (const GuidSetKey& key : m_NewlyLoadedSystems.GetEntries())
        m_LoadedSystems.Insert(key);
    for (const GuidSetKey& key : m_NewlyLoadedProbeSets.GetEntries())
        m_LoadedProbeSets.Insert(key);
    m_NewlyLoadedSystems.Clear();
    m_NewlyLoadedProbeSets.Clear();
}

namespace
{
// One tag's read: the block goes into a temporary and only a produced block
// reaches (and creates) the record.
template <class Block>
bool LoadBlock(const char* folder, const Hash128& hash, const char* tag, GIDataReader reader,
               const std::function<Block*&()>& slot, void (*release)(Block*))
{
    Block* block = nullptr;
    const EngineString extension = GIDataExtension(tag, -1);
    // The null test also catches a read reported as successful that left the temporary empty.
    if (!LoadGIDataItem(folder, hash, extension.c_str(), 0, reader, &block) || block == nullptr)
        return false;
    // Calling slot() is what creates the record, so it must stay behind the checks above.
    Replace(slot(), block, release);
    return true;
}
} // namespace

// The tag picks the block type and also forms the file extension. An unknown tag returns false
// before any file or record is touched.
bool LoadSystemBlock(RadiosityDataStore& store, const char* folder, const Hash128& hash, const char* tag)
{
    const auto record = [&]() -> RadiosityData& { return store.GetOrCreateSystem(hash); };
    // Copied into a string so that == compares characters, not addresses; the tag must not be
    // null.
    const std::string t = tag;
    if (t == "iws")
        return LoadBlock<GIKit::InputWorkspace>(
            folder, hash, tag, &ReadKitBlock<GIKit::InputWorkspace, &GIKit::ReadInputWorkspace>,
            [&]() -> GIKit::InputWorkspace*& { return record().m_InputWorkspace; }, &GIKit::Release);
    if (t == "vis")
        return LoadBlock<GIKit::VisibilityData>(
            folder, hash, tag, &ReadKitBlock<GIKit::VisibilityData, &GIKit::ReadVisibilityData>,
            [&]() -> GIKit::VisibilityData*& { return record().m_Visibility; }, &GIKit::Release);
    if (t == "rsc")
        return LoadBlock<GIKit::SystemCore>(
            folder, hash, tag, &ReadKitBlock<GIKit::SystemCore, &GIKit::ReadSystemCore>,
            [&]() -> GIKit::SystemCore*& { return record().m_Core; }, &GIKit::Release);
    if (t == "caw")
        return LoadBlock<GIKit::ClusterAlbedoMaterialData>(
            folder, hash, tag,
            &ReadKitBlock<GIKit::ClusterAlbedoMaterialData, &GIKit::ReadClusterAlbedoMaterialData>,
            [&]() -> GIKit::ClusterAlbedoMaterialData*& { return record().m_ClusterAlbedo; }, &GIKit::Release);
    if (t == "rgb")
        return LoadBlock<GIKit::RGBXTexture>(
            folder, hash, tag, &ReadKitBlock<GIKit::RGBXTexture, &GIKit::ReadRGBXTexture>,
            [&]() -> GIKit::RGBXTexture*& { return record().m_StaticImage; }, &GIKit::Release);
    // The texel map is an engine image, not a kit block, hence its own reader and release
    // function.
    if (t == "ecm")
        return LoadBlock<GIImage>(
            folder, hash, tag, &ReadTexelMap, [&]() -> GIImage*& { return record().m_TexelMap; }, &ReleaseTexelMap);
    return false;
}

// Works like LoadSystemBlock but knows only the probe set tags: "iws" returns false here, as "rpc"
// does there.
bool LoadProbeSetBlock(RadiosityDataStore& store, const char* folder, const Hash128& hash, const char* tag)
{
    const auto record = [&]() -> ProbeSetData& { return store.GetOrCreateProbeSet(hash); };
    const std::string t = tag;
    if (t == "rpc")
        return LoadBlock<GIKit::ProbeSetCore>(
            folder, hash, tag, &ReadKitBlock<GIKit::ProbeSetCore, &GIKit::ReadProbeSetCore>,
            [&]() -> GIKit::ProbeSetCore*& { return record().m_Core; }, &GIKit::Release);
    if (t == "pos")
        return LoadBlock<ProbeSetPositions>(
            folder, hash, tag, &ReadPositions, [&]() -> ProbeSetPositions*& { return record().m_Positions; },
            &ReleaseProbeSetPositions);
    return false;
}
} // namespace Nuvra
