/*
 * Sorts spheres by visibility and distance band for a camera and reports the ones whose state
 * changed. EvaluateCullingGroups first deals the spheres of all groups out to jobs, which write
 * one state byte per sphere, and waits for them. It then compares those bytes with the states last
 * reported and passes the differences to the event sink. Sink callbacks may destroy groups or
 * start another cull, so running culls are chained through s_Sending and DestroyCullingGroup
 * clears its group from each of them. Groups belong to a global list, in which each remembers its
 * own position.
 */
#include "Runtime/Camera/CullingGroup.h"

#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Jobs/BlockRange.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr int32_t kMinSpheresPerJob = 256;

// Bits that combine: a group with bands has mode 3 for its target camera and 2 for another one.
// Mode 0 tests nothing but still clears the visible bit.
enum CullingGroupMode : uint8_t
{
    kModeClearVisibility = 0,
    kModeVisibility = 1,
    kModeBands = 2,
};

// The default sink, which lets SendBatch send without checking for a sink.
class NoCullingGroupEvents final : public CullingGroupEventSink
{
public:
    void SendEvents(CullingGroup&, const CullingGroupEvent*, int32_t) override {}
};
NoCullingGroupEvents s_NoEvents;
constinit ServiceSlot<CullingGroupEventSink> s_EventSink(s_NoEvents);

// The global list; main thread only, like the groups themselves. Groups
// still listed at clean-up go with it.
struct CullingGroupList
{
    ~CullingGroupList()
    {
        // Deletes directly, since DestroyCullingGroup would reorder the list while this loop walks
        // it.
        for (CullingGroup* group : m_Groups)
            NUVRA_DELETE(group, kMemCulling);
    }
    dynamic_array<CullingGroup*> m_Groups{kMemCulling};
};
DeferredStatic<CullingGroupList> s_GroupList("Camera", "CullingGroupList", kMemCulling,
                                             kDeferredStaticCreateOnFirstAccess, 0);

dynamic_array<CullingGroup*>& GroupList()
{
    return s_GroupList.Get()->m_Groups;
}

// The groups of the culls whose events are being sent (a callback may render
// another camera, so culls nest): a group destroyed by a callback is cleared
// in every one of them so that their loops skip it.
struct SendingScope
{
    dynamic_array<CullingGroup*>* m_Groups = nullptr;
    SendingScope* m_Outer = nullptr;
};
// The innermost cull now sending events. Each scope lives on the stack of EvaluateCullingGroups,
// which must unlink it before returning.
SendingScope* s_Sending = nullptr;

// What one group's spheres are tested for in this cull.
struct GroupCull
{
    CullingGroup* m_Group = nullptr;
    uint8_t m_Mode = 0;
    // Filled in only when the mode has kModeBands.
    Vector3f m_Reference;
};

// A run of neighbouring spheres in one group; m_Group indexes the GroupCull array, not the global
// list.
struct SphereSlice
{
    int32_t m_Group = 0;
    int32_t m_First = 0;
    int32_t m_Count = 0;
};

// Points at locals of EvaluateCullingGroups, so it is valid only until that function has waited
// for the jobs.
struct CullingGroupJobs
{
    const SceneCullingParameters* m_Params = nullptr;
    const GroupCull* m_Groups = nullptr;
    const SphereSlice* m_Slices = nullptr;
    // Job j handles slices [m_FirstSlice[j], m_FirstSlice[j + 1]).
    int32_t m_FirstSlice[kMaxBlockRangeJobCount + 1] = {};
};

// Counts the thresholds exceeded, comparing them as they stand with a squared quantity: the
// squared centre distance less the squared radius. A sphere 10 away with radius 2 gives 96, which
// with thresholds 25 and 100 is band 1. A value equal to a threshold stays in the nearer band.
uint8_t BandIndex(const Sphere& sphere, const Vector3f& reference, const float* thresholds, int32_t count)
{
    const float distance = SqrMagnitude(sphere.m_Center - reference) - sphere.m_Radius * sphere.m_Radius;
    uint8_t band = 0;
    for (int32_t k = 0; k < count; ++k)
        if (distance > thresholds[k])
            ++band;
    return band;
}

