/*
 * Runs geometry-filling callbacks as jobs and keeps, per fence, what must be unmapped or released
 * when each job ends. A fence is an index into a table of slots; Schedule maps the buffers, fills
 * the slot and starts the job, and End waits, unmaps and recycles the fence. ScheduleDynamicVBO
 * first divides one dynamic chunk among a batch, then passes the batch to Schedule, with the first
 * job's slot holding the chunk. The table, the free list and the counter have no lock, so they
 * belong to the thread that drives the device.
 */
#include "Runtime/GfxDevice/GeometryJobs.h"

#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"

#include <numeric>

namespace Nuvra
{
namespace
{
constexpr uint32_t kFenceMask = 0xFFFFFFu;
constexpr size_t kReservedSlots = 128;

// Works in 64 bits so that batch totals can pass 32 bits and be checked afterwards. A multiple of
// 0, from a job without vertices, leaves the value alone.
uint64_t RoundUp(uint64_t value, uint32_t multiple)
{
    return multiple == 0 ? value : (value + multiple - 1) / multiple * multiple;
}
} // namespace

// A slot lives at a fixed address for the device's life: a running job
// reads its task through a pointer into it while the table may grow.
struct GeometryJobTasks::Slot
{
    bool m_Pending = false;
    // Set only once a mapping has succeeded, so a non-null buffer here means that Finish has to
    // end a write on it.
    GfxBuffer* m_IndexBuffer = nullptr;
    uint32_t m_IndexSize = 0;
    GfxBuffer* m_VertexBuffer = nullptr;
    uint32_t m_VertexSize = 0;
    JobFence m_JobFence;
    // A dynamic-buffer batch is released through its first job's slot.
    bool m_HasChunk = false;
    DynamicVBOChunkHandle m_Chunk;
    uint32_t m_ChunkVertices = 0;
    uint32_t m_ChunkIndices = 0;
    // What the job runs.
    GeometryJobFunction m_Function = nullptr;
    // Both pointers belong to the caller and are read when the job runs, so what they point to has
    // to live until the fence is ended.
    GeometryJobOutput* m_Output = nullptr;
    void* m_JobData = nullptr;

