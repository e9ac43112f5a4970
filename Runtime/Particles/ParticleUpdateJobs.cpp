// The frame update of every playing particle system: the update hook
// prepares each system on the main thread and schedules one job per system
// in two groups; the first completion of the frame joins them and runs the
// post-updates; the post-update hook retires stopped systems that emptied.

#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/EmissionModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateList.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// Systems that fit the stack array in ScheduleUpdates; a longer list takes its job descriptions
// from temp memory instead.
constexpr int kStackJobCount = 124;
constexpr size_t kMaxSortedGroup = 64;
constexpr int32_t kLowQualitySkipInterval = 4;
constexpr size_t kMaxReservedParticles = 50000;

// Callers take 0 to mean that no time passed and skip the update, so without a time manager no
// system advances.
float FrameDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

bool IsActiveInHierarchy(const ParticleSystem& system)
{
    return system.GetGameObjectPtr() != nullptr && system.IsActive();
}

// A job carries a single pointer, so the other inputs travel in the system:
// DistributeCollisionBudget must have stored the budget and ScheduleUpdates the time step before
// this runs.
void UpdateJob(void* userData)
{
    ParticleSystem& system = *static_cast<ParticleSystem*>(userData);
    system.UpdateParticles(system.GetParticles(), false, false, system.GetWorldCollisionBookkeeping().budget,
                           system.GetJobTimeStep());
}

// Largest systems first, so the longest jobs start first.
void SortBySize(JobDescription* jobs, int count)
{
    // A group of more than 64 jobs is left in list order.
    if (count <= 0 || static_cast<size_t>(count) > kMaxSortedGroup)
        return;
    // The comparison reads live particle counts, so ScheduleUpdates sorts both groups before it
    // schedules either.
    std::sort(jobs, jobs + count, [](const JobDescription& a, const JobDescription& b) {
        return static_cast<ParticleSystem*>(a.m_UserData)->GetParticleCount() >
               static_cast<ParticleSystem*>(b.m_UserData)->GetParticleCount();
    });
}
} // namespace

// Joins the update list and reserves particle storage for the smallest of the system's own
// maximum, the estimate and kMaxReservedParticles.
void ParticleSystem::AddToManager()
{
    if (m_UpdateListIndex >= 0)
        return;
    GetParticleUpdateList().Add(*this);
    // Clamped before the cast, because a negative maximum would turn into a huge unsigned value.
    const size_t cap = static_cast<size_t>(std::max(GetInitialModule().maxNumParticles, 0));
    m_Particles->Reserve(std::min(cap, std::min(EstimateMaxParticles(), kMaxReservedParticles)));
}

void ParticleSystem::RemoveFromManager()
{
    GetParticleUpdateList().Remove(*this);
}

// Adds the steady population from continuous emission to the largest number of burst particles
// that can be alive together, using the upper ends of the lifetime and rate ranges.
size_t ParticleSystem::EstimateMaxParticles() const
{
    const float lifetime = GetInitialModule().startLifetime.GetValueRange().second;
    const float rate = m_EmissionModule.rate.GetValueRange().second;
    const float steady = std::ceil(rate * lifetime);
    // A rate of 10 with a lifetime of 2.5 gives 25. Negative, NaN and infinite products count as
    // 0, since casting them to size_t is undefined.
    size_t estimate = steady > 0.0f && std::isfinite(steady) ? static_cast<size_t>(steady) : 0;
    const int bursts = std::min<int>(m_EmissionModule.m_BurstCount, EmissionModule::kMaxBursts);
    // Each burst opens a window one lifetime long, and the fullest window wins. With lifetime 2
    // and bursts of 10, 20 and 30 at times 0, 1 and 3, the windows hold 30, 50 and 30, so 50 is
    // added. The inner loop stops at the first later burst outside the window, so it relies on
    // ascending burst times.
    size_t largestRun = 0;
    for (int i = 0; i < bursts; ++i)
    {
        size_t run = 0;
        for (int j = i; j < bursts && m_EmissionModule.burstTime[j] <= m_EmissionModule.burstTime[i] + lifetime; ++j)
            run += m_EmissionModule.burstMaxCount[j];
        largestRun = std::max(largestRun, run);
    }
    return estimate + largestRun;
}

void ParticleSystem::SetRenderFence(uint32_t fence)
{
    GetParticleUpdateList().renderFence = fence;
}