// Writes only the states of its own slice. Slices of a group never overlap, so jobs sharing a
// group need no lock.
void CullSlice(const CullingGroupJobs& jobs, const SphereSlice& slice)
{
    const GroupCull& cull = jobs.m_Groups[slice.m_Group];
    CullingGroup& group = *cull.m_Group;
    const Sphere* spheres = group.GetSpheres();
    uint8_t* states = group.GetStates();
    const int32_t bandCount = group.GetBandCount();
    const float* thresholds = group.GetThresholds();
    const bool bands = (cull.m_Mode & kModeBands) != 0;
    const bool visibility = (cull.m_Mode & kModeVisibility) != 0;
    // Only groups with bands have a "beyond the last band": without bands
    // every index is 0 and no sphere would ever be visible.
    const bool hideBeyondLast = bands && !group.GetVisibleBeyondLastBand();
    const SceneCullingParameters& params = *jobs.m_Params;
    for (int32_t i = slice.m_First; i < slice.m_First + slice.m_Count; ++i)
    {
        // Either way the visible bit starts cleared. Without bands, the band stored earlier is
        // kept.
        uint8_t state = bands ? BandIndex(spheres[i], cull.m_Reference, thresholds, bandCount)
                              : static_cast<uint8_t>(states[i] & kCullingGroupBandMask);
        if (visibility &&
            IntersectSpherePlaneBoundsOptimized(spheres[i], params.m_PackedPlanes, params.m_PackedPlaneCount))
            state |= kCullingGroupVisibleBit;
        // With two thresholds, band 2 lies beyond the last one; the mask then drops the visible
        // bit and keeps the band.
        if (hideBeyondLast && (state & kCullingGroupBandMask) >= bandCount)
            state &= kCullingGroupBandMask;
        states[i] = state;
    }
}

void CullingGroupJob(void* userData, unsigned job)
{
    const CullingGroupJobs& jobs = *static_cast<const CullingGroupJobs*>(userData);
    for (int32_t s = jobs.m_FirstSlice[job]; s < jobs.m_FirstSlice[job + 1]; ++s)
        CullSlice(jobs, jobs.m_Slices[s]);
}

// One batch: the changed spheres that pass the filter, previous states
// brought up to date as each event is written.
void SendBatch(CullingGroup& group, bool visibleOnes, dynamic_array<CullingGroupEvent>& events)
{
    events.clear();
    const uint8_t* states = group.GetStates();
    uint8_t* previous = group.GetPreviousStates();
    for (int32_t i = 0; i < group.GetSphereCount(); ++i)
    {
        // The filter looks at the current state: a visible sphere that changed band goes with the
        // visible batch, one that just vanished with the other.
        if (states[i] == previous[i] || ((states[i] & kCullingGroupVisibleBit) != 0) != visibleOnes)
            continue;
        CullingGroupEvent event;
        event.m_Index = i;
        event.m_PreviousState = previous[i];
        event.m_CurrentState = states[i];
        // Updated before the sink runs, so a cull started from a callback does not report this
        // change again.
        previous[i] = states[i];
        events.push_back(event);
    }
    // Called even with no events, so a sink must accept a count of 0. It must stay the last
    // statement, because a callback may destroy the group.
    s_EventSink.Get().SendEvents(group, events.data(), static_cast<int32_t>(events.size()));
}
} // namespace

CullingGroup::CullingGroup() : m_States(kMemCulling), m_PreviousStates(kMemCulling), m_Thresholds(kMemCulling) {}

// Does not unlink the group from the global list; DestroyCullingGroup does that.
CullingGroup::~CullingGroup() = default;

// Keeps the pointer rather than a copy, so the array must outlive its use by culls. Bad arguments
// leave the group unchanged.
bool CullingGroup::SetBoundingSpheres(const Sphere* spheres, int32_t arrayLength, int32_t count)
{
    if (arrayLength < 0 || count < 0 || count > arrayLength || (count > 0 && spheres == nullptr))
    {
        ErrorString(FormatString("Culling group sphere count %d does not fit an array of %d spheres", count,
                                 arrayLength)
                        .c_str());
        return false;
    }
    m_Spheres = spheres;
    m_SphereArrayLength = arrayLength;
    ResizeStates(count);
    return true;
}

