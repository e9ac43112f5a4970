// The frame update of all systems: the update list across deactivation,
// the world-collision budget, completion and the post-update, paused time,
// and the same particles whatever the number of workers.

#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateList.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Player/QualitySettings.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
class ParticleUpdateJobTest : public ParticleSystemTest
{
protected:
    void SetUp() override { RestartTime(); }
    // After a reset the first frame does not advance time and the second
    // takes a nominal step; the frames after them follow the clock.
    void RestartTime()
    {
        m_Clock.SetSeconds(0.0);
        m_Time->ResetTime(true);
        AdvanceTime(0.0);
        AdvanceTime(0.0);
    }
    ParticleSystem& MakePlaying(const char* name, uint32_t seed)
    {
        // Made inactive so that the seed and the rate are in place before the system wakes; a seed
        // set after Activate would miss the reseed.
        ParticleSystem& system = MakeSystem(name, false);
        system.GetSettings().randomSeed = seed;
        system.GetEmissionModule().rate.SetScalar(40.0f);
        system.GetGameObject().Activate(); // wakes: reseeds and plays on awake
        return system;
    }
    // One frame of the player loop's particle hooks.
    void RunFrame(float dt)
    {
        // Time moves before scheduling, so the jobs see this frame's step; the finish then joins
        // them and runs the post-update.
        AdvanceTime(dt);
        ParticleSystem::ScheduleUpdates();
        ParticleSystem::FinishFrameUpdate();
    }
};

// Checks the link both ways: a negative index means not listed, and a slot that now holds another
// system does not count.
bool Listed(ParticleSystem& system)
{
    const int32_t index = system.GetUpdateListIndex();
    return index >= 0 && GetParticleUpdateList().GetSystem(static_cast<size_t>(index)) == &system;
}

TEST_F(ParticleUpdateJobTest, ADeactivatedSystemLeavesAndTheOneMovedIntoItsSlotStillUpdates)
{
    ParticleSystem& first = MakePlaying("First", 1);
    ParticleSystem& second = MakePlaying("Second", 2);
    RunFrame(0.1f);
    ASSERT_GT(second.GetParticleCount(), 0u);
    const size_t before = second.GetParticleCount();

    // An inactive system left in the first slot, the active one behind it.
    first.GetGameObject().SetActive(false);
    first.AddToManager();
    // Taking the active system out and adding it again leaves the inactive one in slot 0 and puts
    // this one behind it.
    second.RemoveFromManager();
    second.AddToManager();
    ASSERT_EQ(first.GetUpdateListIndex(), 0);
    // Dropping the first system during this frame moves the second into slot 0. A loop that
    // stepped on without looking at that slot again would skip it, and its particle count would
    // not grow.
    RunFrame(0.1f);
    EXPECT_FALSE(Listed(first));
    EXPECT_TRUE(Listed(second));
    EXPECT_GT(second.GetParticleCount(), before);
}

