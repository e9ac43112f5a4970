#pragma once
// Between a mesh's vertex data and a draw: MeshVertexFormat (one distinct
// channel layout with its device vertex declarations, one per requested
// channel set and second layout), MeshVertexFormatManager (each layout
// exists once, numbered from 1), SharedMeshRenderingData (a mesh's device
// buffers, shared by counted reference with recorded draws) and the
// gathering of a draw's buffers: the mesh's streams, an additional-streams
// mesh, an override stream and the device's constant default streams.
//
//   MeshVertexFormat* format = GetMeshVertexFormatManager().GetMeshVertexFormat(data.GetChannels());
//   VertexDeclaration* declaration = format->GetVertexDeclaration(channelMask, nullptr);

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Meshes/VertexData.h"

#include <cstdint>
#include <map>

namespace Nuvra
{
class GfxDevice;
class SharedMeshData;

class MeshVertexFormat
{
public:
    MeshVertexFormat(uint32_t formatID, const ChannelInfo* channels, bool useRealDevice = false);

    // The declaration for the channels a draw asks for (cut down to what the
    // format, the device's always-bound channels or the texture coordinates
    // can answer) and an optional second layout appended after this one's
    // streams; made once per (mask, second layout).
    VertexDeclaration* GetVertexDeclaration(uint32_t channelMask, const MeshVertexFormat* second);

    uint32_t GetFormatID() const { return m_FormatID; }
    uint32_t GetAvailableChannels() const { return m_AvailableChannels; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    size_t GetDeclarationCount() const { return m_Declarations.size(); }

private:
    struct CachedDeclaration
    {
        uint64_t key;
        VertexDeclaration* declaration;
    };

    uint32_t m_FormatID;
    uint32_t m_AvailableChannels = 0;
    ChannelInfo m_Channels[kShaderChannelCount];
    dynamic_array<CachedDeclaration> m_Declarations{kMemVertexData};
    // The device the cached declarations belong to; another device empties
    // the cache.
    uint32_t m_DeviceSerial = 0;
    bool m_UseRealDevice;
};

class MeshVertexFormatManager
{
public:
    MeshVertexFormatManager() = default;
    ~MeshVertexFormatManager();
    MeshVertexFormatManager(const MeshVertexFormatManager&) = delete;
    MeshVertexFormatManager& operator=(const MeshVertexFormatManager&) = delete;

    // The one format of an eight-record layout.
    MeshVertexFormat* GetMeshVertexFormat(const ChannelInfo* channels);
    // The format of the default one-per-stream layout of a channel mask.
    MeshVertexFormat* GetMeshVertexFormat(uint32_t channelMask);
    size_t GetFormatCount() const { return m_Formats.size(); }

private:
    struct LayoutKey
    {
        ChannelInfo channels[kShaderChannelCount];
    };
    struct LayoutLess
    {
        bool operator()(const LayoutKey& a, const LayoutKey& b) const
        {
            return ChannelLayoutLess(a.channels, b.channels);
        }
    };
    std::map<LayoutKey, MeshVertexFormat*, LayoutLess> m_Formats;
    uint32_t m_CreatedCount = 0;
};

// The process's manager, made on first use and destroyed by the clean-up
// pass of the init/clean-up registry.
MeshVertexFormatManager& GetMeshVertexFormatManager();

struct MeshStream
{
    GfxBuffer* buffer = nullptr;
    uint32_t stride = 0;
    uint32_t offset = 0;
};

class SharedMeshRenderingData : public ThreadSharedObject
{
public:
    SharedMeshRenderingData() = default;
    // Same buffer handles and strides; the copy takes over deleting them.
    SharedMeshRenderingData(const SharedMeshRenderingData& source);
    SharedMeshRenderingData& operator=(const SharedMeshRenderingData&) = delete;

    IndexBuffer* CreateIndexBuffer();
    void ReleaseIndexBuffer();
    void ReleaseStream(int stream);
    // The index buffer, the four streams and the format pointer.
    void ReleaseAll();

    IndexBuffer* m_IndexBuffer = nullptr;
    MeshStream m_Streams[kMaxVertexStreams];
    MeshVertexFormat* m_VertexFormat = nullptr;

protected:
    ~SharedMeshRenderingData() override;

private:
    // Whether this record deletes its buffers; a copy takes the buffers over.
    mutable bool m_OwnsBuffers = true;
};

// What one draw needs; at most four streams.
struct MeshBuffers
{
    IndexBuffer* indexBuffer = nullptr;
    uint32_t streamCount = 0;
    MeshStream streams[kMaxVertexStreams];
    VertexDeclaration* declaration = nullptr;

    void Clear() { *this = MeshBuffers(); }
};

// The per-node record of a mesh render node: counted references that keep
// the mesh's data alive after the mesh changes, until the node is released.
struct MeshRenderNodeData
{
    SharedMeshData* meshData = nullptr;
    SharedMeshData* additionalMeshData = nullptr;
    SharedMeshRenderingData* renderingData = nullptr;
    SharedMeshRenderingData* additionalRenderingData = nullptr;
    int32_t rendererInstanceID = 0;
    GfxBuffer* overrideVertexBuffer = nullptr;
};

class Mesh;
void FillMeshRenderNodeData(MeshRenderNodeData& data, Mesh& mesh, Mesh* additionalStreamsMesh,
                            int32_t rendererInstanceID, GfxBuffer* overrideBuffer);
// Releases the references the node data holds.
void ReleaseMeshRenderNodeData(MeshRenderNodeData& data);

// Fills buffers from node data for the requested channels; true when an
// index buffer or a stream results. A draw that would need more than four
// streams is refused with an error and answers false.
bool GetMeshDrawBuffers(const MeshRenderNodeData& data, uint32_t channelMask, MeshBuffers& buffers, bool append);

// Appends the device's default streams for requested channels the device
// always binds and the draw lacks (one stream for normal and tangent, one
// for the rest); false, with nothing appended, when they would not fit.
bool AddDefaultStreams(GfxDevice& device, MeshBuffers& buffers, uint32_t vertexCount, uint32_t requested,
                       uint32_t available);
} // namespace Nuvra
