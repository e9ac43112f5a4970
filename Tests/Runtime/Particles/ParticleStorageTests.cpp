/*
 * Checks a store that keeps one array per particle channel, some always present and others
 * switched on by an Enable call or an accumulator count. The tests resize, add, swap, copy and
 * append particles, then read the arrays directly to see that the present channels stay in step
 * with the particle count. Channels that a source lacks, or that the caller declines, must come
 * out at their defaults. Recorded collision events and the reference count are covered last.
 */
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Particles/ParticleStorage.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
// Fills particle i's always-present channels with values derived from base.
void FillParticle(ParticleStorage& storage, size_t i, float base)
{
    storage.position[i] = Vector3f(base, base + 1, base + 2);
    storage.velocity[i] = Vector3f(-base, 0, 0);
    storage.animatedVelocity[i] = Vector3f(0, base, 0);
    // The float channels use different multiples of base, so a value that lands in the wrong
    // channel or particle shows up: base 9 gives size 27 and seed 63.
    storage.rotation[i] = base * 2;
    storage.size[i] = base * 3;
    storage.color[i] = ColorRGBA32(uint8_t(base), 1, 2, 3);
    storage.randomSeed[i] = static_cast<uint32_t>(base) * 7u;
    storage.age[i] = base * 4;
    storage.invStartLifetime[i] = base * 5;
}

TEST(ParticleStorage, EnablingAChannelFillsItsDefaultsAndNeverShrinks)
{
    ParticleStorage storage;
    storage.Resize(3);
    storage.EnableAngularVelocity();
    storage.Enable3DRotation(); // angular velocity is on: X and Y come too
    storage.EnableRotationAxis();
    storage.EnableEmitterVelocity();
    storage.SetEmitAccumulatorCount(2);
    EXPECT_EQ(storage.angularVelocityX.size(), 3u);
    EXPECT_EQ(storage.rotationX.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        // The axis defaults to y 1, unlike the other channels checked here, which start at zero,
        // so zero-filling a new array would not be enough.
        EXPECT_EQ(storage.rotationAxis[i].y, 1.0f);
        EXPECT_EQ(storage.rotationAxis[i].x, 0.0f);
        EXPECT_EQ(storage.angularVelocityY[i], 0.0f);
        EXPECT_EQ(storage.emitAccumulator[1][i], 0.0f);
    }
    storage.SetEmitAccumulatorCount(1);
    EXPECT_EQ(storage.GetEmitAccumulatorCount(), 2) << "accumulators are never dropped";
    storage.Resize(5);
    EXPECT_EQ(storage.emitAccumulator[1].size(), 5u);
    EXPECT_EQ(storage.rotationAxis.size(), 5u);
}

TEST(ParticleStorage, AddingParticlesStopsAtTheCapAndReservesInSixtyFours)
{
    ParticleStorage storage;
    EXPECT_EQ(storage.AddParticles(10, 1000), 10u);
    EXPECT_EQ(storage.position.capacity() % 64, 0u);
    EXPECT_GE(storage.size.capacity(), 64u);
    // The result is the new total, not the number added: with 10 present and 100 asked for, only
    // 40 go in and 50 comes back. The next call finds the store full and still returns 50.
    EXPECT_EQ(storage.AddParticles(100, 50), 50u);
    EXPECT_EQ(storage.AddParticles(5, 50), 50u);
    EXPECT_EQ(storage.GetCount(), 50u);
    EXPECT_EQ(storage.angularVelocity.size(), 0u) << "absent channels stay empty";
}

TEST(ParticleStorage, SwapAndCopyMoveEveryPresentChannel)
{
    ParticleStorage storage;
    storage.Resize(2);
    storage.SetEmitAccumulatorCount(1);
    FillParticle(storage, 0, 1.0f);
    FillParticle(storage, 1, 9.0f);
    storage.emitAccumulator[0][0] = 0.25f;
    storage.emitAccumulator[0][1] = 0.75f;
    storage.Swap(0, 1);
    EXPECT_EQ(storage.position[0].x, 9.0f);
    EXPECT_EQ(storage.randomSeed[0], 63u);
    EXPECT_EQ(storage.emitAccumulator[0][0], 0.75f);
    // The target index comes first: particle 0, which holds base 9 since the swap, overwrites
    // particle 1, so size[1] is 9 * 3 = 27.
    storage.CopyParticle(1, 0);
    EXPECT_EQ(storage.size[1], 27.0f);
    EXPECT_EQ(storage.emitAccumulator[0][1], 0.75f);
}

