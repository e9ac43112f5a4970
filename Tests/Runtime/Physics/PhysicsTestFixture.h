#pragma once
// The physics tests' world: the engine's and the physics library's classes
// registered once for the binary; per test the message table, a running
// physics kit and a physics manager in the manager table, torn down again
// at the end of the test with every game object the test made.
//
//   TEST_F(PhysicsTest, Something)
//   {
//       GameObject& go = Make("Box", {"BoxCollider"});
//       auto& box = Get<BoxCollider>(go);
//   }

#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/PhysicsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
// A component (stand-in of row MeshFilter) that tells its game object which
// messages scripts on it handle.
class MessageMaskComponent : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(MessageMaskComponent, ClassIDs::MeshFilter, Component)
public:
    MessageMaskComponent(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    uint32_t GetSupportedMessages() override { return m_Mask; }
    uint32_t m_Mask = 0;
};

class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a Transform and the named components.
    GameObject& Make(const char* name, std::initializer_list<const char*> components, Transform* parent = nullptr);
    template <class T> static T& Get(GameObject& gameObject)
    {
        return *static_cast<T*>(gameObject.QueryComponentExactClass(T::kClassID));
    }
    // Sets the mask of the game object's MessageMaskComponent (added when
    // missing) and lets the game object tell its components.
    void SetSupportedMessages(GameObject& gameObject, uint32_t mask);

    PhysicsManager& Manager() { return *m_Manager; }

public:
    // Trigger and collision messages received by game objects that carry a
    // MessageMaskComponent, in order.
    struct Received
    {
        std::string m_Receiver; // the receiving game object's name
        std::string m_Message;
        std::string m_Argument; // the other collider's game object (triggers)
        int m_Side = -1;        // collision records: the receiver side
        const void* m_Record = nullptr;
    };
    static std::vector<Received>& ReceivedMessages();
    // "OnControllerColliderHit" records received by game objects that carry a
    // MessageMaskComponent, in order, and what a test has each of them do.
    static std::vector<ControllerColliderHit>& ControllerHits();
    static std::function<void(const ControllerColliderHit&)>& OnControllerHit();
    // What a test has the receiver of "OnJointBreak" (its MessageMaskComponent) do.
    static std::function<void(Component&)>& OnJointBreak();

protected:

    PhysicsManager* m_Manager = nullptr;
    std::vector<int32_t> m_Roots;
};

// With the physics module created through its registry (the mesh
// collision cache cooks through it) and meshes the test makes.
class PhysicsModuleTest : public PhysicsTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A readable mesh with one sub-mesh; destroyed at the end of the test
    // unless the test destroys it first.
    Mesh& MakeMesh(const char* name, const std::vector<Vector3f>& vertices, const std::vector<uint16_t>& indices,
                   int32_t topology = kMeshTopologyTriangles);

    ModuleCallbackRegistry m_Registry;
    IPhysics* m_Previous = nullptr;
    IPhysics* m_Module = nullptr;
    std::vector<int32_t> m_Meshes;
};
} // namespace Nuvra::Testing
