// One system through its updates: sub-steps, the enlargement of steps by
// owed time, ageing and death, the end of a non-looping cycle, distance
// emission, the particle cap, the closed-form path against the stepped one,
// prewarm and its precision failure, and a fixed-seed golden run.

#include "Runtime/Particles/Modules/EmissionModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// A started, playing system of constant start values: speed 1 along the
// emitter's Z from its origin (no shape), lifetime `lifetime`, `rate` per
// second, no start delay.
ParticleSystem& Configure(ParticleSystem& system, float rate, float lifetime)
{
    system.GetShapeModule().enabled = false;
    ParticleSystemSettings& settings = system.GetSettings();
    settings.randomSeed = 7;
    settings.startDelay.SetScalar(0.0f);
    InitialModule& initial = system.GetInitialModule();
    initial.startLifetime.SetScalar(lifetime);
    initial.startSpeed.SetScalar(1.0f);
    system.GetEmissionModule().rate.SetScalar(rate);
    initial.ResetRandom(settings);
    system.GetEmissionModule().ResetRandom(settings);
    return system;
}

// How many draws separate a generator from where it started.
int DrawsSince(XorshiftRandom start, const XorshiftRandom& now, int limit)
{
    for (int n = 0; n <= limit; ++n)
    {
        if (start.x == now.x && start.y == now.y && start.z == now.z && start.w == now.w)
            return n;
        start.Get();
    }
    return -1;
}

std::vector<float> SortedZ(const ParticleStorage& particles)
{
    std::vector<float> z;
    for (size_t i = 0; i < particles.GetCount(); ++i)
        z.push_back(particles.position[i].z);
    std::sort(z.begin(), z.end());
    return z;
}

