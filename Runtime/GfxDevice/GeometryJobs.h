#pragma once
// Geometry jobs: renderers that make geometry every frame fill mapped GPU
// memory from job-system jobs. The device maps the target buffers (or one
// chunk of its dynamic geometry buffer shared by a batch of jobs), hands
// each job its write pointers, runs the jobs on the workers and, when the
// renderer needs the geometry, waits for the job and unmaps.
//
//   GeometryJobOutput output;
//   GeometryJobData job;
//   job.m_Fence = device.AllocateGeometryJobFence();
//   job.m_Output = &output;
//   job.m_JobData = &myData;
//   job.m_VertexStride = 24; job.m_VertexCount = n;
//   device.ScheduleDynamicVBOGeometryJob(&FillVertices, &job, 1, kPrimitiveTriangles, chunk);
//   ...
//   device.EndGeometryJob(job.m_Fence);       // waits, then releases the chunk
//   device.GetDynamicVBO().DrawChunk(chunk, declaration, channels, nullptr, 0);
//
// Mapping, unmapping and chunk release run on the thread that drives the
// device; jobs only write through the pointers of their output record.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/GfxDevice/DynamicVBO.h"

#include <cstdint>

namespace Nuvra
{
class GfxDevice;
class GfxBuffer;
using GeometryJobFence = uint32_t;

// What the device hands a job: null pointers for what it has none of.
struct GeometryJobOutput
{
    void* m_IndexMemory = nullptr;
    void* m_VertexMemory = nullptr;
    uint32_t m_IndexSize = 0;
    uint32_t m_VertexSize = 0;
};

using GeometryJobFunction = void (*)(const GeometryJobOutput& output, void* jobData);

// One job as the renderer describes it.
struct GeometryJobData
{
    GeometryJobFence m_Fence = 0; // from AllocateGeometryJobFence
    GeometryJobOutput* m_Output = nullptr;
    void* m_JobData = nullptr;
    GfxBuffer* m_IndexBuffer = nullptr;
    uint32_t m_IndexOffset = 0;
    uint32_t m_IndexSize = 0;
    GfxBuffer* m_VertexBuffer = nullptr;
    uint32_t m_VertexOffset = 0;
    uint32_t m_VertexSize = 0;
    // Jobs into the dynamic geometry buffer.
    uint32_t m_VertexStride = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
};

class GeometryJobTasks
{
public:
    explicit GeometryJobTasks(GfxDevice& device);
    ~GeometryJobTasks();
    GeometryJobTasks(const GeometryJobTasks&) = delete;
    GeometryJobTasks& operator=(const GeometryJobTasks&) = delete;

    // A 24-bit fence not in use (0 is never handed out; 0 when all are).
    GeometryJobFence AllocateFence();
    bool IsPending(GeometryJobFence fence) const;

    void Schedule(GeometryJobFunction function, GeometryJobData* jobs, int32_t count);
    // One chunk for all jobs: its stride is the least common multiple of
    // theirs, each job's block starts at a multiple of its own stride.
    void ScheduleDynamicVBO(GeometryJobFunction function, GeometryJobData* jobs, int32_t count,
                            GfxPrimitiveType topology, DynamicVBOChunkHandle& chunk);
    // Waits for the job once; a fence that is not pending is ignored.
    void End(GeometryJobFence fence);
    void EndAll();

private:
    struct Slot;
    Slot* GetSlot(GeometryJobFence fence, bool create);
    void Finish(Slot& slot);

    GfxDevice& m_Device;
    dynamic_array<Slot*> m_Slots;
    dynamic_array<GeometryJobFence> m_FreeFences;
    uint32_t m_NextFence = 1;
};
} // namespace Nuvra
