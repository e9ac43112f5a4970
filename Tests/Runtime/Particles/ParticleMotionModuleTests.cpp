// The per-step motion modules over a loose storage: force, limit velocity,
// inherit velocity, external forces and velocity over lifetime, with their
// closed-form starts and bounds.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Particles/Modules/ClampVelocityModule.h"
#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/InheritVelocityModule.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/WindSources.h"
#include "Tests/Runtime/Particles/ParticleModuleBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Gives each motion module a small hand-filled particle storage, calls it directly and compares
// the result with numbers worked out by hand. Two velocities are kept apart throughout: the force,
// limit and wind modules change a particle's own `velocity`, while the inherit and over-lifetime
// modules write to `animatedVelocity`. The limit test with separate axes covers the sum of the
// two. Updates take an index range and, where the result depends on it, a time step. The wind
// tests also share a process-wide source provider, which their fixture swaps in and puts back.
constexpr float kHalfPi = 1.5707964f;

// Builds a curve in the two-constants state, each bound being a one-key curve at time 0. The
// one-element ranges `&lo, &lo + 1` are enough because a constant needs no second key. With the
// scalar at 1 the bounds read as given, so `TwoConstants(1, 3)` yields values from 1 to 3.
MinMaxCurve TwoConstants(float low, float high)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxTwoScalars;
    AnimationCurve::Keyframe lo(0.0f, low), hi(0.0f, high);
    curve.minCurve.Assign(&lo, &lo + 1);
    curve.maxCurve.Assign(&hi, &hi + 1);
    curve.SetScalar(1.0f);
    return curve;
}

// The step is 1 s, so the velocity gained in a step equals the force drawn for it. Five gains are
// collected and compared with each other.
TEST(ForceModule, ARandomForceIsFixedPerParticleUnlessRandomizedPerFrame)
{
    for (bool perFrame : {false, true})
    {
        SCOPED_TRACE(perFrame);
        ModuleBench bench;
        // The fixed seed 12345 makes the draw repeatable, so the outcome does not vary from run to
        // run.
        bench.Add(Vector3f(), Vector3f(), 10.0f, 1.0f, 12345);
        ForceModule force;
        force.x = TwoConstants(1.0f, 3.0f);
        force.y = MinMaxCurve::Constant(0.0f);
        force.z = MinMaxCurve::Constant(0.0f);
        force.randomizePerFrame = perFrame;
        std::vector<float> gained;
        for (int step = 0; step < 5; ++step)
        {
            const float before = bench.particles.velocity[0].x;
            force.Update(bench.settings, bench.state, bench.particles, 0, 1, 1.0f);
            gained.push_back(bench.particles.velocity[0].x - before);
            // Ageing the particle from 10 to 50 percent between steps shows that the fixed force
            // depends on neither age nor step. Without this, a value drawn from the age would pass
            // as fixed.
            bench.particles.age[0] += 10.0f;
        }
        for (float g : gained)
        {
            EXPECT_GE(g, 1.0f);
            EXPECT_LE(g, 3.0f);
        }
        bool allSame = true;
        for (float g : gained)
            allSame = allSame && g == gained[0];
        // One check serves both passes: the gains must all match when the force is fixed per
        // particle, and at least one must differ when it is drawn per frame.
        EXPECT_EQ(allSame, !perFrame);
    }
}

// With the emitter turned +90 degrees about Z, its local Y axis points along world -X and its
// local X axis along world +Y. World (0, -1, 0) is therefore local (-1, 0, 0), which is what a
// one-second step must add in local simulation.
TEST(ForceModule, AWorldForceUnderAnEmitterTurnedAboutZActsAlongLocalMinusX)
{
    ModuleBench bench;
    bench.settings.moveWithTransform = true; // local simulation
    bench.SetEmitterRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, kHalfPi), kRotationOrderZXY));
    bench.Add(Vector3f(), Vector3f());
    ForceModule force;
    force.inWorldSpace = true;
    force.x = MinMaxCurve::Constant(0.0f);
    force.y = MinMaxCurve::Constant(-1.0f);
    force.z = MinMaxCurve::Constant(0.0f);
    force.Update(bench.settings, bench.state, bench.particles, 0, 1, 1.0f);
    ExpectVectorNear(bench.particles.velocity[0], Vector3f(-1.0f, 0.0f, 0.0f), 1e-5f);

    // The same force in world simulation is used as given.
    ModuleBench world;
    // The emitter keeps the same turn here, so a conversion wrongly applied in world simulation
    // would show up as a velocity along X.
    world.SetEmitterRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, kHalfPi), kRotationOrderZXY));
    world.Add(Vector3f(), Vector3f());
    force.Update(world.settings, world.state, world.particles, 0, 1, 1.0f);
    ExpectVectorNear(world.particles.velocity[0], Vector3f(0.0f, -1.0f, 0.0f), 1e-6f);
}

