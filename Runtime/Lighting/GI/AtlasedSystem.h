#pragma once
// AtlasedSystem: the engine's GI kit system. Its output textures are
// rectangles of the shared atlas textures of its atlas, so all systems of
// one atlas share three textures; its commits flag the atlas slots for the
// runtime manager's next upload.
//
//   AtlasedSystem* system = ...;                  // made by the HLRTManager
//   system->CreateOutputTexture(0, 0);            // on the main thread, before adding

#include "Platform/GIKit/KitSystem.h"
#include "Runtime/Core/Utilities/Hash128.h"

namespace Nuvra
{
struct SystemAtlasTextures;

// Where a system's output rectangles come from (the runtime manager).
class IAtlasOutputSource
{
public:
    virtual ~IAtlasOutputSource() = default;
    virtual uint8_t* AcquireAtlasOutput(const Hash128& systemGuid, SystemAtlasTextures*& record, int outputIndex) = 0;
    virtual int32_t GetAtlasRowBytes(const Hash128& systemGuid) = 0;
};

class AtlasedSystem final : public GIKit::System
{
public:
    AtlasedSystem(IAtlasOutputSource* source, const GIKit::SystemCore* core, const GIKit::InputWorkspace* workspace,
                  const GIKit::VisibilityData* visibility)
        : GIKit::System(core, workspace, visibility), m_Source(source)
    {
    }
    // Gives back every output texture; the atlas record stays with the
    // runtime manager, which frees it once no system uses it.
    ~AtlasedSystem() override;

    GIKit::GpuTexture* CreateOutputTexture(int32_t textureId, int outputIndex) override;
    void CommitOutputs() override;

    // Raised by the kit (and tests) after writing output of that index.
    void MarkNewOutput(int outputIndex) { m_NewOutput[outputIndex] = true; }
    GIKit::GpuTexture* GetOutputTexture(int outputIndex) const { return m_OutputTextures[outputIndex]; }
    SystemAtlasTextures* GetAtlasRecord() const { return m_AtlasRecord; }
    Hash128 GetSystemHash() const { return Hash128{GetGuid().m_A, GetGuid().m_B}; }

private:
    IAtlasOutputSource* m_Source;
    SystemAtlasTextures* m_AtlasRecord = nullptr;
};
} // namespace Nuvra
