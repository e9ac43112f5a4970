/*
 * Gives physics tests a running engine without the player. Classes are registered once for the
 * whole binary, while each test gets a fresh message table and its own physics manager. Messages
 * reaching a MessageMaskComponent pass through recorder functions into static lists, which tests
 * read and empty through accessors that return references. Those lists outlive a test, so SetUp
 * has to reset them. The module fixture adds a physics module and meshes on top, and takes them
 * down before the base fixture ends.
 */
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsStep.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Physics/RegisterPhysicsClasses.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra::Testing
{
// Only the base class data is transferred. The mask is left out, so it has to be set in code
// through SetSupportedMessages.
template <class TransferFunction>
void MessageMaskComponent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(MessageMaskComponent)

namespace
{
// The binary registers what it links, as the player does at start-up.
class PhysicsTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterPhysicsClasses();
        GetClassRegistry().SetClassRegistrationCallback(Mesh::kClassID, &Mesh::RegisterClass, nullptr, nullptr,
                                                        nullptr);
        GetClassRegistry().SetClassRegistrationCallback(MessageMaskComponent::kClassID,
                                                        &MessageMaskComponent::RegisterClass, nullptr, nullptr, nullptr);
        // Runs after every registration callback is in place, so that the mesh and mask classes
        // are initialized along with the rest.
        GetClassRegistry().InitializeClasses();
        InitializeManagerTableClassIDs();
    }
};

std::vector<PhysicsTest::Received> s_Received;
std::vector<ControllerColliderHit> s_ControllerHits;
std::function<void(const ControllerColliderHit&)> s_OnControllerHit;

// The hit is copied into the list, so entries stay valid after the message. The hook runs last and
// gets the sender's hit, not the stored copy, so it may clear or grow the list without
// invalidating its own argument.
void RecordControllerHit(Object&, int32_t, const MessageData& data)
{
    const auto* hit = data.GetPointer<const ControllerColliderHit>();
    s_ControllerHits.push_back(*hit);
    if (s_OnControllerHit)
        s_OnControllerHit(*hit);
}

// The message carries the other collider. Names are stored instead of pointers, so an entry can
// still be read after either object is destroyed. A side of -1 means the message has none.
void RecordTrigger(Object& receiver, int32_t messageID, const MessageData& data)
{
    const auto& component = static_cast<Component&>(receiver);
    const auto* collider = static_cast<const Component*>(data.GetObject());
    s_Received.push_back({component.GetGameObjectPtr()->GetName(), GetMessageHandler().GetMessageName(messageID),
                          collider->GetGameObjectPtr()->GetName(), -1, nullptr});
}

std::function<void(Component&)> s_OnJointBreak;

// The argument is the force, as text.
void RecordJointBreak(Object& receiver, int32_t messageID, const MessageData& data)
{
    auto& component = static_cast<Component&>(receiver);
    // The entry is complete before the hook runs, so whatever the hook does to the component
    // cannot affect it. std::to_string writes six decimals: a force of 12.5 is recorded as
    // "12.500000".
    s_Received.push_back({component.GetGameObjectPtr()->GetName(), GetMessageHandler().GetMessageName(messageID),
                          std::to_string(data.GetFloat()), -1, nullptr});
    if (s_OnJointBreak)
        s_OnJointBreak(component);
}

// The side is copied at delivery because one record serves both receivers in turn. The record
// itself is kept only by pointer, so a test must read it while the record still exists, right
// after the step.
void RecordCollision(Object& receiver, int32_t messageID, const MessageData& data)
{
    const auto& component = static_cast<Component&>(receiver);
    const auto* record = data.GetPointer<const CollisionRecord>();
    s_Received.push_back({component.GetGameObjectPtr()->GetName(), GetMessageHandler().GetMessageName(messageID), "",
                          record->m_ReceiverSide, record});
}

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new PhysicsTestEnvironment);
} // namespace

