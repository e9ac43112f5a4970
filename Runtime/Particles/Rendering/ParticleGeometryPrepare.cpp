// The main-thread half of particle geometry: PrepareGeometry hands one job
// per renderer to the device (quads and meshes in one chunk each, plus one
// shared quad index list), and RenderMultiple draws what they wrote.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Rendering/ParticleGeometry.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
// Integer division drops the remainder: a value of 100 with a multiple of 48 gives 147 / 48 = 3
// and so 144. A multiple of 0 returns the value unchanged instead of dividing by it.
uint64_t RoundUpTo(uint64_t value, uint32_t multiple)
{
    return multiple == 0 ? value : (value + multiple - 1) / multiple * multiple;
}

// PrepareMeshLayout expects a first slot whose mesh has vertices, so PrepareGeometry tests this
// before it allocates a job.
bool HasUsableFirstMesh(const ParticleSystemRenderer& renderer)
{
    const Mesh* mesh = renderer.GetMeshSlot(0);
    return mesh != nullptr && mesh->GetVertexData().GetVertexCount() != 0;
}

// The entry points into the job record itself, where the device writes the output before Execute
// runs, so the record must stay at its address. The reserved counts are kept in the job too, so
// that the worker can tell how large its range is.
GeometryJobData MakeEntry(GeometryJobFence fence, ParticleGeometryJob& job, uint32_t stride, uint32_t vertices,
                          uint32_t indices)
{
    GeometryJobData entry;
    entry.m_Fence = fence;
    entry.m_Output = &job.output;
    entry.m_JobData = &job;
    entry.m_VertexStride = stride;
    entry.m_VertexCount = vertices;
    entry.m_IndexCount = indices;
    job.reservedVertices = vertices;
    job.reservedIndices = indices;
    return entry;
}

// The offsets mirror ParticleVertex: 12 + 12 + 4 + 8 + 16 = 52 bytes. Channels 0 to 3 and 7 give
// the bits 1 + 2 + 4 + 8 + 128 = 0x8F of kParticleVertexChannels, so the struct, this table and
// the mask have to change together.
VertexDeclaration* GetQuadVertexDeclaration(GfxDevice& device)
{
    VertexChannelsLayout layout{};
    layout.m_Channels[0] = {0, 0, kChannelFormatFloat32, 3};
    layout.m_Channels[1] = {0, 12, kChannelFormatFloat32, 3};
    layout.m_Channels[2] = {0, 24, kChannelFormatUNorm8, 4};
    layout.m_Channels[3] = {0, 28, kChannelFormatFloat32, 2};
    layout.m_Channels[7] = {0, 36, kChannelFormatFloat32, 4};
    return device.GetVertexDeclaration(layout);
}
} // namespace

