#pragma once
// SharedMeshData: the bulk of a mesh's geometry (vertex data, 16-bit index
// buffer, sub-meshes, bind poses, bone weights and their reduced forms),
// shared by counted reference with the render side and jobs. The owning
// mesh writes only while it holds the sole reference (copy-on-write); every
// other holder sees data that no longer changes and releases it through the
// device (ReleaseSharedMeshData).
//
//   SharedMeshData* data = NUVRA_NEW(SharedMeshData, kMemVertexData)(kMemVertexData);
//   data->m_SubMeshes.push_back(SubMesh());
//   data->Release(kMemVertexData);

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Utilities/InternedString.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Meshes/VertexData.h"

#include <cstdint>
#include <string>

namespace Nuvra
{
enum MeshTopology : int32_t
{
    kMeshTopologyTriangles = 0,
    kMeshTopologyTriangleStrip = 1,
    kMeshTopologyQuads = 2,
    kMeshTopologyLines = 3,
    kMeshTopologyLineStrip = 4,
    kMeshTopologyPoints = 5,
};

// One contiguous run of indices drawn with one topology. The first seven
// fields are the draw range handed to the device.
struct SubMesh
{
    int32_t topology = kMeshTopologyTriangles;
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    uint32_t baseVertex = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t instanceCount = 0;
    // Where the upload placed the triangle-list copy of a strip or quads.
    uint32_t triangleListFirstByte = 0;
    uint32_t triangleListIndexCount = 0;
    AABB localAABB;
    // Set by the upload's check when the range or an index lies outside the
    // mesh's data: the sub-mesh is then never drawn.
    bool invalid = false;

    static constexpr const char* kTypeName = "SubMesh";
    static constexpr int kTransferVersion = 2;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kTransferVersion);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        if constexpr (TransferFunction::kIsGuidedReader)
        {
            // The first stored form knew only lists and strips.
            if (transfer.IsStoredVersionAtMost(1))
            {
                uint32_t isTriStrip = 0;
                transfer.Transfer(isTriStrip, "isTriStrip");
                topology = isTriStrip != 0 ? kMeshTopologyTriangleStrip : kMeshTopologyTriangles;
            }
            else
                transfer.Transfer(topology, "topology");
        }
        else
            transfer.Transfer(topology, "topology");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
    }
};

// The range a sub-mesh is drawn with: strips (when replaceStrips) and
// quads (when not) become the triangle list the upload appended.
SubMesh GetSubMeshRangeForDraw(const SubMesh& subMesh, bool replaceStrips);

struct BoneInfluence
{
    static constexpr const char* kTypeName = "BoneInfluence";

    float weight[4] = {0, 0, 0, 0};
    int32_t boneIndex[4] = {0, 0, 0, 0};

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(weight[0], "weight[0]");
        transfer.Transfer(weight[1], "weight[1]");
        transfer.Transfer(weight[2], "weight[2]");
        transfer.Transfer(weight[3], "weight[3]");
        transfer.Transfer(boneIndex[0], "boneIndex[0]");
        transfer.Transfer(boneIndex[1], "boneIndex[1]");
        transfer.Transfer(boneIndex[2], "boneIndex[2]");
        transfer.Transfer(boneIndex[3], "boneIndex[3]");
    }
};
static_assert(sizeof(BoneInfluence) == 32);

struct TwoBoneInfluence
{
    float weight[2] = {0, 0};
    int32_t boneIndex[2] = {0, 0};
};
static_assert(sizeof(TwoBoneInfluence) == 16);

struct BlendShapeVertex
{
    static constexpr const char* kTypeName = "BlendShapeVertex";

    Vector3f vertex;
    Vector3f normal;
    Vector3f tangent;
    uint32_t index = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertex, "vertex");
        transfer.Transfer(normal, "normal");
        transfer.Transfer(tangent, "tangent");
        transfer.Transfer(index, "index");
    }
};
static_assert(sizeof(BlendShapeVertex) == 40);

struct MeshBlendShape
{
    static constexpr const char* kTypeName = "MeshBlendShape";

    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(hasNormals, "hasNormals");
        transfer.Transfer(hasTangents, "hasTangents");
        transfer.Align();
    }
};

struct MeshBlendShapeChannel
{
    static constexpr const char* kTypeName = "MeshBlendShapeChannel";

    // Shared by every mesh that names the same channel.
    InternedString name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        std::string text;
        if constexpr (!TransferFunction::kIsReading)
            text = name.c_str();
        transfer.Transfer(text, "name");
        transfer.Align();
        if constexpr (TransferFunction::kIsReading)
            name.Assign(text.c_str(), kMemString);
        transfer.Transfer(nameHash, "nameHash");
        transfer.Transfer(frameIndex, "frameIndex");
        transfer.Transfer(frameCount, "frameCount");
    }
};

struct BlendShapeData
{
    static constexpr const char* kTypeName = "BlendShapeData";

    dynamic_array<BlendShapeVertex> vertices{kMemDynamicArray};
    dynamic_array<MeshBlendShape> shapes{kMemDynamicArray};
    dynamic_array<MeshBlendShapeChannel> channels{kMemNewDelete};
    dynamic_array<float> fullWeights{kMemDynamicArray};

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertices, "vertices");
        transfer.Transfer(shapes, "shapes");
        transfer.Transfer(channels, "channels");
        transfer.Transfer(fullWeights, "fullWeights");
    }

    void Clear()
    {
        vertices.clear();
        shapes.clear();
        channels.clear();
        fullWeights.clear();
    }
};

class SharedMeshData : public ThreadSharedObject
{
public:
    // Empty data; the four arrays take label.
    explicit SharedMeshData(MemLabel label);
    // A deep copy, each array under the source's label.
    SharedMeshData(const SharedMeshData& source);
    SharedMeshData& operator=(const SharedMeshData&) = delete;

    uint32_t GetIndexCount() const { return static_cast<uint32_t>(m_IndexBuffer.size() / 2); }
    const uint16_t* GetIndices() const { return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data()); }
    uint16_t* GetIndices() { return reinterpret_cast<uint16_t*>(m_IndexBuffer.data()); }
    uint32_t GetVertexCount() const { return m_VertexData.GetVertexCount(); }

    // Each vertex's first two weights divided by their sum, with the first
    // two bone indices; built from the skin when empty.
    const dynamic_array<TwoBoneInfluence>& GetTwoBoneInfluences();
    // Each vertex's first bone index; built from the skin when empty.
    const dynamic_array<int32_t>& GetOneBoneInfluences();

    VertexData m_VertexData;
    dynamic_array<uint8_t> m_IndexBuffer{kMemVertexData};
    dynamic_array<SubMesh> m_SubMeshes{kMemGeometry};
    dynamic_array<Matrix4x4f> m_Bindposes;
    dynamic_array<BoneInfluence> m_Skin;
    dynamic_array<TwoBoneInfluence> m_TwoBoneSkin;
    dynamic_array<int32_t> m_OneBoneSkin;

protected:
    ~SharedMeshData() override = default;
};
} // namespace Nuvra