void PhysicsTest::SetUp()
{
    GameObject::InitializeClass();
    CreateMessageHandler();
    Collider::InitializeClass();
    MeshCollider::InitializeClass();
    Rigidbody::InitializeClass();
    CharacterController::InitializeClass();
    // Handlers must be registered after CreateMessageHandler and before BuildMessageTable. They
    // are tied to this one component class, so an object without it records nothing.
    RegisterMessageHandler(MessageMaskComponent::kClassID, kOnControllerColliderHit, &RecordControllerHit,
                           kMessageParameterManagedObject);
    for (const MessageIdentifier* message : {&kOnTriggerEnter, &kOnTriggerStay, &kOnTriggerExit})
        RegisterMessageHandler(MessageMaskComponent::kClassID, *message, &RecordTrigger, ClassIDs::Collider);
    for (const MessageIdentifier* message : {&kOnCollisionEnter, &kOnCollisionStay, &kOnCollisionExit})
        RegisterMessageHandler(MessageMaskComponent::kClassID, *message, &RecordCollision, kMessageParameterCollision);
    RegisterMessageHandler(MessageMaskComponent::kClassID, kOnJointBreak, &RecordJointBreak, kMessageParameterFloat);
    BuildMessageTable();
    s_Received.clear();
    s_OnJointBreak = nullptr;
    s_ControllerHits.clear();
    s_OnControllerHit = nullptr;
    PhysicMaterial::InitializeClass();
    PhysicsManager::InitializeClass();
    ASSERT_NE(GetPhysicsKit(), nullptr);

    m_Manager = static_cast<PhysicsManager*>(ProduceObject(ClassIDs::PhysicsManager, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(m_Manager, nullptr);
    // The manager enters the table before it wakes, so anything that looks it up during
    // AwakeAfterLoad finds it.
    SetManagerInTable(kPhysicsManagerIndex, m_Manager);
    m_Manager->AwakeAfterLoad(kAwakeDefault);
}

void PhysicsTest::TearDown()
{
    // Roots are held by instance ID because a test may have destroyed some itself; those no longer
    // resolve and are skipped. Objects go first, while the manager is still in the table.
    for (int32_t id : m_Roots)
        if (Object* root = ResolveInstanceId(id))
            DestroyObjectChecked(root, true);
    m_Roots.clear();
    // Cleared before the manager is destroyed, so the table never holds a dangling pointer.
    SetManagerInTable(kPhysicsManagerIndex, nullptr);
    DestroySingleObject(m_Manager);
    m_Manager = nullptr;
    PhysicsManager::CleanupClass();
    GameObject::CleanupClass();
}

GameObject& PhysicsTest::Make(const char* name, std::initializer_list<const char*> components, Transform* parent)
{
    GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    // Only parentless objects are listed for TearDown. A child is expected to go with its root, so
    // a test that detaches one must destroy it itself.
    if (parent != nullptr)
        gameObject->GetTransform().SetParent(parent);
    else
        m_Roots.push_back(gameObject->GetInstanceID());
    for (const char* component : components)
    {
        EngineString error;
        // EXPECT is used because ASSERT needs a function returning void. A component that cannot
        // be added fails the test with its error text, and the rest are still tried.
        EXPECT_NE(gameObject->AddComponentByName(component, &error), nullptr) << error.c_str();
    }
    return *gameObject;
}

void PhysicsModuleTest::SetUp()
{
    PhysicsTest::SetUp();
    RegisterPhysicsModule(m_Registry);
    m_Previous = GetPhysicsModule();
    // The current module is saved and cleared first, so the non-null check below proves that
    // Initialize installed one and did not just find the old one.
    SetPhysicsModule(nullptr);
    m_Registry.m_Initialize.Invoke();
    m_Module = GetPhysicsModule();
    ASSERT_NE(m_Module, nullptr);
}

void PhysicsModuleTest::TearDown()
{
    // Colliders let go of their meshes before the meshes go.
    for (int32_t id : m_Roots)
        if (Object* root = ResolveInstanceId(id))
            DestroyObjectChecked(root, true);
    // The list is emptied so that the base TearDown does not go through the same roots again. The
    // module is cleaned up after objects and meshes are gone, and the previous one is put back.
    m_Roots.clear();
    for (int32_t id : m_Meshes)
        if (Object* mesh = ResolveInstanceId(id))
            DestroySingleObject(mesh);
    m_Registry.m_Cleanup.Invoke();
    SetPhysicsModule(m_Previous);
    PhysicsTest::TearDown();
}

Mesh& PhysicsModuleTest::MakeMesh(const char* name, const std::vector<Vector3f>& vertices,
                                  const std::vector<uint16_t>& indices, int32_t topology)
{
    Mesh* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetName(name);
    mesh->SetVertices(vertices.data(), static_cast<uint32_t>(vertices.size()));
    mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, topology, Mesh::kIndices16Bit);
    // The mesh belongs to the fixture: TearDown destroys it by ID, and skips it if the test
    // already did.
    m_Meshes.push_back(mesh->GetInstanceID());
    return *mesh;
}

std::vector<PhysicsTest::Received>& PhysicsTest::ReceivedMessages()
{
    return s_Received;
}

std::function<void(Component&)>& PhysicsTest::OnJointBreak()
{
    return s_OnJointBreak;
}

std::vector<ControllerColliderHit>& PhysicsTest::ControllerHits()
{
    return s_ControllerHits;
}

std::function<void(const ControllerColliderHit&)>& PhysicsTest::OnControllerHit()
{
    return s_OnControllerHit;
}

void PhysicsTest::SetSupportedMessages(GameObject& gameObject, uint32_t mask)
{
    // Looked up and added under the MeshFilter identity, so both casts hold only while
    // MessageMaskComponent is the class registered there. The first call on an object adds the
    // component; later calls just replace its mask.
    auto* component = static_cast<MessageMaskComponent*>(gameObject.QueryComponentExactClass(ClassIDs::MeshFilter));
    if (component == nullptr)
    {
        EngineString error;
        component = static_cast<MessageMaskComponent*>(gameObject.AddComponentByName("MeshFilter", &error));
    }
    ASSERT_NE(component, nullptr);
    component->m_Mask = mask;
    // Writing m_Mask does not notify the object, so it has to be told to gather its supported
    // messages again.
    gameObject.UpdateSupportedMessages();
}
} // namespace Nuvra::Testing