// A particle created part-way through a frame has to catch up on the force it missed. For constant
// acceleration a over time t that is a·t for velocity and a·t²/2 for position: 1 × 0.5 = 0.5 and 1
// × 0.25 / 2 = 0.125.
TEST(ForceModule, ABatchBornParticleStartsWithWhatTheForceGaveItSoFar)
{
    // Constant (0, 1, 0) over a 2 s life; created 0.5 s in (25 percent).
    ModuleBench bench;
    bench.settings.moveWithTransform = true;
    bench.Add(Vector3f(), Vector3f(), 25.0f, 2.0f);
    ForceModule force;
    force.x = MinMaxCurve::Constant(0.0f);
    force.y = MinMaxCurve::Constant(1.0f);
    force.z = MinMaxCurve::Constant(0.0f);
    force.StartParticles(bench.settings, bench.state, bench.particles);
    ExpectVectorNear(bench.particles.velocity[0], Vector3f(0.0f, 0.5f, 0.0f), 1e-5f);
    ExpectVectorNear(bench.particles.position[0], Vector3f(0.0f, 0.125f, 0.0f), 1e-5f);

    // Bounds over T = 3 with a constant X force of 2: X from 0 to 9.
    force.x = MinMaxCurve::Constant(2.0f);
    MinMaxAABB box;
    // The far end is 2 × 3² / 2 = 9. The near end stays at 0 because the box has to include the
    // birth point as well as the final displacement.
    force.GetDisplacementBounds(box, bench.state.worldToLocal, 3.0f);
    EXPECT_NEAR(box.m_Min.x, 0.0f, 1e-4f);
    EXPECT_NEAR(box.m_Max.x, 9.0f, 1e-3f);
}