// Checks against the array length given earlier, so an array of 100 spheres with 10 in use can
// grow to 100 without being passed again.
bool CullingGroup::SetBoundingSphereCount(int32_t count)
{
    if (count < 0 || count > m_SphereArrayLength)
    {
        ErrorString(FormatString("Culling group sphere count %d does not fit an array of %d spheres", count,
                                 m_SphereArrayLength)
                        .c_str());
        return false;
    }
    ResizeStates(count);
    return true;
}

// Both arrays keep the same length because SendBatch walks them with one index. A sphere cut off
// here gets no event for its last change.
void CullingGroup::ResizeStates(int32_t count)
{
    // Spheres kept keep their states; new ones start invisible in band 0.
    m_SphereCount = count;
    m_States.resize(static_cast<size_t>(count));
    m_PreviousStates.resize(static_cast<size_t>(count));
}

// Copies the thresholds, unlike the spheres. The count is limited because a band index can equal
// it and must fit in the band bits; a count of 0 turns bands off.
bool CullingGroup::SetBoundingDistances(const float* thresholds, int32_t arrayLength, int32_t count)
{
    if (arrayLength < 0 || count < 0 || count > arrayLength || count > kCullingGroupBandMask ||
        (count > 0 && thresholds == nullptr))
    {
        ErrorString(FormatString("Culling group band count %d does not fit an array of %d distances", count,
                                 arrayLength)
                        .c_str());
        return false;
    }
    m_Thresholds.assign(thresholds, thresholds + count);
    return true;
}

// Falls back to the fixed point when no transform is set or its id no longer resolves.
Vector3f CullingGroup::GetReferencePosition() const
{
    if (m_ReferenceTransform != 0)
        if (Transform* transform = PPtr<Transform>::FromInstanceID(m_ReferenceTransform).Dereference())
            return transform->GetPosition();
    return m_ReferencePoint;
}

CullingGroupEventSink& GetCullingGroupEventSink()
{
    return s_EventSink.Get();
}

CullingGroupEventSink* SetCullingGroupEventSink(CullingGroupEventSink* sink)
{
    return s_EventSink.Install(sink);
}

CullingGroup* CreateCullingGroup()
{
    CullingGroup* group = NUVRA_NEW(CullingGroup, kMemCulling)();
    if (group == nullptr)
        return nullptr;
    dynamic_array<CullingGroup*>& list = GroupList();
    // Must be the position the group is about to take, since DestroyCullingGroup finds it by this
    // index.
    group->m_ListIndex = static_cast<int32_t>(list.size());
    list.push_back(group);
    return group;
}

// Removes by moving the last group into the gap: destroying A in [A, B, C] leaves [C, B] with C at
// index 0. The order of the list is therefore not stable. Null is ignored.
void DestroyCullingGroup(CullingGroup* group)
{
    if (group == nullptr)
        return;
    dynamic_array<CullingGroup*>& list = GroupList();
    const int32_t index = group->m_ListIndex;
    if (index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)] == group)
    {
        list[static_cast<size_t>(index)] = list.back();
        list[static_cast<size_t>(index)]->m_ListIndex = index;
        list.pop_back();
    }
    // Comes after the swap, which writes the index back into this same group when it was the last
    // one.
    group->m_ListIndex = -1;
    // Must come before the delete, or a running cull would go on to use a freed group.
    for (SendingScope* scope = s_Sending; scope != nullptr; scope = scope->m_Outer)
        std::replace(scope->m_Groups->begin(), scope->m_Groups->end(), group, static_cast<CullingGroup*>(nullptr));
    NUVRA_DELETE(group, kMemCulling);
}

// This is the live list, which creating or destroying a group changes.
const dynamic_array<CullingGroup*>& GetCullingGroups()
{
    return GroupList();
}

