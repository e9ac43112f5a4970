#pragma once
// A radiosity system and a probe set as the update manager holds them.
// The host may derive its own system (the manager's CreateSystem is its
// factory) to place each output texture where it wants: the kit asks
// CreateOutputTexture once per output it writes, writes solved texels into
// the updater's pixel memory, raises the output's new-output flag and
// calls CommitOutputs.

#include "Platform/GIKit/KitAlbedo.h"
#include "Platform/GIKit/KitBlocks.h"
#include "Platform/GIKit/KitTextures.h"
#include "Platform/GIKit/KitTypes.h"

#include <cstdint>

namespace Nuvra::GIKit
{
class System
{
public:
    // The blocks are borrowed and must outlive the system.
    System(const SystemCore* core, const InputWorkspace* workspace, const VisibilityData* visibility);
    virtual ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    const Guid& GetGuid() const { return m_Core->m_SystemGuid; }
    const SystemCore& GetCore() const { return *m_Core; }
    const InputWorkspace& GetInputWorkspace() const { return *m_Workspace; }
    const VisibilityData& GetVisibilityData() const { return *m_Visibility; }
    uint32_t GetOutputWidth() const { return m_Core->m_OutputWidth; }
    uint32_t GetOutputHeight() const { return m_Core->m_OutputHeight; }

    // The host's texture for output index outputIndex, or null for none.
    virtual GpuTexture* CreateOutputTexture(int32_t textureId, int outputIndex);
    // Called after the kit wrote new output; the flags say which.
    virtual void CommitOutputs() {}

    // Solver state, written on the kit's worker thread only.
    Guid m_EnvironmentGuid;
    SystemAlbedoData m_AlbedoData;
    bool m_NeedsSolve = true;

protected:
    GpuTexture* m_OutputTextures[kOutputCount] = {};
    bool m_NewOutput[kOutputCount] = {};

private:
    friend class UpdateManager;
    const SystemCore* m_Core;
    const InputWorkspace* m_Workspace;
    const VisibilityData* m_Visibility;
};

class ProbeSet
{
public:
    // positions and output are borrowed: count positions 16 bytes apart,
    // and 27 floats per probe written by every solve.
    ProbeSet(const ProbeSetCore* core, const Float4* positions, uint32_t count, float* output, const Guid& guid)
        : m_Core(core), m_Positions(positions), m_Count(count), m_Output(output), m_Guid(guid)
    {
    }

    const Guid& GetGuid() const { return m_Guid; }
    const ProbeSetCore& GetCore() const { return *m_Core; }
    uint32_t GetProbeCount() const { return m_Count; }
    const Float4* GetPositions() const { return m_Positions; }
    float* GetOutput() const { return m_Output; }

    Guid m_EnvironmentGuid; // worker thread only

private:
    const ProbeSetCore* m_Core;
    const Float4* m_Positions;
    uint32_t m_Count;
    float* m_Output;
    Guid m_Guid;
};
} // namespace Nuvra::GIKit