    static void Run(void* slot)
    {
        Slot& self = *static_cast<Slot*>(slot);
        // A job scheduled without an output record still gets a valid reference, to a shared
        // record with null pointers and zero sizes.
        static const GeometryJobOutput kNone;
        self.m_Function(self.m_Output != nullptr ? *self.m_Output : kNone, self.m_JobData);
    }
};

GeometryJobTasks::GeometryJobTasks(GfxDevice& device)
    : m_Device(device), m_Slots(kMemGfxDevice), m_FreeFences(kMemGfxDevice)
{
    m_Slots.reserve(kReservedSlots);
}

GeometryJobTasks::~GeometryJobTasks()
{
    // Running jobs hold pointers into the slots, so they have to finish before the slots are
    // deleted.
    EndAll();
    for (Slot* slot : m_Slots)
        NUVRA_DELETE(slot, kMemGfxDevice);
}

GeometryJobFence GeometryJobTasks::AllocateFence()
{
    // Ended fences are reused first, the latest one first, which keeps the slot table small. Fresh
    // numbers run from 1 to 0xFFFFFF.
    if (!m_FreeFences.empty())
    {
        const GeometryJobFence fence = m_FreeFences.back();
        m_FreeFences.pop_back();
        return fence;
    }
    if (m_NextFence > kFenceMask)
        return 0;
    return m_NextFence++;
}

// Returns null for fence 0, and for an index past the table unless create is set. Creating fills
// the table up to the index: fence 5 on an empty table makes six slots, of which slot 0 is never
// used.
GeometryJobTasks::Slot* GeometryJobTasks::GetSlot(GeometryJobFence fence, bool create)
{
    const uint32_t index = fence & kFenceMask;
    if (index == 0)
        return nullptr;
    if (index >= m_Slots.size())
    {
        if (!create)
            return nullptr;
        while (m_Slots.size() <= index)
            m_Slots.push_back(NUVRA_NEW(Slot, kMemGfxDevice)());
    }
    return m_Slots[index];
}

bool GeometryJobTasks::IsPending(GeometryJobFence fence) const
{
    const uint32_t index = fence & kFenceMask;
    return index != 0 && index < m_Slots.size() && m_Slots[index]->m_Pending;
}

void GeometryJobTasks::Schedule(GeometryJobFunction function, GeometryJobData* jobs, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        GeometryJobData& job = jobs[i];
        Slot* slot = GetSlot(job.m_Fence, true);
        // A pending slot must not be overwritten, as its job may be running and its mapped buffers
        // are recorded nowhere else.
        if (slot == nullptr || slot->m_Pending)
        {
            // No fence to wait on (or one still in use): run it now so that
            // its geometry is complete when the caller ends it.
            GeometryJobOutput none;
            function(job.m_Output != nullptr ? *job.m_Output : none, job.m_JobData);
            continue;
        }
        // A mapping that fails leaves the job a null pointer for that buffer.
        auto map = [this](GfxBuffer* buffer, uint32_t offset, uint32_t size, GfxBuffer*& mapped,
                          uint32_t& mappedSize, void*& memory, uint32_t& memorySize) {
            if (buffer == nullptr)
                return;
            void* pointer = m_Device.BeginBufferWrite(buffer, offset, size);
            if (pointer == nullptr)
                return;
            mapped = buffer;
            mappedSize = size;
            memory = pointer;
            memorySize = size;
        };
        // When the caller gives no record, the mapped pointers land in this local one, but the
        // slot still notes the buffers so that they are unmapped later.
        GeometryJobOutput ignored;
        GeometryJobOutput& output = job.m_Output != nullptr ? *job.m_Output : ignored;
        map(job.m_IndexBuffer, job.m_IndexOffset, job.m_IndexSize, slot->m_IndexBuffer, slot->m_IndexSize,
            output.m_IndexMemory, output.m_IndexSize);
        map(job.m_VertexBuffer, job.m_VertexOffset, job.m_VertexSize, slot->m_VertexBuffer, slot->m_VertexSize,
            output.m_VertexMemory, output.m_VertexSize);
        slot->m_Function = function;
        slot->m_Output = job.m_Output;
        slot->m_JobData = job.m_JobData;
        // Everything the job or Finish reads is in the slot before ScheduleJob, because a worker
        // may start at once.
        slot->m_Pending = true;
        ScheduleJob(slot->m_JobFence, &Slot::Run, slot);
    }
}

