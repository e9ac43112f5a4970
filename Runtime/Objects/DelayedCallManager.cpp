#include "Runtime/Objects/DelayedCallManager.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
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
    // (the clock set back) goes to the tree. The entry is built in place
    // and never moved by a pass that runs the entries before it.
    if ((mode & kWaitForNextFrame) != 0 && delay == 0.0f && repeatRate == 0.0f &&
        (m_NextFrameCalls.empty() || m_NextFrameCalls.back().m_Time <= call.m_Time))
    {
        m_NextFrameCalls.push_back(DelayedCall{call.m_Time, frame, repeatRate, false, userData, callback, cleanup,
                                               objectInstanceID, mode, m_UpdateCounter, sequence});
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

namespace
{
bool RunsBefore(const DelayedCall& a, const DelayedCall& b)
{
    return a.m_Time < b.m_Time || (a.m_Time == b.m_Time && a.m_Sequence < b.m_Sequence);
}

bool IsMarked(const DelayedCall& entry)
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
        else if (DelayedCall& entry = nextFrame[index++]; !IsMarked(entry))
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

void DelayedCallManager::MarkRemoved(DelayedCall& entry)
{
    entry.m_Callback = nullptr;
    entry.m_Cleanup = nullptr;
    ++m_MarkedNextFrameCalls;
}

void DelayedCallManager::SweepNextFrameCalls()
{
    if (m_Walking || m_MarkedNextFrameCalls == 0)
        return;
    if (m_MarkedNextFrameCalls == m_NextFrameCalls.size())
    {
        m_NextFrameCalls.clear();
        m_MarkedNextFrameCalls = 0;
        m_FirstNextFrameCall = 0;
        return;
    }
    // Run entries are passed over rather than erased each frame; the array
    // is compacted once they are the larger part of it.
    while (m_FirstNextFrameCall < m_NextFrameCalls.size() && IsMarked(m_NextFrameCalls[m_FirstNextFrameCall]))
        ++m_FirstNextFrameCall;
    if (m_MarkedNextFrameCalls >= kNextFrameSweepCount && m_MarkedNextFrameCalls * 2 >= m_NextFrameCalls.size())
    {
        std::erase_if(m_NextFrameCalls, [](const DelayedCall& entry) { return IsMarked(entry); });
        m_MarkedNextFrameCalls = 0;
        m_FirstNextFrameCall = 0;
    }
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
    m_Walking = true;
    m_Next = m_Records.begin();
    size_t index = m_FirstNextFrameCall;
    for (;;)
    {
        while (index < m_NextFrameCalls.size() && IsMarked(m_NextFrameCalls[index]))
            ++index;
        const bool recordDue = m_Next != m_Records.end() && m_Next->m_Time <= now;
        const bool entryDue = index < m_NextFrameCalls.size() && m_NextFrameCalls[index].m_Time <= now;
        if (!recordDue && !entryDue)
            break;
        DelayedCall* entry = nullptr;
        Iterator record = m_Records.end();
        if (recordDue && (!entryDue || RunsBefore(*m_Next, m_NextFrameCalls[index])))
        {
            record = m_Next;
            ++m_Next;
        }
        else
            entry = &m_NextFrameCalls[index++];
        const DelayedCall& visited = entry != nullptr ? *entry : *record;
        // Calls created during this pass carry this pass's counter and wait.
        const bool skipped = (visited.m_Mode & passMask) == 0 || visited.m_TimeStamp == m_UpdateCounter ||
                             visited.m_Frame > frame;
        if (skipped)
            continue;
        const DelayedCall call = visited;
        Object* object = FindLoadedObject(call.m_Object);
        if (entry == nullptr && object != nullptr && call.m_Repeat)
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
            call.m_Callback(object, call.m_UserData);
            continue;
        }
        // The entry is marked before the callback, which may append to the
        // array and move it.
        if (entry != nullptr)
            MarkRemoved(*entry);
        else
            Remove(record);
        if (object != nullptr)
            call.m_Callback(object, call.m_UserData);
        if (call.m_Cleanup != nullptr)
            call.m_Cleanup(call.m_UserData);
    }
    m_Next = m_Records.end();
    m_Walking = false;
    SweepNextFrameCalls();
}

template <class Matches> void DelayedCallManager::CancelMatching(const Matches& matches)
{
    assert(IsMainThread());
    // The clean-ups run after the walk: one that cancels calls itself cannot
    // pull the walk's next record away.
    dynamic_array<PendingCleanup> cleanups(kMemTempAlloc);
    auto take = [&](const DelayedCall& call) {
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
        [&](DelayedCall& entry)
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
        [&](const DelayedCall& call)
        {
            return call.m_Object == objectInstanceID && call.m_Callback == callback &&
                   (predicate == nullptr || predicate(call.m_UserData, predicateData));
        });
}

void DelayedCallManager::CancelCallDelayedEither(int32_t objectInstanceID, DelayedCallback callbackA,
                                                 DelayedCallback callbackB)
{
    CancelMatching(
        [&](const DelayedCall& call)
        {
            return call.m_Object == objectInstanceID &&
                   (call.m_Callback == callbackA || call.m_Callback == callbackB);
        });
}

bool DelayedCallManager::HasDelayedCall(int32_t objectInstanceID, DelayedCallback callback,
                                        DelayedCallPredicate predicate, void* predicateData) const
{
    auto matches = [&](const DelayedCall& call)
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
    auto finalCall = [](const DelayedCall& call)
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
    auto release = [](const DelayedCall& call)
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
