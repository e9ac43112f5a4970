#include "Runtime/Meshes/Skinning/SkinnedMeshSkinning.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/Skinning/BlendShapeApply.h"
#include "Runtime/Meshes/Skinning/SkinKernels.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/TransformKernels.h"
#include "Runtime/Objects/Transform.h"

#include <cstring>

namespace Nuvra
{
// One renderer's work for a frame: everything the job reads is copied or
// kept alive here, so the job never touches the renderer.
struct SkinRecord
{
    SkinnedMeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    dynamic_array<Matrix4x4f> bones{kMemTempAlloc};
    dynamic_array<float> weights{kMemTempAlloc};
    const void* influences = nullptr;
    int32_t bonesPerVertex = 4;
    const uint8_t* input = nullptr;
    uint8_t* output = nullptr;
    uint32_t vertexCount = 0;
    uint32_t stride = 0;
    uint32_t normalOffset = 0;
    uint32_t tangentOffset = 0;
    bool normals = false;
    bool tangents = false;
    GeometryJobOutput jobOutput;
};

struct SkinnedMeshSkinning
{
    // Fills the record; false when the renderer cannot be skinned now.
    static bool Prepare(SkinnedMeshRenderer& renderer, SkinRecord& record)
    {
        Mesh* mesh = renderer.m_CachedMesh;
        if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
            return false;
        const VertexData& data = mesh->GetVertexData();
        if (data.GetDataPtr() == nullptr || !data.HasChannel(kShaderChannelVertex) ||
            data.GetChannel(kShaderChannelVertex).m_Stream != 0)
            return false;
        const uint32_t boneCount = mesh->GetBindposeCount();
        bool boneSkinning = boneCount > 0 && mesh->HasBoneWeights();
        if (boneSkinning && !mesh->ValidateBoneWeights(int32_t(boneCount)))
        {
            // Indices from a file that name missing bones are never used.
            ErrorStringObject("Bone influences do not match bones.", renderer.GetInstanceID());
            return false;
        }
        if (boneCount > 0 && renderer.m_Bones.empty())
        {
            // An animator-driven renderer; without an animator pose it is
            // drawn with blend shapes only.
            renderer.BindBonesToAnimator();
            boneSkinning = false;
        }
        if (boneSkinning)
        {
            record.bones.resize_uninitialized(boneCount);
            if (!renderer.GetBoneWorldMatrices(record.bones.data(), boneCount))
                return false;
            // Root-relative: the renderer draws through the root's position and rotation.
            const Matrix4x4f base = renderer.GetRootTransform().GetWorldToLocalMatrixNoScale();
            MultiplyMatrixArrayWithBase(base, record.bones.data(), mesh->GetBindposes().data(), record.bones.data(),
                                        boneCount);
            record.bonesPerVertex = NormalizeBonesPerVertex(renderer.GetBonesPerVertex());
            record.influences = mesh->GetBoneWeights(record.bonesPerVertex);
        }
        const uint32_t channels = std::min<uint32_t>(renderer.m_ChannelCount,
                                                     uint32_t(renderer.m_BlendShapeWeights.size()));
        const int32_t active = GetActiveBlendShapeCount(renderer.m_BlendShapeWeights.data(), channels);
        record.weights.assign(renderer.m_BlendShapeWeights.data(), renderer.m_BlendShapeWeights.data() + active);

        const VertexStream& stream = data.GetStream(0);
        record.renderer = &renderer;
        record.mesh = mesh;
        record.input = data.GetDataPtr() + stream.offset;
        record.vertexCount = data.GetVertexCount();
        record.stride = stream.stride;
        auto inStream0 = [&](int32_t channel, uint8_t dimension) {
            const ChannelInfo& info = data.GetChannel(channel);
            return info.m_Stream == 0 && info.m_Dimension >= dimension && info.m_Format == kChannelFormatFloat32;
        };
        record.normals = inStream0(kShaderChannelNormal, 3);
        record.tangents = inStream0(kShaderChannelTangent, 4);
        record.normalOffset = data.GetChannel(kShaderChannelNormal).m_Offset;
        record.tangentOffset = data.GetChannel(kShaderChannelTangent).m_Offset;
        dynamic_array<uint8_t>& out = renderer.m_SkinnedVertices;
        out.resize_uninitialized(size_t(record.stride) * record.vertexCount);
        record.output = out.data();
        return true;
    }