// The expected speeds follow limit + excess × (1 - dampen)^(30·dt), which makes the result
// independent of how time is cut into steps. From speed 10 with limit 4 the excess is 6: half of
// it left gives 7 after 1/30 s, and 6 × 0.7071 gives about 8.24 after 1/60 s. Two such half steps
// again leave 3 of the excess.
TEST(ClampVelocityModule, TheExcessShrinksByDampenPerThirtiethOfASecond)
{
    struct Case
    {
        const char* name;
        float dampen;
        float dt;
        float limit;
        float speed; // expected total speed afterwards (negative: reversed)
    };
    const Case cases[] = {
        {"hard limit", 1.0f, 0.5f, 4.0f, 4.0f},
        {"half per 1/30 s", 0.5f, 1.0f / 30.0f, 4.0f, 7.0f},
        {"half per 1/60 s", 0.5f, 1.0f / 60.0f, 4.0f, 4.0f + 6.0f * std::sqrt(0.5f)},
        {"no time", 1.0f, 0.0f, 4.0f, 10.0f},
        {"no dampen", 0.0f, 0.1f, 4.0f, 10.0f},
        {"below the limit", 1.0f, 0.1f, 20.0f, 10.0f},
        {"negative limit turns it round", 1.0f, 0.1f, -1.0f, -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModuleBench bench;
        // The velocity (6, 8, 0) has length exactly 10 and direction (0.6, 0.8, 0). The check
        // below scales that direction by the expected speed, so it covers direction as well as
        // length.
        bench.Add(Vector3f(), Vector3f(6.0f, 8.0f, 0.0f));
        ClampVelocityModule clamp;
        clamp.magnitude.scalar = c.limit; // set past Validate on purpose for the negative case
        clamp.dampen = c.dampen;
        clamp.Update(bench.settings, bench.state, bench.particles, 0, 1, c.dt);
        ExpectVectorNear(bench.particles.velocity[0], Vector3f(0.6f, 0.8f, 0.0f) * c.speed, 1e-4f);
    }
}

// The limit applies to own plus animated velocity, but the correction goes into the own velocity
// alone. The first particle has a Y total of 5 + 5 = 10 against a limit of 6, and the second has
// -10 on X against a limit of 4, which must come out as -4 and not +4.
TEST(ClampVelocityModule, SeparateAxesLimitTheTotalAndKeepSigns)
{
    ModuleBench bench;
    bench.Add(Vector3f(), Vector3f(0.0f, 5.0f, 0.0f));
    bench.particles.animatedVelocity[0] = Vector3f(0.0f, 5.0f, 0.0f);
    bench.Add(Vector3f(), Vector3f(-10.0f, 0.0f, 0.0f));
    ClampVelocityModule clamp;
    clamp.separateAxis = true;
    clamp.x = MinMaxCurve::Constant(4.0f);
    clamp.y = MinMaxCurve::Constant(6.0f);
    // A limit far above any speed used here keeps Z out of the result.
    clamp.z = MinMaxCurve::Constant(100.0f);
    clamp.Update(bench.settings, bench.state, bench.particles, 0, 2, 0.1f);
    // Total 10 limited to 6; the animated 5 stays, so the own velocity is 1.
    ExpectVectorNear(bench.particles.velocity[0], Vector3f(0.0f, 1.0f, 0.0f), 1e-5f);
    ExpectVectorNear(bench.particles.velocity[1], Vector3f(-4.0f, 0.0f, 0.0f), 1e-5f);
}

// Current mode reads the emitter velocity of this step: 4 × 0.5 = 2 in world simulation. In local
// simulation particles already move with the emitter, so inheriting would count its motion twice,
// and the result must be exactly zero.
TEST(InheritVelocityModule, InheritsOnlyInWorldSimulationAndCurrentModeFollowsTheEmitter)
{
    for (bool local : {true, false})
    {
        SCOPED_TRACE(local);
        ModuleBench bench;
        bench.settings.moveWithTransform = local;
        bench.state.emitterVelocity = Vector3f(4.0f, 0.0f, 0.0f);
        bench.Add(Vector3f(), Vector3f(), 50.0f);
        InheritVelocityModule inherit;
        inherit.m_Mode = InheritVelocityModule::kCurrent;
        inherit.m_Curve = MinMaxCurve::Constant(0.5f);
        inherit.Update(bench.settings, bench.state, bench.particles, 0, 1);
        ExpectVectorNear(bench.particles.animatedVelocity[0], local ? Vector3f() : Vector3f(2.0f, 0.0f, 0.0f), 0.0f);
    }

    // Initial mode with a curve over life scales the emitter velocity at
    // birth, fading to 0 at the end of the life.
    ModuleBench bench;
    // The per-particle birth velocity is an optional channel. It has to be enabled before
    // `emitterVelocity` is indexed below.
    bench.particles.EnableEmitterVelocity();
    // With the present emitter velocity at zero, a non-zero result can come only from the velocity
    // stored at birth.
    bench.state.emitterVelocity = Vector3f(); // the emitter has stopped since
    const size_t young = bench.Add(Vector3f(), Vector3f(), 0.0f);
    const size_t old = bench.Add(Vector3f(), Vector3f(), 100.0f);
    bench.particles.emitterVelocity[young] = bench.particles.emitterVelocity[old] = Vector3f(4.0f, 0.0f, 0.0f);
    InheritVelocityModule inherit;
    // The ramp gives factor 1 at age 0 and factor 0 at age 100, so the same stored 4 becomes 4 for
    // the young particle and 0 for the old one.
    inherit.m_Curve = Ramp(1.0f, 0.0f);
    inherit.Update(bench.settings, bench.state, bench.particles, 0, 2);
    ExpectVectorNear(bench.particles.animatedVelocity[young], Vector3f(4.0f, 0.0f, 0.0f), 1e-5f);
    ExpectVectorNear(bench.particles.animatedVelocity[old], Vector3f(), 1e-5f);
}

class FakeWind : public WindSourceProvider
{
public:
    // Appends to `out` without clearing it, so whatever the caller already has in the array stays
    // in front.
    void GetActiveWindSources(dynamic_array<WindSourceDescription>& out) const override
    {
        for (const WindSourceDescription& source : m_Sources)
            out.push_back(source);
    }
    float GetTimeSinceSceneLoad() const override { return m_Time; }

    std::vector<WindSourceDescription> m_Sources;
    float m_Time = 0.0f;
};

// Installs the fake provider for the length of one test. The destructor body runs before the
// members are destroyed, so the earlier provider is back in place before `m_Wind` goes away and no
// pointer to a dead object is left behind.
class ExternalForcesTest : public ::testing::Test
{
protected:
    ExternalForcesTest() { m_Previous = SetWindSourceProvider(&m_Wind); }
    ~ExternalForcesTest() override { SetWindSourceProvider(m_Previous); }

    // The sources captured and applied for one step of dt.
    void Step(ModuleBench& bench, ExternalForcesModule& module, float dt)
    {
        // The order matters: the array must exist before sources are captured into it, and
        // `Update` reads the captured sources. Freeing at the end of each step lets a test call
        // `Step` repeatedly on one bench.
        module.AllocateWindSources(bench.state);
        module.CaptureWindSources(bench.settings, bench.state);
        module.Update(bench.settings, bench.state, bench.particles, 0, bench.particles.GetCount(), dt);
        ExternalForcesModule::FreeWindSources(bench.state);
    }

    FakeWind m_Wind;
    WindSourceProvider* m_Previous = nullptr;
};

// The expected pull falls off as 1 - (distance / radius)². At distance 5 of 10 that is 0.75, and
// over 0.1 s it gives 0.075 towards the centre. On the rim the factor reaches 0, and at the centre
// there is no direction to pull in, so both must stay at exactly zero.
TEST_F(ExternalForcesTest, ASphericalSourcePullsInsideItsRadiusOnly)
{
    WindSourceDescription source;
    source.mode = kWindSpherical;
    source.radius = 10.0f;
    source.mainStrength = 1.0f;
    m_Wind.m_Sources = {source};
    ModuleBench bench;
    const size_t half = bench.Add(Vector3f(5.0f, 0.0f, 0.0f), Vector3f());
    const size_t rim = bench.Add(Vector3f(0.0f, 10.0f, 0.0f), Vector3f());
    const size_t centre = bench.Add(Vector3f(), Vector3f());
    // The bounds are set by hand to enclose all three particles, since sources are tested against
    // these bounds before any particle is looked at.
    bench.state.boundsMin = Vector3f(-1.0f, -1.0f, -1.0f);
    bench.state.boundsMax = Vector3f(10.0f, 10.0f, 1.0f);
    ExternalForcesModule module;
    Step(bench, module, 0.1f);
    ExpectVectorNear(bench.particles.velocity[half], Vector3f(-0.075f, 0.0f, 0.0f), 1e-6f);
    ExpectVectorNear(bench.particles.velocity[rim], Vector3f(), 0.0f);
    ExpectVectorNear(bench.particles.velocity[centre], Vector3f(), 0.0f);

    // Far from the bounds the source is skipped, even for a particle it
    // would reach.
    bench.state.boundsMin = Vector3f(100.0f, 100.0f, 100.0f);
    bench.state.boundsMax = Vector3f(101.0f, 101.0f, 101.0f);
    Step(bench, module, 0.1f);
    // The value is unchanged from the first step. Had the source been applied again, it would be
    // -0.15.
    ExpectVectorNear(bench.particles.velocity[half], Vector3f(-0.075f, 0.0f, 0.0f), 1e-6f);
}

// A step of 1 s from rest makes the final Z velocity equal to the force. The direction is
// deliberately not normalised: an axis of length 2 doubles the push, so a scaled transform gives a
// stronger wind.
TEST_F(ExternalForcesTest, DirectionalSourcesScaleWithTheirAxisPulseAndMultiplier)
{
    struct Case
    {
        const char* name;
        float axisLength; // a transform scaled by 2 has a Z column of length 2
        float pulse;
        float multiplier;
        float expected;
    };
    const Case cases[] = {
        {"unscaled", 1.0f, 0.0f, 1.0f, 1.0f},
        {"scaled by two", 2.0f, 0.0f, 1.0f, 2.0f},
        {"pulse at time 0", 1.0f, 1.0f, 1.0f, 1.0f + 0.999f},
        {"reversed", 1.0f, 0.0f, -1.0f, -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WindSourceDescription source;
        source.direction = Vector3f(0.0f, 0.0f, c.axisLength);
        source.mainStrength = 1.0f;
        source.pulseMagnitude = c.pulse;
        // The fake clock stays at 0, so the pulse case always samples the same point of the wave,
        // where it adds 0.999 of its magnitude.
        source.pulseFrequency = 3.0f;
        m_Wind.m_Sources = {source};
        ModuleBench bench;
        bench.Add(Vector3f(), Vector3f());
        ExternalForcesModule module;
        module.multiplier = c.multiplier;
        Step(bench, module, 1.0f);
        EXPECT_NEAR(bench.particles.velocity[0].z, c.expected, 1e-5f);
    }
}

TEST_F(ExternalForcesTest, NoSourcesPushNothingAndABrokenRadiusReachesNothing)
{
    ModuleBench bench;
    bench.Add(Vector3f(1.0f, 0.0f, 0.0f), Vector3f());
    bench.state.boundsMax = Vector3f(2.0f, 2.0f, 2.0f);
    ExternalForcesModule module;
    Step(bench, module, 1.0f);
    ExpectVectorNear(bench.particles.velocity[0], Vector3f(), 0.0f);

    // The same bench is reused for each radius, so a push from one pass would still be visible in
    // the next.
    for (float radius : {0.0f, -5.0f, NAN})
    {
        WindSourceDescription source;
        source.mode = kWindSpherical;
        source.radius = radius;
        source.mainStrength = 1.0f;
        m_Wind.m_Sources = {source};
        Step(bench, module, 1.0f);
        // An exact comparison also catches NaN leaking into the velocity, because NaN compares
        // unequal to everything, 0 included.
        EXPECT_EQ(bench.particles.velocity[0].x, 0.0f) << radius;
    }
}

// In local simulation a local-space velocity is used as given, whatever the emitter's rotation. A
// world-space one goes through `worldToLocal`, which under a quarter turn about Y moves the 2 from
// X to Z. The last check uses the absolute value, so it holds for either turning direction.
TEST(VelocityModule, AddsToTheAnimatedVelocityInTheAskedSpace)
{
    ModuleBench bench;
    bench.settings.moveWithTransform = true;
    bench.SetEmitterRotation(EulerToQuaternion(Vector3f(0.0f, kHalfPi, 0.0f), kRotationOrderZXY));
    bench.Add(Vector3f(), Vector3f(1.0f, 0.0f, 0.0f));
    VelocityModule velocity;
    velocity.x = MinMaxCurve::Constant(2.0f);
    velocity.y = MinMaxCurve::Constant(0.0f);
    velocity.z = MinMaxCurve::Constant(0.0f);
    velocity.Update(bench.settings, bench.state, bench.particles, 0, 1);
    ExpectVectorNear(bench.particles.animatedVelocity[0], Vector3f(2.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(bench.particles.velocity[0].x, 1.0f) << "the own velocity is left alone";

    velocity.inWorldSpace = true;
    // The module adds to the animated velocity and does not overwrite it, so the 2 left by the
    // first call must be cleared before the second.
    bench.particles.animatedVelocity[0] = Vector3f();
    velocity.Update(bench.settings, bench.state, bench.particles, 0, 1);
    ExpectVectorNear(bench.particles.animatedVelocity[0], bench.state.worldToLocal.MultiplyVector3(Vector3f(2, 0, 0)),
                     1e-6f);
    EXPECT_GT(std::fabs(bench.particles.animatedVelocity[0].z), 1.9f) << "turned a quarter about Y";
}

TEST(VelocityModule, RandomModesKeepEachParticlesBlendForItsLife)
{
    // Mode 2 between 0 -> 0 and 0 -> 4 on X (fast forms): the fraction of the
    // upper curve a particle takes is the same at every age.
    MinMaxCurve x = Ramp(0.0f, 4.0f);
    x.minMaxState = kMinMaxTwoCurves;
    AnimationCurve::Keyframe zero[2] = {AnimationCurve::Keyframe(0.0f, 0.0f), AnimationCurve::Keyframe(1.0f, 0.0f)};
    x.minCurve.Assign(zero, zero + 2);
    // The two-segment forms are derived from the curves, so they are rebuilt only after the lower
    // curve and the state have been set. Rebuilding earlier would describe the old curves.
    x.hasTwoSegmentForm = x.RebuildTwoSegmentForms();
    ASSERT_TRUE(x.hasTwoSegmentForm);
    VelocityModule velocity;
    velocity.x = x;
    velocity.y = Ramp(1.0f, 1.0f);
    velocity.y.minMaxState = kMinMaxTwoCurves;
    velocity.y.hasTwoSegmentForm = velocity.y.RebuildTwoSegmentForms();
    velocity.z = velocity.y;
    ModuleBench bench;
    bench.Add(Vector3f(), Vector3f(), 0.0f, 1.0f, 777);
    // A negative start marks that there is no earlier fraction to compare with, since a real one
    // is never below 0.
    float fraction = -1.0f;
    for (float age : {25.0f, 50.0f, 100.0f})
    {
        bench.particles.age[0] = age;
        bench.particles.animatedVelocity[0] = Vector3f();
        velocity.Update(bench.settings, bench.state, bench.particles, 0, 1);
        // The lower curve is 0 everywhere, so X is the fraction times the upper curve, which is 4
        // × age / 100: 1, 2 and 4 at the three ages. Dividing by it recovers the fraction. Age 0
        // is left out because the divisor would be 0.
        const float f = bench.particles.animatedVelocity[0].x / (4.0f * age * 0.01f);
        if (fraction >= 0.0f)
        {
            EXPECT_NEAR(f, fraction, 1e-5f) << age;
        }
        fraction = f;
    }
    // A fraction strictly between 0 and 1 shows that the two curves are really mixed, not that one
    // of them was picked.
    EXPECT_GT(fraction, 0.0f);
    EXPECT_LT(fraction, 1.0f);
}

// The curve runs over normalised age, so its integral has to be multiplied by the lifetime to give
// a distance. The animated velocity is the curve's value at the particle's present age: 2 × 0.5 =
// 1 on X.
TEST(VelocityModule, ClosedFormStartsAddTheIntegralAndBoundsCoverIt)
{
    ModuleBench bench;
    bench.settings.moveWithTransform = true;
    bench.Add(Vector3f(), Vector3f(), 50.0f, 2.0f); // 1 s into a 2 s life
    VelocityModule velocity;
    velocity.x = Ramp(0.0f, 2.0f); // v(t) = 2t over normalised age
    velocity.y = MinMaxCurve::Constant(3.0f);
    velocity.z = MinMaxCurve::Constant(0.0f);
    velocity.StartParticles(bench.settings, bench.state, bench.particles);
    // X: the integral of 2t to 0.5 is 0.25, times the 2 s life; Y: 3 × 1 s.
    ExpectVectorNear(bench.particles.position[0], Vector3f(0.5f, 3.0f, 0.0f), 1e-4f);
    ExpectVectorNear(bench.particles.animatedVelocity[0], Vector3f(1.0f, 3.0f, 0.0f), 1e-4f);

    MinMaxAABB box;
    velocity.GetDisplacementBounds(box, bench.state.worldToLocal, 2.0f);
    // Over the full life the integral of 2t is 1, times 2 s gives 2. Y travels 3 × 2 = 6, and its
    // lower bound stays at 0, the birth point.
    EXPECT_NEAR(box.m_Max.x, 2.0f, 1e-3f);
    EXPECT_NEAR(box.m_Max.y, 6.0f, 1e-3f);
    EXPECT_NEAR(box.m_Min.y, 0.0f, 1e-3f);
}
} // namespace
} // namespace Nuvra::Testing
