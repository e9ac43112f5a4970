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
    // CallDelayed with the after-update mode of the next frame and no delay
    // (a coroutine's yield of null), without the general record. A call
    // made by a running callback for that callback's own object keeps the
    // pass's look-up of the object, so that it is not looked up again
    // unless something leaves the instance-ID map meanwhile.
    void CallNextFrame(DelayedCallback callback, int32_t objectInstanceID, void* userData,
                       DelayedCallCleanup cleanup);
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
    // order holds them without a tree insert and erase per call, in a record
    // of their own: no repeat, and no creation stamp, since the entries a
    // pass's callbacks append lie past the end it read at its start. Removed
    // entries are marked (no callback); those before the first live one are
    // passed over and the array compacted now and then, once no walk runs.
    struct NextFrameCall
    {
        double m_Time;
        uint64_t m_Sequence;
        void* m_UserData;
        DelayedCallback m_Callback;
        DelayedCallCleanup m_Cleanup;
        // The object found under m_Object while the object free count was
        // m_KeptAt; null when none was kept.
        Object* m_Kept;
        uint64_t m_KeptAt;
        int32_t m_Object;
        int32_t m_Frame;
        int32_t m_Mode;
    };
    using NextFrameCalls = std::vector<NextFrameCall, STLAllocator<NextFrameCall, kMemManager>>;

    template <class Matches> void CancelMatching(const Matches& matches);
    // Visits the records of both containers in the order they run in:
    // by due time, equal times in creation order; marked entries skipped.
    template <class OnRecord, class OnNextFrame>
    static void VisitInOrder(Container& records, NextFrameCalls& nextFrame, size_t firstEntry,
                             const OnRecord& onRecord, const OnNextFrame& onNextFrame);
    // Erases the record, first moving the walk's next position past it.
    void Remove(Iterator record);
    void MarkRemoved(NextFrameCall& entry);
    // Whether a call due at time may join the array without breaking its due-time order.
    bool FitsNextFrameCalls(double time) const
    {
        return m_NextFrameCalls.empty() || m_NextFrameCalls.back().m_Time <= time;
    }
    void CallNextFrameInTree(DelayedCallback callback, int32_t objectInstanceID, void* userData,
                             DelayedCallCleanup cleanup);
    void AppendNextFrameCall(double time, int32_t frame, uint64_t sequence, DelayedCallback callback,
                             int32_t objectInstanceID, void* userData, DelayedCallCleanup cleanup, int32_t mode);
    // The object of a due entry: its kept look-up while the map's erase
    // count is still the one it was kept at, else the map's answer.
    static Object* FindCallObject(const NextFrameCall& entry, uint64_t eraseCount);
    // Runs a due entry: its callback when its object is there, then its clean-up.
    void RunNextFrameCall(NextFrameCall& entry);
    // Ends a pass: the array's new start, and a sweep when one is owed.
    void FinishPass(size_t firstLive);
    // Runs a callback with its object as the running one (see m_RunningObject).
    void RunCallback(DelayedCallback callback, Object* object, int32_t instanceID, uint64_t foundAt, void* userData);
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
    // The object of the callback running now and the object free count when
    // it was found: next-frame calls made for it start with that look-up.
    int32_t m_RunningObjectID = 0;
    Object* m_RunningObject = nullptr;
    uint64_t m_RunningFoundAt = 0;
};

// The manager at its manager-table index; it must be there.
DelayedCallManager& GetDelayedCallManager();
} // namespace Nuvra
