/*
 * Brings up the engine's class registry, message table, bindings and scripting runtime once per
 * test program, and a fresh physics manager for each test. The global environment registers fixed
 * forwarding functions for three physics messages on MessageMaskComponent. These pass the data on
 * to whatever std::function a test has put in the matching slot, and do nothing while the slot is
 * empty. The fixture's SetUp and TearDown mirror each other: class-level initialization, then the
 * manager and its table entry, undone after the test's game objects are gone.
 */
#include "Tests/Runtime/Physics/Bindings/PhysicsBindingsTestSupport.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Physics/Bindings/PhysicsBindings.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsStep.h"
#include "Runtime/Physics/RegisterPhysicsClasses.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics2D/Bindings/Physics2DBindings.h"
#include "Runtime/Physics2D/RegisterPhysics2DClasses.h"
#include "Runtime/Player/ObjectModelInstanceIDLookup.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ScriptingTestRuntime.h"

namespace Nuvra::PhysicsBindingTests
{
// m_Mask is not transferred, so a serialized copy of the component would start with mask 0.
template <class TransferFunction>
void MessageMaskComponent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(MessageMaskComponent)

namespace
{
// The slots are shared by all tests of the program. A test fills them through the accessor
// functions below, and TearDown empties them.
std::function<void(Object&, const MessageData&)> s_OnCollisionEnter;
std::function<void(Object&, const MessageData&)> s_OnControllerColliderHit;
std::function<void(Object&, const MessageData&)> s_OnCollisionEnter2D;

// The message table is built once, so it gets this fixed function. The slot behind it can change
// from test to test, and an empty one is skipped because calling an empty std::function throws.
void ForwardCollisionEnter2D(Object& receiver, int32_t, const MessageData& data)
{
    if (s_OnCollisionEnter2D)
        s_OnCollisionEnter2D(receiver, data);
}

void ForwardCollisionEnter(Object& receiver, int32_t, const MessageData& data)
{
    if (s_OnCollisionEnter)
        s_OnCollisionEnter(receiver, data);
}

void ForwardControllerColliderHit(Object& receiver, int32_t, const MessageData& data)
{
    if (s_OnControllerColliderHit)
        s_OnControllerColliderHit(receiver, data);
}

// GoogleTest takes ownership of the instance registered below and runs SetUp once before the first
// test and TearDown once after the last.
class PhysicsBindingsTestEnvironment : public ::testing::Environment
{
public:
    // The order matters: classes are registered before InitializeClasses, message handlers before
    // BuildMessageTable, and the bindings before the scripting runtime starts.
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterScriptingClasses();
        RegisterPlayerClasses();
        RegisterPhysicsClasses();
        RegisterPhysics2DClasses();
        // Registers the component under its own class ID, that of MeshFilter. This is what lets
        // SetSupportedMessages add it by the name "MeshFilter" and cast the result.
        GetClassRegistry().SetClassRegistrationCallback(MessageMaskComponent::kClassID,
                                                        &MessageMaskComponent::RegisterClass, nullptr, nullptr, nullptr);
        // The handler and the scene manager further down are created just when absent, so another
        // environment in the same program may have made them already.
        if (!HaveMessageHandler())
            CreateMessageHandler();
        GetClassRegistry().InitializeClasses();
        GetClassRegistry().CallClassInitializeCallbacks();
        // The last argument states what the message carries: collision data here, a ready managed
        // object for the controller hit below.
        RegisterMessageHandler(MessageMaskComponent::kClassID, kOnCollisionEnter, &ForwardCollisionEnter,
                               kMessageParameterCollision);
        RegisterMessageHandler(MessageMaskComponent::kClassID, kOnControllerColliderHit, &ForwardControllerColliderHit,
                               kMessageParameterManagedObject);
        RegisterMessageHandler(MessageMaskComponent::kClassID, kOnCollisionEnter2D, &ForwardCollisionEnter2D,
                               kMessageParameterCollision2D);
        BuildMessageTable();
        InitializeManagerTableClassIDs();
        if (GetRuntimeSceneManagerPtr() == nullptr)
            CreateRuntimeSceneManager();
        InstallObjectModelInstanceIDLookup();

