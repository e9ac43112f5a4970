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
    };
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

void DelayedCallManager::Remove(Iterator record)
{
    if (m_Next == record)
        ++m_Next;
    Container::node_type node = m_Records.extract(record);
    if (m_SpareNodeCount < kSpareNodeCount)
        m_SpareNodes[m_SpareNodeCount++] = std::move(node);
}

void DelayedCallManager::Update(int32_t passMask)
{
    assert(IsMainThread());
    const TimeManagerInterface& time = GetTimeManagerInterface();
    const double now = time.GetActiveTime();
    const int32_t frame = time.GetFrameCount();
    ++m_UpdateCounter;

    Iterator record = m_Records.begin();
    while (record != m_Records.end() && record->m_Time <= now)
    {
        m_Next = std::next(record);
        // Calls created during this pass carry this pass's counter and wait.
        const bool skipped = (record->m_Mode & passMask) == 0 || record->m_TimeStamp == m_UpdateCounter ||
                             record->m_Frame > frame;
        if (!skipped)
        {
            const DelayedCall call = *record;
            Object* object = FindLoadedObject(call.m_Object);
            if (object != nullptr && call.m_Repeat)
            {
                // The record moves to its next time in its own tree node (no
                // allocation) and keeps its old time stamp: it may run again in
                // this pass when it lands at or after the next position and is
                // due. The walk's next position is another record.
                auto node = m_Records.extract(record);
                node.value().m_Time += call.m_RepeatRate;
                if ((call.m_Mode & kWaitForNextFrame) != 0)
                    node.value().m_Frame = frame + 1;
                m_Records.insert(std::move(node));
                call.m_Callback(object, call.m_UserData);
            }
            else
            {
                Remove(record);
                if (object != nullptr)
                    call.m_Callback(object, call.m_UserData);
                if (call.m_Cleanup != nullptr)
                    call.m_Cleanup(call.m_UserData);
            }
        }
        record = m_Next;
    }
    m_Next = m_Records.end();
}

template <class Matches> void DelayedCallManager::CancelMatching(const Matches& matches)
{
    assert(IsMainThread());
    // The clean-ups run after the walk: one that cancels calls itself cannot
    // pull the walk's next record away.
    dynamic_array<PendingCleanup> cleanups(kMemTempAlloc);
    for (Iterator record = m_Records.begin(); record != m_Records.end();)
    {
        const Iterator next = std::next(record);
        if (matches(*record))
        {
            if (record->m_Cleanup != nullptr)
                cleanups.push_back(PendingCleanup{record->m_Cleanup, record->m_UserData});
            Remove(record);
        }
        record = next;
    }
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
    for (const DelayedCall& call : m_Records)
    {
        if (call.m_Object == objectInstanceID && call.m_Callback == callback &&
            (predicate == nullptr || predicate(call.m_UserData, predicateData)))
            return true;
    }
    return false;
}

void DelayedCallManager::CleanupBeforeDestroy()
{
    // The records leave the manager before anything runs, so callbacks and
    // clean-ups that create or cancel calls meanwhile never touch the walk.
    Container records;
    records.swap(m_Records);
    m_Next = m_Records.end();
    for (const DelayedCall& call : records)
    {
        if ((call.m_Mode & kRunOnClearAll) != 0)
        {
            if (Object* object = FindLoadedObject(call.m_Object))
                call.m_Callback(object, call.m_UserData);
        }
        if (call.m_Cleanup != nullptr)
            call.m_Cleanup(call.m_UserData);
    }
    records.clear();
    // Calls created by those callbacks are released without running.
    Container late;
    late.swap(m_Records);
    m_Next = m_Records.end();
    for (const DelayedCall& call : late)
    {
        if (call.m_Cleanup != nullptr)
            call.m_Cleanup(call.m_UserData);
    }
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
