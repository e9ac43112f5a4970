#include "Runtime/Meshes/Skinning/SkinnedMeshSkinning.h"

#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshVertexFormat.h"
#include "Runtime/Meshes/SharedMeshData.h"
#include "Runtime/Meshes/Skinning/BlendShapeApply.h"
#include "Runtime/Meshes/Skinning/SkinKernels.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/TransformKernels.h"
#include "Runtime/Objects/AnimationModuleInterface.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <cstring>
#include <memory>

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
    // Skinned by the device from the mesh's first stream and bone weights.
    bool onGPU = false;
    VertexBuffer* gpuWeights = nullptr;
    VertexStreamSource gpuSource;
    uint32_t gpuChannels = 0;
    // Held while a CPU job reads the mesh's vertices.
    SharedMeshData* sharedData = nullptr;
    // An animator-driven renderer's matrices are written by the animation
    // module's job behind this fence.
    JobFence boneFence;
    // The job wrote the mapped vertex buffer rather than the CPU copy.
    bool wroteMapped = false;
    GeometryJobOutput jobOutput;

    SkinRecord() = default;
    SkinRecord(const SkinRecord&) = delete;
    SkinRecord& operator=(const SkinRecord&) = delete;
    ~SkinRecord()
    {
        WaitForJobFence(boneFence);
        if (sharedData != nullptr)
            sharedData->Release(kMemVertexData);
    }
};

namespace
{
constexpr uint32_t kSkinnedChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                      (1u << kShaderChannelTangent);
constexpr int32_t kSkinnedBufferDynamic = 1;
constexpr int32_t kSkinnedBufferDeviceTarget = 3;

// The device reads the mesh's first stream as it is: floats, position at 0,
// normal at 12, tangent right after, and nothing else in the stream.
bool StreamFitsTheDevice(const VertexData& data)
{
    const VertexStream& stream = data.GetStream(0);
    if ((stream.channelMask & ~kSkinnedChannels) != 0)
        return false;
    uint32_t offset = 0;
    for (int32_t channel : {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelTangent})
    {
        const ChannelInfo& info = data.GetChannel(channel);
        if ((stream.channelMask & (1u << channel)) == 0)
            continue;
        const uint8_t dimension = channel == kShaderChannelTangent ? 4 : 3;
        if (info.m_Stream != 0 || info.m_Offset != offset || info.m_Format != kChannelFormatFloat32 ||
            info.m_Dimension != dimension)
            return false;
        offset += dimension * 4u;
    }
    return offset == stream.stride;
}
} // namespace

struct SkinnedMeshSkinning
{
    // Fills the record; false when the renderer cannot be skinned now.
    static bool Prepare(SkinnedMeshRenderer& renderer, SkinRecord& record, bool gpuAllowed)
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
        const bool animatorDriven = boneCount > 0 && renderer.m_Bones.empty();
        if (animatorDriven && renderer.m_SkeletonIndices.empty())
        {
            // Unbound: without an animator skeleton to bind to it is drawn
            // with blend shapes only.
            renderer.BindBonesToAnimator();
            if (renderer.m_SkeletonIndices.empty())
                boneSkinning = false;
        }
        if (boneSkinning)
        {
            record.bones.resize_uninitialized(boneCount);
            if (animatorDriven)
            {
                // Root-relative matrices from the animator's pose, computed
                // by a job that runs once the animator's own jobs are done;
                // whoever waits for the animator waits for it too.
                SkinMatricesJobRecord* job = renderer.CreateSkinPoseJobData(false, record.bones.data(), boneCount);
                if (job == nullptr)
                    return false;
                JobFence& animatorFence = GetMotivoAnimation()->GetJobFence(*renderer.m_BoundAnimator);
                ScheduleJob(renderer.m_SkinPoseFence, GetSkinnedMeshPoseHook(), job, animatorFence);
                animatorFence = renderer.m_SkinPoseFence;
                record.boneFence = renderer.m_SkinPoseFence;
            }
            else
            {
                if (!renderer.GetBoneWorldMatrices(record.bones.data(), boneCount))
                    return false;
                // Root-relative: the renderer draws through the root's position and rotation.
                const Matrix4x4f base = renderer.GetRootTransform().GetWorldToLocalMatrixNoScale();
                MultiplyMatrixArrayWithBase(base, record.bones.data(), mesh->GetBindposes().data(),
                                            record.bones.data(), boneCount);
            }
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
        // Blend shapes are never combined with skinning on the device.
        if (gpuAllowed && boneSkinning && active == 0 && renderer.CanUseGPUSkinning())
            ChooseDevice(*mesh, record);
        if (!record.onGPU)
        {
            dynamic_array<uint8_t>& out = renderer.m_SkinnedVertices;
            out.resize_uninitialized(size_t(record.stride) * record.vertexCount);
            record.output = out.data();
        }
        PrepareVertexBuffer(renderer, record.onGPU ? kSkinnedBufferDeviceTarget : kSkinnedBufferDynamic,
                            record.stride * record.vertexCount);
        return true;
    }