TEST(ParticleStepLength, FramesSplitIntoEqualStepsOfAtMostThreeHundredths)
{
    struct Case
    {
        float frame;
        float step;
    };
    const Case cases[] = {{0.1f, 0.025f}, {0.02f, 0.02f}, {0.03f, 0.03f}, {0.031f, 0.0155f}, {0.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ParticleSystem::GetStepLength(false, c.frame), c.step) << c.frame;
}

TEST_F(ParticleSystemTest, ATenthOfASecondRunsFourStepsOfAQuarterHundredth)
{
    // One burst per step boundary: each fires in its own step, and the
    // particles' ages tell how many steps followed each birth.
    ParticleSystem& system = Configure(MakeSystem("Steps"), 0.0f, 1.0f);
    EmissionModule& emission = system.GetEmissionModule();
    emission.m_BurstCount = 4;
    const float times[] = {0.0f, 0.025f, 0.05f, 0.075f};
    for (int i = 0; i < 4; ++i)
    {
        emission.burstTime[i] = times[i];
        emission.burstMinCount[i] = emission.burstMaxCount[i] = 1;
    }
    system.UpdateNow(false, false, 0, 0.1f);

    std::vector<float> ages(system.GetParticles().age.begin(), system.GetParticles().age.end());
    std::sort(ages.begin(), ages.end());
    ASSERT_EQ(ages.size(), 4u);
    const float expected[] = {0.0f, 2.5f, 5.0f, 7.5f}; // percent of a one-second life
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(ages[i], expected[i], 1e-3f);
    EXPECT_NEAR(system.GetState().time, 0.1f, 1e-6f);
}

TEST_F(ParticleSystemTest, OwedTimeRunsOneSecondThenFifthThenNormalSteps)
{
    // 12 s owed in a 3 s cycle with normal steps of 0.125 s: two 1 s steps
    // bring it to 10 s, twenty-five 0.2 s steps to about 5 s, and the rest
    // runs in 0.125 s steps. The emission generator draws once per step.
    ParticleSystem& system = Configure(MakeSystem("Owed"), 0.0f, 1.0f);
    system.GetSettings().lengthInSec = 3.0f;
    m_Time->SetFixedDeltaTime(0.125f);
    const XorshiftRandom before = system.GetEmissionModule().random;
    system.UpdateNow(true, false, 0, 12.0f);

    const int steps = DrawsSince(before, system.GetEmissionModule().random, 1000);
    // 0.2 is not exact in binary: the last fifth leaves just under 5 s, so
    // 39 normal steps follow, not 40.
    EXPECT_EQ(steps, 2 + 25 + 39);
    EXPECT_EQ(system.GetState().loopCount, 3);
}

TEST_F(ParticleSystemTest, AgeExactlyAHundredSurvivesAboveItDiesAndTheLastTakesItsPlace)
{
    ParticleSystem& system = Configure(MakeSystem("Ageing"), 0.0f, 1.0f);
    ParticleStorage& particles = system.GetParticles();
    particles.Resize(3);
    const float ages[] = {50.0f, 60.0f, 10.0f};
    for (size_t i = 0; i < 3; ++i)
    {
        particles.age[i] = ages[i];
        particles.invStartLifetime[i] = 1.0f;
        particles.position[i] = Vector3f(static_cast<float>(i), 0.0f, 0.0f);
        particles.velocity[i] = particles.animatedVelocity[i] = Vector3f();
    }
    system.AdvanceParticles(particles, 0, 0.5f); // +50 percent

    ASSERT_EQ(particles.GetCount(), 2u);
    EXPECT_EQ(particles.age[0], 100.0f);
    EXPECT_EQ(particles.position[1].x, 2.0f) << "the last particle moves into the dead one's index";
    EXPECT_EQ(particles.age[1], 60.0f);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsEmittingAtItsEndAndRestartsOnPlay)
{
    ParticleSystem& system = Configure(MakeSystem("Once"), 20.0f, 5.0f);
    system.GetSettings().looping = false;
    system.GetSettings().lengthInSec = 1.0f;
    for (int frame = 0; frame < 40; ++frame)
        system.UpdateNow(false, false, 0, 1.0f / 30.0f);
    const ParticleUpdateState& state = system.GetState();
    EXPECT_TRUE(state.stopEmitting);
    EXPECT_TRUE(state.restartOnPlay);
    EXPECT_EQ(state.time, 1.0f);
    const size_t emitted = system.GetParticleCount();
    EXPECT_NEAR(static_cast<float>(emitted), 20.0f, 1.0f);
    system.UpdateNow(false, false, 0, 0.5f);
    EXPECT_EQ(system.GetParticleCount(), emitted);

    system.Play(true);
    EXPECT_FALSE(state.stopEmitting);
    EXPECT_EQ(state.time, 0.0f);
    system.UpdateNow(false, false, 0, 0.5f);
    EXPECT_GT(system.GetParticleCount(), emitted);
}

TEST_F(ParticleSystemTest, DistanceEmissionFollowsTheEmittersTravelOncePerUpdate)
{
    ParticleSystem& system = Configure(MakeSystem("Trail"), 10.0f, 5.0f);
    system.GetSettings().moveWithTransform = false; // world simulation: the emitter's velocity counts
    system.GetEmissionModule().m_Type = 1;          // per unit of travel
    system.UpdateNow(false, false, 0, 0.1f);
    system.UpdateNow(false, false, 0, 0.1f);
    EXPECT_EQ(system.GetParticleCount(), 0u) << "a still emitter emits nothing";

    // One unit travelled in a frame of four steps: ten particles, not forty.
    TransformOf(system).SetPosition(Vector3f(0.0f, 0.0f, 1.0f));
    system.UpdateNow(false, false, 0, 0.1f);
    EXPECT_EQ(system.GetParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, LoweringTheCapCutsTheStorageAtTheNextEmission)
{
    ParticleSystem& system = Configure(MakeSystem("Capped"), 100.0f, 10.0f);
    system.UpdateNow(false, false, 0, 0.5f);
    ASSERT_GT(system.GetParticleCount(), 40u);
    system.GetInitialModule().maxNumParticles = 10;
    system.UpdateNow(false, false, 0, 0.1f);
    EXPECT_EQ(system.GetParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, ClosedFormAndSteppedPathsAgreeOnPositions)
{
    ParticleSystem& stepped = Configure(MakeSystem("Stepped"), 30.0f, 5.0f);
    ParticleSystem& closed = Configure(MakeSystem("Closed"), 30.0f, 5.0f);
    ASSERT_TRUE(closed.SupportsProceduralMode());
    for (int frame = 0; frame < 20; ++frame)
    {
        stepped.UpdateNow(false, false, 0, 1.0f / 30.0f);
        closed.UpdateNow(false, true, 0, 1.0f / 30.0f);
    }
    const std::vector<float> a = SortedZ(stepped.GetParticles());
    const std::vector<float> b = SortedZ(closed.GetParticles());
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 10u);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], 1e-4f) << i;
}

