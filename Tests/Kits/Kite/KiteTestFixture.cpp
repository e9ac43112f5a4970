/*
 * Gives toolkit tests a small running engine: a global environment registers classes and starts
 * the scripting runtime once, and each test gets its own managers and recording draw backend. Time
 * is optional, since the clock and time manager are made by the first call that needs them.
 * Objects made through the helpers are remembered by instance ID and destroyed in TearDown before
 * the backend and managers they use. A derived fixture that replaces the backend must therefore
 * keep its own alive until this TearDown returns.
 */
#include "Tests/Kits/Kite/KiteTestFixture.h"

#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/RegisterKiteClasses.h"
#include "Kits/Kite/Controls/KiteToggle.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/ToolkitRoot.h"
#include "Platform/Vorpex/Finalization.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Physics/Bindings/PhysicsBindings.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RegisterPhysicsClasses.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/ObjectModelInstanceIDLookup.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Text/Bindings/TextBindings.h"
#include "Runtime/Text/RegisterTextClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ScriptingTestRuntime.h"

namespace Nuvra::KiteTests
{
namespace
{
// Runs once for the whole test program. Native classes are registered first, then managed classes
// and bindings, and only then does the scripting runtime start. GoogleTest takes ownership of the
// instance created below, so nothing here deletes it.
class KiteEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterScriptingClasses();
        RegisterPlayerClasses();
        RegisterPhysicsClasses();
        RegisterGraphicsClasses();
        RegisterTextClasses();
        Testing::FinishTestClassRegistration();

        NuvraEngine::RegisterScriptingApiClasses();
        RegisterKiteClasses();
        RegisterKiteTestClasses();
        InstallPhysicsBindings();
        InstallPlayerBindings();
        InstallGraphicsBindings();
        InstallTextBindings();
        Testing::StartTestScriptingRuntime({NuvraEngine::kEngineImageName, NuvraEngine::kGameScriptImageName});
    }

    void TearDown() override
    {
        Testing::StopTestScriptingRuntime();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new KiteEnvironment);
} // namespace