    // The device skins only what it can read: an uploaded first stream in
    // its layout and the mesh's bone-weight buffer.
    static void ChooseDevice(Mesh& mesh, SkinRecord& record)
    {
        if (!StreamFitsTheDevice(mesh.GetVertexData()))
            return;
        if ((mesh.GetStateBits() & (Mesh::kVerticesDirty | Mesh::kIndicesDirty)) != 0)
            mesh.CreateMesh();
        MeshBuffers buffers;
        const uint32_t channels = mesh.GetVertexData().GetStream(0).channelMask;
        if (!mesh.GetVertexBufferData(buffers, channels) || buffers.streamCount == 0 ||
            buffers.streams[0].buffer == nullptr)
            return;
        VertexBuffer* weights = mesh.GetSkinBuffer(record.bonesPerVertex);
        if (weights == nullptr)
            return;
        record.onGPU = true;
        record.gpuWeights = weights;
        record.gpuSource.m_Buffer = buffers.streams[0].buffer;
        record.gpuSource.m_Stride = buffers.streams[0].stride;
        record.gpuChannels = channels;
    }

    // Creates the skinned vertex buffer, or respecifies it when its usage
    // or size changed.
    static void PrepareVertexBuffer(SkinnedMeshRenderer& renderer, int32_t usage, uint32_t size)
    {
        if (!HasGfxDevice())
            return;
        GfxDevice& device = GetGfxDevice();
        if (renderer.m_SkinnedVertexBuffer == nullptr)
        {
            renderer.m_SkinnedVertexBuffer = device.CreateVertexBuffer();
            renderer.m_SkinnedBufferUsage = -1;
        }
        VertexBuffer* buffer = renderer.m_SkinnedVertexBuffer;
        if (buffer != nullptr && (renderer.m_SkinnedBufferUsage != usage || buffer->GetSize() != size))
        {
            device.UpdateBuffer(buffer, usage, 0, size, nullptr, 0);
            renderer.m_SkinnedBufferUsage = usage;
        }
    }

    // A request the device refused is skinned on the CPU instead.
    static void FallBackToCPU(SkinRecord& record)
    {
        SkinnedMeshRenderer& renderer = *record.renderer;
        record.onGPU = false;
        dynamic_array<uint8_t>& out = renderer.m_SkinnedVertices;
        out.resize_uninitialized(size_t(record.stride) * record.vertexCount);
        record.output = out.data();
        PrepareVertexBuffer(renderer, kSkinnedBufferDynamic, record.stride * record.vertexCount);
    }

    static void Deform(SkinRecord& record)
    {
        if (record.output == nullptr)
            return;
        const size_t bytes = size_t(record.stride) * record.vertexCount;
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
            // Blended apart from the output: a mapped buffer is only written.
            blended.resize_uninitialized(bytes);
            ApplyBlendShapes(target, blended.data());
            input = blended.data();
        }
        // Channels of the first stream that skinning does not write keep the
        // mesh's (or the blended) values.
        std::memcpy(record.output, input, bytes);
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

