// The ParticleSystem and ParticleEmitter internal calls driven through the
// managed API: the scripting runtime running with "NuvraEngine.dll" open,
// the particle classes and bindings installed, systems on real game objects.

#include "Platform/Vorpex/InternalCalls.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/Bindings/ParticlesBindings.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateList.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Particles/RegisterParticlesClasses.h"
#include "Runtime/Player/ObjectModelInstanceIDLookup.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/InternalCallNameList.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ScriptingTestRuntime.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Testing
{
namespace
{
using ScriptingTests::CatchManaged;
using ScriptingTests::RaisedException;

// Googletest runs this once around all the tests of the program, so every fixture below shares one
// started runtime and one set of registered classes.
class ParticleBindingsTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterScriptingClasses();
        RegisterGraphicsClasses();
        RegisterPlayerClasses();
        RegisterParticlesClasses();
        Testing::FinishTestClassRegistration();

        // The managed classes and the internal calls behind them are in place before the runtime
        // opens the engine image, so a managed call made by a test finds its native side.
        NuvraEngine::RegisterScriptingApiClasses();
        InstallParticlesBindings();
        Testing::StartTestScriptingRuntime({NuvraEngine::kEngineImageName});
    }

    void TearDown() override
    {
        Testing::StopTestScriptingRuntime();
    }
};

::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new ParticleBindingsTestEnvironment);

