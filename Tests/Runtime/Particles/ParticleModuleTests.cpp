// The initial and emission modules' operations and the shared routines:
// start values, batches, gravity with and without a physics module, the
// emission carry and bursts, seeds, speed remap, space conversion and the
// collision-event copy.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Particles/Modules/EmissionModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleSharedRoutines.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Tests/Runtime/Animation/SavedMessageTable.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// Fresh particles appended to a storage, then started.
void StartFresh(InitialModule& initial, const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                ParticleStorage& particles, size_t n, const Matrix4x4f& emitter)
{
    // The old count is taken before the resize, so only the new particles are started. A second
    // call with one particle leaves particle 0 as it was and fills particle 1.
    const size_t first = particles.GetCount();
    particles.Resize(first + n);
    initial.StartParticles(settings, state, particles, emitter, first, 0.0f);
}

// A physics module whose gravity of -2 cannot be confused with the default of -9.81. It counts how
// often it is asked, which tells a fresh query from a value that was already taken.
class CountingPhysics : public IPhysics
{
public:
    Vector3f GetGravity() override
    {
        ++m_Queries;
        return Vector3f(0.0f, -2.0f, 0.0f);
    }
    int m_Queries = 0;
};

TEST(InitialModule, RotationSignsFollowTheRandomizeProbability)
{
    struct Case
    {
        float probability;
        float sign;
    };
    // Probabilities 0 and 1 leave nothing to chance: no rotation is flipped in the first case and
    // all of them are in the second. The draws of the 50 particles therefore need no fixed seed,
    // and the result can be compared exactly.
    for (const Case c : {Case{0.0f, 1.0f}, Case{1.0f, -1.0f}})
    {
        InitialModule initial;
        initial.startRotation.SetScalar(1.5f);
        initial.randomizeRotationDirection = c.probability;
        ParticleSystemSettings settings;
        ParticleUpdateState state;
        ParticleStorage particles;
        StartFresh(initial, settings, state, particles, 50, Identity());
        for (size_t i = 0; i < particles.GetCount(); ++i)
            EXPECT_EQ(particles.rotation[i], 1.5f * c.sign) << c.probability << " particle " << i;
    }
}

