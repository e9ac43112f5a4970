/*
 * Gathers the fences of several for-each groups in one allocation, a record with its fence array
 * right behind it, and replaces them with a single fence. Begin opens the list in the holder,
 * AddJobForEach fills it, and End hands it to a job that waits for each listed fence and frees the
 * memory. The holder must not be shared between threads without outside locking, since nothing
 * here guards it.
 */
#include "Runtime/Core/Jobs/JobFenceList.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <new>

namespace Nuvra
{
namespace
{
constexpr int kListAlignment = 16;
} // namespace

static_assert(sizeof(JobFenceList) % alignof(JobFence) == 0, "fences follow the record");

void JobFenceList::Begin(Holder& holder, int capacity)
{
    if (holder.m_List != nullptr)
        End(holder); // a list left open would never be freed
    WaitForJobFence(holder.m_Fence);
    // The holder then has no list: AddJobForEach waits for each group at once, and End does
    // nothing.
    if (capacity <= 0)
        return;
    const size_t size = sizeof(JobFenceList) + sizeof(JobFence) * static_cast<size_t>(capacity);
    void* const memory = NUVRA_MALLOC_ALIGNED(kMemTempJobAlloc, size, kListAlignment);
    if (memory == nullptr)
        return;
    JobFenceList* const list = new (memory) JobFenceList(capacity);
    for (int index = 0; index < capacity; ++index)
        new (&list->Fences()[index]) JobFence();
    holder.m_List = list;
}

void JobFenceList::AddJobForEach(Holder& holder, JobForEachFunction function, void* userData, unsigned count,
                                 const JobFence& dependsOn, JobFunction combineFunction, uint32_t flags)
{
    JobFenceList* const list = holder.m_List;
    if (list == nullptr || list->m_IsClosed || list->m_Count >= list->m_Capacity)
    {
        ErrorString("JobFenceList: no room for another fence; the group is waited for at once");
        JobFence fence;
        ScheduleJobForEach(fence, function, userData, count, dependsOn, combineFunction, flags);
        WaitForJobFence(fence);
        return;
    }
    JobFence& fence = list->Fences()[list->m_Count];
    ScheduleJobForEach(fence, function, userData, count, dependsOn, combineFunction, flags);
    // Raised only after scheduling, so the count covers just the slots whose fence is set.
    ++list->m_Count;
}

void JobFenceList::End(Holder& holder, uint32_t flags)
{
    JobFenceList* const list = holder.m_List;
    if (list == nullptr)
        return;
    list->m_IsClosed = true;
    holder.m_List = nullptr;
    // A copy, since the list may be freed before ScheduleJob returns. Depending on the first fence
    // keeps the closing job from starting before that group is done; the job itself waits for the
    // others.
    const JobFence first = list->m_Count > 0 ? list->Fences()[0] : JobFence{};
    ScheduleJob(holder.m_Fence, WaitForAllAndFree, list, first, flags);
}

void JobFenceList::WaitForAllAndFree(void* userData)
{
    JobFenceList* const list = static_cast<JobFenceList*>(userData);
    for (int index = 0; index < list->m_Count; ++index)
        WaitForJobFence(list->Fences()[index]);
    NUVRA_FREE(kMemTempJobAlloc, list);
}
} // namespace Nuvra