// Regression: a source without an optional channel the destination keeps
// must give the new particles that channel's defaults, not a read past the
// source's empty array.
TEST(ParticleStorage, AppendFromASourceLackingChannelsUsesTheirDefaults)
{
    ParticleStorage destination;
    destination.Resize(1);
    destination.EnableAngularVelocity();
    destination.Enable3DRotation();
    destination.EnableRotationAxis();
    destination.EnableEmitterVelocity();
    destination.SetEmitAccumulatorCount(2);
    FillParticle(destination, 0, 2.0f);

    ParticleStorage source;
    source.Resize(2);
    source.EnableAngularVelocity();
    FillParticle(source, 0, 5.0f);
    FillParticle(source, 1, 6.0f);
    source.angularVelocity[0] = 3.0f;
    source.angularVelocity[1] = 4.0f;

    // Two particles appended at index 1 give a count of 3, so source particle 1 ends up at index
    // 2.
    destination.AppendFrom(source, 1, true, true);
    ASSERT_EQ(destination.GetCount(), 3u);
    EXPECT_EQ(destination.position[0].x, 2.0f) << "the particle before 'at' is kept";
    EXPECT_EQ(destination.position[2].x, 6.0f);
    EXPECT_EQ(destination.color[1].r, 5);
    EXPECT_EQ(destination.angularVelocity[2], 4.0f) << "present in both: copied";
    for (size_t i = 1; i < 3; ++i)
    {
        EXPECT_EQ(destination.rotationAxis[i].y, 1.0f);
        EXPECT_EQ(destination.rotationX[i], 0.0f);
        EXPECT_EQ(destination.angularVelocityX[i], 0.0f);
        EXPECT_EQ(destination.emitterVelocity[i].x, 0.0f);
        EXPECT_EQ(destination.emitAccumulator[0][i], 0.0f);
        EXPECT_EQ(destination.emitAccumulator[1][i], 0.0f);
    }

    // Not asked for: the rotation axis and accumulators also start at their defaults.
    ParticleStorage withAxis;
    withAxis.Resize(1);
    withAxis.EnableRotationAxis();
    withAxis.SetEmitAccumulatorCount(1);
    FillParticle(withAxis, 0, 1.0f);
    withAxis.rotationAxis[0] = Vector3f(1.0f, 0.0f, 0.0f);
    withAxis.emitAccumulator[0][0] = 0.5f;
    destination.AppendFrom(withAxis, 3, false, false);
    EXPECT_EQ(destination.rotationAxis[3].y, 1.0f);
    EXPECT_EQ(destination.emitAccumulator[0][3], 0.0f);
    // Appending at 3 again replaces the particle the previous call put there, so the same index
    // can be checked with both flags on.
    destination.AppendFrom(withAxis, 3, true, true);
    EXPECT_EQ(destination.rotationAxis[3].x, 1.0f);
    EXPECT_EQ(destination.emitAccumulator[0][3], 0.5f);
}

TEST(ParticleStorage, TurningEventRecordingOffFreesTheEvents)
{
    ParticleStorage storage;
    storage.SetRecordCollisionEvents(1);
    storage.collisionEvents.events[0].push_back(ParticleCollisionEvent());
    storage.collisionEvents.events[1].push_back(ParticleCollisionEvent());
    storage.SetRecordCollisionEvents(3);
    EXPECT_EQ(storage.collisionEvents.events[0].size(), 1u);
    // Going from 1 to 3 clears no bit and keeps the stored event. Going from 3 to 2 clears one,
    // and then both arrays are emptied; the second must also give back its memory, hence the
    // capacity check.
    storage.SetRecordCollisionEvents(2);
    EXPECT_EQ(storage.GetRecordCollisionEvents(), 2u);
    EXPECT_TRUE(storage.collisionEvents.events[0].empty());
    EXPECT_EQ(storage.collisionEvents.events[1].capacity(), 0u);
}

TEST(ParticleStorage, TheLastReleaseDestroys)
{
    ParticleStorage* storage = NUVRA_NEW(ParticleStorage, kMemNewDelete)();
    // A new storage starts with one reference, so this makes two. The second release below
    // destroys the object, after which the pointer must not be used.
    storage->AddReference();
    EXPECT_FALSE(ReleaseParticleStorage(storage));
    EXPECT_EQ(storage->GetReferenceCount(), 1);
    EXPECT_TRUE(ReleaseParticleStorage(storage));
    EXPECT_FALSE(ReleaseParticleStorage(nullptr));
}
} // namespace
} // namespace Nuvra