TEST(InitialModule, StartValuesPlaceAtTheEmitterAndAZeroAxisGivesNoVelocity)
{
    InitialModule initial;
    initial.startSize.SetScalar(0.25f);
    initial.startLifetime.SetScalar(4.0f);
    ParticleSystemSettings settings;
    ParticleUpdateState state;
    ParticleStorage particles;
    // Element 10 is the Z part of the emitter's Z axis and element 12 the X part of its
    // translation. Particles start at the translation and fly along the Z axis.
    Matrix4x4f emitter = Identity();
    emitter.m_Data[10] = 3.0f; // a scaled Z axis is normalised
    emitter.m_Data[12] = 5.0f;
    StartFresh(initial, settings, state, particles, 1, emitter);
    EXPECT_EQ(particles.position[0], Vector3f(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(particles.velocity[0], Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(particles.size[0], 0.25f);
    // This 0.25 is the reciprocal of the lifetime, 1 / 4. It equals the start size only by the
    // choice of numbers.
    EXPECT_EQ(particles.invStartLifetime[0], 0.25f);
    EXPECT_EQ(particles.age[0], 0.0f);

    // The Z axis now has length 0 and cannot be normalised. The particle must come out with zero
    // velocity and not with NaN. The second call appends it, so it is particle 1.
    emitter.m_Data[10] = 0.0f;
    StartFresh(initial, settings, state, particles, 1, emitter);
    EXPECT_EQ(particles.velocity[1], Vector3f());
}

TEST(InitialModule, ABatchDrawsFromItsOwnSeedSoEveryRebuildGivesTheSameParticles)
{
    InitialModule initial;
    initial.startLifetime.SetScalar(1.0f);
    // The size is drawn between 0.1 and 2, so it depends on the random sequence. A constant size
    // would match between two rebuilds even if the sequence differed.
    initial.startSize.minMaxState = kMinMaxTwoScalars;
    initial.startSize.minCurve.AddKey(AnimationCurve::Keyframe(0.0f, 0.1f));
    initial.startSize.maxCurve.AddKey(AnimationCurve::Keyframe(0.0f, 2.0f));
    initial.startSize.SetScalar(1.0f);
    ParticleSystemSettings settings;
    ParticleUpdateState state;
    ParticleStorage particles;
    EmissionBatch batch;
    batch.randomSeed = 1234;
    batch.ageOffset = 1.0f; // exactly the lifetime: no life left
    batch.count = 6;
    // A copy of the generator's state, compared after the batch. A single draw from the module's
    // own generator would change it.
    const XorshiftRandom before = initial.random;
    initial.StartBatch(settings, state, particles, batch);
    // An offset equal to the lifetime already counts as dead, so none of the six particles is
    // added.
    EXPECT_EQ(particles.GetCount(), 0u);
    EXPECT_EQ(initial.random.w, before.w) << "a batch leaves the module's generator alone";
    EXPECT_EQ(initial.random.x, before.x);

    // Half a life left: the particles start half way through it, and a
    // second start of the same batch (the next frame's rebuild) gives the
    // same seeds and sizes.
    batch.ageOffset = 0.5f;
    batch.count = 3;
    initial.StartBatch(settings, state, particles, batch);
    initial.StartBatch(settings, state, particles, batch);
    ASSERT_EQ(particles.GetCount(), 6u);
    // Age is kept in percent of the lifetime: 0.5 s of 1 s is 50.
    EXPECT_FLOAT_EQ(particles.age[0], 50.0f);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(particles.randomSeed[i], particles.randomSeed[i + 3]) << i;
        EXPECT_EQ(particles.size[i], particles.size[i + 3]) << i;
    }
    // Seeds must still differ within a batch. Otherwise the equalities above would also hold for
    // one seed given to every particle.
    EXPECT_NE(particles.randomSeed[0], particles.randomSeed[1]);
}

TEST(InitialModule, GravityAsksPhysicsOnlyForANonZeroModifier)
{
    CountingPhysics physics;
    // The module is registered by pointer and lives on this test's stack, so it has to be
    // unregistered before the test returns. The test without physics also relies on finding none.
    SetPhysicsModule(&physics);
    InitialModule initial;
    ParticleSystemSettings settings;
    settings.moveWithTransform = false;
    ParticleUpdateState state;
    initial.TakeWorldGravity(state);
    EXPECT_EQ(initial.GetGravity(settings, state), Vector3f());
    // Taking the gravity with a modifier of 0 must not reach the physics module at all, and
    // reading it back gives zero.
    EXPECT_EQ(physics.m_Queries, 0);

    initial.gravityModifier = 1.5f;
    initial.TakeWorldGravity(state);
    EXPECT_EQ(initial.GetGravity(settings, state), Vector3f(0.0f, -3.0f, 0.0f));
    // One query covers both calls. TakeWorldGravity stores the value in the update state, and
    // GetGravity only scales what is stored there: -2 × 1.5 = -3.
    EXPECT_EQ(physics.m_Queries, 1);

    // Local simulation under an emitter turned upside down: world down is
    // the emitter's up.
    settings.moveWithTransform = true;
    state.worldToLocal.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
    // Gravity is not taken again here, so the turn into local space happens in GetGravity, from
    // the settings and matrix it is handed. The mirrored Y axis makes 3 out of -3.
    EXPECT_EQ(initial.GetGravity(settings, state), Vector3f(0.0f, 3.0f, 0.0f));
    SetPhysicsModule(nullptr);
}

TEST(InitialModule, WithoutPhysicsGravityIsTheDefaultAndTheWarningComesOnce)
{
    // A precondition: a module left registered by an earlier test would supply its own gravity,
    // and no warning would come.
    ASSERT_EQ(GetPhysicsModule(), nullptr);
    InitialModule initial;
    initial.gravityModifier = 1.0f;
    ParticleSystemSettings settings;
    settings.moveWithTransform = false;
    ParticleUpdateState state;
    // The capture must exist before the first call, since that call is the one that logs. The
    // second one gives the same gravity but adds no entry.
    LogCapture log;
    initial.TakeWorldGravity(state);
    EXPECT_EQ(initial.GetGravity(settings, state), Vector3f(0.0f, -9.81f, 0.0f));
    initial.TakeWorldGravity(state);
    EXPECT_EQ(initial.GetGravity(settings, state), Vector3f(0.0f, -9.81f, 0.0f));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message,
              "The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using a default value "
              "for gravity. Disable stripping in Player Settings to fix this.");
    EXPECT_EQ(log.Entries()[0].m_Mode & 0x200u, 0x200u);
}

TEST(InitialModule, UpdateAddsGravityAndClearsThePerStepChannels)
{
    CountingPhysics physics; // (0, -2, 0)
    SetPhysicsModule(&physics);
    InitialModule initial;
    initial.gravityModifier = 1.0f;
    ParticleSystemSettings settings;
    settings.moveWithTransform = false;
    ParticleUpdateState state;
    initial.TakeWorldGravity(state);
    ParticleStorage particles;
    // The angular velocity channel is optional. It has to be switched on before the loop below
    // writes to it.
    particles.EnableAngularVelocity();
    particles.Resize(2);
    for (size_t i = 0; i < 2; ++i)
    {
        particles.velocity[i] = Vector3f(1.0f, 0.0f, 0.0f);
        // The nines are a marker: they remain visible if the update fails to clear this channel.
        particles.animatedVelocity[i] = Vector3f(9.0f, 9.0f, 9.0f);
        particles.angularVelocity[i] = 4.0f;
    }
    // The range is half open, so 1 to 2 updates particle 1 alone. Its velocity changes by -2 × 1 ×
    // 0.5 s = -1 in Y.
    initial.Update(settings, state, particles, 1, 2, true, 0.5f);
    EXPECT_EQ(particles.velocity[0], Vector3f(1.0f, 0.0f, 0.0f)) << "outside the range";
    EXPECT_EQ(particles.velocity[1], Vector3f(1.0f, -1.0f, 0.0f));
    EXPECT_EQ(particles.animatedVelocity[1], Vector3f());
    EXPECT_EQ(particles.angularVelocity[1], 0.0f);
    // The flag decides whether angular velocity is cleared. With false, the 4 on particle 0 must
    // survive the update.
    initial.Update(settings, state, particles, 0, 1, false, 0.5f);
    EXPECT_EQ(particles.angularVelocity[0], 4.0f) << "kept without a rotation module";
    SetPhysicsModule(nullptr);
}

TEST(MinMaxGradient, ColoursOfTheFourModesInIntegerArithmetic)
{
    MinMaxGradient gradient;
    gradient.minColor = ColorRGBA32(0, 0, 0, 0);
    gradient.maxColor = ColorRGBA32(255, 128, 64, 255);
    gradient.maxGradient.m_Keys[0] = ColorRGBA32(0, 0, 0, 255);
    gradient.maxGradient.m_Keys[1] = ColorRGBA32(200, 100, 50, 0);
    struct Case
    {
        int16_t mode;
        float t;
        uint32_t w;
        ColorRGBA32 expected;
    };
    // Fractions are cut off, not rounded. Weight 128 on a channel going from 0 to 255 gives 255 ×
    // 128 / 256 = 127.5, hence 127, and half of the alpha from 255 to 0 is 127 as well. Times
    // below 0 or above 1 take the nearest end colour, and the single-colour mode ignores the
    // weight.
    const Case cases[] = {
        {kMinMaxGradientColor, 0.3f, 7, ColorRGBA32(255, 128, 64, 255)},
        {kMinMaxGradientTwoColors, 0.0f, 128, ColorRGBA32(127, 64, 32, 127)},
        {kMinMaxGradientGradient, 0.5f, 0, ColorRGBA32(100, 50, 25, 127)},
        {kMinMaxGradientGradient, -1.0f, 0, ColorRGBA32(0, 0, 0, 255)},
        {kMinMaxGradientGradient, 2.0f, 0, ColorRGBA32(200, 100, 50, 0)},
    };
    for (const Case& c : cases)
    {
        gradient.minMaxState = c.mode;
        const ColorRGBA32 got = gradient.EvaluateColor32(c.t, c.w);
        EXPECT_EQ(got.r, c.expected.r) << c.mode << " at " << c.t;
        EXPECT_EQ(got.g, c.expected.g) << c.mode << " at " << c.t;
        EXPECT_EQ(got.b, c.expected.b) << c.mode << " at " << c.t;
        EXPECT_EQ(got.a, c.expected.a) << c.mode << " at " << c.t;
    }
}

TEST(EmissionModule, TenPerSecondAtSixtiethsCarriesTheFraction)
{
    EmissionModule emission;
    emission.rate.SetScalar(10.0f);
    // Both values are passed by reference and live across the steps. Each step adds 10 / 60, about
    // 0.17, to the carry. Starting from 0.25, the first particle comes in the fifth step, when the
    // sum passes 1. Without a kept carry no step would ever reach a whole particle.
    float interval = 0.0f, carry = 0.25f;
    const float startCarry = carry;
    const float dt = 1.0f / 60.0f;
    int total = 0;
    float amounts = 0.0f;
    float t = 0.0f;
    for (int step = 0; step < 120; ++step)
    {
        int rateCount = 0;
        const int n = emission.CalculateEmitCount(interval, carry, rateCount, Vector3f(), t, t + dt, dt, 5.0f);
        EXPECT_LE(n, 1) << step;
        EXPECT_EQ(rateCount, n);
        EXPECT_NEAR(interval, 6.0f, 1e-3f); // one particle per six steps
        total += n;
        // In float, t + dt - t is not exactly dt and drifts as t grows. Summing the difference
        // this way follows the times handed to each step.
        amounts += (t + dt - t) * 10.0f;
        t += dt;
    }
    // About 20 particles' worth of rate plus the 0.25 at the start makes 20.25, so 20 are emitted
    // and the fraction is still carried.
    EXPECT_EQ(total, static_cast<int>(amounts + startCarry));
}

TEST(EmissionModule, BurstsFireAcrossACycleWrapIncludingTheCycleEnd)
{
    EmissionModule emission;
    emission.rate.SetScalar(0.0f);
    emission.m_BurstCount = 4;
    const float times[] = {0.0f, 4.95f, 5.0f, 2.0f};
    // Powers of two make each sum name its bursts: 7 can only be 1 + 2 + 4, so the burst of 8 at
    // 2.0 s stayed silent.
    const uint16_t counts[] = {1, 2, 4, 8};
    for (int i = 0; i < 4; ++i)
    {
        emission.burstTime[i] = times[i];
        emission.burstMinCount[i] = emission.burstMaxCount[i] = counts[i];
    }
    float interval = 0.0f, carry = 0.0f;
    // Starting at -1 shows that the call really writes a 0 when only bursts emit.
    int rateCount = -1;
    // From 4.9 s across the end of a 5 s cycle to 0.1 s.
    EXPECT_EQ(emission.CalculateEmitCount(interval, carry, rateCount, Vector3f(), 4.9f, 0.1f, 0.2f, 5.0f), 1 + 2 + 4);
    EXPECT_EQ(rateCount, 0);
    EXPECT_EQ(interval, 1.0f) << "an amount below 0.0001 gives interval 1";
    // A burst at t fires in the step with t0 <= t < t1.
    EXPECT_EQ(emission.CalculateEmitCount(interval, carry, rateCount, Vector3f(), 1.9f, 2.0f, 0.1f, 5.0f), 0);
    // The same burst was left out of the step that ended at 2.0. Including the start and excluding
    // the end lets it fire exactly once across adjoining steps.
    EXPECT_EQ(emission.CalculateEmitCount(interval, carry, rateCount, Vector3f(), 2.0f, 2.1f, 0.1f, 5.0f), 8);
}

TEST(EmissionModule, EqualBurstCountsNeverDrawAndARangeStaysBelowItsTop)
{
    EmissionModule emission;
    emission.m_BurstCount = 1;
    emission.burstMinCount[0] = emission.burstMaxCount[0] = 30;
    // With equal counts there is nothing to choose, so the generator must stay where it was. Later
    // draws then do not depend on whether such a burst fired.
    const XorshiftRandom before = emission.random;
    EXPECT_EQ(emission.CountBursts(emission.random, 0.0f, 1.0f), 30);
    EXPECT_EQ(emission.random.w, before.w);

    emission.burstMinCount[0] = 10;
    emission.burstMaxCount[0] = 20;
    bool sawLow = false, sawHigh = false;
    // The upper count itself is excluded, so 10 to 20 gives ten possible values. With 500 draws,
    // missing either end is practically impossible.
    for (int i = 0; i < 500; ++i)
    {
        const int n = emission.CountBursts(emission.random, 0.0f, 1.0f);
        EXPECT_GE(n, 10);
        EXPECT_LE(n, 19);
        sawLow |= n == 10;
        sawHigh |= n == 19;
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

TEST(EmissionModule, DistanceModeEmitsByTravelAndNeverBursts)
{
    EmissionModule emission;
    emission.m_Type = 1;
    emission.rate.SetScalar(4.0f);
    emission.m_BurstCount = 1;
    emission.burstTime[0] = 0.0f;
    float interval = 0.0f, carry = 0.0f;
    int rateCount = 0;
    // Without movement nothing is emitted, although a burst at time 0 lies inside the step.
    EXPECT_EQ(emission.CalculateEmitCount(interval, carry, rateCount, Vector3f(), 0.0f, 0.5f, 0.5f, 5.0f), 0);
    EXPECT_EQ(emission.CalculateEmitCount(interval, carry, rateCount, Vector3f(0.0f, 3.0f, 4.0f), 0.0f, 0.5f, 0.5f,
                                          5.0f),
              10); // 4 per unit × 0.5 s × 5 units per second
}

TEST(ParticleSharedRoutines, SeedZeroGivesEachModuleTheNextAutomaticSeed)
{
    ParticleSystemSettings settings; // seed 0
    InitialModule initial;
    EmissionModule emission;
    initial.ResetRandom(settings);
    emission.ResetRandom(settings);
    // Automatic seeds follow one another, so the order of the two resets above matters: the
    // emission module must be seeded second to be one higher.
    EXPECT_EQ(emission.random.x, initial.random.x + 1);
    // The x word holds the seed itself, and the rest of the state follows from it. Seeding a new
    // generator with x must therefore reproduce w.
    EXPECT_EQ(XorshiftRandom(initial.random.x).w, initial.random.w);
}

TEST(ParticleSharedRoutines, SpeedRangeTwoToFourMapsThreeToHalf)
{
    // The scale is 1 / (4 - 2) = 0.5 and the offset -2 × 0.5 = -1, so 3 maps to 1.5 - 1 = 0.5.
    const SpeedRemap remap = GetSpeedRangeRemap(2.0f, 4.0f);
    EXPECT_EQ(3.0f * remap.scale + remap.offset, 0.5f);
    EXPECT_EQ(2.0f * remap.scale + remap.offset, 0.0f);
}

TEST(ParticleSharedRoutines, SpaceConversionForTheFourCombinations)
{
    Matrix4x4f localToWorld = Identity();
    localToWorld.m_Data[12] = 1.0f;
    Matrix4x4f worldToLocal = Identity();
    worldToLocal.m_Data[12] = -1.0f;
    struct Case
    {
        bool systemInWorld;
        bool moduleInWorld;
        bool needed;
        float translation;
    };
    // The conversion goes from the module's space to the system's. A world-space module on a local
    // system takes worldToLocal (-1), and a local module on a world system takes localToWorld
    // (+1). When the spaces agree, the matrix has no translation and is marked as not needed.
    const Case cases[] = {
        {false, false, false, 0.0f}, {true, true, false, 0.0f}, {false, true, true, -1.0f}, {true, false, true, 1.0f}};
    for (const Case& c : cases)
    {
        const SpaceConversion conversion =
            SelectSpaceConversion(c.systemInWorld, c.moduleInWorld, localToWorld, worldToLocal);
        EXPECT_EQ(conversion.needed, c.needed) << c.systemInWorld << c.moduleInWorld;
        EXPECT_EQ(conversion.matrix.m_Data[12], c.translation) << c.systemInWorld << c.moduleInWorld;
        EXPECT_EQ(conversion.inverse.m_Data[12], -c.translation) << c.systemInWorld << c.moduleInWorld;
    }
}

TEST_F(ParticleSystemTest, CollisionEventCopiesTakeOneGameObjectsEventsUpToTheCapacity)
{
    ParticleSystem& system = MakeSystem("Sparks");
    GameObject& wall = MakeObject("Wall");
    GameObject& floor = MakeObject("Floor");
    CollisionEventBuffer& buffer = system.GetParticles().collisionEvents;
    for (int i = 0; i < 3; ++i)
    {
        ParticleCollisionEvent event;
        event.intersection = Vector3f(static_cast<float>(i), 0.0f, 0.0f);
        // Event 0 belongs to the floor, events 1 and 2 to the wall. Their collider IDs are 40, 41
        // and 42, so an ID tells which event was copied.
        event.bodyInstanceID = i == 0 ? floor.GetInstanceID() : wall.GetInstanceID();
        event.colliderInstanceID = 40 + i;
        buffer.Append(event);
    }
    // Sorting works on the events being gathered and has to come before the swap. The queries
    // below answer from the completed set.
    buffer.SortCurrent();
    buffer.Swap(); // the step's events become the completed ones

    // Packed as scripts see them: 40 bytes each.
    struct ScriptEvent
    {
        Vector3f intersection, normal, velocity;
        int32_t colliderInstanceID;
    };
    // Three vectors of 12 bytes and one 4-byte ID, without padding. The copy writes through a
    // plain pointer, so the layout must match exactly.
    static_assert(sizeof(ScriptEvent) == 40);
    ScriptEvent out[4] = {};
    const int32_t wallID = wall.GetInstanceID();
    EXPECT_EQ(system.GetCollisionEvents(wallID, out, 0), 0);
    EXPECT_EQ(system.GetCollisionEvents(MakeObject("Elsewhere").GetInstanceID(), out, 4), 0);
    ASSERT_EQ(system.GetCollisionEvents(wallID, out, 1), 1);
    // The wall has two events but room was given for one. The second slot still holds the zero
    // from its initialisation.
    EXPECT_EQ(out[1].colliderInstanceID, 0) << "nothing past the capacity";
    ASSERT_EQ(system.GetCollisionEvents(wallID, out, 4), 2);
    // The order of events on the same body is left open, so the test asks only that both belong to
    // the wall.
    EXPECT_GE(out[0].colliderInstanceID, 41);
    EXPECT_GE(out[1].colliderInstanceID, 41);
    ASSERT_EQ(system.GetCollisionEvents(floor.GetInstanceID(), out, 4), 1);
    EXPECT_EQ(out[0].colliderInstanceID, 40);
    EXPECT_EQ(out[0].intersection, Vector3f());
}
} // namespace

// Stands for a script with "OnParticleCollision": it records the message
// and, when told, destroys its own game object at once from inside it.
class CollisionReceiver : public Component
{
    // The class takes the ID of Rigidbody2D, which is why the fixture below registers its message
    // handler under that ID.
    NUVRA_DECLARE_STAND_IN_CLASS(CollisionReceiver, ClassIDs::Rigidbody2D, Component)
public:
    CollisionReceiver(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    // The cast is valid because the handler is registered for this class's ID alone. The record
    // reads "receiver<other" and is written before the destruction, since after a successful one
    // the script could no longer be used.
    static void OnCollision(Object& receiver, int32_t, const MessageData& data)
    {
        auto& script = static_cast<CollisionReceiver&>(receiver);
        s_Received.push_back(script.GetGameObject().GetName() + std::string("<") + data.GetObject()->GetName());
        if (script.m_DestroyOwnObject)
            DestroyObjectChecked(&script.GetGameObject(), false);
    }
    bool m_DestroyOwnObject = false;
    // Static, so it keeps its entries from one test to the next. A test has to clear it before
    // sending.
    static inline std::vector<std::string> s_Received;
};

template <class TransferFunction> void CollisionReceiver::Transfer(TransferFunction& transfer)
{
    // Only the base class's data is transferred. The destroy flag is set by the test and is never
    // stored.
    Super::Transfer(transfer);
}

namespace
{
class ParticleCollisionMessageTest : public ParticleSystemTest
{
protected:
    static void SetUpTestSuite()
    {
        // The saved table has to be created before the handler is registered, so that it holds the
        // state without it. The message table is then built again to take the new handler in.
        s_Saved.emplace();
        RegisterMessageHandler(ClassIDs::Rigidbody2D, kOnParticleCollision, &CollisionReceiver::OnCollision,
                               ClassIDs::GameObject);
        BuildMessageTable();
    }
    static void TearDownTestSuite() { s_Saved.reset(); }
    static CollisionReceiver& Attach(GameObject& gameObject)
    {
        auto* script = static_cast<CollisionReceiver*>(CollisionReceiver::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(script);
        gameObject.AddComponentInternal(script);
        return *script;
    }
    // Held in an optional so that the suite decides when it is created and when it is destroyed,
    // instead of leaving that to static initialisation.
    static inline std::optional<SavedMessageTable> s_Saved;
};

// Regression: a receiver that destroyed the emitting system's object at
// once freed the event buffer and the sender under the message loop (a
// fault under "-debugallocator 2"). The destruction is refused as around
// physics contacts; every message still goes out.
TEST_F(ParticleCollisionMessageTest, AReceiverCannotDestroyTheEmittingObjectAtOnceAndTheLoopGoesOn)
{
    ParticleSystem& system = MakeSystem("Sparks");
    GameObject& emitter = system.GetGameObject();
    GameObject& wall = MakeObject("Wall");
    GameObject& floor = MakeObject("Floor");
    // Only the emitter's script tries to destroy its object. The scripts on wall and floor just
    // record.
    Attach(emitter).m_DestroyOwnObject = true;
    Attach(wall);
    Attach(floor);
    CollisionEventBuffer& buffer = system.GetParticles().collisionEvents;
    for (GameObject* body : {&wall, &floor})
    {
        ParticleCollisionEvent event;
        event.bodyInstanceID = body->GetInstanceID();
        buffer.Append(event);
    }
    buffer.SortCurrent();
    buffer.Swap();
    CollisionReceiver::s_Received.clear();
    // Sorting puts the body with the lower instance ID first. The expected order is worked out
    // from the IDs, since which object gets the lower one is not fixed.
    const std::string first = wall.GetInstanceID() < floor.GetInstanceID() ? "Wall" : "Floor";
    const std::string second = first == "Wall" ? "Floor" : "Wall";

    LogCapture log;
    buffer.SendCollisionMessages(system);
    // Each body causes two messages: first the system's object hears about the body, then the body
    // hears about the system. All four must arrive although the first receiver tries to destroy
    // the sender.
    EXPECT_EQ(CollisionReceiver::s_Received,
              (std::vector<std::string>{"Sparks<" + first, first + "<Sparks", "Sparks<" + second, second + "<Sparks"}));
    const std::vector<LogCapture::Entry> entries = log.Entries();
    // The emitter's script is called once for each body and is refused each time, hence two
    // entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Message, "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.");
    EXPECT_EQ(entries[0].m_InstanceID, emitter.GetInstanceID());
    EXPECT_FALSE(IsImmediateDestroyForbidden()) << "the setting comes back after the loop";
    // Outside the loop the object may go at once.
    const int32_t emitterID = emitter.GetInstanceID();
    DestroyObjectChecked(&emitter, false);
    EXPECT_EQ(FindInObjectIDMap(emitterID), nullptr);
    // The wall is still found, so the missing emitter is due to its own destruction and not to a
    // lookup that finds nothing.
    EXPECT_NE(FindInObjectIDMap(wall.GetInstanceID()), nullptr);
}
} // namespace

NUVRA_IMPLEMENT_OBJECT_CLASS(CollisionReceiver)
} // namespace Nuvra::Testing