// Blocks until the recorded fence has passed, then forgets it, so further calls return at once
// until SetRenderFence stores a new one. Zero means there is nothing to wait for.
void ParticleSystem::WaitForRenderFence()
{
    ParticleUpdateList& list = GetParticleUpdateList();
    if (list.renderFence == 0)
        return;
    if (HasGfxDevice())
        GetGfxDevice().WaitOnCPUFence(list.renderFence);
    list.renderFence = 0;
}

// Gives each listed system its world collision budget for this frame. Below medium quality a
// system gets its full particle count, but only on some frames; from medium up, systems split the
// raycast budget of the quality settings.
void ParticleSystem::DistributeCollisionBudget()
{
    ParticleUpdateList& list = GetParticleUpdateList();
    dynamic_array<ParticleSystem*> shared(kMemTempAlloc);
    for (size_t i = 0; i < list.GetCount(); ++i)
    {
        ParticleSystem& system = *list.GetSystem(i);
        WorldCollisionBookkeeping& book = system.m_WorldCollision;
        const CollisionModule& collision = *system.m_CollisionModule;
        // A quality change restarts the countdown. At low quality it runs 4, 3, 2, 1, 0 and only
        // the frame that finds 0 gets a budget, so one frame in five does; other qualities keep it
        // at 0 and qualify on every frame.
        if (collision.quality != book.qualitySeen)
        {
            const int32_t interval = collision.quality == CollisionModule::kQualityLow ? kLowQualitySkipInterval : 0;
            book.skipInterval = book.skipCountdown = interval;
            book.qualitySeen = collision.quality;
        }
        // Stays 0 for systems that skip this frame, are inactive or have no world collisions.
        book.budget = 0;
        if (collision.enabled && collision.type == CollisionModule::kWorld && book.skipCountdown == 0 &&
            IsActiveInHierarchy(system))
        {
            if (collision.quality < CollisionModule::kQualityMedium)
                book.budget = static_cast<int32_t>(system.GetParticleCount());
            else
                shared.push_back(&system);
        }
        if (book.skipCountdown != 0)
            book.skipCountdown -= 1;
        else
            book.skipCountdown = book.skipInterval;
    }
    if (shared.empty())
        return;
    QualitySettings* quality = GetQualitySettingsPtr();
    int64_t total = quality != nullptr ? quality->GetCurrent().particleRaycastBudget : 0;
    // The list is not empty here, so the division is valid; a negative setting yields a share of
    // 0.
    const int64_t share = std::max<int64_t>(total / static_cast<int64_t>(shared.size()), 0);
    // First pass: an equal share, capped by the particle count. With a total of 100 and systems of
    // 10, 50 and 80 particles, the share is 33, the budgets are 10, 33 and 33, and 24 remain.
    for (ParticleSystem* system : shared)
    {
        const int64_t budget = std::min<int64_t>(share, static_cast<int64_t>(system->GetParticleCount()));
        system->m_WorldCollision.budget = static_cast<int32_t>(budget);
        total = std::max<int64_t>(total - budget, 0);
    }
    // Second pass: the remainder goes out in list order to systems that still have uncovered
    // particles. In the same example the second system takes 17 and the third the last 7, ending
    // at 50 and 40.
    for (ParticleSystem* system : shared)
    {
        WorldCollisionBookkeeping& book = system->m_WorldCollision;
        const int64_t more =
            std::min<int64_t>(static_cast<int64_t>(system->GetParticleCount()) - book.budget, total);
        book.budget += static_cast<int32_t>(more);
        total -= more;
    }
}