// Answers the number of jobs run, 0 when there are no groups or no spheres. Groups aimed at
// another camera still get their bands updated but lose their visible bits and send no events, so
// their previous states stay as last reported.
int32_t EvaluateCullingGroups(const dynamic_array<CullingGroup*>& groups, const SceneCullingParameters& params,
                              int32_t cameraInstanceID)
{
    if (groups.empty())
        return 0;
    // A snapshot: callbacks may create or destroy groups while events go out.
    dynamic_array<CullingGroup*> snapshot(kMemCulling);
    snapshot.assign(groups.begin(), groups.end());

    dynamic_array<GroupCull> culls(kMemCulling);
    culls.resize(snapshot.size());
    int32_t total = 0;
    for (size_t g = 0; g < snapshot.size(); ++g)
    {
        CullingGroup& group = *snapshot[g];
        GroupCull& cull = culls[g];
        cull.m_Group = &group;
        cull.m_Mode = kModeVisibility;
        if (group.GetBandCount() > 0)
        {
            cull.m_Mode |= kModeBands;
            // Looked up before the jobs start, so that they need only a plain position and no
            // transform.
            cull.m_Reference = group.GetReferencePosition();
        }
        if (group.GetTargetCamera() != cameraInstanceID)
            cull.m_Mode &= static_cast<uint8_t>(~kModeVisibility);
        total += group.GetSphereCount();
    }

    int32_t jobCount = 0;
    if (total > 0)
    {
        jobCount = CalculateJobCountWithMinIterations(total, kMinSpheresPerJob);
        // Rounded up so that the jobs have room for every sphere: 1000 spheres over 3 jobs gives
        // 334, dealt as 334, 334 and 332.
        const int32_t capacity = (total + jobCount - 1) / jobCount;
        // Deal the spheres in group order into job slices of at most
        // `capacity`; a group may be split over jobs.
        dynamic_array<SphereSlice> slices(kMemCulling);
        CullingGroupJobs jobs;
        jobs.m_Params = &params;
        jobs.m_Groups = culls.data();
        int32_t job = 0;
        int32_t room = capacity;
        for (size_t g = 0; g < culls.size(); ++g)
        {
            int32_t first = 0;
            int32_t left = culls[g].m_Group->GetSphereCount();
            while (left > 0)
            {
                // Opens the next job only while spheres are still waiting, so no job is empty and
                // the index stays within the planned count. With two groups of 500 and room for
                // 334, the second job takes 166 spheres of the first group and 168 of the second.
                if (room == 0)
                {
                    jobs.m_FirstSlice[++job] = static_cast<int32_t>(slices.size());
                    room = capacity;
                }
                const int32_t take = std::min(left, room);
                slices.push_back(SphereSlice{static_cast<int32_t>(g), first, take});
                first += take;
                left -= take;
                room -= take;
            }
        }
        // Rounding up the capacity can leave fewer jobs than planned.
        jobCount = job + 1;
        jobs.m_FirstSlice[jobCount] = static_cast<int32_t>(slices.size());
        // Taken only after the last push_back, which may move the storage.
        jobs.m_Slices = slices.data();
        JobFence fence;
        ScheduleJobForEach(fence, &CullingGroupJob, &jobs, static_cast<unsigned>(jobCount), nullptr);
        // The jobs read locals of this block, and the events below need the finished states.
        WaitForJobFence(fence);
    }

    dynamic_array<CullingGroupEvent> events(kMemCulling);
    SendingScope scope{&snapshot, s_Sending};
    s_Sending = &scope;
    for (size_t g = 0; g < snapshot.size(); ++g)
    {
        // Null marks a group that an earlier callback destroyed.
        if (snapshot[g] == nullptr || snapshot[g]->GetTargetCamera() != cameraInstanceID)
            continue;
        SendBatch(*snapshot[g], true, events);
        // The first batch's callbacks may have destroyed the group.
        if (snapshot[g] != nullptr)
            SendBatch(*snapshot[g], false, events);
    }
    // Must run before snapshot goes out of scope, or a later DestroyCullingGroup would write
    // through a dead pointer.
    s_Sending = scope.m_Outer;
    return jobCount;
}

// Clears the caller's handle, so disposing it twice does nothing the second time; other copies of
// the pointer are not cleared.
void DisposeCullingGroupHandle(CullingGroup*& handle)
{
    if (handle != nullptr)
        DestroyCullingGroup(handle);
    handle = nullptr;
}

// Logs the error even for a null handle, then disposes it the usual way.
void CullingGroupFinalizerFailure(CullingGroup*& handle)
{
    ErrorString("Culling group was not disposed. You have to call Dispose explicitly from the main thread. This will "
                "likely result in a crash.");
    DisposeCullingGroupHandle(handle);
}
} // namespace Nuvra