// Regression: the closed-form path rebuilds its particles every frame and
// drew their start values, shape place and direction afresh each time, so
// they jumped about. A particle keeps its seed, size and course.
TEST_F(ParticleSystemTest, ClosedFormParticlesKeepTheirStartValuesFromFrameToFrame)
{
    ParticleSystem& system = Configure(MakeSystem("Stream"), 30.0f, 5.0f);
    InitialModule& initial = system.GetInitialModule();
    initial.startSize.minMaxState = kMinMaxTwoScalars;
    initial.startSize.minCurve.AddKey(AnimationCurve::Keyframe(0.0f, 0.1f));
    initial.startSize.maxCurve.AddKey(AnimationCurve::Keyframe(0.0f, 2.0f));
    initial.startSize.SetScalar(1.0f);
    ShapeModule& shape = system.GetShapeModule();
    shape.enabled = true;
    shape.type = kShapeSphere;
    shape.ResetRandom(system.GetSettings());
    ASSERT_TRUE(system.SupportsProceduralMode());

    const float dt = 1.0f / 30.0f;
    for (int frame = 0; frame < 5; ++frame)
        system.UpdateNow(false, true, 0, dt);
    const ParticleStorage& particles = system.GetParticles();
    const size_t n = particles.GetCount();
    ASSERT_GT(n, 3u);
    const std::vector<uint32_t> seeds(particles.randomSeed.begin(), particles.randomSeed.begin() + n);
    const std::vector<float> sizes(particles.size.begin(), particles.size.begin() + n);
    const std::vector<Vector3f> positions(particles.position.begin(), particles.position.begin() + n);
    const std::vector<Vector3f> velocities(particles.velocity.begin(), particles.velocity.begin() + n);

    // Batches stay in order and none has died: the first n particles are
    // the same ones, one frame further along their straight course.
    system.UpdateNow(false, true, 0, dt);
    ASSERT_GT(particles.GetCount(), n);
    for (size_t i = 0; i < n; ++i)
    {
        EXPECT_EQ(particles.randomSeed[i], seeds[i]) << i;
        EXPECT_EQ(particles.size[i], sizes[i]) << i;
        EXPECT_LT(Magnitude(particles.velocity[i] - velocities[i]), 1e-5f) << i;
        EXPECT_LT(Magnitude(particles.position[i] - (positions[i] + velocities[i] * dt)), 1e-4f) << i;
    }
}