// The loop builds a job and its byte offsets for each renderer that can't reuse its geometry.
// Scheduling waits until the lists are complete, because one call takes a whole list and yields
// one chunk for it. The renderers are cast without a check, so the caller must pass only
// ParticleSystemRenderer objects.
void ParticleSystemRenderer::PrepareGeometry(BaseRenderer* const* renderers, int count, Camera& camera)
{
    if (count <= 0 || !HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const Matrix4x4f& viewProjection = camera.GetWorldToClipMatrix();
    const uint32_t cullingMask = camera.GetCullingMask();
    const float viewWidth = ComputeViewWidthAtNearClip(camera);
    const GeometryJobFence quadFence = device.AllocateGeometryJobFence();
    const GeometryJobFence meshFence = device.AllocateGeometryJobFence();

    dynamic_array<GeometryJobData> quadEntries(kMemTempAlloc), meshEntries(kMemTempAlloc);
    dynamic_array<ParticleSystemRenderer*> quadRenderers(kMemTempAlloc), meshRenderers(kMemTempAlloc);
    // One slot more than the renderers, for the shared index job.
    quadEntries.reserve(static_cast<size_t>(count) + 1);
    meshEntries.reserve(static_cast<size_t>(count));
    uint64_t quadBytes = 0, meshBytes = 0, meshIndexBytes = 0;
    size_t largestQuadSystem = 0;

    for (int i = 0; i < count; ++i)
    {
        auto& renderer = *static_cast<ParticleSystemRenderer*>(renderers[i]);
        ParticleGeometryState& state = renderer.m_Geometry;
        // Built for this very view earlier in the frame: drawn again as is.
        if (vbo.IsHandleValid(state.chunk) && state.cullingMask == cullingMask &&
            std::memcmp(state.viewProjection, viewProjection.m_Data, sizeof(state.viewProjection)) == 0)
            continue;
        ParticleSystem* system = renderer.GetParticleSystem();
        const size_t particles = system != nullptr ? system->GetParticleCount() : 0;
        // The state is reset before the early exits below, so that a renderer without particles or
        // without a usable mesh does not go on drawing geometry built for an earlier view.
        state.particleCount = static_cast<uint32_t>(particles);
        std::memcpy(state.viewProjection, viewProjection.m_Data, sizeof(state.viewProjection));
        state.cullingMask = cullingMask;
        state.chunk = DynamicVBOChunkHandle();
        state.meshLayout = MeshParticleLayout();
        const bool meshMode = renderer.m_Settings.m_RenderMode == kParticleRenderMesh;
        if (particles == 0 || (meshMode && !HasUsableFirstMesh(renderer)))
            continue;

        auto* job = NUVRA_NEW(ParticleGeometryJob, kMemTempJobAlloc)();
        job->storage = &system->GetParticles();
        // The worker may still read the storage after this function has returned, so the job holds
        // its own reference.
        job->storage->AddReference();
        job->modules = job->storage->GetSharedModules();
        ComputeGeometryConstants(renderer, *system, camera, job->constants, viewWidth);
        job->settings = renderer.m_Settings;
        job->arrays.Allocate(particles, system->GetUVModule().enabled);
        // Mesh vertices stay in particle space, so RenderMultiple needs the same matrix the job
        // was given.
        state.drawMatrix = job->constants.particleToWorld;

        if (meshMode)
        {
            PrepareMeshLayout(renderer, job->meshLayout, *system);
            MeshParticleLayout& layout = job->meshLayout;
            const uint32_t stride = layout.vertexStride;
            // Chunk ends are running totals, so the ends of the last chunk are the counts to
            // reserve for the whole system. With no chunks the index stays 0 instead of wrapping
            // below it.
            const MeshParticleChunk& last = layout.chunks[layout.chunkCount > 0 ? layout.chunkCount - 1 : 0];
            meshEntries.push_back(MakeEntry(meshFence, *job, stride, last.vertexEnd, last.indexEnd));
            // Mesh systems can differ in stride but share one chunk, so each start is rounded up
            // to a whole number of its own vertices: after 100 bytes, a stride of 48 starts at
            // 144. The indices are 2 bytes each and are packed without gaps.
            state.vertexByteOffset = static_cast<uint32_t>(RoundUpTo(meshBytes, stride));
            meshBytes = state.vertexByteOffset + uint64_t{last.vertexEnd} * stride;
            state.indexByteOffset = static_cast<uint32_t>(meshIndexBytes);
            meshIndexBytes += 2ull * last.indexEnd;
            // The drawing copy holds no references; the job lays out the
            // chunks it really writes into it.
            state.meshLayout = layout;
            for (MeshParticleEntry& entry : state.meshLayout.meshes)
                entry.meshData = nullptr;
            // The job writes through this pointer into the renderer's own state, so the renderer
            // must outlive the job, and the table may be read for drawing only after the job has
            // finished.
            job->drawLayout = &state.meshLayout;
            meshRenderers.push_back(&renderer);
        }
        else
        {
            const uint32_t vertices = static_cast<uint32_t>(4 * particles);
            quadEntries.push_back(MakeEntry(quadFence, *job, sizeof(ParticleVertex), vertices, 0));
            // Quad systems have one common stride and need no rounding: 10 particles take 10 * 208
            // = 2080 bytes, and the next system starts there.
            state.vertexByteOffset = static_cast<uint32_t>(quadBytes);
            quadBytes += uint64_t{kParticleQuadBytes} * particles;
            // Each quad draw reads the shared index list from its start.
            state.indexByteOffset = 0;
            largestQuadSystem = std::max(largestQuadSystem, particles);
            quadRenderers.push_back(&renderer);
        }
    }

    const bool nativeQuads = GetGraphicsCaps().hasNativeQuads;
    // Without native quads the triangles need indices. One list as long as the largest system
    // needs serves the others too, since the index pattern is the same for each.
    if (largestQuadSystem > 0 && !nativeQuads)
    {
        auto* indexJob = NUVRA_NEW(ParticleGeometryJob, kMemTempJobAlloc)();
        // A draw of 16384 quads has 65536 vertices, and its highest index, 65535, just fits 16
        // bits. A system of 20000 particles therefore still gets a list for 16384 quads, and
        // RenderMultiple splits its draw.
        const uint32_t quads = static_cast<uint32_t>(std::min<size_t>(largestQuadSystem, kMaxQuadsPerDraw));
        // This job keeps a null storage, which marks it as the index job. It reserves no vertices
        // and so shifts no system's vertex offset.
        quadEntries.push_back(MakeEntry(quadFence, *indexJob, 1, 0, quads * 6));
    }

    const bool scheduled = !meshEntries.empty() || !quadEntries.empty();
    if (!meshEntries.empty())
    {
        DynamicVBOChunkHandle chunk;
        device.ScheduleDynamicVBOGeometryJob(&ParticleGeometryJob::Execute, meshEntries.data(),
                                             static_cast<int32_t>(meshEntries.size()), kPrimitiveTriangles, chunk);
        // The renderers of one list share the chunk and differ only in their byte offsets.
        for (ParticleSystemRenderer* renderer : meshRenderers)
            renderer->m_Geometry.chunk = chunk;
        device.EndGeometryJob(meshFence);
    }
    if (!quadEntries.empty())
    {
        DynamicVBOChunkHandle chunk;
        device.ScheduleDynamicVBOGeometryJob(&ParticleGeometryJob::Execute, quadEntries.data(),
                                             static_cast<int32_t>(quadEntries.size()),
                                             nativeQuads ? kPrimitiveQuads : kPrimitiveTriangles, chunk);
        for (ParticleSystemRenderer* renderer : quadRenderers)
            renderer->m_Geometry.chunk = chunk;
        device.EndGeometryJob(quadFence);
    }
    // The fence is inserted after both lists have been scheduled. When nothing was scheduled, the
    // fence set earlier stays in place.
    if (scheduled)
        ParticleSystem::SetRenderFence(device.InsertCPUFence());
}

// Meshes are drawn first, one call per renderer with its own matrix. The quads are then gathered
// into a single call that uses the first quad renderer's chunk and custom properties, so quad
// renderers passed together must share that chunk and suit those properties.
void ParticleSystemRenderer::RenderMultiple(ParticleSystemRenderer* const* renderers, size_t count,
                                            uint32_t channelMask)
{
    if (count == 0 || !HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();

    for (size_t i = 0; i < count; ++i)
    {
        const ParticleSystemRenderer& renderer = *renderers[i];
        const ParticleGeometryState& state = renderer.m_Geometry;
        const MeshParticleLayout& layout = state.meshLayout;
        if (renderer.m_Settings.m_RenderMode != kParticleRenderMesh || state.particleCount == 0 ||
            layout.meshCount == 0 || !vbo.IsHandleValid(state.chunk))
            continue;
        device.SetWorldMatrixAndType(state.drawMatrix, 0);
        if (renderer.GetCustomProperties() != nullptr)
            device.SetShaderPropertiesShared(*renderer.GetCustomProperties());
        DynamicVBODraw draws[MeshParticleLayout::kMaxChunks];
        uint32_t drawCount = 0;
        uint32_t vertexStart = 0, indexStart = 0;
        for (uint32_t j = 0; j < layout.chunkCount; ++j)
        {
            const MeshParticleChunk& chunk = layout.chunks[j];
            // A chunk starts where the previous one ended: with vertex ends 300 and 500, the
            // second draws 200 vertices from vertex 300. Empty chunks add no draw, but the starts
            // below still advance past them.
            if (chunk.indexEnd > indexStart && chunk.vertexEnd > vertexStart)
                draws[drawCount++] = DynamicVBODraw{layout.vertexStride,
                                                    state.vertexByteOffset + vertexStart * layout.vertexStride,
                                                    chunk.vertexEnd - vertexStart,
                                                    state.indexByteOffset + 2 * indexStart, chunk.indexEnd - indexStart};
            vertexStart = chunk.vertexEnd;
            indexStart = chunk.indexEnd;
        }
        if (drawCount > 0)
            vbo.DrawChunk(state.chunk, layout.vertexFormat, layout.channelMask & channelMask, draws, drawCount);
    }

    // The mesh pass may have left a system's matrix set, which would transform the world-space
    // quads a second time.
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrixAndType(identity, 0);
    dynamic_array<DynamicVBODraw> ranges(kMemTempAlloc);
    const ParticleSystemRenderer* first = nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        const ParticleSystemRenderer& renderer = *renderers[i];
        const ParticleGeometryState& state = renderer.m_Geometry;
        if (renderer.m_Settings.m_RenderMode == kParticleRenderMesh || state.particleCount == 0 ||
            !vbo.IsHandleValid(state.chunk))
            continue;
        if (first == nullptr)
        {
            first = &renderer;
            if (renderer.GetCustomProperties() != nullptr)
                device.SetShaderPropertiesShared(*renderer.GetCustomProperties());
        }
        // 40000 particles become runs of 16384, 16384 and 7232. Each run moves the vertex start
        // and begins again at index 0, so its indices stay within 16 bits.
        for (uint32_t done = 0; done < state.particleCount; done += kMaxQuadsPerDraw)
        {
            const uint32_t run = std::min(kMaxQuadsPerDraw, state.particleCount - done);
            ranges.push_back(DynamicVBODraw{sizeof(ParticleVertex), state.vertexByteOffset + done * kParticleQuadBytes,
                                            4 * run, 0, 6 * run});
        }
    }
    if (first != nullptr && !ranges.empty())
        vbo.DrawChunk(first->m_Geometry.chunk, GetQuadVertexDeclaration(device), kParticleVertexChannels & channelMask,
                      ranges.data(), static_cast<uint32_t>(ranges.size()));
}
} // namespace Nuvra
