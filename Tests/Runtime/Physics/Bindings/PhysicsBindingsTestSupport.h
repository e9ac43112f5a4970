#pragma once
// The physics binding tests' world: the engine's and both physics
// libraries' classes registered, the bindings installed and the scripting
// runtime running with "NuvraEngine.dll" open; per test a running physics
// kit with a physics manager, torn down with every game object the test made.
//
//   TEST_F(PhysicsBindingsTest, Something)
//   {
//       GameObject& go = Make("Box", {"BoxCollider"});
//       auto* box = Wrap<NuvraEngine::BoxCollider>(Get<BoxCollider>(go));
//   }

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace Nuvra::PhysicsBindingTests
{
// A component (stand-in of row MeshFilter) that tells its game object which
// messages it handles, so that the physics sends them.
class MessageMaskComponent : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(MessageMaskComponent, ClassIDs::MeshFilter, Component)
public:
    MessageMaskComponent(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    uint32_t GetSupportedMessages() override { return m_Mask; }
    uint32_t m_Mask = 0;
};

// What native handlers on a MessageMaskComponent do with the data of
// "OnCollisionEnter" and "OnControllerColliderHit" (null: nothing).
std::function<void(Object&, const MessageData&)>& OnCollisionEnterHandler();
std::function<void(Object&, const MessageData&)>& OnControllerColliderHitHandler();
std::function<void(Object&, const MessageData&)>& OnCollisionEnter2DHandler();

class PhysicsBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GameObject& Make(const char* name, std::initializer_list<const char*> components, Transform* parent = nullptr);
    template <class T> static T& Get(GameObject& gameObject)
    {
        return *static_cast<T*>(gameObject.QueryComponentExactClass(T::kClassID));
    }
    template <class Managed> static Managed* Wrap(Object& object)
    {
        return static_cast<Managed*>(GetOrCreateScriptingWrapper(&object));
    }
    void SetSupportedMessages(GameObject& gameObject, uint32_t mask);
    // The kit's scene sees the transforms as they are now.
    void Step(float dt = 0.02f);

    PhysicsManager* m_Manager = nullptr;
    std::vector<int32_t> m_Roots;
};
} // namespace Nuvra::PhysicsBindingTests