    // The job writes the vertex buffer the device mapped for it, else the
    // renderer's CPU copy, which is uploaded once the job ends.
    static void RunJob(const GeometryJobOutput& output, void* data)
    {
        SkinRecord& record = *static_cast<SkinRecord*>(data);
        const uint32_t bytes = record.stride * record.vertexCount;
        if (output.m_VertexMemory != nullptr && output.m_VertexSize >= bytes)
        {
            record.output = static_cast<uint8_t*>(output.m_VertexMemory);
            record.wroteMapped = true;
        }
        Deform(record);
    }

    // Hands the record to the device, or fills the next geometry job.
    // Answers whether a job was filled.
    static bool Dispatch(SkinRecord& record, bool lastOnGPU, GfxDevice& device, GeometryJobData& job)
    {
        SkinnedMeshRenderer& renderer = *record.renderer;
        WaitForJobFence(record.boneFence);
        if (record.onGPU)
        {
            device.UpdateSkinPoseBuffer(renderer.m_GPUSkinPoseBuffer, record.bones.data(), int32_t(record.bones.size()));
            if (device.SkinOnGPU(record.gpuSource, record.gpuWeights, renderer.m_GPUSkinPoseBuffer,
                                 renderer.m_SkinnedVertexBuffer, int32_t(record.vertexCount), record.bonesPerVertex,
                                 record.gpuChannels, lastOnGPU))
            {
                renderer.m_NeedsReskin = false;
                renderer.m_LastSkinPath = 2;
                return false;
            }
            FallBackToCPU(record);
        }
        record.sharedData = record.mesh->AcquireSharedMeshData();
        job = GeometryJobData();
        job.m_Fence = device.AllocateGeometryJobFence();
        job.m_Output = &record.jobOutput;
        job.m_JobData = &record;
        job.m_VertexBuffer = renderer.m_SkinnedVertexBuffer;
        job.m_VertexOffset = 0;
        job.m_VertexSize = renderer.m_SkinnedVertexBuffer != nullptr ? record.stride * record.vertexCount : 0;
        return true;
    }

    // After the job ended (and its mapping was closed).
    static void Finish(SkinRecord& record, GfxDevice& device)
    {
        SkinnedMeshRenderer& renderer = *record.renderer;
        if (!record.wroteMapped && renderer.m_SkinnedVertexBuffer != nullptr)
            device.UpdateBuffer(renderer.m_SkinnedVertexBuffer, kSkinnedBufferDynamic, 0,
                                uint32_t(renderer.m_SkinnedVertices.size()), renderer.m_SkinnedVertices.data(), 0);
        renderer.m_NeedsReskin = false;
        renderer.m_LastSkinPath = 1;
    }
};

SkinningSampleData* SkinnedMeshRenderer::PrepareSkinningData(const Matrix4x4f& base)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetBindposeCount() == 0 || !mesh->HasBoneWeights())
        return nullptr;
    const uint32_t boneCount = mesh->GetBindposeCount();
    if (!mesh->ValidateBoneWeights(int32_t(boneCount)))
    {
        ErrorStringObject("Bone influences do not match bones.", GetInstanceID());
        return nullptr;
    }
    auto* data = NUVRA_NEW(SkinningSampleData, kMemRenderer)();
    data->bones.resize_uninitialized(boneCount);
    if (!GetBoneWorldMatrices(data->bones.data(), boneCount))
    {
        FreeSkinningData(data);
        return nullptr;
    }
    MultiplyMatrixArrayWithBase(base, data->bones.data(), mesh->GetBindposes().data(), data->bones.data(), boneCount);
    data->boneCount = int32_t(boneCount);
    data->bonesPerVertex = NormalizeBonesPerVertex(GetBonesPerVertex());
    data->vertexCount = uint32_t(mesh->GetBoneInfluences().size());
    const size_t recordBytes = data->bonesPerVertex == 1 ? 4 : data->bonesPerVertex == 2 ? 16 : 32;
    const auto* form = static_cast<const uint8_t*>(mesh->GetBoneWeights(data->bonesPerVertex));
    data->influences.assign(form, form + recordBytes * data->vertexCount);
    return data;
}

void SkinnedMeshRenderer::FreeSkinningData(SkinningSampleData* data)
{
    if (data != nullptr)
        NUVRA_DELETE(data, kMemRenderer);
}

