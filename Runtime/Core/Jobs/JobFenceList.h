#pragma once
// JobFenceList: lets one fence stand for several for-each groups.
//
//   JobFenceList::Holder holder;
//   JobFenceList::Begin(holder, 3);
//   JobFenceList::AddJobForEach(holder, CullA, &a, countA, JobFence{}, nullptr);
//   JobFenceList::AddJobForEach(holder, CullB, &b, countB, JobFence{}, nullptr);
//   JobFenceList::End(holder);
//   WaitForJobFence(holder.m_Fence);          // all groups are done
//
// End schedules one job that waits for every listed fence and then frees the
// list (temporary job memory, so it may be freed on a worker).

#include "Runtime/Core/Jobs/JobQueue.h"

#include <cstdint>

namespace Nuvra
{
class alignas(16) JobFenceList
{
public:
    // The caller's handle: the fence that stands for the list once it is
    // ended, and the open list between Begin and End.
    struct Holder
    {
        JobFence m_Fence;
        JobFenceList* m_List = nullptr;
    };

    // Waits out the holder's fence, then opens a list of `capacity` fences
    // (none for a capacity of 0).
    static void Begin(Holder& holder, int capacity);
    // Schedules a for-each group and lists its fence. Without room in the
    // list the group is waited out at once (an error is logged), so End's
    // fence still covers its work.
    static void AddJobForEach(Holder& holder, JobForEachFunction function, void* userData, unsigned count,
                              const JobFence& dependsOn, JobFunction combineFunction,
                              uint32_t flags = kJobScheduleDefault);
    // Closes the list; the holder's fence then stands for every listed group.
    static void End(Holder& holder, uint32_t flags = kJobScheduleDefault);

private:
    JobFenceList(int capacity) : m_Capacity(capacity) {}
    JobFence* Fences() { return reinterpret_cast<JobFence*>(this + 1); }
    static void WaitForAllAndFree(void* list);

    int m_Capacity;
    int m_Count = 0;
    bool m_IsClosed = false;
    // The fences follow the record.
};
} // namespace Nuvra
