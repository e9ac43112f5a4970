#pragma once
// ParallelSort: the render loops' sort. An introspective quicksort that
// keeps the larger side of each partition on the calling thread and hands
// the smaller side (at least 32 elements) to one of at most four jobs; a
// spent depth budget falls back to heap sort. Every scan of a partition is
// bounded by its range, so a comparator that is not a strict weak order
// (NaN distances, an always-true answer) reorders elements but never reads
// or writes outside them.
//
//   JobFence fence;
//   ScheduleParallelSort(fence, records, count, OpaqueLess{...});
//   ...                                      // other work
//   WaitForJobFence(fence);                  // now records is sorted
//
// The elements and the comparator's data must not change until the fence
// is done; jobs and the caller sort disjoint ranges.

#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <thread>
#include <utility>

namespace Nuvra
{
constexpr int kParallelSortMaxJobs = 4;
constexpr ptrdiff_t kParallelSortJobMinimum = 32;

// The number of jobs a sort of count elements may use: 0 below 64, 4 from 512.
inline int ParallelSortJobLimit(size_t count)
{
    if (count < 2)
        return 0;
    const int log2 = static_cast<int>(std::bit_width(count)) - 1;
    return std::clamp(log2 - 5, 0, kParallelSortMaxJobs);
}

template <class T, class Less> struct ParallelSortJobs
{
    struct Slot
    {
        ParallelSortJobs* m_Jobs = nullptr;
        T* m_First = nullptr;
        T* m_End = nullptr;
        ptrdiff_t m_Budget = 0;
        JobFence m_Fence;
        std::atomic<bool> m_Scheduled{false};
    };

    ParallelSortJobs(const Less& less, int limit) : m_Less(less), m_SlotLimit(limit) {}

    Slot m_Slots[kParallelSortMaxJobs];
    std::atomic<int> m_SlotCounter{-1};
    Less m_Less;
    int m_SlotLimit;
    // Where the finishing job writes how many jobs the sort used, or null.
    int* m_JobsUsedOut = nullptr;
};

namespace ParallelSortDetail
{
template <class T, class Less> void SortThree(T* a, T* b, T* c, const Less& less)
{
    if (less(*b, *a))
        std::swap(*a, *b);
    if (less(*c, *b))
    {
        std::swap(*b, *c);
        if (less(*b, *a))
            std::swap(*a, *b);
    }
}

template <class T, class Less> void InsertionSort(T* first, T* end, const Less& less)
{
    for (T* i = first + 1; i < end; ++i)
    {
        T value = std::move(*i);
        T* j = i;
        for (; j > first && less(value, *(j - 1)); --j)
            *j = std::move(*(j - 1));
        *j = std::move(value);
    }
}

template <class T, class Less> void HeapSort(T* first, T* end, const Less& less)
{
    std::make_heap(first, end, less);
    std::sort_heap(first, end, less);
}

// The pivot's final place; [first, end) holds at least three elements.
template <class T, class Less> T* Partition(T* first, T* end, const Less& less)
{
    const ptrdiff_t n = end - first;
    T* last = end - 1;
    T* mid = first + (n - 1) / 2;
    if (n > 65)
    {
        const ptrdiff_t s = (n - 1) / 8;
        SortThree(first, first + s, first + 2 * s, less);
        SortThree(mid - s, mid, mid + s, less);
        SortThree(last - 2 * s, last - s, last, less);
        SortThree(first + s, mid, last - s, less);
    }
    else
        SortThree(first, mid, last, less);
    std::swap(*mid, *last);
    T* i = first;
    T* j = last - 1;
    for (;;)
    {
        // Both scans stop at the range whatever the comparator answers.
        while (i < last && less(*i, *last))
            ++i;
        while (j > i && less(*last, *j))
            --j;
        if (i >= j)
            break;
        std::swap(*i, *j);
        ++i;
        --j;
    }
    std::swap(*i, *last);
    return i;
}

template <class T, class Less> void RunSlot(void* userData);

template <class T, class Less> void Sort(ParallelSortJobs<T, Less>& jobs, T* first, T* end, ptrdiff_t budget)
{
    const Less& less = jobs.m_Less;
    while (end - first > 31 && budget > 0)
    {
        T* pivot = Partition(first, end, less);
        budget = budget / 4 + budget / 2;
        T* leftEnd = pivot;
        T* rightFirst = pivot + 1;
        // The smaller side goes away; on a tie the left side stays.
        T *awayFirst, *awayEnd;
        if (leftEnd - first >= end - rightFirst)
        {
            awayFirst = rightFirst;
            awayEnd = end;
            end = leftEnd;
        }
        else
        {
            awayFirst = first;
            awayEnd = leftEnd;
            first = rightFirst;
        }
        bool handedOff = false;
        if (awayEnd - awayFirst >= kParallelSortJobMinimum && jobs.m_SlotLimit > 0)
        {
            const int index = jobs.m_SlotCounter.fetch_add(1, std::memory_order_acq_rel) + 1;
            if (index < jobs.m_SlotLimit)
            {
                auto& slot = jobs.m_Slots[index];
                slot.m_Jobs = &jobs;
                slot.m_First = awayFirst;
                slot.m_End = awayEnd;
                slot.m_Budget = budget;
                ScheduleJob(slot.m_Fence, &RunSlot<T, Less>, &slot);
                slot.m_Scheduled.store(true, std::memory_order_release);
                handedOff = true;
            }
            else
                jobs.m_SlotCounter.store(jobs.m_SlotLimit, std::memory_order_release);
        }
        if (!handedOff)
            Sort(jobs, awayFirst, awayEnd, budget);
    }
    if (end - first > 31)
        HeapSort(first, end, less);
    else if (end - first >= 2)
        InsertionSort(first, end, less);
}

template <class T, class Less> void RunSlot(void* userData)
{
    auto& slot = *static_cast<typename ParallelSortJobs<T, Less>::Slot*>(userData);
    Sort(*slot.m_Jobs, slot.m_First, slot.m_End, slot.m_Budget);
}

// Waits for every used slot and frees the record. A slot is only ever
// claimed by the caller or by the job of a lower slot, so once slot i is
// done every slot it claimed shows in the counter.
template <class T, class Less> void Finish(void* userData)
{
    auto* jobs = static_cast<ParallelSortJobs<T, Less>*>(userData);
    int used = 0;
    for (int i = 0; i < std::min(jobs->m_SlotCounter.load(std::memory_order_acquire) + 1, jobs->m_SlotLimit); ++i)
    {
        auto& slot = jobs->m_Slots[i];
        while (!slot.m_Scheduled.load(std::memory_order_acquire))
            std::this_thread::yield();
        WaitForJobFence(slot.m_Fence);
        ++used;
    }
    if (jobs->m_JobsUsedOut != nullptr)
        *jobs->m_JobsUsedOut = used;
    NUVRA_DELETE(jobs, kMemRenderer);
}
} // namespace ParallelSortDetail

// Sorts [first, end) on the calling thread, handing sub-ranges to jobs of jobs.
template <class T, class Less> void ParallelSort(ParallelSortJobs<T, Less>& jobs, T* first, T* end, ptrdiff_t budget)
{
    ParallelSortDetail::Sort(jobs, first, end, budget);
}

// Sorts count elements with budget count on the calling thread and
// schedules on fence the job that waits for the sort's jobs and frees its
// record; jobsUsed (optional) receives their number before the fence is done.
template <class T, class Less>
void ScheduleParallelSort(JobFence& fence, T* elements, size_t count, const Less& less, int* jobsUsed = nullptr)
{
    using Jobs = ParallelSortJobs<T, Less>;
    Jobs* jobs = NUVRA_NEW(Jobs, kMemRenderer)(less, ParallelSortJobLimit(count));
    jobs->m_JobsUsedOut = jobsUsed;
    ParallelSortDetail::Sort(*jobs, elements, elements + count, static_cast<ptrdiff_t>(count));
    ScheduleJob(fence, &ParallelSortDetail::Finish<T, Less>, jobs);
}
} // namespace Nuvra
