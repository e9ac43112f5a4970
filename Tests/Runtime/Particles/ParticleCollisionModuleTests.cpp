// The collision module against planes and, through a fake raycast service,
// against the world (budgets, the cache, events), and the sub-emitters that
// births and collisions set off.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/SubModule.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Tests/Runtime/Particles/ParticleModuleBench.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// The first three numbers are the plane's normal and the last its offset, zero here because the
// plane passes through the origin.
const Vector4f kGround{0.0f, 1.0f, 0.0f, 0.0f}; // up axis +y through the origin

// A module that answers constant responses.
CollisionModule Responding(float bounce, float dampen, float loss = 0.0f, float minKillSpeed = 0.0f)
{
    // Constant curves take randomness and particle age out of the response. Bounce is the share of
    // the speed into the plane that is returned, dampen the share of the whole speed that is
    // removed, and loss the share of lifetime taken by each hit.
    CollisionModule module;
    module.m_Bounce = MinMaxCurve::Constant(bounce);
    module.m_Dampen = MinMaxCurve::Constant(dampen);
    module.m_EnergyLossOnCollision = MinMaxCurve::Constant(loss);
    module.minKillSpeed = minKillSpeed;
    return module;
}

TEST(CollisionModule, AFallOntoTheGroundPlaneBouncesSlidesOrDamps)
{
    struct Case
    {
        const char* name;
        float bounce;
        float dampen;
        Vector3f leaving;
    };
    // The particle arrives with (1, -1, 0). Bounce 1 turns the y part round, bounce 0 removes it
    // and keeps the slide along x, and dampen 0.5 halves what the bounce returned.
    const Case cases[] = {
        {"mirrored", 1.0f, 0.0f, Vector3f(1.0f, 1.0f, 0.0f)},
        {"slides", 0.0f, 0.0f, Vector3f(1.0f, 0.0f, 0.0f)},
        {"half the speed", 1.0f, 0.5f, Vector3f(0.5f, 0.5f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModuleBench bench;
        // Moved by (1, -1, 0) × 0.1 to just below the ground; radius 0.
        bench.Add(Vector3f(0.1f, -0.05f, 0.0f), Vector3f(1.0f, -1.0f, 0.0f), 10.0f, 1.0f, 1, 0.0f);
        // The module reads its planes from the update state, not from its own plane slots, so the
        // test can supply one without any transform.
        bench.state.collisionPlanes.push_back(kGround);
        CollisionModule module = Responding(c.bounce, c.dampen);
        // The module runs after the particle has moved and works back from velocity and step: the
        // particle came from y = 0.05 and now lies at -0.05, so it crossed the plane half way
        // through.
        module.Update(bench.settings, bench.state, bench.particles, 0, 0.1f);
        ASSERT_EQ(bench.particles.GetCount(), 1u);
        ExpectVectorNear(bench.particles.velocity[0], c.leaving, 1e-5f);
        EXPECT_GE(bench.particles.position[0].y, -1e-6f) << "back on or above the ground";
    }
}

TEST(CollisionModule, LifetimeLossAndKillSpeedDecideWhoSurvives)
{
    struct Case
    {
        const char* name;
        float loss;
        float minKillSpeed;
        float speed; // the speed along the plane, kept by a sliding response
        bool survives;
        float agePercent;
    };
    // The particle begins at 10 percent of its life. A quarter lost adds 25 points of the full
    // lifetime, giving 35, and not a quarter of what was left, which would give 32.5. The kill
    // speed is compared with the speed after the response: 1.9 dies although it arrived at about
    // 2.15, and exactly 2.0 lives.
    const Case cases[] = {
        {"all lifetime lost", 1.0f, 0.0f, 3.0f, false, 0.0f},
        {"a quarter lost", 0.25f, 0.0f, 3.0f, true, 35.0f},
        {"exactly the kill speed", 0.0f, 2.0f, 2.0f, true, 10.0f},
        {"below the kill speed", 0.0f, 2.0f, 1.9f, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModuleBench bench;
        bench.Add(Vector3f(0.0f, -0.05f, 0.0f), Vector3f(c.speed, -1.0f, 0.0f), 10.0f, 1.0f, 1, 0.0f);
        bench.state.collisionPlanes.push_back(kGround);
        CollisionModule module = Responding(0.0f, 0.0f, c.loss, c.minKillSpeed);
        module.Update(bench.settings, bench.state, bench.particles, 0, 0.1f);
        // A killed particle is removed within the same update, so the count shows it at once.
        ASSERT_EQ(bench.particles.GetCount(), c.survives ? 1u : 0u);
        // With no survivor there is no element 0 to read.
        if (c.survives)
        {
            EXPECT_NEAR(bench.particles.age[0], c.agePercent, 1e-4f);
        }
    }
}

// Events name the body that was hit, and a plane has none to name, so even with messages switched
// on a plane hit leaves the event list empty.
TEST(CollisionModule, PlaneCollisionsRecordNoEvents)
{
    ModuleBench bench;
    bench.Add(Vector3f(0.0f, -0.05f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f), 10.0f, 1.0f, 1, 0.0f);
    bench.state.collisionPlanes.push_back(kGround);
    CollisionModule module = Responding(1.0f, 0.0f);
    module.collisionMessages = true;
    module.Update(bench.settings, bench.state, bench.particles, 0, 0.1f);
    // Without this check the empty list would prove nothing, since a particle that never collided
    // records no event either.
    EXPECT_GT(bench.particles.velocity[0].y, 0.0f) << "it did collide";
    EXPECT_TRUE(bench.particles.collisionEvents.events[bench.particles.collisionEvents.current].empty());
}

// Answers a hit on the ground plane for every segment that crosses it, and
// remembers which particles (by the x of the segment start) were asked.
class FakeRaycast : public IRaycast
{
public:
    // Keeps to the batch contract the module relies on: hits are packed at the front, each carries
    // the index of its segment, no more than capacity are written, and the number written is
    // returned.
    size_t IntersectSegmentBatch(const dynamic_array<RaycastSegment>& segments, SegmentHit* hits, size_t capacity,
                                 uint32_t, bool, int32_t, int32_t, bool) const override
    {
        std::vector<int> asked;
        size_t written = 0;
        for (size_t j = 0; j < segments.size() && written < capacity; ++j)
        {
            const RaycastSegment& s = segments[j];
            // Noted before the crossing test, so the record holds every particle that was asked
            // about and not only those that hit.
            asked.push_back(static_cast<int>(std::lround(s.m_Start.x)));
            // A start exactly on the ground counts as above it, while an end exactly on it is no
            // hit.
            if (!(s.m_Start.y >= 0.0f && s.m_End.y < 0.0f))
                continue;
            // The share of the segment that lies above the ground: from 0.05 to -0.05 it is 0.5.
            const float f = s.m_Start.y / (s.m_Start.y - s.m_End.y);
            const Vector3f point = s.m_Start + (s.m_End - s.m_Start) * f;
            // Even particles hit one body and odd ones the other, so the hits come back in mixed
            // body order and a caller that wants them sorted has to do it itself.
            const int32_t body = asked.back() % 2 == 0 ? m_BodyA : m_BodyB;
            hits[written++] = SegmentHit{static_cast<int32_t>(j), point, Vector3f(0.0f, 1.0f, 0.0f), 50, body};
        }
        m_Asked.push_back(asked);
        return written;
    }

    // Holds one list for each call, so its size is also the number of batches sent. It is mutable
    // because the interface method is const.
    mutable std::vector<std::vector<int>> m_Asked;
    int32_t m_BodyA = 900;
    int32_t m_BodyB = 700;
};

// Puts back the global raycast service after each test, so the pointer does not go on referring to
// the fixture's own fake once that is gone.
class WorldCollisionTest : public ::testing::Test
{
protected:
    WorldCollisionTest() { m_Previous = GetPhysXRaycast(); }
    ~WorldCollisionTest() override { SetPhysXRaycast(m_Previous); }

    // Particles at x = 0, 1, 2 ... falling through the ground in this step.
    void AddFalling(ModuleBench& bench, int n)
    {
        // The x position doubles as the particle's name, which the fake reads back from the
        // segment start. With a step of 0.1 each particle comes from y = 0.05 and crosses the
        // ground.
        for (int i = 0; i < n; ++i)
            bench.Add(Vector3f(static_cast<float>(i), -0.05f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f), 10.0f, 1.0f, 1,
                      0.0f);
    }

    FakeRaycast m_Raycast;
    IRaycast* m_Previous = nullptr;
};

TEST_F(WorldCollisionTest, MediumQualitySpreadsTheBudgetRoundRobin)
{
    SetPhysXRaycast(&m_Raycast);
    ModuleBench bench;
    AddFalling(bench, 25);
    CollisionModule module = Responding(0.0f, 1.0f); // stops dead: the particles stay where they are
    module.type = CollisionModule::kWorld;
    module.quality = CollisionModule::kQualityMedium;
    // First and last particle asked in each step. With 25 particles and a budget of 10 the third
    // step reaches the end after five and does not wrap within the step; the fourth begins again
    // at the front.
    const std::vector<std::pair<int, int>> expected = {{0, 9}, {10, 19}, {20, 24}, {0, 9}};
    for (size_t step = 0; step < expected.size(); ++step)
    {
        // The module spends the budget as it sends queries, so it has to be refilled for every
        // step.
        bench.state.worldCollisionBudget = 10;
        // The response took all speed away, and a particle at rest would have no path to test in
        // the next step.
        for (size_t i = 0; i < 25; ++i)
            bench.particles.velocity[i] = Vector3f(0.0f, -1.0f, 0.0f);
        module.Update(bench.settings, bench.state, bench.particles, 0, 0.1f);
        // Exactly one batch per step, also when only part of the particles is asked.
        ASSERT_EQ(m_Raycast.m_Asked.size(), step + 1);
        const std::vector<int>& asked = m_Raycast.m_Asked.back();
        ASSERT_EQ(asked.size(), static_cast<size_t>(expected[step].second - expected[step].first + 1)) << step;
        EXPECT_EQ(asked.front(), expected[step].first);
        EXPECT_EQ(asked.back(), expected[step].second);
    }
    EXPECT_EQ(bench.state.worldCollisionBudget, 0) << "the budget is spent";
}

// Neither quality nor budget is set here, and still all six particles are tested and all six hits
// become events.
TEST_F(WorldCollisionTest, HighQualityHitsAreSortedByBodyAsEvents)
{
    SetPhysXRaycast(&m_Raycast);
    ModuleBench bench;
    AddFalling(bench, 6);
    CollisionModule module = Responding(1.0f, 0.0f);
    module.type = CollisionModule::kWorld;
    module.collisionMessages = true;
    module.Update(bench.settings, bench.state, bench.particles, 0, 0.1f);
    const dynamic_array<ParticleCollisionEvent>& events =
        bench.particles.collisionEvents.events[bench.particles.collisionEvents.current];
    ASSERT_EQ(events.size(), 6u);
    for (size_t i = 1; i < events.size(); ++i)
        EXPECT_LE(events[i - 1].bodyInstanceID, events[i].bodyInstanceID);
    // Particle 0 hit body 900 and its hit was returned first, so 700 at the front shows that the
    // module sorted the events.
    EXPECT_EQ(events.front().bodyInstanceID, 700);
    // The event keeps the velocity before the hit.
    ExpectVectorNear(events.front().velocity, Vector3f(0.0f, -1.0f, 0.0f), 0.0f);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_GT(bench.particles.velocity[i].y, 0.0f) << i;
}

TEST_F(WorldCollisionTest, WithoutPhysicsNothingCollidesCachedOrNot)
{
    // First fill the cache with a physics service present.
    SetPhysXRaycast(&m_Raycast);
    ModuleBench bench;
    AddFalling(bench, 4);
    CollisionModule module = Responding(1.0f, 0.0f);
    module.type = CollisionModule::kWorld;
    module.quality = CollisionModule::kQualityLow;
    // Enough for all four particles, so each is queried once and its plane goes into the cache.
    bench.state.worldCollisionBudget = 4;
    module.Update(bench.settings, bench.state, bench.particles, 0, 0.1f);
    // If nothing had been stored, the second half of the test would pass without testing the cache
    // at all.
    ASSERT_GT(module.cache.GetCount(), 0u);

    SetPhysXRaycast(nullptr);
    // Puts the particles back on the path they took before, so they look up the same cells and
    // direction that the first update stored.
    for (size_t i = 0; i < 4; ++i)
    {
        bench.particles.position[i] = Vector3f(static_cast<float>(i), -0.05f, 0.0f);
        bench.particles.velocity[i] = Vector3f(0.0f, -1.0f, 0.0f);
    }
    bench.state.worldCollisionBudget = 0; // only the cache would answer
    // Without a service even cached planes must not be used, so the velocities have to stay
    // exactly as set above.
    module.Update(bench.settings, bench.state, bench.particles, 0, 0.1f);
    for (size_t i = 0; i < 4; ++i)
        ExpectVectorNear(bench.particles.velocity[i], Vector3f(0.0f, -1.0f, 0.0f), 0.0f);

    // With the service back, the cache answers for the particles not queried.
    SetPhysXRaycast(&m_Raycast);
    // The budget is still 0 and the particles are still falling, because the update before this
    // one changed nothing.
    module.Update(bench.settings, bench.state, bench.particles, 0, 0.1f);
    // The one batch recorded is the one from the first update.
    EXPECT_EQ(m_Raycast.m_Asked.size(), 1u) << "no query: the cache answered";
    for (size_t i = 0; i < 4; ++i)
        EXPECT_GT(bench.particles.velocity[i].y, 0.0f) << i;
}

// Sub-emitters on real systems: a parent emitting one still particle, a
// child that emits only when set off.
class SubEmitterTest : public ParticleSystemTest
{
protected:
    // Returns a system that is already playing and emits one motionless particle: the rate is zero
    // and a single burst gives exactly one. Tests attach their sub-emitters afterwards, before the
    // first update.
    ParticleSystem& Parent(float lifetime)
    {
        ParticleSystem& parent = MakeSystem("Parent");
        parent.GetShapeModule().enabled = false;
        parent.GetSettings().startDelay.SetScalar(0.0f);
        parent.GetInitialModule().startLifetime.SetScalar(lifetime);
        parent.GetInitialModule().startSpeed.SetScalar(0.0f);
        EmissionModule& emission = parent.GetEmissionModule();
        emission.rate.SetScalar(0.0f);
        emission.m_BurstCount = 1;
        // Equal limits fix the burst size, which would otherwise be drawn between the two.
        emission.burstMinCount[0] = emission.burstMaxCount[0] = 1;
        parent.GetSubModule().enabled = true;
        parent.Play(false);
        return parent;
    }
    // With a lifetime of 100 seconds nothing the child emits dies during a test, so its count can
    // only grow and equals the number emitted. Its own rate is zero until a test sets one.
    ParticleSystem& Child(const char* name)
    {
        ParticleSystem& child = MakeSystem(name);
        child.GetSettings().playOnAwake = false;
        child.GetShapeModule().enabled = false;
        child.GetInitialModule().startLifetime.SetScalar(100.0f);
        child.GetEmissionModule().rate.SetScalar(0.0f);
        return child;
    }
    static size_t Count(ParticleSystem& system)
    {
        // Particles set off by the parent can wait in the pending storage until the child is
        // updated, and these tests update only the parent, so both places are counted.
        return system.GetParticleCount() + system.GetPendingParticles().GetCount();
    }
};

TEST_F(SubEmitterTest, ABirthSubEmitterEmitsOnlyInsideItsDelayedCycle)
{
    ParticleSystem& parent = Parent(3.0f);
    ParticleSystem& child = Child("Trail");
    child.GetSettings().looping = false;
    child.GetSettings().lengthInSec = 1.0f;
    // The delay moves the cycle of one second to the time from 0.5 to 1.5 seconds in the life of
    // the parent particle.
    child.GetSettings().startDelay.SetScalar(0.5f);
    child.GetEmissionModule().rate.SetScalar(100.0f);
    parent.GetSubModule().subEmitterBirth = &child;

    std::vector<size_t> counts;
    // counts[i] is read after i + 1 frames, so counts[3] stands for 0.4 seconds, counts[9] for 1.0
    // and counts[24] for 2.5, when the parent particle is still alive.
    for (int frame = 0; frame < 25; ++frame) // 0.1 s frames, the parent lives 3 s
    {
        parent.UpdateNow(false, false, 0, 0.1f);
        counts.push_back(Count(child));
    }
    ASSERT_EQ(parent.GetParticleCount(), 1u);
    // Nothing before 0.5 s; growing up to 1.5 s; nothing added after.
    EXPECT_EQ(counts[3], 0u);
    EXPECT_GT(counts[9], counts[5]);
    EXPECT_GT(counts[14], 0u);
    // From 1.6 to 2.5 seconds the number must not change, because the child does not loop and its
    // cycle is over.
    EXPECT_EQ(counts[24], counts[15]);
    EXPECT_NEAR(static_cast<float>(counts[24]), 100.0f, 3.0f) << "100 per second for one second";
}

TEST_F(SubEmitterTest, ACollisionSubEmitterBurstsAtEveryCollision)
{
    ParticleSystem& parent = Parent(10.0f);
    ParticleSystem& sparks = Child("Sparks");
    sparks.GetEmissionModule().m_BurstCount = 1;
    sparks.GetEmissionModule().burstMinCount[0] = sparks.GetEmissionModule().burstMaxCount[0] = 5;
    parent.GetSubModule().subEmitterCollision = &sparks;
    // The particle leaves downwards at 2 and bounces between a ground at
    // y = 0 and a ceiling at y = 2 (no gravity: no physics module here).
    const float quarter = 1.5707964f;
    TransformOf(parent).SetPosition(Vector3f(0.0f, 1.0f, 0.0f));
    // A quarter turn about x points the system's forward axis straight down, which is the way
    // particles leave when the shape is off.
    TransformOf(parent).SetRotation(EulerToQuaternion(Vector3f(quarter, 0.0f, 0.0f), kRotationOrderZXY));
    parent.GetInitialModule().startSpeed.SetScalar(2.0f);
    // With size zero the particle turns at the plane itself and not at a radius above it.
    parent.GetInitialModule().startSize.SetScalar(0.0f);
    parent.GetSettings().moveWithTransform = false;
    GameObject& ground = MakeObject("Ground");
    GameObject& ceiling = MakeObject("Ceiling");
    ceiling.QueryTransform()->SetPosition(Vector3f(0.0f, 2.0f, 0.0f));
    // Half a turn makes the up axis of the ceiling point down, so that its front faces the
    // particle; unturned, the particle would start behind it.
    ceiling.QueryTransform()->SetRotation(EulerToQuaternion(Vector3f(2.0f * quarter, 0.0f, 0.0f), kRotationOrderZXY));
    CollisionModule& collision = parent.GetCollisionModule();
    collision.enabled = true;
    // Here the planes come from transforms: the position is a point on the plane and the up axis
    // is its normal.
    collision.planes[0] = ground.QueryTransform();
    collision.planes[1] = ceiling.QueryTransform();

    int bounces = 0;
    float lastVy = 0.0f;
    // At speed 2 the ground is reached after 0.5 seconds and the ceiling one second later, about
    // 75 frames in all, so the limit of 100 leaves some room and still ends a run without bounces.
    for (int frame = 0; frame < 100 && bounces < 2; ++frame)
    {
        parent.UpdateNow(false, false, 0, 0.02f);
        ASSERT_EQ(parent.GetParticleCount(), 1u);
        const float vy = parent.GetParticles().velocity[0].y;
        // The product is negative only when the vertical speed has changed sign. In the first
        // frame lastVy is 0, so that frame never counts as a bounce.
        if (lastVy * vy < 0.0f)
            ++bounces;
        lastVy = vy;
    }
    ASSERT_EQ(bounces, 2);
    // Two collisions with a burst of five each.
    EXPECT_EQ(Count(sparks), 10u);
}

TEST_F(SubEmitterTest, BothDeathSubEmittersFireAtTheDyingParticle)
{
    // A life of 0.25 seconds ends well within the ten frames of 0.05 below.
    ParticleSystem& parent = Parent(0.25f);
    TransformOf(parent).SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
    ParticleSystem* children[2] = {&Child("First"), &Child("Second")};
    for (int k = 0; k < 2; ++k)
    {
        EmissionModule& emission = children[k]->GetEmissionModule();
        emission.m_BurstCount = 1;
        // Bursts of different size, one and two, show which of the two slots set off which child.
        emission.burstMinCount[0] = emission.burstMaxCount[0] = static_cast<uint16_t>(k + 1);
    }
    parent.GetSubModule().subEmitterDeath = children[0];
    parent.GetSubModule().subEmitterDeath1 = children[1];
    for (int frame = 0; frame < 10; ++frame)
        parent.UpdateNow(false, false, 0, 0.05f);
    EXPECT_EQ(parent.GetParticleCount(), 0u);
    // Also makes sure there is a first particle to read below.
    ASSERT_EQ(Count(*children[0]), 1u);
    ASSERT_EQ(Count(*children[1]), 2u);
    // Born where the parent particle died.
    const ParticleStorage& born = children[0]->GetPendingParticles().GetCount() > 0
                                      ? children[0]->GetPendingParticles()
                                      : children[0]->GetParticles();
    // A child that simulates in its own space stores positions relative to itself, so its own
    // position is added before comparing. The children are not turned or scaled, which makes the
    // plain sum enough.
    const Vector3f world = children[0]->GetSettings().moveWithTransform
                               ? TransformOf(*children[0]).GetPosition() + born.position[0]
                               : born.position[0];
    EXPECT_NEAR(world.x, 3.0f, 1e-4f);
}

TEST_F(SubEmitterTest, BirthSlotsCompactIntoAccumulatorsAndASelfReferenceDoesNotRecurse)
{
    ParticleSystem& parent = Parent(1.0f);
    ParticleSystem& child = Child("Second");
    child.GetEmissionModule().rate.SetScalar(10.0f);
    SubModule& sub = parent.GetSubModule();
    // Only the second birth slot is filled, so the list built for the update must close the gap
    // and put the child at index 0.
    sub.subEmitterBirth1 = &child;
    EXPECT_EQ(sub.CountOfKind(0), 1);
    EXPECT_EQ(sub.CountOfKind(3), 0);
    parent.PrepareUpdate(false, 0.1f);
    // Each particle carries one emission carry for every birth sub-emitter in use, so the number
    // follows the filled slots and not the slots that exist.
    EXPECT_EQ(parent.GetParticles().GetEmitAccumulatorCount(), 1);
    ASSERT_EQ(parent.GetState().subEmitters[kSubEmitterBirth].size(), 1u);
    EXPECT_EQ(parent.GetState().subEmitters[kSubEmitterBirth][0].target, &child);
    // Completes the update that PrepareUpdate opened, before the slots are changed and new updates
    // begin.
    parent.FinishUpdate();

    // The parent is now its own birth and death sub-emitter. If these were followed, every
    // particle would set off more of its kind in the same system; they must be passed over without
    // stopping the valid second slot.
    sub.subEmitterBirth = &parent;
    sub.subEmitterDeath = &parent;
    // Two seconds in all, twice the particle's life, so the death slot is reached as well as the
    // birth slot.
    for (int frame = 0; frame < 20; ++frame)
        parent.UpdateNow(false, false, 0, 0.1f);
    EXPECT_LE(parent.GetParticleCount(), 1u) << "only its own burst";
    EXPECT_GT(Count(child), 0u) << "the second slot still emits";
}
} // namespace
} // namespace Nuvra::Testing
