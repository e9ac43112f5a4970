// Playback state without simulation: play, stop, deactivation, reset,
// reparenting, and the lifetime of the storage shared with render jobs.

#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/ColorModules.h"
#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/InheritVelocityModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/RotationModules.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/ParticleSharedModules.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateList.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
// Takes a particle system through activation, play, stop, reset, reparenting and destruction, and
// reads back its flags, counters and storages. Values a simulation would have produced are written
// straight into the state, so each test can see which of them a call resets and which it leaves.
// `InUpdateList` checks membership from both sides: the index the system holds must be in range,
// and the list slot at that index must hold this very system. A stale index therefore counts as
// not listed. Tests that pass `false` to `MakeSystem` start with an inactive game object and can
// change settings before it wakes.
bool InUpdateList(ParticleSystem& system)
{
    const ParticleUpdateList& list = GetParticleUpdateList();
    const int32_t index = system.GetUpdateListIndex();
    return index >= 0 && static_cast<size_t>(index) < list.GetCount() && list.GetSystem(index) == &system;
}

// Asking for play while inactive must leave no trace: no playing flag and no place in the update
// list. The restart flag stays set, so the request has not used it up.
TEST_F(ParticleSystemTest, PlayOnAnInactiveGameObjectDoesNothing)
{
    ParticleSystem& system = MakeSystem("Inactive", false);
    system.Play(true);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.GetState().restartOnPlay);
    EXPECT_FALSE(InUpdateList(system));
}

TEST_F(ParticleSystemTest, WakingActivePlaysOnAwakeAndJoinsTheList)
{
    ParticleSystem& system = MakeSystem("Awake", false);
    system.GetGameObject().Activate();
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_TRUE(InUpdateList(system));

    ParticleSystem& quiet = MakeSystem("Quiet", false);
    // This has to be set before `Activate`, since waking is when the flag is acted on.
    quiet.GetSettings().playOnAwake = false;
    quiet.GetGameObject().Activate();
    EXPECT_FALSE(quiet.IsPlaying());
    EXPECT_FALSE(InUpdateList(quiet));
}

TEST_F(ParticleSystemTest, PlayingAgainRestartsTheCycleAndRedrawsTheDelayFromTheSeed)
{
    ParticleSystem& system = MakeSystem("Twice", false);
    ParticleSystemSettings& settings = system.GetSettings();
    // The seed and both delay bounds are set while the object is inactive, because activation
    // starts play and draws the delay from them.
    settings.randomSeed = 42;
    settings.startDelay.minMaxState = kMinMaxTwoScalars;
    settings.startDelay.scalar = 1.0f;
    AnimationCurve::Keyframe low(0.0f, 1.0f), high(0.0f, 3.0f);
    settings.startDelay.minCurve.Assign(&low, &low + 1);
    settings.startDelay.maxCurve.Assign(&high, &high + 1);
    system.GetGameObject().Activate();

    // The delay between the two constants, mixed by the seed's first unit value.
    XorshiftRandom reference(42);
    // A separate generator with the same seed predicts the draw, which must be the first number
    // taken from it. The blend is 1 + 2r, so r = 0.25 would give a delay of 1.5 s.
    const float r = reference.GetFloat();
    const float expectedDelay = (1.0f - r) * 1.0f + r * 3.0f;
    ParticleUpdateState& state = system.GetState();
    ASSERT_TRUE(system.IsPlaying());
    EXPECT_FLOAT_EQ(state.startDelayRemaining, expectedDelay);

    // As if it had run for a while.
    state.time = 3.0f;
    // Each field gets a value that differs from its restarted one, so a field that `Play` failed
    // to reset would be noticed. `state` is a reference and shows the changes without being
    // fetched again.
    state.loopCount = 2;
    state.startDelayRemaining = 0.0f;
    state.emissionCarry = 0.5f;
    system.GetParticles().Resize(5);
    system.Play(true);
    EXPECT_EQ(state.time, 0.0f);
    EXPECT_EQ(state.loopCount, 0);
    EXPECT_EQ(state.emissionCarry, 0.0f);
    // The second play must give the same delay as the first. Had the generator simply gone on from
    // where it was, the next number would almost surely give another one.
    EXPECT_FLOAT_EQ(state.startDelayRemaining, expectedDelay);
    EXPECT_TRUE(state.restartOnPlay);
    EXPECT_EQ(system.GetParticleCount(), 5u) << "live particles stay";
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndRecordsTheGameTime)
{
    ParticleSystem& system = MakeSystem("Stopping");
    ASSERT_TRUE(system.IsPlaying());
    ParticleUpdateState& state = system.GetState();
    // Cleared by hand first, so that finding it set afterwards proves `Stop` did it.
    state.restartOnPlay = false;
    AdvanceTime(0.0); // the first frame after a reset does not advance
    AdvanceTime(0.25);
    const double now = m_Time->GetCurrentTime();
    // A clock still at 0 could match a stop time that was never written, so the test insists that
    // time has moved.
    ASSERT_GT(now, 0.0);
    system.Stop();
    EXPECT_TRUE(state.restartOnPlay);
    EXPECT_TRUE(state.stopEmitting);
    EXPECT_EQ(state.stopTime, now);
    EXPECT_TRUE(system.IsPlaying()) << "live particles go on";
}