TEST_F(ParticleSystemTest, SpeedZeroLeavesTheBoundsAsTheyWere)
{
    ParticleSystem& system = Configure(MakeSystem("Still"), 10.0f, 1.0f);
    system.GetSettings().speed = 0.0f;
    ParticleUpdateState& state = system.GetState();
    state.boundsMin = Vector3f(-3.0f, -2.0f, -1.0f);
    state.boundsMax = Vector3f(1.0f, 2.0f, 3.0f);
    system.UpdateNow(false, false, 0, 0.1f);
    EXPECT_EQ(state.boundsMin, Vector3f(-3.0f, -2.0f, -1.0f));
    EXPECT_EQ(state.boundsMax, Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(system.GetParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, PrewarmRunsTheLastLifetimeAndEndsAtTheCycleStart)
{
    ParticleSystem& system = Configure(MakeSystem("Warm", false), 10.0f, 5.0f);
    system.GetSettings().lengthInSec = 2.0f;
    system.GetSettings().prewarm = true;
    system.GetSettings().playOnAwake = false;
    system.GetGameObject().Activate();
    system.Play(true);

    const ParticleUpdateState& state = system.GetState();
    EXPECT_TRUE(system.IsPlaying());
    // At the boundary of the cycle (just below its end counts: it wraps
    // only past it).
    EXPECT_LT(std::min(state.time, 2.0f - state.time), 1e-3f);
    // About five seconds of emission at ten per second, the oldest near its end.
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 50.0f, 2.0f);
    const ParticleStorage& particles = system.GetParticles();
    const float oldest = *std::max_element(particles.age.begin(), particles.age.end());
    EXPECT_GT(oldest, 95.0f);
}

TEST_F(ParticleSystemTest, AHugeDurationWithATinyStepFailsThePrewarmAndClears)
{
    ParticleSystem& system = Configure(MakeSystem("Huge", false), 10.0f, 5.0f);
    system.GetSettings().lengthInSec = 100000.0f;
    system.GetSettings().prewarm = true;
    system.GetSettings().playOnAwake = false;
    system.GetGameObject().Activate();
    m_Time->SetFixedDeltaTime(0.0001f);
    LogCapture log;
    system.Play(true);

    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Precision issue while prewarming particle system - 'Duration' or 'Start "
                                          "Lifetime' is likely a too large value.");
    EXPECT_EQ(system.GetParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ACulledSystemSeenAgainCatchesUpOnTheTimeItWasCulled)
{
    ParticleSystem& system = Configure(MakeSystem("Culled"), 20.0f, 5.0f);
    AdvanceTime(0.0); // the first frame after a reset does not move time
    AdvanceTime(0.0);
    system.Cull();
    for (int frame = 0; frame < 10; ++frame) // frames stay below the longest frame time
        AdvanceTime(0.1);
    system.RendererBecameVisible();
    EXPECT_FALSE(system.GetState().culled);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 20.0f, 2.0f);

    // Stopped longer ago than the particles live: certainly finished.
    system.Stop();
    system.Cull();
    for (int frame = 0; frame < 60; ++frame)
        AdvanceTime(0.1);
    system.RendererBecameVisible();
    EXPECT_EQ(system.GetParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, SixtyFramesFromAFixedSeedGiveTheSamePositions)
{
    // Regression guard: random start speeds between two constants and
    // random lifetimes, seed 1234, sixty frames of 1/60 s.
    ParticleSystem& system = Configure(MakeSystem("Golden"), 25.0f, 2.0f);
    system.GetSettings().randomSeed = 1234;
    InitialModule& initial = system.GetInitialModule();
    for (MinMaxCurve* curve : {&initial.startSpeed, &initial.startLifetime})
    {
        curve->minMaxState = kMinMaxTwoScalars;
        AnimationCurve::Keyframe low(0.0f, 0.5f), high(0.0f, 2.0f);
        curve->minCurve.Assign(&low, &low + 1);
        curve->maxCurve.Assign(&high, &high + 1);
        curve->SetScalar(1.0f);
    }
    initial.ResetRandom(system.GetSettings());
    system.GetEmissionModule().ResetRandom(system.GetSettings());
    for (int frame = 0; frame < 60; ++frame)
        system.UpdateNow(false, false, 0, 1.0f / 60.0f);

    const ParticleStorage& particles = system.GetParticles();
    ASSERT_EQ(particles.GetCount(), 22u);
    const float golden[] = {1.17549181f, 0.912618577f, 0.173393622f, 1.45817327f, 0.559124947f};
    for (size_t i = 0; i < std::size(golden); ++i)
        EXPECT_FLOAT_EQ(particles.position[i].z, golden[i]) << i;
}
} // namespace
} // namespace Nuvra::Testing
