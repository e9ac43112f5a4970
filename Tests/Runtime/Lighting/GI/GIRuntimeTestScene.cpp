/*
 * Builds the lighting objects and data files that a realtime GI test runs on, and takes the
 * objects down again. Files and mapping records are joined by nothing but their hash: blocks go to
 * disk under a hash, and a separate call appends the record that names it, so a test can leave out
 * either half. Probe sets also take consecutive ranges of the light probes asset, tracked by a
 * running offset. The settings sit in the global manager table, so two scenes alive at once would
 * overwrite each other's entries.
 */
#include "Tests/Runtime/Lighting/GI/GIRuntimeTestScene.h"

#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystemTypes.h"
#include "Runtime/Lighting/GI/GIDataFiles.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace Nuvra::Testing
{
namespace
{
// The cast is unchecked, so the class ID passed must be that of T.
template <class T> T* Produce(int32_t classID)
{
    return static_cast<T*>(ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault));
}
} // namespace

GIRuntimeTestScene::GIRuntimeTestScene()
{
    m_Settings = Produce<LightmapSettings>(LightmapSettings::kClassID);
    m_Settings->ResetToDefaults();
    // From here on, code that looks the settings up through the manager table gets this object.
    // The probes below have no table slot and are reached through the settings.
    SetManagerInTable(kLightmapSettingsIndex, m_Settings);
    m_Render = Produce<RenderSettings>(RenderSettings::kClassID);
    m_Render->ResetToDefaults();
    SetManagerInTable(kRenderSettingsIndex, m_Render);
    m_Probes = Produce<LightProbes>(LightProbes::kClassID);
    m_Settings->SetLightProbes(m_Probes);
}

GIRuntimeTestScene::~GIRuntimeTestScene()
{
    // The table lets go of both managers before they are destroyed, so it holds no pointer to a
    // dead object.
    SetManagerInTable(kLightmapSettingsIndex, nullptr);
    SetManagerInTable(kRenderSettingsIndex, nullptr);
    if (Object* probes = FindInObjectIDMap(m_Probes->GetInstanceID()))
        DestroySingleObject(probes);
    DestroySingleObject(m_Render);
    DestroySingleObject(m_Settings);
}

Hash128 GIRuntimeTestScene::MakeHash(uint8_t tag)
{
    // The bytes count up from the tag and wrap after 0xFF: 0x51 gives 0x51 to 0x60. Copying them
    // keeps that order in memory whatever the machine's byte order.
    uint8_t bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = uint8_t(tag + i);
    Hash128 hash;
    std::memcpy(&hash.m_Low, bytes, 8);
    std::memcpy(&hash.m_High, bytes + 8, 8);
    return hash;
}

void GIRuntimeTestScene::WriteBlock(const Hash128& hash, const char* tag, const std::vector<uint8_t>& bytes)
{
    const std::string path = Folder() + "/" + GIDataFileName(hash, GIDataExtension(tag, -1).c_str()).c_str();
    // The file name may itself contain folders, so the parent of the full path is created, not
    // just the scene folder. Existing folders are left as they are.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FileAccessor accessor;
    // A failed ASSERT records the failure and leaves this function alone; the caller's loop
    // carries on with its next block.
    ASSERT_TRUE(accessor.Open(path.c_str(), kFileOpenWrite, 0)) << path;
    uint64_t written = 0;
    ASSERT_TRUE(accessor.Write(bytes.size(), bytes.data(), written));
    accessor.Close();
}

// Blocks that belong to a probe set are passed over here and written by AddProbeSet. A skipTag
// that matches no block has the same effect as null.
void GIRuntimeTestScene::WriteSystemBlocks(const Hash128& radiosityHash, const GIFixtureDescription& description,
                                           const char* skipTag)
{
    for (const GIFixtureBlock& block : MakeGIFixtureBlocks(description).m_Blocks)
        if (!block.m_OfProbeSet && (skipTag == nullptr || block.m_Tag != skipTag))
            WriteBlock(radiosityHash, block.m_Tag.c_str(), block.m_Bytes);
}

void GIRuntimeTestScene::AddSystemRecord(const Hash128& radiosityHash, const GIKit::Guid& systemGuid,
                                         int32_t atlasIndex, int32_t offsetX, int32_t offsetY, uint32_t rendererIndex,
                                         uint32_t rendererSize)
{
    EnlightenSystemInformation system;
    system.m_RendererIndex = rendererIndex;
    system.m_RendererSize = rendererSize;
    system.m_AtlasIndex = atlasIndex;
    system.m_AtlasOffsetX = offsetX;
    system.m_AtlasOffsetY = offsetY;
    // The GUID's two words become the hash's low and high words, the reverse of ToGuid.
    system.m_InputSystemHash = Hash128{systemGuid.m_A, systemGuid.m_B};
    system.m_RadiositySystemHash = radiosityHash;
    m_Settings->GetSceneMapping().m_Systems.push_back(system);
}

void GIRuntimeTestScene::AddAtlas(const Hash128& atlasHash, int32_t size, int32_t firstSystemId)
{
    EnlightenSystemAtlasInformation atlas;
    atlas.m_AtlasSize = size;
    atlas.m_AtlasHash = atlasHash;
    atlas.m_FirstSystemId = firstSystemId;
    m_Settings->GetSceneMapping().m_SystemAtlases.push_back(atlas);
}

void GIRuntimeTestScene::AddProbeSet(const Hash128& hash, const GIFixtureDescription& description, bool withIndex)
{
    for (const GIFixtureBlock& block : MakeGIFixtureBlocks(description).m_Blocks)
        if (block.m_OfProbeSet)
            WriteBlock(hash, block.m_Tag.c_str(), block.m_Bytes);
    m_Settings->GetSceneMapping().m_Probesets.push_back(hash);
    if (!withIndex)
        return;
    // The asset is grown to the new total before its index is set, so the new record's range lies
    // within the probes. Sets of 4 and then 3 probes give offsets 0 and 4 and totals 4 and 7.
    SetProbeCount(m_NextProbeOffset + int32_t(description.m_ProbeCount));
    LightProbeSetRecord record;
    record.m_Hash = hash;
    record.m_Offset = m_NextProbeOffset;
    record.m_Size = int32_t(description.m_ProbeCount);
    m_ProbeSets.push_back(record);
    // The whole list is handed over on each call, earlier sets included, which is why m_ProbeSets
    // keeps them.
    dynamic_array<LightProbeSetRecord> sets(kMemTempAlloc);
    sets.assign(m_ProbeSets.begin(), m_ProbeSets.end());
    m_Probes->SetProbeSets(sets);
    m_NextProbeOffset += int32_t(description.m_ProbeCount);
}

// Replaces the asset's data with probes one unit apart along x. It leaves m_NextProbeOffset alone,
// so a later AddProbeSet sizes the asset from its own tally and not from this count.
void GIRuntimeTestScene::SetProbeCount(int32_t count)
{
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    for (int32_t i = 0; i < count; ++i)
        positions.push_back(Vector3f(float(i), 1.0f, 0.0f));
    dynamic_array<SphericalHarmonicsL2> coefficients(kMemTempAlloc);
    coefficients.resize(size_t(count));
    m_Probes->SetData(positions, dynamic_array<LightProbeTetrahedron>(kMemTempAlloc),
                      dynamic_array<Vector3f>(kMemTempAlloc), coefficients);
}
} // namespace Nuvra::Testing