// Deactivation goes further than `Stop`: it records the same stop flags and time, but also drops
// the live particles, the pending ones and the queued batches, and ends the playing state at once.
TEST_F(ParticleSystemTest, DeactivateClearsBothStoragesAndLeavesTheList)
{
    ParticleSystem& system = MakeSystem("Deactivated");
    ASSERT_TRUE(InUpdateList(system));
    system.GetParticles().Resize(4);
    system.GetPendingParticles().Resize(2);
    // A queued batch is added too, because batches left behind could emit into storages that have
    // just been emptied.
    system.GetState().emissionBatches.push_back(EmissionBatch());
    AdvanceTime(0.0);
    AdvanceTime(0.25);
    system.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_EQ(system.GetPendingParticles().GetCount(), 0u);
    EXPECT_TRUE(system.GetState().emissionBatches.empty());
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.GetState().restartOnPlay);
    EXPECT_TRUE(system.GetState().stopEmitting);
    EXPECT_EQ(system.GetState().stopTime, m_Time->GetCurrentTime());
    EXPECT_FALSE(InUpdateList(system));
}

// Settings and module values go back to their defaults, while the random generators keep their
// exact state and the modules keep their owner. The seed setting itself does return to 0, so the
// setting and the generator state are checked separately.
TEST_F(ParticleSystemTest, ResetOverwritesSettingsButKeepsGeneratorsAndLinks)
{
    ParticleSystem& system = MakeSystem("Reset");
    system.GetSettings().lengthInSec = 9.0f;
    system.GetSettings().randomSeed = 5;
    system.GetShapeModule().radius = 3.0f;
    system.GetCollisionModule().m_Bounce.SetScalar(0.25f);
    system.GetUVModule().tilesX = 6;
    system.GetInitialModule().maxNumParticles = 3;
    // Seeding one generator and advancing the other moves them away from their starting state.
    // Otherwise a reset that rebuilt them could go unnoticed.
    system.GetInitialModule().ResetRandom(system.GetSettings());
    system.GetForceModule().random.Get();
    // These are copies, not references. A reference would follow the module through the reset and
    // the comparison below would always succeed.
    const XorshiftRandom initialRandom = system.GetInitialModule().random;
    const XorshiftRandom forceRandom = system.GetForceModule().random;
    const XorshiftRandom shapeRandom = system.GetShapeModule().random;

    // Capture starts just before the reset, so the later check for an empty log covers what the
    // reset itself reports.
    LogCapture log;
    system.ResetWithCallbacks();
    EXPECT_EQ(system.GetSettings().lengthInSec, 5.0f);
    EXPECT_EQ(system.GetSettings().randomSeed, 0u);
    EXPECT_EQ(system.GetShapeModule().radius, 1.0f);
    EXPECT_EQ(system.GetCollisionModule().m_Bounce.scalar, 1.0f);
    EXPECT_EQ(system.GetUVModule().tilesX, 1);
    EXPECT_EQ(system.GetInitialModule().maxNumParticles, 1000);
    EXPECT_EQ(system.GetInitialModule().random.w, initialRandom.w);
    EXPECT_EQ(system.GetInitialModule().random.x, initialRandom.x);
    EXPECT_EQ(system.GetForceModule().random.w, forceRandom.w);
    EXPECT_EQ(system.GetShapeModule().random.w, shapeRandom.w);
    EXPECT_EQ(system.GetShapeModule().GetOwner(), &system);

    // The reset adds the renderer the game object lacked, without a word;
    // a second reset keeps that one.
    EXPECT_TRUE(log.Entries().empty());
    Renderer* renderer = system.GetRenderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetClassID(), ClassIDs::ParticleSystemRenderer);
    // The pointer comparison that follows shows that the existing renderer is reused and not
    // replaced by an equal one.
    system.ResetWithCallbacks();
    EXPECT_EQ(system.GetRenderer(), renderer);
}