void GeometryJobTasks::ScheduleDynamicVBO(GeometryJobFunction function, GeometryJobData* jobs, int32_t count,
                                          GfxPrimitiveType topology, DynamicVBOChunkHandle& chunk)
{
    if (count <= 0)
        return;
    uint32_t stride = 1;
    for (int32_t i = 0; i < count; ++i)
    {
        // Strides of 0 are left out because their least common multiple would be 0 and the
        // division below needs a nonzero stride. Strides 12 and 16 give 48.
        if (jobs[i].m_VertexStride != 0)
            stride = std::lcm(stride, jobs[i].m_VertexStride);
    }
    uint64_t vertexBytes = 0;
    uint64_t indexCount = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // Three vertices of 12 bytes end at 36; a second job with two of 16 bytes starts at 48 and
        // ends at 80. With a common stride of 48 the chunk then needs 2 vertices.
        vertexBytes = RoundUp(vertexBytes, jobs[i].m_VertexStride) +
                      uint64_t{jobs[i].m_VertexStride} * jobs[i].m_VertexCount;
        indexCount += jobs[i].m_IndexCount;
    }
    const uint64_t vertexCount = (vertexBytes + stride - 1) / stride;
    bool haveChunk = false;
    if ((vertexCount != 0 || indexCount != 0) && vertexCount <= 0xFFFFFFFFu && indexCount <= 0xFFFFFFFFu)
    {
        haveChunk = m_Device.GetDynamicVBO().GetChunk(stride, static_cast<uint32_t>(vertexCount),
                                                      static_cast<uint32_t>(indexCount), topology, chunk);
    }
    // The first job's slot is created before Schedule runs, because the chunk has to be recorded
    // in it while it is still free.
    if (haveChunk)
        GetSlot(jobs[0].m_Fence, true);
    Slot* owner = haveChunk ? GetSlot(jobs[0].m_Fence, false) : nullptr;
    if (haveChunk && (owner == nullptr || owner->m_Pending))
        owner = nullptr;
    uint64_t vertexOffset = 0;
    uint64_t indexOffset = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        GeometryJobData& job = jobs[i];
        // Repeats the rounding of the sizing pass, so each block falls inside the space that was
        // counted. The two have to change together.
        vertexOffset = RoundUp(vertexOffset, job.m_VertexStride);
        const uint64_t bytes = uint64_t{job.m_VertexStride} * job.m_VertexCount;
        if (job.m_Output != nullptr)
        {
            const bool vertices = haveChunk && bytes != 0 && chunk.m_VertexMemory != nullptr;
            const bool indices = haveChunk && job.m_IndexCount != 0 && chunk.m_IndexMemory != nullptr;
            job.m_Output->m_VertexMemory = vertices ? static_cast<uint8_t*>(chunk.m_VertexMemory) + vertexOffset
                                                    : nullptr;
            job.m_Output->m_VertexSize = vertices ? static_cast<uint32_t>(bytes) : 0;
            // The offset counts indices and the typed pointer scales it to bytes, while the size
            // handed out is in bytes at two per index.
            job.m_Output->m_IndexMemory =
                indices ? static_cast<uint16_t*>(chunk.m_IndexMemory) + indexOffset : nullptr;
            job.m_Output->m_IndexSize = indices ? job.m_IndexCount * 2 : 0;
        }
        vertexOffset += bytes;
        indexOffset += job.m_IndexCount;
        // The chunk is the device's to map: the jobs get no buffers of their own.
        job.m_IndexBuffer = nullptr;
        job.m_VertexBuffer = nullptr;
    }
    if (owner != nullptr)
    {
        owner->m_HasChunk = true;
        owner->m_Chunk = chunk;
        owner->m_ChunkVertices = static_cast<uint32_t>(vertexCount);
        owner->m_ChunkIndices = static_cast<uint32_t>(indexCount);
    }
    // The buffers were cleared above, so the mapping step in Schedule returns early and leaves the
    // output pointers set here untouched.
    Schedule(function, jobs, count);
    if (haveChunk && owner == nullptr)
    {
        // Without a fence of its own the jobs ran at once: the chunk is
        // complete and is released now rather than left mapped.
        m_Device.GetDynamicVBO().ReleaseChunk(chunk, static_cast<uint32_t>(vertexCount),
                                              static_cast<uint32_t>(indexCount));
    }
}

void GeometryJobTasks::Finish(Slot& slot)
{
    // The wait comes before any unmapping, since the job writes through the mapped pointers until
    // it is done.
    if (!slot.m_JobFence.IsNull())
        WaitForJobFence(slot.m_JobFence);
    if (slot.m_IndexBuffer != nullptr)
        m_Device.EndBufferWrite(slot.m_IndexBuffer, slot.m_IndexSize);
    if (slot.m_VertexBuffer != nullptr)
        m_Device.EndBufferWrite(slot.m_VertexBuffer, slot.m_VertexSize);
    slot.m_IndexBuffer = nullptr;
    slot.m_VertexBuffer = nullptr;
    if (slot.m_HasChunk)
    {
        m_Device.GetDynamicVBO().ReleaseChunk(slot.m_Chunk, slot.m_ChunkVertices, slot.m_ChunkIndices);
        slot.m_HasChunk = false;
        slot.m_Chunk = DynamicVBOChunkHandle();
        slot.m_ChunkVertices = 0;
        slot.m_ChunkIndices = 0;
    }
    // Cleared last, when the slot holds no mapping or chunk and can take another job.
    slot.m_Pending = false;
}

void GeometryJobTasks::End(GeometryJobFence fence)
{
    if (!IsPending(fence))
        return;
    Finish(*m_Slots[fence & kFenceMask]);
    // Reached once per scheduled job: a second End finds the slot not pending and returns, so a
    // fence cannot enter the free list twice.
    m_FreeFences.push_back(fence & kFenceMask);
}

void GeometryJobTasks::EndAll()
{
    for (Slot* slot : m_Slots)
    {
        if (slot->m_Pending || slot->m_HasChunk)
            Finish(*slot);
    }
    // Numbering restarts at 1, so the free list has to be emptied or a number could be handed out
    // twice. Fences taken before this call are void, as the same numbers will be issued again.
    m_FreeFences.clear();
    m_NextFence = 1;
}
} // namespace Nuvra