void ParticleSystem::ScheduleUpdates()
{
    const float dt = FrameDeltaTime();
    // Leaves before pending is set, so a frame without time has no jobs to join and no
    // post-updates.
    if (dt == 0.0f)
        return;
    WaitForRenderFence();
    ParticleUpdateList& list = GetParticleUpdateList();
    size_t i = 0;
    while (i < list.GetCount())
    {
        ParticleSystem& system = *list.GetSystem(i);
        if (IsActiveInHierarchy(system))
        {
            system.m_State->deferSubEmitterEmission = true;
            system.PrepareUpdate(false, dt);
            ++i;
        }
        else
            system.RemoveFromManager(); // the system moved into slot i is examined next
    }
    // Set even if no job gets scheduled, because CompleteUpdates runs the post-updates only when
    // it finds this flag.
    list.pending = true;
    // Comes after inactive systems have left the list, so they take no share, and before the first
    // UpdateJob reads a budget.
    DistributeCollisionBudget();

    const size_t count = list.GetCount();
    JobDescription stackJobs[kStackJobCount * 2];
    dynamic_array<JobDescription> heapJobs(kMemTempAlloc);
    JobDescription* jobs = stackJobs;
    // Either group may end up holding every system, so each needs room for the full count: 130
    // systems take 260 entries, with the update group starting at entry 130.
    if (count > kStackJobCount)
    {
        heapJobs.resize_uninitialized(count * 2);
        jobs = heapJobs.data();
    }
    JobDescription* collisionJobs = jobs;
    JobDescription* updateJobs = jobs + count;
    int collisionCount = 0;
    int updateCount = 0;
    dynamic_array<ParticleSystem*> worldCollisions(kMemTempAlloc);
    for (size_t k = 0; k < count; ++k)
    {
        ParticleSystem* system = list.GetSystem(k);
        system->m_JobTimeStep = dt;
        const JobDescription job{&UpdateJob, system};
        const CollisionModule& collision = *system->m_CollisionModule;
        if (collision.enabled && collision.type == CollisionModule::kWorld)
            worldCollisions.push_back(system);
        else if (collision.enabled)
            collisionJobs[collisionCount++] = job;
        else
            updateJobs[updateCount++] = job;
    }
    SortBySize(collisionJobs, collisionCount);
    SortBySize(updateJobs, updateCount);
    if (collisionCount > 0)
        ScheduleDifferentJobs(list.collisionFence, collisionJobs, collisionCount);
    if (updateCount > 0)
        ScheduleDifferentJobs(list.updateFence, updateJobs, updateCount);
    // World collisions ask the physics worlds, which answer on the main
    // thread only: those systems update here, while the jobs run, and are
    // done before the frame goes on like the joined collision jobs.
    for (ParticleSystem* system : worldCollisions)
        UpdateJob(system);
    // Plane collisions are joined at once; the rest runs on into the frame.
    WaitForJobFence(list.collisionFence);
}

// The first call after ScheduleUpdates joins the remaining jobs and runs the post-updates; later
// calls find pending cleared and at most wait for the render fence.
void ParticleSystem::CompleteUpdates(bool waitForRenderFence)
{
    ParticleUpdateList& list = GetParticleUpdateList();
    if (list.pending)
    {
        WaitForJobFence(list.updateFence);
        // Cleared before the post-updates, so a call made from within them does not enter this
        // block again.
        list.pending = false;
        if (FrameDeltaTime() == 0.0f)
            return;
        // Post-updates may set sub-emitter targets going, which joins them
        // to the list: the count is read on every pass.
        for (size_t i = 0; i < list.GetCount(); ++i)
            list.GetSystem(i)->FinishUpdate();
    }
    if (waitForRenderFence)
        WaitForRenderFence();
}

// Completes the frame's updates first, because the messages and the particle counts below depend
// on finished jobs.
void ParticleSystem::FinishFrameUpdate()
{
    CompleteUpdates(true);
    ParticleUpdateList& list = GetParticleUpdateList();
    // Messages go out before systems are retired, so one whose last particle died in a collision
    // this frame still reports it.
    for (size_t i = 0; i < list.GetCount(); ++i)
    {
        ParticleSystem& system = *list.GetSystem(i);
        if (system.m_CollisionModule->enabled && system.m_CollisionModule->collisionMessages &&
            IsActiveInHierarchy(system))
        {
            system.m_Particles->collisionEvents.Swap();
            system.m_Particles->collisionEvents.SendCollisionMessages(system);
        }
    }
    size_t i = 0;
    while (i < list.GetCount())
    {
        ParticleSystem& system = *list.GetSystem(i);
        ParticleUpdateState& state = *system.m_State;
        // An empty system that is still emitting stays listed, since it may yet produce particles.
        // After a removal the index stays put, because the last system has moved into this slot.
        if (system.GetParticleCount() == 0 && state.playing && state.stopEmitting)
        {
            state.playing = false;
            system.RemoveFromManager();
        }
        else
            ++i;
    }
}
} // namespace Nuvra