// Attaching a branch looks up the topmost system and copies its flag down through directly linked
// systems. Here the root's `false` reaches Middle, Moved and ChildOfMoved. The plain object has no
// system, so the walk ends there and BelowPlain keeps `true`.
TEST_F(ParticleSystemTest, ReparentingAppliesTheRootsPlayOnAwakeDownTheChain)
{
    ParticleSystem& root = MakeSystem("Root");
    ParticleSystem& middle = MakeSystem("Middle");
    TransformOf(middle).SetParent(&TransformOf(root));
    // These flags are set after Middle is attached, because that attachment would itself apply the
    // root's flag. It leaves root and middle in disagreement until the next reparenting.
    root.GetSettings().playOnAwake = false;
    middle.GetSettings().playOnAwake = true;

    // A branch: a system, under it a plain object, under that another system.
    ParticleSystem& moved = MakeSystem("Moved");
    GameObject& plain = MakeObject("Plain");
    plain.GetTransform().SetParent(&TransformOf(moved));
    ParticleSystem& belowPlain = MakeSystem("BelowPlain");
    TransformOf(belowPlain).SetParent(&plain.GetTransform());
    ParticleSystem& childOfMoved = MakeSystem("ChildOfMoved");
    TransformOf(childOfMoved).SetParent(&TransformOf(moved));

    // The branch is complete before this call, so this one attachment has to update all of it.
    TransformOf(moved).SetParent(&TransformOf(middle));
    EXPECT_FALSE(middle.GetSettings().playOnAwake);
    EXPECT_FALSE(moved.GetSettings().playOnAwake);
    EXPECT_FALSE(childOfMoved.GetSettings().playOnAwake);
    EXPECT_TRUE(belowPlain.GetSettings().playOnAwake) << "the walk stops at children without a system";
    EXPECT_EQ(moved.FindRootSystem(), &root);
}

// Stands in for a render job: holds a counted reference on the storage and
// reads the shared modules through it.
struct CountingHolder
{
    // Takes its own reference, so the storage stays alive until `Release` even if the system is
    // destroyed first.
    explicit CountingHolder(ParticleStorage& storage) : m_Storage(&storage)
    {
        storage.AddReference();
        ++m_Held;
    }
    // Returns true if this was the last reference, in which case `m_Storage` points to destroyed
    // memory and must not be used again. There is no release in a destructor, so a test has to
    // call this once for each holder.
    bool Release()
    {
        --m_Held;
        return ReleaseParticleStorage(m_Storage);
    }
    ParticleStorage* m_Storage;
    int m_Held = 0;
};

TEST_F(ParticleSystemTest, SharedModulesOutliveTheSystemWhileAHolderKeepsTheStorage)
{
    ParticleSystem& system = MakeSystem("Shared");
    system.GetColorModule().gradient.maxColor = ColorRGBA32(11, 22, 33, 44);
    system.GetUVModule().tilesX = 5;
    system.GetInitialModule().maxNumParticles = 17;
    CountingHolder holder(system.GetParticles());
    // One reference belongs to the system and one to the holder. Destroying the game object gives
    // up the first, which is why the count then falls to 1.
    ASSERT_EQ(holder.m_Storage->GetReferenceCount(), 2);

    DestroyGameObjectHierarchy(system.GetGameObject());
    ASSERT_EQ(holder.m_Storage->GetReferenceCount(), 1);
    // The modules must now be reached through the storage, since the `system` reference is
    // dangling after the destruction. The unusual values set earlier show that these are the same
    // module contents and not fresh defaults.
    const ParticleSharedModules* modules = holder.m_Storage->GetSharedModules();
    ASSERT_NE(modules, nullptr);
    EXPECT_EQ(modules->color->gradient.maxColor, ColorRGBA32(11, 22, 33, 44));
    EXPECT_EQ(modules->uv->tilesX, 5);
    EXPECT_EQ(modules->initial->maxNumParticles, 17);
    EXPECT_TRUE(holder.Release()) << "the last release destroys storage and modules";
    EXPECT_EQ(holder.m_Held, 0);
}

// Channels are optional per-particle arrays, present only once a module needs them. Enabled
// rotation asks for angular velocity, separate axes add the 3D rotation, and inherit velocity with
// a curve asks for the emitter velocity.
TEST_F(ParticleSystemTest, EnsureChannelsFollowsTheEnabledModules)
{
    ParticleSystem& system = MakeSystem("Channels");
    system.GetParticles().Resize(2);
    system.EnsureChannels();
    EXPECT_FALSE(system.GetParticles().HasAngularVelocity());
    EXPECT_FALSE(system.GetParticles().Has3DRotation());

    system.GetRotationModule().enabled = true;
    system.GetRotationModule().separateAxes = true;
    system.GetInheritVelocityModule().enabled = true;
    system.GetInheritVelocityModule().m_Curve.minMaxState = kMinMaxCurve;
    system.EnsureChannels();
    // The live and pending storages must end up with the same channels, so both are checked.
    for (ParticleStorage* storage : {&system.GetParticles(), &system.GetPendingParticles()})
    {
        EXPECT_TRUE(storage->HasAngularVelocity());
        EXPECT_TRUE(storage->Has3DRotation());
        EXPECT_TRUE(storage->HasEmitterVelocity());
        EXPECT_FALSE(storage->HasRotationAxis()) << "no mesh renderer";
    }
    // A channel added while particles exist has to be sized to the current count at once, here 2.
    // An empty array would be read out of range by the first per-particle loop.
    EXPECT_EQ(system.GetParticles().angularVelocityX.size(), 2u);

    // Disabling never takes a channel away.
    system.GetRotationModule().enabled = false;
    system.EnsureChannels();
    EXPECT_TRUE(system.GetParticles().HasAngularVelocity());
}
} // namespace
} // namespace Nuvra::Testing
