#pragma once
// Component: the base of everything that can be attached to a game object
// (transforms, renderers, colliders, behaviours, script components). It adds
// one field, the owning game object, and four operations every component
// class may override.
//
//   Component* component = gameObject.QueryComponentDerivedFrom(ClassIDs::Collider);
//   component->GetGameObjectPtr() == &gameObject;
//   component->SendMessageToGameObject(kOnLayersChanged, MessageData{});
//
// A component is made by its factory and attached through its game object
// (GameObject::AddComponentInternal); it is detached when m_GameObject is null.
// Main thread only.

#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

namespace Nuvra
{
class GameObject;
class GenericSlowGarbageCollector;

// Meta flags of the references between a game object and its components
// (reference field, strong reference, and the link bit the stored trees
// carry on them).
constexpr uint32_t kMetaOwnerLink = 0x10041;

// What Component::Deactivate is told about why the component goes inactive.
enum DeactivateOperation : int32_t
{
    kNormalDeactivate = 0,
    kWillRemoveComponentDeactivate = 1, // the component is about to be removed
    kWillDestroyGameObjectDeactivate = 2, // its game object is about to be destroyed
};

class Component : public EditorExtension
{
    NUVRA_DECLARE_OBJECT_CLASS(Component, EditorExtension)
public:
    Component(MemLabel label, ObjectCreationMode mode);

    // The owner; null when detached.
    GameObject* GetGameObjectPtr() const { return m_GameObject.Get(); }
    // The owner; the component must be attached.
    GameObject& GetGameObject() const { return *m_GameObject.Get(); }
    // Whether the owner is active in the hierarchy (false when detached).
    bool IsActive() const;
    // The game object's instance ID, 0 when detached.
    int32_t GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
    // Sets the owner without touching its list (the game object's own
    // operations and the consistency repair use it).
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject.Set(gameObject); }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override {}
    // Adds the component to its game object's list when that list misses it.
    void CheckConsistency() override;
    // The game object's name; the class name when detached.
    const char* GetName() const override;
    // Renames the game object; nothing when detached.
    void SetName(const char* name) override;

    // The four operations of every component class, in this order.
    // Bits this component asks of its game object (ORed into its mask).
    virtual uint32_t GetSupportedMessages() { return 0; }
    // The game object's mask changed to mask.
    virtual void SupportedMessagesDidChange(uint32_t mask) {}
    // The component or its game object is about to be destroyed.
    virtual void WillDestroyComponent() {}
    // The component goes inactive (see DeactivateOperation).
    virtual void Deactivate(DeactivateOperation operation) {}

    // SendMessageAny on the owner; nothing when detached.
    void SendMessageToGameObject(const MessageIdentifier& message, const MessageData& data);
    // Unused-asset collection: marks the owner reachable (ID 0, ignored, when detached).
    void MarkGameObject(GenericSlowGarbageCollector& collector) const;

protected:
    ~Component() override;

private:
    ImmediatePtr<GameObject> m_GameObject;
};
} // namespace Nuvra
