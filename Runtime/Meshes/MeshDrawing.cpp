/*
 * Draws sub-meshes and geometry without vertex buffers through the graphics device. Mesh draws
 * pass through layers: DrawMeshWithMatrix sets the world matrix, DrawMesh fetches the buffers for
 * the channels in use, DrawMeshBuffers picks the sub-mesh, and DrawSubMesh sends it as a single
 * range. DrawMeshRenderNode reaches the same last step from render node data instead of a Mesh.
 * DrawMesh and DrawMeshBuffers use whatever world matrix the device holds, so their callers must
 * set it first. The procedural draws skip these layers, check the device's capabilities and add
 * themselves to the frame statistics.
 */
#include "Runtime/Meshes/MeshDrawing.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/VornishProgram.h"

#include <algorithm>

namespace Nuvra
{
// Either stage is enough; the answer decides which index range of a sub-mesh is drawn, so it must
// be asked after the pass's shaders are set.
bool IsTessellating(GfxDevice& device)
{
    return device.IsShaderActive(kShaderHull) || device.IsShaderActive(kShaderDomain);
}

DrawBuffersRange SubMeshDrawRange(const SubMesh& subMesh)
{
    DrawBuffersRange range;
    range.m_Topology = static_cast<GfxPrimitiveType>(subMesh.topology);
    // An offset in bytes, not a count of indices: with 16-bit indices, index 300 is at byte 600.
    range.m_FirstIndexByte = subMesh.firstByte;
    range.m_IndexCount = subMesh.indexCount;
    range.m_BaseVertex = subMesh.baseVertex;
    range.m_FirstVertex = subMesh.firstVertex;
    range.m_VertexCount = subMesh.vertexCount;
    range.m_TriangleListAlternative = subMesh.instanceCount;
    return range;
}

// A negative source marks a slot the program does not read, and it is left unbound.
ChannelAssigns ChannelsOf(const Vornish::SubProgram& program)
{
    ChannelAssigns channels;
    for (int slot = 0; slot < Vornish::ParserSubProgram::kChannelTargetCount; ++slot)
        if (program.m_ChannelSources[slot] >= 0)
            channels.Bind(program.m_ChannelSources[slot], slot);
    return channels;
}

namespace
{
// Strips are drawn from their triangle list while a tessellation stage
// runs, quads whenever none does.
void DrawSubMesh(GfxDevice& device, const MeshBuffers& buffers, const SubMesh& subMesh, const ChannelAssigns& channels)
{
    // A sub-mesh the upload found outside the mesh's data would make the
    // device read past its buffers.
    if (subMesh.vertexCount == 0 || subMesh.invalid)
        return;
    VertexStreamSource streams[kMaxVertexStreams];
    for (uint32_t s = 0; s < buffers.streamCount; ++s)
        streams[s] = VertexStreamSource{buffers.streams[s].buffer, buffers.streams[s].stride};
    const DrawBuffersRange range = SubMeshDrawRange(subMesh);
    device.DrawBuffers(buffers.indexBuffer, streams, static_cast<int32_t>(buffers.streamCount), &range, 1,
                       buffers.declaration, channels.GetChannelMask());
}
} // namespace

// The sub-mesh number is clamped, so 7 in a mesh of 3 draws the last one. An empty mesh has to
// leave earlier, as the clamp's upper bound would be -1.
void DrawMeshBuffers(const MeshBuffers& buffers, const Mesh& mesh, const ChannelAssigns& channels,
                     int32_t subMeshIndex)
{
    const int32_t count = static_cast<int32_t>(mesh.GetSubMeshCount());
    if (count == 0)
        return;
    subMeshIndex = std::clamp(subMeshIndex, 0, count - 1);
    GfxDevice& device = GetGfxDevice();
    DrawSubMesh(device, buffers, mesh.GetSubMeshForDraw(static_cast<uint32_t>(subMeshIndex), IsTessellating(device)), channels);
}

void DrawMesh(const ChannelAssigns& channels, Mesh& mesh, int32_t subMeshIndex, Mesh* additionalStreamsMesh)
{
    MeshBuffers buffers;
    if (!mesh.GetVertexBufferData(buffers, channels.GetChannelMask(), additionalStreamsMesh))
        return;
    // A mesh without an index buffer draws nothing, and no error is raised.
    if (buffers.indexBuffer != nullptr)
        DrawMeshBuffers(buffers, mesh, channels, subMeshIndex);
}

void DrawMeshSubMeshZero(const ChannelAssigns& channels, Mesh& mesh, uint32_t)
{
    // The devices this system creates draw it from the mesh's own buffers.
    DrawMesh(channels, mesh, 0);
}

void DrawMeshWithMatrix(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int32_t subMeshIndex,
                        uint32_t transformFlags)
{
    GfxDevice& device = GetGfxDevice();
    // Kept as copies because the device's matrices change during the draw; both are put back at
    // the end so that later draws see the caller's state.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    device.SetWorldMatrixAndType(matrix, transformFlags);
    // -1 asks for all sub-meshes and must be caught here, since the clamp further down would turn
    // it into sub-mesh 0.
    if (subMeshIndex == -1)
    {
        for (int32_t i = 0, count = static_cast<int32_t>(mesh.GetSubMeshCount()); i < count; ++i)
            DrawMesh(channels, mesh, i);
    }
    else
    {
        DrawMesh(channels, mesh, subMeshIndex);
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void DrawMeshNow(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int32_t subMeshIndex)
{
    DrawMeshWithMatrix(channels, mesh, matrix, subMeshIndex, 1);
}

// Instancing support is needed only for more than one instance.
void DrawProcedural(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount)
{
    if (instanceCount > 1 && !GetGraphicsCaps().hasInstancing)
    {
        ErrorString("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawNullGeometry(topology, vertexCount, instanceCount);
    // An instance count below 1 is counted as one: 6 vertices with 0 instances add 6, with 3
    // instances 18.
    device.GetFrameStats().AddDrawCall(0, vertexCount * std::max(instanceCount, 1));
}

void DrawProceduralIndirect(GfxPrimitiveType topology, ComputeBufferID buffer, uint32_t argumentsOffset)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasInstancing || !caps.hasComputeShaders)
    {
        ErrorString("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    // Buffer 0 stands for no buffer, and it is reported apart from missing device support.
    if (buffer == 0)
    {
        ErrorString("Graphics.DrawProcedural with invalid buffer");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // The vertex count is in GPU memory; a draw the device did not issue
    // (no storage, an empty argument buffer) is not counted.
    if (device.DrawNullGeometryIndirect(topology, buffer, argumentsOffset))
        device.GetFrameStats().AddDrawCall(0, 0);
}

// Works from the node's own data, so no Mesh or renderer is touched. The buffers are fetched and
// the sub-mesh list checked before any device state changes, so a node that cannot be drawn leaves
// matrix and properties as they were.
void DrawMeshRenderNode(const MeshRenderNodeData& data, const Matrix4x4f& worldMatrix, uint32_t transformFlags,
                        const ShaderPropertySheet* properties, const ChannelAssigns& channels, int32_t subMeshIndex)
{
    MeshBuffers buffers;
    if (!GetMeshDrawBuffers(data, channels.GetChannelMask(), buffers, false))
        return;
    const dynamic_array<SubMesh>& subMeshes = data.meshData->m_SubMeshes;
    if (subMeshes.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    const int32_t index = std::clamp(subMeshIndex, 0, static_cast<int32_t>(subMeshes.size()) - 1);
    const SubMesh subMesh = GetSubMeshRangeForDraw(subMeshes[index], IsTessellating(device));
    device.SetWorldMatrixAndType(worldMatrix, transformFlags);
    if (properties != nullptr)
        device.SetShaderPropertiesShared(*properties);
    DrawSubMesh(device, buffers, subMesh, channels);
}
} // namespace Nuvra
