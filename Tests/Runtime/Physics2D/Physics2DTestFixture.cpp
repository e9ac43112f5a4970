/*
 * Gives each test its own 2D physics set-up and captures the contact messages that come out of it.
 * Class registration happens once, in a global test environment; SetUp and TearDown then build and
 * remove the message table, world, manager and settings around each test. A test makes objects,
 * marks some for recording and steps; the manager's fixed update leads to messages, which the
 * recorder's handlers append to one list before calling the test's hook. The list and the hook are
 * shared by the whole binary, so SetUp resets both.
 */
#include "Tests/Runtime/Physics2D/Physics2DTestFixture.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/RegisterPhysics2DClasses.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra::Testing
{
// The recorder has no data of its own to store; what it receives goes into the static list.
template <class TransferFunction>
void ContactRecorder2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(ContactRecorder2D)

namespace
{
// The binary registers what it links, as the player does at start-up; the
// settings class's own initialisation runs per test (it builds the world).
class Physics2DTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterPhysics2DClasses();
        // The recorder is registered under the MeshFilter id, which is why Record can add it by
        // the name "MeshFilter".
        GetClassRegistry().SetClassRegistrationCallback(ContactRecorder2D::kClassID, &ContactRecorder2D::RegisterClass,
                                                        nullptr, nullptr, nullptr);
        GetClassRegistry().InitializeClasses();
        // Undoes the settings class's part of InitializeClasses, so that the first SetUp can
        // initialise it again and pair it with the CleanupClass in TearDown.
        Physics2DSettings::CleanupClass();
        InitializeManagerTableClassIDs();
    }
};

// Static because the message handlers are free functions that have no fixture to reach.
std::vector<Physics2DTest::Received> s_Received;
std::function<void(const Physics2DTest::Received&)> s_OnReceived;

// Must follow a push_back, as it passes on the last entry. The hook gets a reference into the
// list, so clearing or growing the list inside the hook invalidates it.
void Notify()
{
    if (s_OnReceived)
        s_OnReceived(s_Received.back());
}

void RecordTrigger(Object& receiver, int32_t messageID, const MessageData& data)
{
    const auto& component = static_cast<Component&>(receiver);
    const auto* collider = static_cast<const Component*>(data.GetObject());
    // Names are copied as strings, so an entry can still be read after its objects are destroyed.
    s_Received.push_back({component.GetGameObjectPtr()->GetName(), GetMessageHandler().GetMessageName(messageID),
                          collider->GetGameObjectPtr()->GetName(), nullptr, false});
    Notify();
}

// A collision message carries the contact record instead of the other collider, so the other name
// stays empty.
void RecordCollision(Object& receiver, int32_t messageID, const MessageData& data)
{
    const auto& component = static_cast<Component&>(receiver);
    const auto* record = data.GetPointer<const ContactRecord2D>();
    // The flip is copied at delivery because it differs between the two sides of one pair.
    s_Received.push_back({component.GetGameObjectPtr()->GetName(), GetMessageHandler().GetMessageName(messageID), "",
                          record, record->m_Flip});
    Notify();
}

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new Physics2DTestEnvironment);
} // namespace

void Physics2DTest::SetUp()
{
    // Keeps the clock that was installed before; TearDown puts it back.
    m_PreviousClock = SetTimeManagerInterface(&m_Clock);
    GameObject::InitializeClass();
    CreateMessageHandler();
    Collider2D::InitializeClass();
    Rigidbody2D::InitializeClass();
    // Trigger and collision messages carry different parameter types, so each group has its own
    // handler and declares its own type.
    for (const MessageIdentifier* message : {&kOnTriggerEnter2D, &kOnTriggerStay2D, &kOnTriggerExit2D})
        RegisterMessageHandler(ContactRecorder2D::kClassID, *message, &RecordTrigger, ClassIDs::Collider2D);
    for (const MessageIdentifier* message : {&kOnCollisionEnter2D, &kOnCollisionStay2D, &kOnCollisionExit2D})
        RegisterMessageHandler(ContactRecorder2D::kClassID, *message, &RecordCollision, kMessageParameterCollision2D);
    // Comes after all handlers are registered, so that the table includes them.
    BuildMessageTable();
    s_Received.clear();
    s_OnReceived = nullptr;

    // The manager is installed as the module before the settings class builds the world.
    m_Manager = new Physics2DManager();
    SetPhysics2DModule(m_Manager);
    Physics2DSettings::InitializeClass();
    ASSERT_NE(GetPhysics2DWorld(), nullptr);
    m_Settings =
        static_cast<Physics2DSettings*>(ProduceObject(ClassIDs::Physics2DSettings, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(m_Settings, nullptr);
    SetManagerInTable(kPhysics2DSettingsIndex, m_Settings);
    m_Settings->AwakeAfterLoad(kAwakeDefault);
}

void Physics2DTest::TearDown()
{
    // The hook may refer to locals of the finished test body, so it goes before any object is
    // destroyed.
    s_OnReceived = nullptr;
    // Instance ids are kept instead of pointers because a test may have destroyed some of its
    // objects already. This runs while the world and the manager still exist.
    for (int32_t id : m_Roots)
        if (Object* root = ResolveInstanceId(id))
            DestroyObjectChecked(root, true);
    m_Roots.clear();
    SetManagerInTable(kPhysics2DSettingsIndex, nullptr);
    DestroySingleObject(m_Settings);
    m_Settings = nullptr;
    Physics2DSettings::CleanupClass();
    SetPhysics2DModule(nullptr);
    delete m_Manager;
    m_Manager = nullptr;
    GameObject::CleanupClass();
    // The current clock is a member of this fixture and dies with it, so the earlier one must be
    // back by then.
    SetTimeManagerInterface(m_PreviousClock);
}

GameObject& Physics2DTest::Make(const char* name, std::initializer_list<const char*> components,
                                const Vector3f& position, Transform* parent)
{
    GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    if (parent != nullptr)
        gameObject->GetTransform().SetParent(parent);
    else
        m_Roots.push_back(gameObject->GetInstanceID());
    // The object is put in place before its components are added, so they start out at the final
    // position.
    gameObject->GetTransform().SetPosition(position);
    for (const char* component : components)
    {
        EngineString error;
        EXPECT_NE(gameObject->AddComponentByName(component, &error), nullptr) << error.c_str();
    }
    return *gameObject;
}

// Calling this twice for one object is harmless: a second recorder, which would record each
// message again, is not added.
void Physics2DTest::Record(GameObject& gameObject)
{
    if (gameObject.QueryComponentExactClass(ClassIDs::MeshFilter) == nullptr)
    {
        EngineString error;
        ASSERT_NE(gameObject.AddComponentByName("MeshFilter", &error), nullptr) << error.c_str();
    }
}

void Physics2DTest::Step(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Time moves before the update, so the first step already runs at 0.02 s; Step(3) from
        // zero ends at 0.06 s.
        m_Clock.m_FixedTime += m_Clock.m_FixedDeltaTime;
        m_Clock.m_Time = m_Clock.m_FixedTime;
        m_Manager->FixedUpdate();
    }
}

// Returns the live list, so a test can clear it between phases.
std::vector<Physics2DTest::Received>& Physics2DTest::ReceivedMessages()
{
    return s_Received;
}

std::function<void(const Physics2DTest::Received&)>& Physics2DTest::OnReceived()
{
    return s_OnReceived;
}
} // namespace Nuvra::Testing
