#pragma once
// Shared pieces of the game-object and message tests: component classes
// that record what happens to them, a scope that builds the message table
// with recording handlers, and object creation through each class's own
// factory (the test binary's stand-ins take over the registry's factories of
// some rows; see MakeObject).

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"

#include <functional>
#include <string>
#include <vector>

namespace Nuvra
{
class RuntimeScene;
}

namespace Nuvra::Testing
{
// One thing that happened to a recording component.
struct ComponentEvent
{
    std::string m_What; // "awake", "deactivate" or a message name
    const Object* m_Component;
    int32_t m_Argument; // the awake mode, the deactivate kind, or the data's int
    const Object* m_DataObject;
};
extern std::vector<ComponentEvent> g_ComponentEvents;

// A component of a concrete class deriving straight from Component (row
// MeshFilter) that records awake and deactivate calls and runs optional
// hooks on both.
class RecordingComponent : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(RecordingComponent, ClassIDs::MeshFilter, Component)
public:
    RecordingComponent(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;

    std::function<void(RecordingComponent&)> m_OnAwake;
    std::function<void(RecordingComponent&)> m_OnDeactivate;
};

// A component whose class derives from the abstract Collider (row BoxCollider).
class RecordingCollider : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(RecordingCollider, ClassIDs::BoxCollider, Component)
public:
    RecordingCollider(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};

// A script component (row ScriptBehaviour) with an enabled flag.
class FakeScriptComponent : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(FakeScriptComponent, ClassIDs::ScriptBehaviour, Component)
public:
    FakeScriptComponent(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    bool m_Enabled = true;
};

// Makes and registers an object with a runtime ID through T's own factory.
// The test binary registers stand-ins for the GameObject, Transform and
// TagManager rows, so ProduceObject of those IDs would not make T.
template <class T>
T* MakeObject()
{
    Object* object = T::Produce(kMemBaseObject, kCreateObjectDefault);
    RegisterRuntimeObject(object);
    return static_cast<T*>(object);
}

// A game object with the given components, attached in order; active when asked.
GameObject* MakeGameObject(const char* name, std::initializer_list<Component*> components, bool active);

// The names of a scene's root game objects, in root-list order.
std::vector<std::string> SceneRootNames(RuntimeScene& scene);
// Destroys the game object and every component it lists.
void DestroyGameObject(GameObject* gameObject);
// Links child under father directly (no messages, no activation).
void LinkTransform(Transform& child, Transform& father);

// A handler that records (message name, receiver, data) into g_ComponentEvents.
void RecordMessage(Object& receiver, int32_t messageID, const MessageData& data);

// Builds the message table for a scope: the game-object class's active
// lists, then the handlers register registers, then the build. Everything
// is released again at the end of the scope.
class MessageTableScope
{
public:
    explicit MessageTableScope(const std::function<void()>& registerHandlers);
    ~MessageTableScope();
    MessageTableScope(const MessageTableScope&) = delete;
    MessageTableScope& operator=(const MessageTableScope&) = delete;
};
} // namespace Nuvra::Testing
