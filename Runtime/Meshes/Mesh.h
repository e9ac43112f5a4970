#pragma once
// Mesh: the asset every renderer draws from. Its geometry lives in a
// SharedMeshData that it writes only while it holds the sole reference
// (copy-on-write); its device buffers in a SharedMeshRenderingData. Edits
// set dirty bits and tell the mesh's users ("OnDidModifyMesh",
// "OnDidModifyMeshBounds"); the next draw or UploadMeshData uploads what is
// dirty.
//
//   Mesh* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
//   mesh->SetVertices(positions, 4);
//   mesh->SetUV(0, &uvs[0].x, 2, 4);
//   mesh->SetIndices(indices, 6, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);
//   mesh->UploadMeshData(false);

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Meshes/MeshCollisionData.h"
#include "Runtime/Meshes/MeshVertexFormat.h"
#include "Runtime/Meshes/SharedMeshData.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/UserList.h"

namespace Nuvra
{
class MeshDependant;
class Mesh : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(Mesh, NamedObject)
public:
    // State bits.
    enum : uint8_t
    {
        kVerticesDirty = 1 << 0,
        kIndicesDirty = 1 << 1,
        kDynamicHint = 1 << 2,
        kSecondBufferHint = 1 << 3,
        kColorsInDeviceOrder = 1 << 4,
    };
    // SetIndices options.
    enum : uint32_t
    {
        kIndices16Bit = 1 << 0,
        kMarkCollisionDirty = 1 << 2,
    };
    // Version of the stored field list.
    static constexpr int kMeshVersion = 8;
    // The highest vertex count a mesh takes (16-bit indices).
    static constexpr uint32_t kMaxVertexCount = 65535;

    Mesh(MemLabel label, ObjectCreationMode mode);

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    size_t GetUsedMemoryBytes() const override { return sizeof(*this); }

