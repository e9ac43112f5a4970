#pragma once
// The device client's stand-ins for GPU resources: each is of the
// interface's own kind (callers keep using it as a buffer, declaration or
// surface) and carries a slot for the real device's object, filled when the
// real object is made (at once when the client passes calls through, by the
// render side when it replays the creation command). A null slot means the
// real device could not make the object; the client then hands null on.

#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class ThreadedBuffer final : public GfxBuffer
{
public:
    explicit ThreadedBuffer(Kind kind) : GfxBuffer(kind) {}

    int32_t m_Usage = 0;
    int32_t m_Mode = 0;
    uint64_t m_ByteSize = 0;
    void* m_StagingData = nullptr;
    uint64_t m_StagingOffset = 0;
    uint64_t m_StagingSize = 0;
    GfxBuffer* m_RealBuffer = nullptr;
};

class ThreadedVertexDeclaration final : public VertexDeclaration
{
public:
    VertexDeclaration* m_RealDeclaration = nullptr;
    bool m_Created = false;
};

class ThreadedVertexDeclarationCache final : public VertexDeclarationCache
{
public:
    ~ThreadedVertexDeclarationCache() override { Clear(); }

protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsLayout& layout) override;
    // The real declaration belongs to the real device's own cache.
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};

// The GPU-skin pose buffer the client hands out (callers hold it as void*).
class ThreadedGPUSkinPoseBuffer
{
public:
    virtual ~ThreadedGPUSkinPoseBuffer() = default;
    int32_t GetBoneCount() const { return m_BoneCount; }

    int32_t m_BoneCount = 0;
    void* m_RealPoseBuffer = nullptr; // null for good without GPU skinning
};

// The client's render-surface record: the device's record, the real
// surface, a reserved word and the surface state the client keeps while
// frame statistics are gathered (1 cleared, 2 drawn, 3 unbound after use).
struct ClientRenderSurface
{
    RenderSurfaceBase m_Base;
    RenderSurfaceHandle m_RealSurface;
    uint32_t m_Reserved;
    int32_t m_State;
};
static_assert(offsetof(ClientRenderSurface, m_Base) == 0);

// The real program behind the caller's compute-program handle.
struct ComputeProgramCell
{
    void* m_RealProgram = nullptr;
};

struct ComputeConstantBufferCell
{
    void* m_RealBuffer = nullptr;
    uint32_t m_Size = 0;
};
} // namespace Nuvra