// Gives each test its own TimeManager driven by a hand-moved clock, so frame times are exact and
// do not depend on how fast the machine runs. The manager is put in the global table, where the
// particle update can reach it, and taken out again afterwards.
class ParticleBindingsTest : public ::testing::Test
{
protected:
    ParticleBindingsTest()
    {
        // The clock is swapped before the manager is created and reset, so the manager starts from
        // the manual clock. The old one is kept for the destructor to put back.
        m_PreviousClock = SetPlayerClock(&m_Clock);
        m_Time = static_cast<TimeManager*>(
            ProduceObject(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Time->ResetToDefaults();
        m_Time->AwakeAfterLoad(kAwakeLoadedFromFile);
        m_Time->ResetTime(true);
        SetManagerInTable(kTimeManagerIndex, m_Time);
        // The first two frames after a reset do not follow the clock.
        AdvanceTime(0.0);
        // Both calls advance by nothing and use up the two special frames, so the first
        // AdvanceTime a test makes is measured in full.
        AdvanceTime(0.0);
    }
    ~ParticleBindingsTest() override
    {
        // Ids are kept instead of pointers because a test may already have destroyed an object;
        // such an id no longer resolves and is skipped. Only objects without a parent are
        // destroyed here, and their children go with the hierarchy, so nothing is destroyed twice.
        for (int32_t id : m_Objects)
            if (Object* object = ResolveInstanceId(id))
                if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
                    if (gameObject->QueryTransform()->GetParent() == nullptr)
                        DestroyGameObjectHierarchy(*gameObject);
        // The table entry is cleared before the manager dies, so it never points at a destroyed
        // object. The clock goes back last, while m_Clock is still alive, since members are
        // destroyed only after this body has run.
        SetManagerInTable(kTimeManagerIndex, nullptr);
        DestroySingleObject(m_Time);
        SetPlayerClock(m_PreviousClock);
    }

    void AdvanceTime(double seconds)
    {
        // The clock has to move before Update, which turns the difference into the frame's delta
        // time.
        m_Clock.Advance(seconds);
        m_Time->Update();
    }

    // A stopped system of constant start values, with or without a parent.
    ParticleSystem& MakeSystem(const char* name, Transform* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", "ParticleSystem", nullptr);
        // The id is recorded at once, so the object is cleaned up even when a later step of the
        // test stops it early.
        m_Objects.push_back(gameObject->GetInstanceID());
        if (parent != nullptr)
            gameObject->QueryTransform()->SetParent(parent);
        ParticleSystem& system = *gameObject->QueryComponent<ParticleSystem>();
        // Made active, it played on awake: stopped and emptied again.
        system.Stop();
        // Stop only ends emission and leaves living particles in place, so without the clear the
        // particle counts in the tests could start above zero.
        system.Clear(false, false);
        // The count checks below depend on this rate: 50 per second gives 50 particles after one
        // simulated second.
        system.GetEmissionModule().rate.SetScalar(50.0f);
        return system;
    }
    GameObject& MakeObject(const char* name, Transform* parent)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        m_Objects.push_back(gameObject->GetInstanceID());
        gameObject->QueryTransform()->SetParent(parent);
        return *gameObject;
    }
    // The cast is unchecked and relies on the wrapper of a native ParticleSystem being the managed
    // class of that name.
    static NuvraEngine::ParticleSystem* Wrap(ParticleSystem& system)
    {
        return static_cast<NuvraEngine::ParticleSystem*>(GetOrCreateScriptingWrapper(&system));
    }

    ManualPlayerClock m_Clock;
    PlayerClock* m_PreviousClock = nullptr;
    TimeManager* m_Time = nullptr;
    std::vector<int32_t> m_Objects;
};

// Compares the list of internal call names with what is really registered. The fixed counts make
// the test fail when a call is added to or dropped from the list, so they must be updated together
// with it.
TEST(ParticleBindingsCompleteness, EveryParticleCallIsRegistered)
{
    const auto listed = ScriptingTests::ReadListedInternalCallNames();
    const char* classes[] = {"NuvraEngine.ParticleSystem", "NuvraEngine.ParticleSystemExtensionsImpl",
                             "NuvraEngine.ParticleEmitter"};
    const size_t counts[] = {7, 1, 5};
    for (size_t i = 0; i < std::size(classes); ++i)
    {
        const auto entry = listed.find(classes[i]);
        // Stops the test here, because the end iterator must not be dereferenced below.
        ASSERT_NE(entry, listed.end()) << classes[i];
        EXPECT_EQ(entry->second.size(), counts[i]) << classes[i];
        for (const std::string& name : entry->second)
            EXPECT_TRUE(Vorpex::IsInternalCallRegistered(name.c_str())) << "not registered: " << name;
    }
}

// The tree is Root with Child and Plain below it, Grandchild below Child, and Hidden below Plain.
// The walk goes down through objects that carry a system and ends at Plain, so Hidden is not
// reached although it has one.
TEST_F(ParticleBindingsTest, PlayWalksChildSystemsButNotPastAnObjectWithoutOne)
{
    ParticleSystem& root = MakeSystem("Root");
    Transform& rootTransform = *root.GetGameObject().QueryTransform();
    ParticleSystem& child = MakeSystem("Child", &rootTransform);
    ParticleSystem& grandchild = MakeSystem("Grandchild", child.GetGameObject().QueryTransform());
    GameObject& plain = MakeObject("Plain", &rootTransform);
    ParticleSystem& hidden = MakeSystem("Hidden", plain.QueryTransform());

    NuvraEngine::ParticleSystem* managed = Wrap(root);
    // The argument says whether children are included. With false only the root starts, and the
    // false that comes back is no sign of failure.
    EXPECT_FALSE(managed->Play(false));
    EXPECT_TRUE(root.IsPlaying());
    EXPECT_FALSE(child.IsPlaying());

    EXPECT_FALSE(managed->Play(true)) << "the callbacks answer false";
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_TRUE(grandchild.IsPlaying());
    EXPECT_FALSE(hidden.IsPlaying()) << "its parent carries no system";

    // Stop takes the same walk. The flag is checked instead of IsPlaying because stopping ends
    // emission without ending the system at once.
    managed->Stop(true);
    EXPECT_TRUE(child.GetState().stopEmitting);
    EXPECT_TRUE(grandchild.GetState().stopEmitting);
}

TEST_F(ParticleBindingsTest, StopThenIsPlayingStaysTrueWhileParticlesLive)
{
    ParticleSystem& system = MakeSystem("Sparks");
    NuvraEngine::ParticleSystem* managed = Wrap(system);
    managed->Play();
    // At 50 per second this frame is worth about ten particles, enough for the count check below
    // to hold.
    AdvanceTime(0.2);
    // Scheduling only starts the frame's update; the particle count is read after
    // FinishFrameUpdate has completed it.
    ParticleSystem::ScheduleUpdates();
    ParticleSystem::FinishFrameUpdate();
    ASSERT_GT(system.GetParticleCount(), 0u);
    managed->Stop();
    EXPECT_TRUE(managed->get_isPlaying());
}

// A setter called while an update is in flight must first finish that update, or it would change
// settings the update is still using. The test makes this visible through the pending flag and
// through particles that only the post-update merges.
TEST_F(ParticleBindingsTest, AScriptCallDuringTheUpdateWaitsAndRunsThePostUpdatesFirst)
{
    ParticleSystem& system = MakeSystem("Busy");
    NuvraEngine::ParticleSystem* managed = Wrap(system);
    managed->Play();
    AdvanceTime(0.1);
    ParticleSystem::ScheduleUpdates();
    ASSERT_TRUE(GetParticleUpdateList().pending);
    system.GetPendingParticles().Resize(2); // merged by the post-update
    // Taken while the two staged particles are still outside the main storage, so the count can
    // grow by two only if the merge has run.
    const size_t before = system.GetParticleCount();

    // This one call has to do three things in order: wait for the update, run the post-updates,
    // then store the new value.
    managed->set_loop(false);
    EXPECT_FALSE(GetParticleUpdateList().pending);
    EXPECT_EQ(system.GetPendingParticles().GetCount(), 0u);
    EXPECT_EQ(system.GetParticleCount(), before + 2);
    EXPECT_FALSE(system.GetSettings().looping);
}

TEST_F(ParticleBindingsTest, StartSizeAndLifetimeChangeOnlyTheScalar)
{
    ParticleSystem& system = MakeSystem("Sized");
    // A reference into the live module, so the checks after the setter see what the setter
    // changed.
    MinMaxCurve& size = system.GetInitialModule().startSize;
    size.minMaxState = kMinMaxTwoCurves;
    AnimationCurve::Keyframe low[] = {{0.0f, 1.0f}, {1.0f, 2.0f}};
    AnimationCurve::Keyframe high[] = {{0.0f, 3.0f}, {1.0f, 5.0f}};
    size.minCurve.Assign(low, low + 2);
    size.maxCurve.Assign(high, high + 2);
    // With a scalar of 1 the curves give their own values at time 1, which are 2 for the low and 5
    // for the high one. The second argument of Evaluate chooses between them, 0 for low and 1 for
    // high.
    size.SetScalar(1.0f);
    const float lowBefore = size.Evaluate(1.0f, 0.0f);
    const float highBefore = size.Evaluate(1.0f, 1.0f);

    // The setter must scale the curves, giving 4 and 10 at time 1, and must not replace them with
    // a constant, so the curve state is checked too.
    Wrap(system)->set_startSize(2.0f);
    EXPECT_EQ(size.minMaxState, kMinMaxTwoCurves);
    EXPECT_FLOAT_EQ(size.Evaluate(1.0f, 0.0f), 2.0f * lowBefore);
    EXPECT_FLOAT_EQ(size.Evaluate(1.0f, 1.0f), 2.0f * highBefore);

    Wrap(system)->set_startLifetime(7.0f);
    EXPECT_EQ(system.GetInitialModule().startLifetime.scalar, 7.0f);
}

TEST_F(ParticleBindingsTest, SimulateFastForwardsAndLeavesTheSystemPaused)
{
    ParticleSystem& system = MakeSystem("Ahead");
    // Ten seconds is longer than all the time simulated here, so no particle dies and the count is
    // simply rate times time.
    system.GetInitialModule().startLifetime.SetScalar(10.0f);
    NuvraEngine::ParticleSystem* managed = Wrap(system);
    EXPECT_FALSE(managed->Simulate(1.0f));
    // A paused system reports that it is not playing even with live particles, unlike a stopped
    // one, which still reports playing while particles live.
    EXPECT_FALSE(managed->get_isPlaying());
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 50.0f, 2.0f);
    EXPECT_NEAR(system.GetState().time, 1.0f, 0.03f);