    // --- Vertex attributes --------------------------------------------------------
    void SetVertices(const Vector3f* positions, uint32_t count);
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const Vector4f* tangents, uint32_t count);
    // channel 0-3, dimension 1-4; other values are ignored.
    void SetUV(int32_t channel, const float* coordinates, int32_t dimension, uint32_t count);
    void SetColors(const ColorRGBA* colors, uint32_t count);
    void SetColors32(const ColorRGBA32* colors, uint32_t count);
    // Copies out, converting formats; an absent channel gives nothing.
    void GetVertices(dynamic_array<Vector3f>& out) const;
    void GetNormals(dynamic_array<Vector3f>& out) const;
    void GetColors(dynamic_array<ColorRGBA>& out) const;
    void GetColors32(dynamic_array<ColorRGBA32>& out) const;
    void GetUV(int32_t channel, dynamic_array<float>& out, int32_t dimension) const;

    // Typed iterators over a channel: null with stride 0 unless its format
    // is format and its dimension at least minDimension.
    template <class T> StrideIterator<T> GetChannelBegin(int32_t channel, uint8_t format, uint8_t minDimension) const
    {
        const VertexData& data = m_SharedData->m_VertexData;
        if (channel < 0 || channel >= kShaderChannelCount || data.GetChannel(channel).m_Format != format ||
            data.GetChannel(channel).m_Dimension < minDimension || data.GetChannel(channel).m_Dimension == 0)
            return StrideIterator<T>();
        return data.MakeStrideIterator<T>(channel);
    }
    template <class T> StrideIterator<T> GetChannelEnd(int32_t channel, uint8_t format, uint8_t minDimension) const
    {
        StrideIterator<T> begin = GetChannelBegin<T>(channel, format, minDimension);
        if (begin.GetPointer() == nullptr)
            return begin;
        return StrideIterator<T>(begin.GetPointer() + size_t(GetVertexCount()) * begin.GetStride(),
                                 begin.GetStride());
    }

    // --- Indices and sub-meshes ---------------------------------------------------
    bool SetIndices(const void* indices, uint32_t count, uint32_t subMesh, int32_t topology, uint32_t options);
    // Triangles of one sub-mesh, or of all with subMesh -1, as 32-bit indices.
    void GetTriangles(dynamic_array<uint32_t>& out, int32_t subMesh) const;
    void SetSubMeshCount(uint32_t count, bool recalculateBounds = true);
    uint32_t GetSubMeshCount() const { return static_cast<uint32_t>(m_SharedData->m_SubMeshes.size()); }
    uint32_t GetPrimitiveCount() const;
    const uint16_t* GetSubMeshIndexPointer(uint32_t subMesh) const;
    // The sub-mesh's draw range; strips (when replaceStrips) and quads (when
    // not) become their appended triangle list.
    SubMesh GetSubMeshForDraw(uint32_t subMesh, bool replaceStrips) const;
    const SubMesh& GetSubMesh(uint32_t subMesh) const { return m_SharedData->m_SubMeshes[subMesh]; }

    // --- Whole-mesh operations -----------------------------------------------------
    void RecalculateBounds();
    void RecalculateNormals();
    void Clear(bool keepVertexLayout);
    void MarkDynamic() { m_StateBits |= kDynamicHint; }
    void SetChannelsDirty(uint32_t vertexChannels, bool indices);
    void ResizeVertices(uint32_t count, uint32_t addChannels, uint32_t removeChannels,
                        const ChannelFormatTable& formats);
    StreamLayout GetStreamsLayout() const;

    // --- Upload and drawing ----------------------------------------------------------
    // Uploads whatever is dirty and clears the dirty bits.
    void CreateMesh();
    void UploadMeshData(bool markNoLongerReadable);
    void ConvertToSupportedFormats();
    void SwizzleColorsIfNeeded();
    void UnswizzleColors();
    // Fills out with the buffers and declaration of a draw of the required
    // channels; true when anything can be drawn.
    bool GetVertexBufferData(MeshBuffers& out, uint32_t requiredChannels, Mesh* additionalStreamsMesh = nullptr,
                             uint32_t options = 0);
    // 4, 2 or 1 bones per vertex; null without bone weights or for other counts.
    const void* GetBoneWeights(int32_t bonesPerVertex);
    // The device buffer of that form for skinning on the device, made on
    // first use; null without the form or before the mesh is uploaded.
    VertexBuffer* GetSkinBuffer(int32_t bonesPerVertex);
    void DeleteSkinBuffers();
    // --- Skin data ---------------------------------------------------------------------
    // Bone weights (one record per vertex) and bind poses (one per bone);
    // setting either drops the reduced forms and the per-bone bounds.
    void SetBoneWeights(const BoneInfluence* weights, uint32_t count);
    const dynamic_array<BoneInfluence>& GetBoneInfluences() const { return m_SharedData->m_Skin; }
    bool HasBoneWeights() const { return !m_SharedData->m_Skin.empty(); }
    void SetBindposes(const Matrix4x4f* poses, uint32_t count);
    const dynamic_array<Matrix4x4f>& GetBindposes() const { return m_SharedData->m_Bindposes; }
    uint32_t GetBindposeCount() const { return static_cast<uint32_t>(m_SharedData->m_Bindposes.size()); }
    // True when every bone index of the weights is below boneCount; the
    // largest index is found once per change of the weights.
    bool ValidateBoneWeights(int32_t boneCount);
    // One box per bind pose (min x, y, z, max x, y, z) of the vertices each
    // bone carries, in that bone's bind-pose space; a bone that carries none
    // keeps min +inf and max -inf. Empty when the weights name missing bones.
    const dynamic_array<float>& GetCachedBonesBounds();
    // This mesh becomes source transformed by matrix (normals by its
    // inverse transpose); bounds are taken as they are.
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);
    void ByteSwapIndices();

    // A counted reference for a holder that releases it through the device.
    SharedMeshData* AcquireSharedMeshData();
    SharedMeshRenderingData* AcquireSharedMeshRenderingData();
    const SharedMeshData& GetSharedMeshData() const { return *m_SharedData; }
    const SharedMeshRenderingData& GetRenderingData() const { return *m_RenderingData; }
    // The shared data made unique for engine code that fills it directly.
    SharedMeshData& GetWritableSharedMeshData();

    const VertexData& GetVertexData() const { return m_SharedData->m_VertexData; }
    uint32_t GetVertexCount() const { return m_SharedData->m_VertexData.GetVertexCount(); }
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    void SetLocalAABB(const AABB& bounds) { m_LocalAABB = bounds; }
    uint8_t GetStateBits() const { return m_StateBits; }
    bool IsReadable() const { return m_IsReadable; }
    // 0: stored as plain arrays; 1-3: quantised, coarser with each level.
    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(uint8_t level) { m_MeshCompression = level; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    bool IsCollisionDataDirty() const { return m_CollisionDataDirty; }
    // The physics kit meshes cooked from this mesh.
    MeshCollisionData& GetCollisionData() { return m_CollisionData; }
    // The component recorded as owning this mesh instance (0: none).
    int32_t GetInstanceOwner() const { return m_InstanceOwner; }
    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    BlendShapeData& GetBlendShapeData() { return m_BlendShapes; }
    // One name hash per bind pose (skinned meshes), and the root bone's.
    dynamic_array<uint32_t>& GetBoneNameHashes() { return m_BoneNameHashes; }
    const dynamic_array<uint32_t>& GetBoneNameHashes() const { return m_BoneNameHashes; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }
    // Taken when the mesh finishes loading; 0 before.
    uint32_t GetMeshIndex() const { return m_MeshIndex; }

    // What code that reads vertices directly needs (dynamic batching).
    struct VertexDataInfo
    {
        ChannelInfo channels[kShaderChannelCount];
        VertexStream streams[kMaxVertexStreams];
        uint8_t* data;
        uint32_t dataSize;
        uint32_t vertexSize;
        uint32_t vertexCount;
    };
    void GetVertexDataInfo(VertexDataInfo& out) const;

    // The mesh a filter owns: shared itself when the filter already owns it;
    // else a copy named "<name> Instance" when shared keeps CPU vertices;
    // else shared (or a new mesh without one) reset and named after the filter.
    static Mesh* GetInstantiatedMesh(Mesh* shared, Object& filter);

    // Objects that reference the mesh and get its messages.
    UserList m_Users{this};

    // Renderers that are not objects (intermediate renderers) and hold the
    // mesh by pointer: told of changes and of destruction
    // (NotifyMeshDependants).
    void AddDependant(MeshDependant* dependant) { m_Dependants.push_back(dependant); }
    void RemoveDependant(MeshDependant* dependant);
    const dynamic_array<MeshDependant*>& GetDependants() const { return m_Dependants; }

protected:
    ~Mesh() override;

private:
    dynamic_array<MeshDependant*> m_Dependants{kMemVertexData};

    void UnshareMeshData();
    void UnshareRenderingData();
    void ClearSkinCache();
    void SendModified();
    void SendBoundsModified();
    void ResizeSubMeshIndices(uint32_t subMesh, uint32_t count);
    void RecalculateSubMeshBounds(SubMesh& subMesh);
    void SetAttribute(int32_t channel, uint8_t format, uint8_t dimension, const void* data, uint32_t count,
                      const char* name);
    void GetAttribute(int32_t channel, uint8_t format, uint8_t dimension, void* out) const;
    void ValidateSubMeshes();
    template <class TransferFunction>
    void TransferGeometry(TransferFunction& transfer, dynamic_array<uint8_t>& indexBuffer,
                          dynamic_array<BoneInfluence>& skin, VertexData& vertexData, bool swapped);
    template <class TransferFunction> void TransferOldVertexArrays(TransferFunction& transfer);
    void UploadVertices();
    void UploadIndices();

    SharedMeshData* m_SharedData = nullptr;
    SharedMeshRenderingData* m_RenderingData = nullptr;
    uint8_t m_MeshCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    uint8_t m_StateBits = kVerticesDirty | kIndicesDirty;
    bool m_CollisionDataDirty = false;
    AABB m_LocalAABB;
    BlendShapeData m_BlendShapes;
    dynamic_array<uint32_t> m_BoneNameHashes;
    dynamic_array<float> m_CachedBonesBounds;
    uint32_t m_RootBoneNameHash = 0;
    int32_t m_MaxBoneIndex = -1;
    VertexBuffer* m_SkinBuffers[3] = {}; // 1, 2 and 4 bones per vertex
    int32_t m_MeshUsageFlags = 0;
    int32_t m_InstanceOwner = 0;
    MeshCollisionData m_CollisionData;
    uint32_t m_MeshIndex = 0;
};
} // namespace Nuvra