    static void Deform(SkinRecord& record)
    {
        const size_t bytes = size_t(record.stride) * record.vertexCount;
        // Channels of the first stream that skinning does not write keep the mesh's values.
        std::memcpy(record.output, record.input, bytes);
        dynamic_array<uint8_t> blended(kMemTempAlloc);
        const uint8_t* input = record.input;
        if (!record.weights.empty())
        {
            BlendShapeTarget target;
            target.source = record.input;
            target.stride = record.stride;
            target.vertexCount = record.vertexCount;
            target.normalOffset = record.normalOffset;
            target.tangentOffset = record.tangentOffset;
            target.normals = record.normals;
            target.tangents = record.tangents;
            target.weights = record.weights.data();
            target.weightCount = uint32_t(record.weights.size());
            target.data = &record.mesh->GetBlendShapeData();
            uint8_t* destination = record.output;
            if (record.influences != nullptr)
            {
                blended.resize_uninitialized(bytes);
                destination = blended.data();
            }
            ApplyBlendShapes(target, destination);
            input = destination;
        }
        if (record.influences == nullptr)
            return;
        SkinVertexJob job;
        job.bones = record.bones.data();
        job.influences = record.influences;
        job.bonesPerVertex = record.bonesPerVertex;
        job.input = input;
        job.output = record.output;
        job.vertexCount = record.vertexCount;
        job.inputStride = job.outputStride = record.stride;
        job.normalOffset = record.normalOffset;
        job.tangentOffset = record.tangentOffset;
        job.normals = record.normals;
        job.tangents = record.tangents;
        SkinVertices(job);
    }

    static void RunJob(const GeometryJobOutput&, void* data) { Deform(*static_cast<SkinRecord*>(data)); }

    static void Upload(SkinRecord& record)
    {
        SkinnedMeshRenderer& renderer = *record.renderer;
        GfxDevice& device = GetGfxDevice();
        if (renderer.m_SkinnedVertexBuffer == nullptr)
            renderer.m_SkinnedVertexBuffer = device.CreateVertexBuffer();
        if (renderer.m_SkinnedVertexBuffer != nullptr)
            device.UpdateBuffer(renderer.m_SkinnedVertexBuffer, 1, 0, uint32_t(renderer.m_SkinnedVertices.size()),
                                renderer.m_SkinnedVertices.data(), 0);
        renderer.m_NeedsReskin = false;
    }
};

bool SkinnedMeshRenderer::SkinSingle()
{
    SkinRecord record;
    if (!SkinnedMeshSkinning::Prepare(*this, record))
        return false;
    SkinnedMeshSkinning::Deform(record);
    SkinnedMeshSkinning::Upload(record);
    return true;
}

SkinPassStats SkinVisibleRenderers()
{
    SkinPassStats stats;
    const size_t listed = GetSkinnedRendererCount();
    if (listed == 0)
        return stats;
    SkinRecord stackRecords[kSkinPassStackRecords];
    dynamic_array<SkinRecord> heapRecords(kMemTempAlloc);
    SkinRecord* records = stackRecords;
    if (listed > kSkinPassStackRecords)
    {
        heapRecords.resize(listed);
        records = heapRecords.data();
        stats.recordsFromTemporaryMemory = true;
    }
    size_t count = 0;
    for (SkinnedMeshRenderer* r = GetFirstSkinnedRenderer(); r != nullptr && count < listed;
         r = r->GetListLink().m_Next)
        if (SkinnedMeshSkinning::Prepare(*r, records[count]))
            ++count;

    GfxDevice& device = GetGfxDevice();
    dynamic_array<GeometryJobData> jobs(kMemTempAlloc);
    jobs.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        jobs[i].m_Fence = device.AllocateGeometryJobFence();
        jobs[i].m_Output = &records[i].jobOutput;
        jobs[i].m_JobData = &records[i];
    }
    if (count > 0)
        device.ScheduleGeometryJobs(&SkinnedMeshSkinning::RunJob, jobs.data(), int32_t(count));
    // Every job ends before the pass returns: the records point into meshes
    // the main thread may edit once it goes on.
    for (size_t i = 0; i < count; ++i)
    {
        device.EndGeometryJob(jobs[i].m_Fence);
        SkinnedMeshSkinning::Upload(records[i]);
    }
    stats.skinned = count;
    return stats;
}
} // namespace Nuvra
