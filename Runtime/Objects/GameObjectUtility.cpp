/*
 * Creates game objects from a name and a list of component names, sends a message to all active
 * game objects, and builds the hierarchy path of an object for display. The creation functions all
 * end in one shared routine, which must run on the main thread. The path functions first find the
 * game object an object belongs to and then climb from its transform to the root.
 */
#include "Runtime/Objects/GameObjectUtility.h"

#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"

#include <cassert>

namespace Nuvra
{
namespace
{
constexpr const char kDefaultGameObjectName[] = "New Game Object";

// The component names are the null-terminated list in components.
GameObject* CreateGameObjectV(const char* name, bool activate, const uint32_t* hideFlags, va_list components)
{
    assert(IsMainThread());
    auto* gameObject = static_cast<GameObject*>(ProduceObject(ClassIDs::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    if (gameObject == nullptr)
        return nullptr;
    // Set before any component is added, because adding a component hands the hide flags down to
    // it.
    if (hideFlags != nullptr)
        gameObject->SetHideFlags(*hideFlags);
    gameObject->ResetToDefaults();
    gameObject->SetName(name);
    gameObject->AwakeAfterLoad(kAwakeInstantiated);
    if (activate)
        gameObject->Activate();
    // Components come after the activation, so those of an active game object awake as they are
    // added. A name that fails is logged, and the game object is returned without that component.
    gameObject->AddComponentsByNameV(va_arg(components, const char*), components);
    return gameObject;
}

const GameObject* GameObjectOfObject(const Object& object)
{
    const int32_t classID = object.GetClassIDFromFlags();
    if (IsDerivedFrom(classID, ClassIDs::GameObject))
        return static_cast<const GameObject*>(&object);
    if (IsDerivedFrom(classID, ClassIDs::Component))
        return static_cast<const Component&>(object).GetGameObjectPtr();
    return nullptr;
}
} // namespace

GameObject* CreateGameObject(const char* name, ...)
{
    va_list components;
    va_start(components, name);
    GameObject* gameObject = CreateGameObjectV(name, true, nullptr, components);
    va_end(components);
    return gameObject;
}

GameObject* CreateGameObjectWithHideFlags(const char* name, bool activate, uint32_t hideFlags, ...)
{
    va_list components;
    va_start(components, hideFlags);
    GameObject* gameObject = CreateGameObjectV(name, activate, &hideFlags, components);
    va_end(components);
    return gameObject;
}

GameObject* CreateGameObjectWithTransform(const char* name)
{
    // The closing null ends the component names; without it the reading would run past the
    // arguments.
    return CreateGameObject(name != nullptr ? name : kDefaultGameObjectName, "Transform", nullptr);
}

void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, const MessageData& data)
{
    // The IDs are collected up front, so handlers can create or destroy game objects during the
    // loop. Game objects created meanwhile do not get the message.
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    FindAllObjectIDsOfClass(ClassIDs::GameObject, instanceIDs, false);
    for (int32_t instanceID : instanceIDs)
    {
        // A handler may destroy game objects still to come.
        Object* object = FindInObjectIDMap(instanceID);
        if (object == nullptr || !IsDerivedFrom(object->GetClassIDFromFlags(), ClassIDs::GameObject))
            continue;
        auto* gameObject = static_cast<GameObject*>(object);
        // Tested right before each send, so a game object that an earlier handler deactivated is
        // left out.
        if (gameObject->IsActiveInHierarchy())
            gameObject->SendMessageAny(message, data);
    }
}

EngineString GetHierarchyPath(const Object& object)
{
    const GameObject* gameObject = GameObjectOfObject(object);
    const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform == nullptr)
        return EngineString();
    EngineString path = transform->GetName();
    // Each father goes in front: "Arm" becomes "Body/Arm", then "Robot/Body/Arm".
    for (const Transform* father = transform->GetParent(); father != nullptr; father = father->GetParent())
        path = EngineString(father->GetName()) + "/" + path;
    return path;
}

EngineString DescribeHierarchyPath(const Object& object)
{
    const EngineString path = GetHierarchyPath(object);
    // An object without a game object or transform yields an empty string here too, not a label
    // around an empty path.
    if (path.empty())
        return path;
    return "Scene hierarchy path \"" + path + "\"";
}
} // namespace Nuvra