void KiteTest::SetUp()
{
    // The class set-up comes before the manager is produced, and CleanupClass in TearDown is its
    // counterpart after the manager is gone.
    PhysicMaterial::InitializeClass();
    PhysicsManager::InitializeClass();
    m_Manager = static_cast<PhysicsManager*>(ProduceObject(ClassIDs::PhysicsManager, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(m_Manager, nullptr);
    SetManagerInTable(kPhysicsManagerIndex, m_Manager);
    m_Manager->AwakeAfterLoad(kAwakeDefault);
    InitializeBehaviourManagers();
    // Made for every test, not just those that run frames; Frame uses it for start calls and for
    // delayed calls.
    m_Calls = static_cast<DelayedCallManager*>(
        ProduceObject(ClassIDs::DelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInTable(kDelayedCallManagerIndex, m_Calls);
    m_Backend = std::make_unique<RecordingKiteDrawBackend>();
}

void KiteTest::StartFrames()
{
    // The manual clock is installed before the time manager is made and reset, so time starts from
    // the clock the test controls. The previous clock is kept for TearDown to restore.
    m_Clock = std::make_unique<ManualPlayerClock>();
    m_PreviousClock = SetPlayerClock(m_Clock.get());
    m_Time = static_cast<TimeManager*>(ProduceObject(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Time->ResetToDefaults();
    m_Time->AwakeAfterLoad(kAwakeLoadedFromFile);
    m_Time->ResetTime(true);
    SetManagerInTable(kTimeManagerIndex, m_Time);
}

// Runs one player frame by hand: the clock moves first and the time manager reads it, then come
// startup calls, updates, delayed calls and late updates. Tests rely on this order, for example
// when a late update must see what an update did in the same frame.
void KiteTest::Frame(double seconds)
{
    if (m_Time == nullptr)
        StartFrames();
    m_Clock->Advance(seconds);
    m_Time->Update();
    // Start of behaviours without an update runs as a delayed call.
    m_Calls->Update(kRunStartupFrame);
    GetBehaviourManager().Update();
    m_Calls->Update(kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
}

void KiteTest::SetTimeScale(float scale)
{
    // A null time manager means that no frame has run yet. Starting here lets a test set the scale
    // before its first frame without the later reset undoing it.
    if (m_Time == nullptr)
        StartFrames();
    m_Time->SetTimeScale(scale);
}

void KiteTest::TearDown()
{
    // Goes backwards so that children, made after their parents, are destroyed first. An ID that
    // no longer resolves belongs to an object the test has already destroyed and is skipped.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        if (Object* object = ResolveInstanceId(*it))
            DestroyObjectChecked(object, true);
    m_Objects.clear();
    // Panels and roots left behind by a failed test must not reach the next one.
    ::Kite::ToolkitPanel::get_List()->Clear();
    ::Kite::ToolkitRoot::get_List()->Clear();
    ::Kite::KiteToggle::get_List()->Clear();
    ::Kite::ToolkitKeyNavigation::get_List()->Clear();
    // Comes after the objects, because panels release their draw calls through the backend as they
    // are destroyed.
    m_Backend.reset();
    if (m_Time != nullptr)
    {
        // Managers leave the table before they are destroyed, so a look-up during destruction
        // cannot find a dying one.
        SetManagerInTable(kTimeManagerIndex, nullptr);
        DestroySingleObject(m_Time);
        m_Time = nullptr;
        // The previous clock goes back in before the manual one is freed, otherwise the player
        // would hold a dangling pointer.
        SetPlayerClock(m_PreviousClock);
        m_Clock.reset();
    }
    SetManagerInTable(kDelayedCallManagerIndex, nullptr);
    DestroySingleObject(m_Calls);
    m_Calls = nullptr;
    CleanupBehaviourManagers();
    SetManagerInTable(kPhysicsManagerIndex, nullptr);
    DestroySingleObject(m_Manager);
    m_Manager = nullptr;
    PhysicsManager::CleanupClass();
    // Run last so that finalizers left pending by this test's objects do not run in the middle of
    // the next test.
    Vorpex::RunPendingFinalizers();
}

NuvraEngine::GameObject* KiteTest::MakeObject(const char* name, NuvraEngine::GameObject* parent)
{
    // Under a parent at its origin, whatever the parent's scale, as the
    // toolkit adds children.
    NuvraEngine::GameObject* gameObject =
        parent != nullptr ? ::Kite::KiteTools::AddChild(parent) : NuvraEngine::GameObject::New();
    gameObject->set_name(Vorpex::NewString(name));
    // Remembered by ID rather than by pointer, since the test may destroy the object itself before
    // TearDown.
    m_Objects.push_back(gameObject->GetInstanceID());
    return gameObject;
}

::KiteTests::QuadWidget* KiteTest::AddQuad(NuvraEngine::GameObject* parent, const char* name, int32_t depth,
                                           int32_t width, int32_t height)
{
    // MakeObject also records the object for TearDown, so the quad needs no clean-up by the test.
    NuvraEngine::GameObject* gameObject = MakeObject(name, parent);
    auto* quad = Add<::KiteTests::QuadWidget>(gameObject);
    quad->set_Depth(depth);
    quad->SetDimensions(width, height);
    return quad;
}

// This texture is never given a size or pixels; it serves where only a distinct texture object is
// needed. The overload below allocates real dimensions.
NuvraEngine::Object* KiteTest::MakeTexture()
{
    auto* texture = static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(texture->GetInstanceID());
    return static_cast<NuvraEngine::Object*>(GetOrCreateScriptingWrapper(texture));
}
NuvraEngine::Texture* KiteTest::MakeTexture(int32_t width, int32_t height)
{
    auto* texture = static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(texture->GetInstanceID());
    // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 1, nullptr));
    return static_cast<NuvraEngine::Texture*>(GetOrCreateScriptingWrapper(texture));
}
} // namespace Nuvra::KiteTests
