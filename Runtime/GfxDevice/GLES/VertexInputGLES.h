#pragma once
// Vertex input of the OpenGL ES device: vertex declarations (a copy of the
// channel layout) cached per layout, index and vertex buffers over the
// pooled GL data buffers, and the set-up that points the GL attributes at
// the vertex streams by the current program's channel assignments.
//
//   VertexDeclarationCacheGLES cache;
//   auto* declaration = static_cast<VertexDeclarationGLES*>(cache.GetVertexDeclaration(layout));
//   VertexBufferGLES vertices;
//   vertices.UpdateBuffer(0, 0, bytes, data);
//   SetupVertexAttributesGLES(api, device, channels, *declaration, streams, 0, 1, 0);

#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

#include <cstdint>
#include <vector>

namespace Nuvra
{
class ChannelAssigns;
class DataBufferGLES;
class GLInterfaceGLES;
class GfxDevice;

class VertexDeclarationGLES : public VertexDeclaration
{
public:
    explicit VertexDeclarationGLES(const VertexChannelsLayout& layout) : m_Layout(layout) {}
    const VertexChannelsLayout& GetLayout() const { return m_Layout; }

private:
    VertexChannelsLayout m_Layout;
};

class VertexDeclarationCacheGLES : public VertexDeclarationCache
{
public:
    ~VertexDeclarationCacheGLES() override { Clear(); }

protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsLayout& layout) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};

// The pool usage kind of an engine buffer usage.
struct IndexBufferUsageMapperGLES
{
    static int32_t Map(int32_t usage) { return usage >= 0 && usage <= 2 ? usage + 4 : 5; }
};
struct VertexBufferUsageMapperGLES
{
    static int32_t Map(int32_t usage) { return usage >= 0 && usage <= 3 ? usage : 1; }
};

// Engine buffer usages.
constexpr int32_t kBufferUsageStatic = 0;
constexpr int32_t kBufferUsageDynamic = 1;
constexpr int32_t kBufferUsageStream = 2;
// Usage kind 3 is re-specified in place instead of swapped for a new buffer.
constexpr int32_t kDataBufferKindRespecify = 3;

template <class Base, class UsageMapper>
class DrawBufferGLES : public Base
{
public:
    DrawBufferGLES() = default;
    ~DrawBufferGLES() override;

    DrawBufferGLES* GetGLES() { return this; }

    void UpdateBuffer(int32_t usage, int32_t elementCount, uint32_t size, const void* data);
    // A write pointer at offset (size 0: up to the end), null when this
    // usage cannot be written in place.
    void* BeginWrite(uint32_t offset, uint32_t size);
    void EndWrite(uint32_t written);
    // The GPU reads the buffer in the current frame.
    void MarkUsed();

    DataBufferGLES* GetDataBuffer() const { return m_Data; }
    uint32_t GetGLBuffer() const;
    int32_t GetUsage() const { return m_Usage; }
    uint64_t GetByteSize() const { return m_ByteSize; }

private:
    void EnsureDataBuffer(uint32_t size);
    void ReleaseDataBuffer();

    int32_t m_Usage = kBufferUsageStatic;
    int32_t m_ElementCount = 0;
    uint64_t m_ByteSize = 0;
    DataBufferGLES* m_Data = nullptr;
    int32_t m_DataKind = UsageMapper::Map(kBufferUsageStatic);
    std::vector<uint8_t> m_Shadow;
    bool m_Mapped = false;
    uint32_t m_WriteOffset = 0;
};

using IndexBufferGLES = DrawBufferGLES<IndexBuffer, IndexBufferUsageMapperGLES>;
using VertexBufferGLES = DrawBufferGLES<VertexBuffer, VertexBufferUsageMapperGLES>;

extern template class DrawBufferGLES<IndexBuffer, IndexBufferUsageMapperGLES>;
extern template class DrawBufferGLES<VertexBuffer, VertexBufferUsageMapperGLES>;

// The GL buffer of a device buffer (0 when it has none yet).
uint32_t GetGLBufferOf(GfxBuffer* buffer);
void MarkBufferUsedGLES(GfxBuffer* buffer);

// Points the GL attributes at the streams for the components the channel
// assignments use; a stream index equal to streamCount takes the device's
// default vertex data for defaultVertexCount vertices (when not 0).
// Locations not set here (other than 0) are disabled.
void SetupVertexAttributesGLES(GLInterfaceGLES& api, GfxDevice& device, const ChannelAssigns& channels,
                               const VertexDeclarationGLES& declaration, const VertexStreamSource* streams,
                               int32_t baseVertex, int32_t streamCount, int32_t defaultVertexCount);
} // namespace Nuvra
