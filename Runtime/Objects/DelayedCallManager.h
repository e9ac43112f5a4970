#pragma once
// DelayedCallManager: runs callbacks later on behalf of an engine object -
// coroutines resuming after a wait, invokes and repeating invokes, a script
// component's first Start call, destroying an object after a delay, polling
// asynchronous operations. A call is tied to its object's instance ID and
// runs only while that object exists; its mode bits (DelayedCall.h) choose
// its time base and the passes of the frame in which it may run.
//
//   DelayedCallManager& calls = GetDelayedCallManager();
//   calls.CallDelayed(&Resume, owner->GetInstanceID(), state, &FreeState,
//                     kRunDynamicFrameRate | kWaitForNextFrame, 0.5f, 0.0f);
//   calls.Update(kRunDynamicFrameRate);     // the player loop's pass after Update
//   calls.CancelCallDelayed(owner->GetInstanceID(), &Resume, nullptr, nullptr);
//
// Calls are kept ordered by due time, equal times in creation order.
// Callbacks may create and cancel calls (also the one the walk visits
// next) while a pass runs; a call created during a pass waits for the next
// one. A call whose object is gone only has its clean-up run. Main thread
// only; callbacks run synchronously inside Update.

#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Objects/DelayedCall.h"
#include "Runtime/Objects/GameManager.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace Nuvra
{
class DelayedCallManager : public GlobalGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(DelayedCallManager, GlobalGameManager)
public:
    DelayedCallManager(MemLabel label, ObjectCreationMode mode);

    // Queues a call due delay seconds from the time base its mode selects
    // (fixed-step time for 0x01, frame time for 0x02, the smaller of the two
    // for both, else the active time); a non-zero repeat rate makes it
    // repeat. A delay or repeat rate that is not a finite number is refused
    // with an error, and the clean-up (when given) releases the user data.
    void CallDelayed(DelayedCallback callback, int32_t objectInstanceID, void* userData,
                     DelayedCallCleanup cleanup, int32_t mode, float delay, float repeatRate);
    // Removes every call of the object with the callback (and, with a
    // predicate, whose user data it accepts); the clean-ups run after.
    void CancelCallDelayed(int32_t objectInstanceID, DelayedCallback callback, DelayedCallPredicate predicate,
                           void* predicateData);
    // Removes every call of the object with either callback; clean-ups as above.
    void CancelCallDelayedEither(int32_t objectInstanceID, DelayedCallback callbackA,
                                 DelayedCallback callbackB);
    // Whether a call of the object with the callback exists (and, with a
    // predicate, its user data is accepted).
    bool HasDelayedCall(int32_t objectInstanceID, DelayedCallback callback, DelayedCallPredicate predicate,
                        void* predicateData) const;

    // One pass: runs the due calls whose mode shares a bit with passMask.
    void Update(int32_t passMask);

    // Tear-down: calls with kRunOnClearAll run one last time for a live
    // object, every clean-up runs, then the manager leaves the table.
    void CleanupBeforeDestroy() override;

protected:
    // Frees the pending calls without running anything.
    ~DelayedCallManager() override;

private:
    struct EarlierTime
    {
        bool operator()(const DelayedCall& a, const DelayedCall& b) const { return a.m_Time < b.m_Time; }
    };
    // A multiset inserts at the end of the range of equal keys, which keeps
    // calls of equal time in creation order. Due times are always finite
    // (CallDelayed refuses the others), so the ordering is a strict weak one.
    using Container = std::multiset<DelayedCall, EarlierTime, STLAllocator<DelayedCall, kMemManager>>;
    using Iterator = Container::iterator;
    // Single next-frame calls without a delay (a coroutine's yield of null)
    // are made and run once a frame each; an array appended in due-time
    // order holds them without a tree insert and erase per call. Removed
    // entries are marked (no callback); those before the first live one are
    // passed over and the array compacted now and then, once no walk runs.
    using NextFrameCalls = std::vector<DelayedCall, STLAllocator<DelayedCall, kMemManager>>;

    template <class Matches> void CancelMatching(const Matches& matches);
    // Visits the records of both containers in the order they run in:
    // by due time, equal times in creation order; marked entries skipped.
    template <class OnRecord, class OnNextFrame>
    static void VisitInOrder(Container& records, NextFrameCalls& nextFrame, size_t firstEntry,
                             const OnRecord& onRecord, const OnNextFrame& onNextFrame);
    // Erases the record, first moving the walk's next position past it.
    void Remove(Iterator record);
    void MarkRemoved(DelayedCall& entry);
    void SweepNextFrameCalls();
    static Object* FindLoadedObject(int32_t instanceID);

    Container m_Records;
    // The record the running pass visits next; end() between passes.
    Iterator m_Next;
    NextFrameCalls m_NextFrameCalls;
    // Marked entries in the array, and the index before which all are marked.
    size_t m_MarkedNextFrameCalls = 0;
    size_t m_FirstNextFrameCall = 0;
    static constexpr size_t kNextFrameSweepCount = 32;
    bool m_Walking = false;
    uint64_t m_Sequence = 0;
    // Tree nodes of removed records, reused by the next calls: a coroutine
    // that yields every frame removes and adds one record a frame, and
    // without these each frame pays an allocation and a free.
    static constexpr int kSpareNodeCount = 64;
    Container::node_type m_SpareNodes[kSpareNodeCount];
    int m_SpareNodeCount = 0;
    int32_t m_UpdateCounter = 0;
};

// The manager at its manager-table index; it must be there.
DelayedCallManager& GetDelayedCallManager();
} // namespace Nuvra
