#include "Runtime/Objects/DelayedCallManager.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/ObjectFreeCount.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <utility>

namespace Nuvra
{
namespace
{
constexpr const char* kNonFiniteCallMessage =
    "Delayed call refused: its delay or repeat rate is not a finite number.";

// The clock value a call's delay is added to.
double BaseTimeForMode(const TimeManagerInterface& time, int32_t mode)
{
    const bool fixed = (mode & kRunFixedFrameRate) != 0;
    const bool dynamic = (mode & kRunDynamicFrameRate) != 0;
    if (fixed && dynamic)
        return std::min(time.GetFixedTime(), time.GetFrameTime());
    if (fixed)
        return time.GetFixedTime();
    if (dynamic)
        return time.GetFrameTime();
    return time.GetActiveTime();
}

// A clean-up owed by a cancelled call, run once the walk is over.
struct PendingCleanup
{
    DelayedCallCleanup m_Cleanup;
    void* m_UserData;
};
} // namespace

DelayedCallManager::DelayedCallManager(MemLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Next(m_Records.end())
{
}

DelayedCallManager::~DelayedCallManager() = default;

Object* DelayedCallManager::FindLoadedObject(int32_t instanceID)
{
    // Loaded objects only: a due call never starts a load.
    return instanceID != 0 ? FindInObjectIDMap(instanceID) : nullptr;
}

inline void DelayedCallManager::AppendNextFrameCall(double time, int32_t frame, uint64_t sequence,
                                                    DelayedCallback callback, int32_t objectInstanceID,
                                                    void* userData, DelayedCallCleanup cleanup, int32_t mode)
{
    // The running callback's object was found by this pass: a call for the
    // same object starts with that look-up. The entry is built in place and
    // never moved by a pass that runs the entries before it.
    Object* const kept = objectInstanceID != 0 && objectInstanceID == m_RunningObjectID ? m_RunningObject : nullptr;
    m_NextFrameCalls.push_back(NextFrameCall{time, sequence, userData, callback, cleanup, kept, m_RunningFoundAt,
                                             objectInstanceID, frame, mode});
}

void DelayedCallManager::CallDelayed(DelayedCallback callback, int32_t objectInstanceID, void* userData,
                                     DelayedCallCleanup cleanup, int32_t mode, float delay, float repeatRate)
{
    assert(IsMainThread());
    const TimeManagerInterface& time = GetTimeManagerInterface();
    DelayedCall call;
    call.m_Time = BaseTimeForMode(time, mode) + static_cast<double>(delay);
    // A NaN due time would break the ordering of the whole queue, and an
    // infinite one turns NaN once a repeat rate is added; neither is a time.
    if (!std::isfinite(call.m_Time) || !std::isfinite(repeatRate))
    {
        ErrorStringObject(kNonFiniteCallMessage, objectInstanceID);
        if (cleanup != nullptr)
            cleanup(userData);
        return;
    }
    const int32_t frame = (mode & kWaitForNextFrame) != 0 ? time.GetFrameCount() + 1 : DelayedCall::kAnyFrame;
    const uint64_t sequence = ++m_Sequence;
    // The fields are written into the record where it stays: a copy of a
    // record just built field by field stalls on its own stores.
    auto fill = [&](DelayedCall& record) {
        record.m_Time = call.m_Time;
        record.m_Frame = frame;
        record.m_RepeatRate = repeatRate;
        record.m_Repeat = repeatRate != 0.0f;
        record.m_UserData = userData;
        record.m_Callback = callback;
        record.m_Cleanup = cleanup;
        record.m_Object = objectInstanceID;
        record.m_Mode = mode;
        record.m_TimeStamp = m_UpdateCounter;
        record.m_Sequence = sequence;
    };
    // The array stays in due-time order: a call due before its last entry
    // (the clock set back) goes to the tree.
    if ((mode & kWaitForNextFrame) != 0 && delay == 0.0f && repeatRate == 0.0f &&
        FitsNextFrameCalls(call.m_Time))
    {
        AppendNextFrameCall(call.m_Time, frame, sequence, callback, objectInstanceID, userData, cleanup, mode);
        return;
    }
    if (m_SpareNodeCount == 0)
    {
        fill(call);
        m_Records.insert(call);
        return;
    }
    // A node insert lands, as a value insert does, after the calls of equal time.
    Container::node_type node = std::move(m_SpareNodes[--m_SpareNodeCount]);
    fill(node.value());
    m_Records.insert(std::move(node));
}

void DelayedCallManager::CallNextFrame(DelayedCallback callback, int32_t objectInstanceID, void* userData,
                                       DelayedCallCleanup cleanup)
{
    assert(IsMainThread());
    const TimeManagerInterface& time = GetTimeManagerInterface();
    const double due = time.GetFrameTime();
    // A clock that is not a number, or one set back behind the array's last
    // entry, takes the general path, which refuses the one and orders the other.
    if (__builtin_expect(!std::isfinite(due) || !FitsNextFrameCalls(due), 0))
    {
        CallNextFrameInTree(callback, objectInstanceID, userData, cleanup);
        return;
    }
    AppendNextFrameCall(due, time.GetFrameCount() + 1, ++m_Sequence, callback, objectInstanceID, userData, cleanup,
                        kRunDynamicFrameRate | kWaitForNextFrame);
}

// Out of line: kept apart, the common path above saves no registers for it.
__attribute__((noinline, cold)) void DelayedCallManager::CallNextFrameInTree(DelayedCallback callback,
                                                                            int32_t objectInstanceID, void* userData,
                                                                            DelayedCallCleanup cleanup)
{
    CallDelayed(callback, objectInstanceID, userData, cleanup, kRunDynamicFrameRate | kWaitForNextFrame, 0.0f, 0.0f);
}

Object* DelayedCallManager::FindCallObject(const NextFrameCall& entry, uint64_t eraseCount)
{
    if (entry.m_Kept != nullptr && entry.m_KeptAt == eraseCount)
        return entry.m_Kept;
    return FindLoadedObject(entry.m_Object);
}

void DelayedCallManager::RunCallback(DelayedCallback callback, Object* object, int32_t instanceID, uint64_t foundAt,
                                     void* userData)
{
    m_RunningObjectID = instanceID;
    m_RunningObject = object;
    m_RunningFoundAt = foundAt;
    callback(object, userData);
    m_RunningObjectID = 0;
    m_RunningObject = nullptr;
}

namespace
{
template <class A, class B> bool RunsBefore(const A& a, const B& b)
{
    return a.m_Time < b.m_Time || (a.m_Time == b.m_Time && a.m_Sequence < b.m_Sequence);
}

template <class Call> bool IsMarked(const Call& entry)
{
    return entry.m_Callback == nullptr;
}
} // namespace

template <class OnRecord, class OnNextFrame>
void DelayedCallManager::VisitInOrder(Container& records, NextFrameCalls& nextFrame, size_t firstEntry,
                                      const OnRecord& onRecord, const OnNextFrame& onNextFrame)
{
    Iterator record = records.begin();
    size_t index = firstEntry;
    while (record != records.end() || index < nextFrame.size())
    {
        if (record != records.end() && (index == nextFrame.size() || RunsBefore(*record, nextFrame[index])))
        {
            const Iterator next = std::next(record);
            onRecord(record);
            record = next;
        }
        else if (NextFrameCall& entry = nextFrame[index++]; !IsMarked(entry))
            onNextFrame(entry);
    }
}

void DelayedCallManager::Remove(Iterator record)
{
    if (m_Next == record)
        ++m_Next;
    Container::node_type node = m_Records.extract(record);
    if (m_SpareNodeCount < kSpareNodeCount)
        m_SpareNodes[m_SpareNodeCount++] = std::move(node);
}

void DelayedCallManager::MarkRemoved(NextFrameCall& entry)
{
    entry.m_Callback = nullptr;
    entry.m_Cleanup = nullptr;
    ++m_MarkedNextFrameCalls;
}

void DelayedCallManager::SweepNextFrameCalls()
{
    if (m_Walking || m_MarkedNextFrameCalls == 0)
        return;
    const size_t size = m_NextFrameCalls.size();
    if (m_MarkedNextFrameCalls == size)
    {
        m_NextFrameCalls.clear();
        m_MarkedNextFrameCalls = 0;
        m_FirstNextFrameCall = 0;
        return;
    }
    // Run entries are passed over rather than erased each frame; the array
    // is compacted once they are the larger part of it.
    const NextFrameCall* entries = m_NextFrameCalls.data();
    size_t first = m_FirstNextFrameCall;
    while (first < size && IsMarked(entries[first]))
        ++first;
    m_FirstNextFrameCall = first;
    if (m_MarkedNextFrameCalls >= kNextFrameSweepCount && m_MarkedNextFrameCalls * 2 >= size)
    {
        // Usually every marked entry leads the array, and one move closes the gap.
        if (first == m_MarkedNextFrameCalls)
            m_NextFrameCalls.erase(m_NextFrameCalls.begin(), m_NextFrameCalls.begin() + static_cast<std::ptrdiff_t>(first));
        else
            std::erase_if(m_NextFrameCalls, [](const NextFrameCall& entry) { return IsMarked(entry); });
        m_MarkedNextFrameCalls = 0;
        m_FirstNextFrameCall = 0;
    }
}

inline void DelayedCallManager::RunNextFrameCall(NextFrameCall& entry)
{
    const DelayedCallback callback = entry.m_Callback;
    const DelayedCallCleanup cleanup = entry.m_Cleanup;
    void* const userData = entry.m_UserData;
    const int32_t instanceID = entry.m_Object;
    const uint64_t eraseCount = GetObjectFreeCount();
    Object* object = FindCallObject(entry, eraseCount);
    // Marked before the callback, which may append to the array and move it.
    MarkRemoved(entry);
    if (object != nullptr)
        RunCallback(callback, object, instanceID, eraseCount, userData);
    if (cleanup != nullptr)
        cleanup(userData);
}

inline void DelayedCallManager::FinishPass(size_t firstLive)
{
    m_Walking = false;
    m_FirstNextFrameCall = firstLive;
    if (m_MarkedNextFrameCalls >= kNextFrameSweepCount || m_MarkedNextFrameCalls == m_NextFrameCalls.size())
        SweepNextFrameCalls();
}

void DelayedCallManager::Update(int32_t passMask)
{
    assert(IsMainThread());
    const TimeManagerInterface& time = GetTimeManagerInterface();
    const double now = time.GetActiveTime();
    const int32_t frame = time.GetFrameCount();
    ++m_UpdateCounter;

    // Two sorted sequences walked as one. The tree's position is m_Next
    // throughout, so a callback cancelling it (from either side) moves it on.
    // Entries that this pass's callbacks append lie past entryEnd and wait
    // for the next pass, as records carrying this pass's counter do.
    // firstLive follows the walk while everything before it is marked, so
    // that the pass itself moves the array's start past the entries it ran.
    m_Walking = true;
    m_Next = m_Records.begin();
    const size_t entryEnd = m_NextFrameCalls.size();
    size_t index = m_FirstNextFrameCall;
    size_t firstLive = index;
    // No record due now means none runs in this pass: the records its
    // callbacks add carry its counter, and only a record that runs moves on
    // to a later time. The array alone is walked then, in its own loop.
    if (m_Next == m_Records.end() || m_Next->m_Time > now)
    {
        m_Next = m_Records.end();
        bool leading = true;
        for (; index < entryEnd; ++index)
        {
            NextFrameCall& entry = m_NextFrameCalls[index];
            if (!IsMarked(entry))
            {
                if (entry.m_Time > now)
                    break;
                if ((entry.m_Mode & passMask) == 0 || entry.m_Frame > frame)
                {
                    leading = false;
                    continue;
                }
                RunNextFrameCall(entry);
            }
            if (leading)
                firstLive = index + 1;
        }
        FinishPass(firstLive);
        return;
    }
    for (;;)
    {
        const bool leading = firstLive == index;
        while (index < entryEnd && IsMarked(m_NextFrameCalls[index]))
            ++index;
        if (leading)
            firstLive = index;
        const bool recordDue = m_Next != m_Records.end() && m_Next->m_Time <= now;
        const bool entryDue = index < entryEnd && m_NextFrameCalls[index].m_Time <= now;
        if (!recordDue && !entryDue)
            break;
        if (entryDue && (!recordDue || !RunsBefore(*m_Next, m_NextFrameCalls[index])))
        {
            NextFrameCall& entry = m_NextFrameCalls[index++];
            if ((entry.m_Mode & passMask) == 0 || entry.m_Frame > frame)
                continue;
            RunNextFrameCall(entry);
            if (firstLive == index - 1)
                firstLive = index;
            continue;
        }
        const Iterator record = m_Next;
        ++m_Next;
        // Calls created during this pass carry this pass's counter and wait.
        if ((record->m_Mode & passMask) == 0 || record->m_TimeStamp == m_UpdateCounter || record->m_Frame > frame)
            continue;
        const DelayedCall call = *record;
        const uint64_t eraseCount = GetObjectFreeCount();
        Object* object = FindLoadedObject(call.m_Object);
        if (object != nullptr && call.m_Repeat)
        {
            // The record moves to its next time in its own tree node (no
            // allocation) and keeps its old time stamp: it may run again in
            // this pass when it lands at or after the next position and is
            // due. The walk's next position is another record.
            auto node = m_Records.extract(record);
            node.value().m_Time += call.m_RepeatRate;
            node.value().m_Sequence = ++m_Sequence;
            if ((call.m_Mode & kWaitForNextFrame) != 0)
                node.value().m_Frame = frame + 1;
            m_Records.insert(std::move(node));
            RunCallback(call.m_Callback, object, call.m_Object, eraseCount, call.m_UserData);
            continue;
        }
        Remove(record);
        if (object != nullptr)
            RunCallback(call.m_Callback, object, call.m_Object, eraseCount, call.m_UserData);
        if (call.m_Cleanup != nullptr)
            call.m_Cleanup(call.m_UserData);
    }
    m_Next = m_Records.end();
    FinishPass(firstLive);
}



template <class Matches> void DelayedCallManager::CancelMatching(const Matches& matches)
{
    assert(IsMainThread());
    // The clean-ups run after the walk: one that cancels calls itself cannot
    // pull the walk's next record away.
    dynamic_array<PendingCleanup> cleanups(kMemTempAlloc);
    auto take = [&](const auto& call) {
        if (call.m_Cleanup != nullptr)
            cleanups.push_back(PendingCleanup{call.m_Cleanup, call.m_UserData});
    };
    VisitInOrder(
        m_Records, m_NextFrameCalls, m_FirstNextFrameCall,
        [&](Iterator record)
        {
            if (matches(*record))
            {
                take(*record);
                Remove(record);
            }
        },
        [&](NextFrameCall& entry)
        {
            if (matches(entry))
            {
                take(entry);
                MarkRemoved(entry);
            }
        });
    SweepNextFrameCalls();
    for (const PendingCleanup& pending : cleanups)
        pending.m_Cleanup(pending.m_UserData);
}

void DelayedCallManager::CancelCallDelayed(int32_t objectInstanceID, DelayedCallback callback,
                                           DelayedCallPredicate predicate, void* predicateData)
{
    CancelMatching(
        [&](const auto& call)
        {
            return call.m_Object == objectInstanceID && call.m_Callback == callback &&
                   (predicate == nullptr || predicate(call.m_UserData, predicateData));
        });
}

void DelayedCallManager::CancelCallDelayedEither(int32_t objectInstanceID, DelayedCallback callbackA,
                                                 DelayedCallback callbackB)
{
    CancelMatching(
        [&](const auto& call)
        {
            return call.m_Object == objectInstanceID &&
                   (call.m_Callback == callbackA || call.m_Callback == callbackB);
        });
}

bool DelayedCallManager::HasDelayedCall(int32_t objectInstanceID, DelayedCallback callback,
                                        DelayedCallPredicate predicate, void* predicateData) const
{
    auto matches = [&](const auto& call)
    {
        return !IsMarked(call) && call.m_Object == objectInstanceID && call.m_Callback == callback &&
               (predicate == nullptr || predicate(call.m_UserData, predicateData));
    };
    return std::any_of(m_Records.begin(), m_Records.end(), matches) ||
           std::any_of(m_NextFrameCalls.begin() + static_cast<std::ptrdiff_t>(m_FirstNextFrameCall),
                       m_NextFrameCalls.end(), matches);
}

void DelayedCallManager::CleanupBeforeDestroy()
{
    // The records leave the manager before anything runs, so callbacks and
    // clean-ups that create or cancel calls meanwhile never touch the walk.
    Container records;
    NextFrameCalls nextFrame;
    records.swap(m_Records);
    nextFrame.swap(m_NextFrameCalls);
    m_Next = m_Records.end();
    const size_t firstEntry = m_FirstNextFrameCall;
    m_MarkedNextFrameCalls = 0;
    m_FirstNextFrameCall = 0;
    auto finalCall = [](const auto& call)
    {
        if ((call.m_Mode & kRunOnClearAll) != 0)
        {
            if (Object* object = FindLoadedObject(call.m_Object))
                call.m_Callback(object, call.m_UserData);
        }
        if (call.m_Cleanup != nullptr)
            call.m_Cleanup(call.m_UserData);
    };
    VisitInOrder(records, nextFrame, firstEntry, [&](Iterator record) { finalCall(*record); }, finalCall);
    records.clear();
    nextFrame.clear();
    // Calls created by those callbacks are released without running.
    Container late;
    NextFrameCalls lateNextFrame;
    late.swap(m_Records);
    lateNextFrame.swap(m_NextFrameCalls);
    m_Next = m_Records.end();
    m_MarkedNextFrameCalls = 0;
    m_FirstNextFrameCall = 0;
    auto release = [](const auto& call)
    {
        if (call.m_Cleanup != nullptr)
            call.m_Cleanup(call.m_UserData);
    };
    VisitInOrder(late, lateNextFrame, 0, [&](Iterator record) { release(*record); }, release);
    Super::CleanupBeforeDestroy();
}

DelayedCallManager& GetDelayedCallManager()
{
    GameManager* manager = GetManagerFromTable(kDelayedCallManagerIndex);
    assert(manager != nullptr);
    return *static_cast<DelayedCallManager*>(manager);
}

template <class TransferFunction> void DelayedCallManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(DelayedCallManager)
} // namespace Nuvra