bool SkinningSampleData::GetVertexMatrix(uint32_t vertex, Matrix4x4f& out) const
{
    if (vertex >= vertexCount)
        return false;
    float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    int32_t indices[4] = {0, 0, 0, 0};
    int32_t count = 1;
    if (bonesPerVertex == 1)
        std::memcpy(indices, influences.data() + size_t(vertex) * 4, 4);
    else
    {
        count = bonesPerVertex;
        const uint8_t* record = influences.data() + size_t(vertex) * 8 * size_t(count);
        std::memcpy(weights, record, 4 * size_t(count));
        std::memcpy(indices, record + 4 * count, 4 * size_t(count));
    }
    for (float& element : out.m_Data)
        element = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const Matrix4x4f& bone = bones[size_t(indices[i])];
        for (int e = 0; e < 16; ++e)
            out.m_Data[e] += weights[i] * bone.m_Data[e];
    }
    return true;
}

bool SkinnedMeshRenderer::SkinSingle()
{
    GfxDevice& device = GetGfxDevice();
    const auto kind = int32_t(device.GetRenderer());
    // Skinning on demand happens while a camera draws: the OpenGL ES 3 and
    // core devices keep it on the CPU rather than run a transform-feedback
    // batch in the middle of a pass.
    const bool gpuAllowed = kind != kGfxRendererOpenGLES3x && kind != 14 && kind != kGfxRendererOpenGLCore;
    SkinRecord record;
    if (!SkinnedMeshSkinning::Prepare(*this, record, gpuAllowed))
        return false;
    GeometryJobData job;
    if (SkinnedMeshSkinning::Dispatch(record, gpuAllowed, device, job))
    {
        device.ScheduleGeometryJobs(&SkinnedMeshSkinning::RunJob, &job, 1);
        device.EndGeometryJob(job.m_Fence);
        SkinnedMeshSkinning::Finish(record, device);
    }
    return true;
}

SkinPassStats SkinVisibleRenderers()
{
    SkinPassStats stats;
    const size_t listed = GetSkinnedRendererCount();
    if (listed == 0)
        return stats;
    SkinRecord stackRecords[kSkinPassStackRecords];
    std::unique_ptr<SkinRecord[]> heapRecords;
    SkinRecord* records = stackRecords;
    if (listed > kSkinPassStackRecords)
    {
        heapRecords = std::make_unique<SkinRecord[]>(listed);
        records = heapRecords.get();
        stats.recordsFromTemporaryMemory = true;
    }
    size_t count = 0;
    size_t lastOnGPU = listed;
    for (SkinnedMeshRenderer* r = GetFirstSkinnedRenderer(); r != nullptr && count < listed;
         r = r->GetListLink().m_Next)
        if (SkinnedMeshSkinning::Prepare(*r, records[count], true))
        {
            if (records[count].onGPU)
                lastOnGPU = count;
            ++count;
        }

    GfxDevice& device = GetGfxDevice();
    dynamic_array<GeometryJobData> jobs(kMemTempAlloc);
    jobs.resize(count);
    dynamic_array<SkinRecord*> jobRecords(kMemTempAlloc);
    jobRecords.reserve(count);
    size_t jobCount = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // The device batch runs with its last request.
        if (SkinnedMeshSkinning::Dispatch(records[i], i == lastOnGPU, device, jobs[jobCount]))
        {
            jobRecords.push_back(&records[i]);
            ++jobCount;
        }
        else
            ++stats.onGPU;
    }
    if (jobCount > 0)
        device.ScheduleGeometryJobs(&SkinnedMeshSkinning::RunJob, jobs.data(), int32_t(jobCount));
    // Every job ends before the pass returns: the records point into meshes
    // the main thread may edit once it goes on.
    for (size_t i = 0; i < jobCount; ++i)
    {
        device.EndGeometryJob(jobs[i].m_Fence);
        SkinnedMeshSkinning::Finish(*jobRecords[i], device);
        stats.wroteMapped += jobRecords[i]->wroteMapped ? 1 : 0;
    }
    stats.skinned = count;
    return stats;
}
} // namespace Nuvra
