#pragma once
// A realtime GI scene for the runtime manager's tests: LightmapSettings and
// RenderSettings in the manager table, a light probes asset, and fixture GI
// data written into a scene's GI folder by hash, with the scene mapping
// records that name it.
//
//   GIRuntimeTestScene scene;            // inside a LightingTest
//   Hash128 hash = scene.AddSystem(0x51, description, atlas, 0, 0);
//   manager.UpdateSceneGIData(scene.Folder().c_str());

#include "Platform/GIKit/KitTypes.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"
#include "Tools/GIFixtureWriter/GIFixtureBlocks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
class LightmapSettings;
class LightProbes;
class RenderSettings;
}

namespace Nuvra::Testing
{
class GIRuntimeTestScene
{
public:
    GIRuntimeTestScene();
    ~GIRuntimeTestScene();

    // A hash whose first byte is the tag and whose other bytes follow it.
    static Hash128 MakeHash(uint8_t tag);
    static GIKit::Guid ToGuid(const Hash128& hash) { return GIKit::Guid{hash.m_Low, hash.m_High}; }

    // Writes the system's blocks (all but skipTag) under the radiosity hash
    // and adds its mapping record in the atlas at the offset; the system's
    // input hash is its GUID.
    void WriteSystemBlocks(const Hash128& radiosityHash, const GIFixtureDescription& description,
                           const char* skipTag = nullptr);
    void AddSystemRecord(const Hash128& radiosityHash, const GIKit::Guid& systemGuid, int32_t atlasIndex,
                         int32_t offsetX, int32_t offsetY, uint32_t rendererIndex = 0, uint32_t rendererSize = 0);
    void AddAtlas(const Hash128& atlasHash, int32_t size, int32_t firstSystemId);
    // The probe set's blocks and mapping entry; the asset's index names it
    // from its first probe on unless withIndex is false.
    void AddProbeSet(const Hash128& hash, const GIFixtureDescription& description, bool withIndex = true);
    void WriteBlock(const Hash128& hash, const char* tag, const std::vector<uint8_t>& bytes);
    // Probes of the light probes asset (no tetrahedra).
    void SetProbeCount(int32_t count);

    const std::string& Folder() const { return m_Folder.Path(); }
    LightmapSettings& Settings() { return *m_Settings; }
    RenderSettings& Render() { return *m_Render; }
    LightProbes& Probes() { return *m_Probes; }

private:
    TemporaryFolder m_Folder;
    LightmapSettings* m_Settings = nullptr;
    RenderSettings* m_Render = nullptr;
    LightProbes* m_Probes = nullptr;
    int32_t m_NextProbeOffset = 0;
    std::vector<LightProbeSetRecord> m_ProbeSets;
};
} // namespace Nuvra::Testing