TEST_F(ParticleUpdateJobTest, MediumQualityWorldCollisionsShareTheRaycastBudget)
{
    auto* quality = static_cast<QualitySettings*>(
        ProduceObject(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    quality->ResetToDefaults();
    const_cast<QualitySetting&>(quality->GetCurrent()).particleRaycastBudget = 256;
    SetManagerInTable(kQualitySettingsIndex, quality);

    // The two smaller systems get all they ask for and the largest gets the rest: 256 - 100 - 10 =
    // 146. An even split would have stopped the first at 85.
    const size_t counts[] = {100, 10, 1000};
    const int32_t expected[] = {100, 10, 146};
    std::vector<ParticleSystem*> systems;
    for (size_t i = 0; i < 3; ++i)
    {
        ParticleSystem& system = MakePlaying(("World" + std::to_string(i)).c_str(), 1);
        CollisionModule& collision = system.GetCollisionModule();
        collision.enabled = true;
        collision.type = CollisionModule::kWorld;
        collision.quality = CollisionModule::kQualityMedium;
        // The particles are made by resizing the storage, without a simulated frame, so the counts
        // that the budget is shared by are exact.
        system.GetParticles().Resize(counts[i]);
        systems.push_back(&system);
    }
    ParticleSystem::DistributeCollisionBudget();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(systems[i]->GetWorldCollisionBookkeeping().budget, expected[i]) << i;

    // Low quality tests the world on one frame in five.
    CollisionModule& low = systems[0]->GetCollisionModule();
    low.quality = CollisionModule::kQualityLow;
    // Ten frames in a row hold two multiples of five wherever the frame counter stands, so the
    // test does not depend on its starting value.
    int frames = 0;
    for (int frame = 0; frame < 10; ++frame)
    {
        ParticleSystem::DistributeCollisionBudget();
        frames += systems[0]->GetWorldCollisionBookkeeping().budget > 0 ? 1 : 0;
    }
    EXPECT_EQ(frames, 2);

    // The table lets go of the settings before they are destroyed.
    SetManagerInTable(kQualitySettingsIndex, nullptr);
    DestroySingleObject(quality);
}

TEST_F(ParticleUpdateJobTest, CompletionJoinsTheJobsAndRunsEveryPostUpdateOnce)
{
    ParticleSystem& system = MakePlaying("Joined", 3);
    AdvanceTime(0.1f);
    // The hooks are called by hand here, not through RunFrame, to look at the list between
    // scheduling and completion.
    ParticleSystem::ScheduleUpdates();
    EXPECT_TRUE(GetParticleUpdateList().pending);
    // A particle waiting in the pending storage is merged by the post-update.
    system.GetPendingParticles().Resize(1);
    ParticleSystem::CompleteUpdates(true);
    EXPECT_FALSE(GetParticleUpdateList().pending);
    EXPECT_EQ(system.GetPendingParticles().GetCount(), 0u);
    // Taken after the merge, so a post-update that ran a second time would show as a changed
    // count.
    const size_t count = system.GetParticleCount();
    ParticleSystem::CompleteUpdates(true); // nothing pending: nothing runs again
    EXPECT_EQ(system.GetParticleCount(), count);
}

TEST_F(ParticleUpdateJobTest, AStoppedSystemPlaysUntilItsLastParticleDiesAtAPostUpdate)
{
    ParticleSystem& system = MakePlaying("Fading", 4);
    // Set before the first frame, so no particle is emitted with a longer lifetime.
    system.GetInitialModule().startLifetime.SetScalar(0.3f);
    RunFrame(0.1f);
    system.Stop();
    EXPECT_TRUE(system.IsPlaying()) << "particles still live";
    // The oldest particle is at most 0.2 seconds old after this frame, still short of its 0.3.
    RunFrame(0.1f);
    EXPECT_TRUE(system.IsPlaying());
    // Five more steps of 0.1 take the particles well past 0.3 seconds. Stop has ended emission, so
    // nothing replaces them and the system can leave the list.
    for (int frame = 0; frame < 5; ++frame)
        RunFrame(0.1f);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(Listed(system));
}

TEST_F(ParticleUpdateJobTest, PausedTimeSchedulesNothingAndLeavesParticlesAsTheyAre)
{
    ParticleSystem& system = MakePlaying("Paused", 5);
    RunFrame(0.1f);
    // Copied out, because the storage itself is what the next frame could change.
    const std::vector<Vector3f> before(system.GetParticles().position.begin(), system.GetParticles().position.end());
    // With a scale of zero the clock still moves but the game's time step is zero.
    m_Time->SetTimeScale(0.0f);
    RunFrame(0.1f);
    EXPECT_FALSE(GetParticleUpdateList().pending);
    const std::vector<Vector3f> after(system.GetParticles().position.begin(), system.GetParticles().position.end());
    EXPECT_EQ(before, after);
}

// Runs the update jobs on real worker threads.
class ParticleUpdateJobThreaded : public ParticleUpdateJobTest
{
};

// Regression: a system destroyed while its update job may still run.
TEST_F(ParticleUpdateJobThreaded, DestroyingASystemWaitsForItsUpdateJob)
{
    CreateJobQueue("Particle Test Jobs", "Particle Worker", 4);
    ParticleSystem& system = MakePlaying("Doomed", 6);
    // At 20000 a second the step of 0.1 asks for about 2000 particles, enough work for the job to
    // be running still when the object is destroyed. The raised maximum keeps the number from
    // being cut.
    system.GetEmissionModule().rate.SetScalar(20000.0f);
    system.GetInitialModule().maxNumParticles = 100000;
    AdvanceTime(0.1);
    ParticleSystem::ScheduleUpdates();
    DestroyGameObjectHierarchy(system.GetGameObject());
    // The hierarchy is gone, so its ID is dropped; from here on the reference to the system must
    // not be used.
    m_Objects.clear();
    // Destruction has to join the jobs and take the system off the list, with no call to
    // CompleteUpdates from the test.
    EXPECT_FALSE(GetParticleUpdateList().pending);
    EXPECT_EQ(GetParticleUpdateList().GetCount(), 0u);
    DestroyJobQueue();
}

TEST_F(ParticleUpdateJobThreaded, SixtyFourSystemsGiveTheSameParticlesOnOneTwoOrEightWorkers)
{
    // Each run makes its own queue and systems, and destroys both before it returns, so nothing
    // but the number of workers differs between runs.
    auto run = [this](int workers) {
        RestartTime(); // the same frame times in every run
        CreateJobQueue("Particle Test Jobs", "Particle Worker", workers);
        std::vector<ParticleSystem*> systems;
        // Seeds 100 to 163 make the systems differ from one another, yet repeat from run to run.
        for (uint32_t i = 0; i < 64; ++i)
            systems.push_back(&MakePlaying(("Many" + std::to_string(i)).c_str(), 100 + i));
        // Twelve frames of 1/30 second make 0.4 seconds, about 16 particles a system at a rate of
        // 40.
        for (int frame = 0; frame < 12; ++frame)
            RunFrame(1.0f / 30.0f);
        std::string bytes;
        for (ParticleSystem* system : systems)
        {
            // Positions and ages are kept as raw bytes in system order, so a difference in the
            // last bit of one float, or in a particle count, fails the comparison.
            const ParticleStorage& particles = system->GetParticles();
            bytes.append(reinterpret_cast<const char*>(particles.position.data()),
                         particles.GetCount() * sizeof(Vector3f));
            bytes.append(reinterpret_cast<const char*>(particles.age.data()), particles.GetCount() * sizeof(float));
            DestroyGameObjectHierarchy(system->GetGameObject());
        }
        // These systems are destroyed already; the next run starts with an empty list.
        m_Objects.clear();
        DestroyJobQueue();
        return bytes;
    };
    const std::string one = run(1);
    // Guards against equal but nearly empty results: 64 x 10 x 12 = 7680 bytes must be exceeded,
    // where about 16 particles of 16 bytes in 64 systems give 16384.
    ASSERT_GT(one.size(), 64u * 10u * sizeof(Vector3f));
    // Compared inside EXPECT_TRUE, so a failure does not print thousands of raw bytes.
    EXPECT_TRUE(one == run(2));
    EXPECT_TRUE(one == run(8));
}
} // namespace
} // namespace Nuvra::Testing