    // Without restart the simulation goes on from there.
    managed->Simulate(0.5f, true, false);
    // 1.5 seconds at 50 per second gives 75. A restart would have left only about 25.
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 75.0f, 2.0f);
}

// No collision has happened and the array has no room, so the call has nothing to copy and must
// answer zero without raising.
TEST_F(ParticleBindingsTest, CollisionEventsIntoAnEmptyArrayAnswerZero)
{
    ParticleSystem& system = MakeSystem("Hits");
    GameObject& other = MakeObject("Other", nullptr);
    auto* events = Vorpex::NewArray<NuvraEngine::ParticleCollisionEvent>(0);
    auto* otherManaged = static_cast<NuvraEngine::GameObject*>(GetOrCreateScriptingWrapper(&other));
    EXPECT_EQ(NuvraEngine::ParticlePhysicsExtensions::GetCollisionEvents(Wrap(system), otherManaged, events), 0);
}

TEST_F(ParticleBindingsTest, ADestroyedSystemRaisesAnEmptyNullReference)
{
    ParticleSystem& system = MakeSystem("Gone");
    NuvraEngine::ParticleSystem* managed = Wrap(system);
    // Only the component is destroyed. Its game object stays for the fixture to remove, and the
    // managed wrapper outlives the native system it stood for.
    DestroyObjectChecked(&system, true);
    const RaisedException raised = CatchManaged([&] { managed->get_isPlaying(); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "");
    // Play is tried as well as the property, so both a method and a getter are shown to check the
    // native object first.
    const RaisedException viaPlay = CatchManaged([&] { managed->Play(false); });
    EXPECT_EQ(viaPlay.m_ClassName, "NullReferenceException");
}
} // namespace
} // namespace Nuvra::Testing
