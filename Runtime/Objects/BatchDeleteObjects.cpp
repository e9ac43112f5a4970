#include "Runtime/Objects/BatchDeleteObjects.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"

#include <algorithm>
#include <cassert>

namespace Nuvra
{
namespace
{
constexpr uint32_t kStopRequest = 0;
constexpr size_t kSlotAlignment = alignof(Object*);

struct BatchDeleteThread
{
    Thread m_Thread;
    ThreadedStreamBuffer m_Stream;
};

// Made and released by the main thread while the deletion thread does not
// run; the thread reaches only m_Stream's reader side.
BatchDeleteThread* s_DeleteThread = nullptr;
// Whether a batch is open in the ring (main thread only): the ring takes
// one writer record at a time.
bool s_RingBatchOpen = false;
// Written only while the thread is stopped, so the thread's start and join
// order every access.
BatchDeleteReadHook s_ReadHook = nullptr;

void* BatchDeleteThreadLoop(void* userData)
{
    ThreadedStreamBuffer& stream = *static_cast<ThreadedStreamBuffer*>(userData);
    for (;;)
    {
        const uint32_t count = stream.ReadValueType<uint32_t>();
        if (count == kStopRequest)
        {
            stream.ReadReleaseData();
            return nullptr;
        }
        // The objects left every engine list on the main thread before the
        // batch was submitted; the stream's release and acquire hand them over.
        auto* slots = static_cast<Object* const*>(stream.GetReadDataPointer(count * sizeof(Object*), kSlotAlignment));
        if (slots != nullptr)
        {
            if (s_ReadHook != nullptr)
                s_ReadHook(count, slots);
            for (uint32_t i = 0; i < count; ++i)
                DeleteObjectMemory(slots[i]);
        }
        stream.ReadReleaseData();
    }
}

void OpenBatch(BatchDelete& batch, uint32_t capacity)
{
    batch.m_Capacity = capacity;
    batch.m_Count = 0;
    batch.m_Objects = nullptr;
    batch.m_DeleteOnMainThread = s_DeleteThread == nullptr || s_RingBatchOpen;
    if (!batch.m_DeleteOnMainThread)
    {
        ThreadedStreamBuffer& stream = s_DeleteThread->m_Stream;
        stream.WriteValueType<uint32_t>(capacity);
        batch.m_Objects = static_cast<Object**>(stream.GetWriteDataPointer(capacity * sizeof(Object*), kSlotAlignment));
        s_RingBatchOpen = batch.m_Objects != nullptr;
        batch.m_DeleteOnMainThread = batch.m_Objects == nullptr;
    }
    if (batch.m_DeleteOnMainThread)
    {
        batch.m_Objects = static_cast<Object**>(
            LabelledAlloc(capacity * sizeof(Object*), static_cast<int>(kSlotAlignment), kMemTempAlloc, 0, __FILE__, __LINE__));
        // Out of memory (reported by the memory manager): a batch without
        // slots, which refuses what is added to it.
        if (batch.m_Objects == nullptr)
            batch.m_Capacity = 0;
    }
}
} // namespace

BatchDelete CreateBatchDelete(uint32_t objectCount)
{
    assert(IsMainThread());
    BatchDelete batch;
    OpenBatch(batch, std::clamp<uint32_t>(objectCount, 1, kMaxBatchDeleteObjects));
    return batch;
}

void AddToBatchDelete(BatchDelete& batch, Object* object)
{
    if (batch.m_Count == batch.m_Capacity)
    {
        CommitBatchDelete(batch);
        OpenBatch(batch, kMaxBatchDeleteObjects);
    }
    if (batch.m_Objects == nullptr)
        return; // no memory for the batch: the object stays alive
    batch.m_Objects[batch.m_Count++] = object;
}

void CommitBatchDelete(BatchDelete& batch)
{
    assert(IsMainThread());
    if (batch.m_Objects == nullptr)
        return;
    {
        // Preparing one object can destroy another of the batch outright (a
        // component taking its own material down with it): each object is
        // looked up again by its instance ID before it is prepared, and one
        // already gone leaves its slot empty.
        dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
        instanceIDs.resize(batch.m_Count);
        for (uint32_t i = 0; i < batch.m_Count; ++i)
            instanceIDs[i] = batch.m_Objects[i] != nullptr ? batch.m_Objects[i]->GetInstanceID() : 0;
        ObjectIDMapLock lock;
        for (uint32_t i = 0; i < batch.m_Count; ++i)
        {
            if (batch.m_Objects[i] == nullptr)
                continue;
            if (FindInObjectIDMap(instanceIDs[i]) != batch.m_Objects[i])
            {
                batch.m_Objects[i] = nullptr;
                continue;
            }
            PrepareObjectForDestruction(batch.m_Objects[i]);
        }
    }
    for (uint32_t i = batch.m_Count; i < batch.m_Capacity; ++i)
        batch.m_Objects[i] = nullptr;

    if (batch.m_DeleteOnMainThread)
    {
        for (uint32_t i = 0; i < batch.m_Count; ++i)
            DeleteObjectMemory(batch.m_Objects[i]);
        LabelledFree(batch.m_Objects, kMemTempAlloc);
    }
    else
    {
        s_RingBatchOpen = false;
        s_DeleteThread->m_Stream.WriteSubmitData();
    }
    batch = BatchDelete{};
}

void StartBatchDeleteThread()
{
    assert(IsMainThread());
    if (s_DeleteThread != nullptr)
        return;
    // Without the thread (out of memory, reported) batches are deleted on the main thread.
    auto* deleteThread = NUVRA_NEW(BatchDeleteThread, kMemThread)();
    if (deleteThread == nullptr)
        return;
    if (!deleteThread->m_Stream.Create(ThreadedStreamBuffer::kModeThreaded, kBatchDeleteBufferSize))
    {
        NUVRA_DELETE(deleteThread, kMemThread);
        return;
    }
    deleteThread->m_Thread.SetName("BatchDeleteObjects");
    deleteThread->m_Thread.SetPriority(kBelowNormalPriority);
    if (!deleteThread->m_Thread.Run(&BatchDeleteThreadLoop, &deleteThread->m_Stream))
    {
        NUVRA_DELETE(deleteThread, kMemThread);
        return;
    }
    s_DeleteThread = deleteThread;
}

void StopBatchDeleteThread()
{
    assert(IsMainThread());
    if (s_DeleteThread == nullptr)
        return;
    ThreadedStreamBuffer& stream = s_DeleteThread->m_Stream;
    stream.WriteValueType<uint32_t>(kStopRequest);
    stream.WriteSubmitData();
    s_DeleteThread->m_Thread.WaitForExit(true);
    NUVRA_DELETE(s_DeleteThread, kMemThread);
    s_DeleteThread = nullptr;
}

bool IsBatchDeleteThreadRunning()
{
    return s_DeleteThread != nullptr;
}

void SetBatchDeleteReadHook(BatchDeleteReadHook hook)
{
    assert(s_DeleteThread == nullptr);
    s_ReadHook = hook;
}
} // namespace Nuvra
