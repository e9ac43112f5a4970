#pragma once
// The draw helpers through which the engine draws meshes and procedural
// geometry on the current device once a shader pass is set: one sub-mesh
// from fetched buffers, a mesh's sub-mesh, a mesh under its own world
// matrix (every sub-mesh with index -1), vertex-less geometry, and the draw
// of a mesh render node's data.
//
//   material->SetPass(0, GlobalShaderState::Get(), 0);
//   DrawMeshNow(channels, *mesh, objectToWorld, -1);

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Meshes/MeshVertexFormat.h"

#include <cstdint>

namespace Nuvra
{
class Mesh;
class ShaderPropertySheet;
namespace Vornish
{
class SubProgram;
}

class GfxDevice;
struct SubMesh;
// The device's draw range of a sub-mesh.
DrawBuffersRange SubMeshDrawRange(const SubMesh& subMesh);
// Hull or domain programs are active: strips draw as their triangle lists.
bool IsTessellating(GfxDevice& device);
// The channels a vertex sub-program reads, as the draws below want them.
ChannelAssigns ChannelsOf(const Vornish::SubProgram& program);

// Draws sub-mesh subMeshIndex (clamped to the last) from fetched buffers.
void DrawMeshBuffers(const MeshBuffers& buffers, const Mesh& mesh, const ChannelAssigns& channels,
                     int32_t subMeshIndex);
// Fetches the buffers (uploading a dirty mesh) and draws one sub-mesh.
void DrawMesh(const ChannelAssigns& channels, Mesh& mesh, int32_t subMeshIndex, Mesh* additionalStreamsMesh = nullptr);
// Sub-mesh 0 of a mesh laid out for channelMask (text and GUI meshes).
void DrawMeshSubMeshZero(const ChannelAssigns& channels, Mesh& mesh, uint32_t channelMask);
// Draws with an explicit world matrix, restoring the device's view and
// world matrices after.
void DrawMeshWithMatrix(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int32_t subMeshIndex,
                        uint32_t transformFlags);
void DrawMeshNow(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int32_t subMeshIndex);
// Vertex-less geometry; instancing needs a device that has it.
void DrawProcedural(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount);
void DrawProceduralIndirect(GfxPrimitiveType topology, ComputeBufferID buffer, uint32_t argumentsOffset);
// The draw of a mesh render node: its data, world matrix and transform
// flags and optional per-renderer properties.
void DrawMeshRenderNode(const MeshRenderNodeData& data, const Matrix4x4f& worldMatrix, uint32_t transformFlags,
                        const ShaderPropertySheet* properties, const ChannelAssigns& channels, int32_t subMeshIndex);
} // namespace Nuvra