        NuvraEngine::RegisterScriptingApiClasses();
        InstallPhysicsBindings();
        InstallPhysics2DBindings();
        Testing::StartTestScriptingRuntime({NuvraEngine::kEngineImageName});
    }

    void TearDown() override
    {
        Testing::StopTestScriptingRuntime();
    }
};

::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new PhysicsBindingsTestEnvironment);
} // namespace

// Returns the slot itself by reference, so a test assigns its handler straight to the result.
std::function<void(Object&, const MessageData&)>& OnCollisionEnterHandler()
{
    return s_OnCollisionEnter;
}

std::function<void(Object&, const MessageData&)>& OnControllerColliderHitHandler()
{
    return s_OnControllerColliderHit;
}

std::function<void(Object&, const MessageData&)>& OnCollisionEnter2DHandler()
{
    return s_OnCollisionEnter2D;
}

// The kit has to exist before the manager is produced. The ASSERTs end the set-up early, so a
// failure here does not go on to use a null manager.
void PhysicsBindingsTest::SetUp()
{
    PhysicMaterial::InitializeClass();
    PhysicsManager::InitializeClass();
    ASSERT_NE(GetPhysicsKit(), nullptr);
    m_Manager = static_cast<PhysicsManager*>(
        ProduceObject(ClassIDs::PhysicsManager, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(m_Manager, nullptr);
    // The manager is entered in the table before it awakes, so code that looks it up there during
    // AwakeAfterLoad finds it.
    SetManagerInTable(kPhysicsManagerIndex, m_Manager);
    m_Manager->AwakeAfterLoad(kAwakeDefault);
}

// The handlers go first. They usually capture locals of the test body, which are already gone, and
// destroying objects must not call them. The manager outlives the game objects, and the class
// clean-up comes last.
void PhysicsBindingsTest::TearDown()
{
    s_OnCollisionEnter = nullptr;
    s_OnControllerColliderHit = nullptr;
    s_OnCollisionEnter2D = nullptr;
    // Instance IDs are kept instead of pointers, so a root the test has destroyed itself resolves
    // to null and is skipped.
    for (int32_t id : m_Roots)
        if (Object* root = ResolveInstanceId(id))
            DestroyObjectChecked(root, true);
    m_Roots.clear();
    SetManagerInTable(kPhysicsManagerIndex, nullptr);
    DestroySingleObject(m_Manager);
    m_Manager = nullptr;
    PhysicsManager::CleanupClass();
}

// Makes a game object with a Transform and then adds the named components in the order given. An
// unknown component fails the test but still returns the object.
GameObject& PhysicsBindingsTest::Make(const char* name, std::initializer_list<const char*> components,
                                      Transform* parent)
{
    GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    // Only an object without a parent is recorded as a root; a child is destroyed along with its
    // parent.
    if (parent != nullptr)
        gameObject->GetTransform().SetParent(parent);
    else
        m_Roots.push_back(gameObject->GetInstanceID());
    for (const char* component : components)
    {
        EngineString error;
        EXPECT_NE(gameObject->AddComponentByName(component, &error), nullptr) << error.c_str();
    }
    return *gameObject;
}

// Creates the mask component at the first call for a game object and reuses it later, so the mask
// can be changed without adding a second one. The new mask replaces the old one, it is not merged.
void PhysicsBindingsTest::SetSupportedMessages(GameObject& gameObject, uint32_t mask)
{
    auto* component = static_cast<MessageMaskComponent*>(gameObject.QueryComponentExactClass(ClassIDs::MeshFilter));
    if (component == nullptr)
    {
        EngineString error;
        component = static_cast<MessageMaskComponent*>(gameObject.AddComponentByName("MeshFilter", &error));
    }
    ASSERT_NE(component, nullptr);
    component->m_Mask = mask;
    // m_Mask is a plain field and writing it tells the game object nothing, so this call has to
    // follow each change.
    gameObject.UpdateSupportedMessages();
}

void PhysicsBindingsTest::Step(float dt)
{
    FixedStepPhysics(dt);
}
} // namespace Nuvra::PhysicsBindingTests
