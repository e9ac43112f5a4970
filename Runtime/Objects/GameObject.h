#pragma once
// GameObject: the engine object that stands in a scene, a named, ordered
// list of components with a layer, a tag and an own active flag. It is
// active in the hierarchy when it and every game object above it (through
// the transforms) are active and it does not live in a file.
//
//   GameObject* go = static_cast<GameObject*>(ProduceObject(ClassIDs::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
//   go->AddComponentInternal(transform);              // no rules: the list operation
//   go->AddComponent(ClassIDs::TextMesh, nullptr, &error);  // with the rules (AddComponent.cpp)
//   go->SetActive(true);                              // components awake in one queue run
//   go->SendMessageAny(kOnLayersChanged, MessageData{});
//   Collider* collider = go->QueryComponent<Collider>();
//
// Activation and deactivation walk the transform hierarchy; re-entry on the
// same game object (from a component's enable or disable hook) is refused.
// Active game objects are linked into one of two global lists (tagged,
// untagged; GameObjectList.h). Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Utilities/InternedString.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/GameObjectList.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Scripting/ScriptingClassLookup.h"

#include <cstdarg>
#include <cstdint>

namespace Nuvra
{
class GenericSlowGarbageCollector;
class Transform;
class LoadedObjectQueue;

// One entry of a game object's component list: the component's class ID
// and the component. Stored as a "pair" of "first" and "second".
struct ComponentPair
{
    static constexpr const char* kTypeName = "pair";

    int32_t m_ClassID = 0;
    ImmediatePtr<Component> m_Component;

    Component* GetComponentPtr() const { return m_Component.Get(); }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A component the adding rules plan to add: its class and, for a script
// component, its script class.
struct PlannedComponent
{
    int32_t m_ClassID = 0;
    ScriptingClassPtr m_ScriptClass = nullptr;
};
using PlannedComponentList = dynamic_array<PlannedComponent>;

class GameObject : public EditorExtension
{
    NUVRA_DECLARE_OBJECT_CLASS(GameObject, EditorExtension)
public:
    using Container = dynamic_array<ComponentPair>;
    static constexpr int kLayerCount = 32;
    // The supported-messages bit the transform asks for when some component
    // handles "OnTransformChanged".
    static constexpr uint32_t kSupportsTransformChanged = 1u << 3;

    GameObject(MemLabel label, ObjectCreationMode mode);

    // The component list.
    int GetComponentCount() const { return static_cast<int>(m_Component.size()); }
    Component& GetComponentAtIndex(int index) const { return *m_Component[index].GetComponentPtr(); }
    Component* GetComponentPtrAtIndex(int index) const { return m_Component[index].GetComponentPtr(); }
    int32_t GetComponentClassIDAtIndex(int index) const { return m_Component[index].m_ClassID; }
    const Container& GetComponentContainer() const { return m_Component; }
    // The list itself, for the adding rules, destruction and cloning.
    Container& GetComponentContainerInternal() { return m_Component; }

    // Queries (no side effects). Class IDs come from the entries.
    Component* QueryComponentExactClass(int32_t classID) const;
    Component* QueryComponentDerivedFrom(int32_t classID) const;
    template <class T> T* QueryComponent() const { return static_cast<T*>(QueryComponentDerivedFrom(T::kClassID)); }
    // The first entry of class Transform or RectTransform.
    Transform* QueryTransform() const;
    // The transform; the game object must have one.
    Transform& GetTransform() const { return *QueryTransform(); }
    int CountComponentsDerivedFrom(int32_t classID) const;
    // -1 when the component is not listed.
    int GetComponentIndex(const Component* component) const;

    // Changes to the list.
    // Appends, attaches, hands down the hide flags, awakes (mode 8 when
    // active, else 0) and updates the supported messages.
    void AddComponentInternal(Component* component);
    // Appends and attaches, nothing else.
    void AppendComponentEntry(Component* component);
    // Removes, detaches, sends "OnDidRemoveComponent" to the others and
    // updates the supported messages.
    void RemoveComponentAtIndex(int index);

    // Adding with the component rules (AddComponent.cpp). Each returns the
    // new component or null; a refusal's text goes into error when given.
    // The first present component that the class conflicts with.
    Component* FindConflictingComponent(int32_t classID) const;
    // No conflict, and no component of the class unless it allows several.
    bool CanAddComponentClass(int32_t classID) const;
    // The whole rule test: plans the requirements (toAdd, in adding order)
    // and refuses with the reason; changes nothing.
    bool CanAddComponent(int32_t classID, ScriptingClassPtr scriptClass, PlannedComponentList& toAdd,
                         PlannedComponentList& considered, EngineString* error) const;
    // The rule test, then every planned component; the requested one last.
    Component* AddComponent(int32_t classID, ScriptingClassPtr scriptClass, EngineString* error);
    // Makes, attaches and awakes the component without the rules.
    Component* AddComponentUnchecked(int32_t classID, ScriptingClassPtr scriptClass, EngineString* error);
    // By class name ("NuvraEngine." allowed in front) or script class name.
    Component* AddComponentByName(const char* name, EngineString* error);
    // Each name of the null-terminated list; failures are logged.
    void AddComponentsByName(const char* first, ...) __attribute__((sentinel));
    void AddComponentsByNameV(const char* first, va_list more);

    // Activation.
    bool IsActive() const { return m_IsActive; }
    // The cached state when the activation paths have computed it (they
    // clear the cache whenever the object, a parent or the parent chain
    // changes), else computed up the hierarchy and cached.
    bool IsActiveInHierarchy() const
    {
        if (m_ActiveCache != kActiveCacheUnknown)
            return m_ActiveCache != 0;
        return ComputeActiveInHierarchy();
    }
    // Starts loading the cached state into the cache ahead of a walk that
    // reads it for many objects; it changes nothing.
    void PrefetchActiveState() const { __builtin_prefetch(&m_ActiveCache); }
    void SetActive(bool active);
    void Activate();
    void Deactivate(DeactivateOperation operation);
    // Recomputes the activation of the whole hierarchy below when the cached
    // state was computed (the transform calls it when the father changes).
    void ReevaluateActivation();
    // Whether an activation or deactivation of this game object is running.
    bool IsActivating() const { return m_IsActivating != 0; }
    bool IsDestroying() const { return m_IsDestroying != 0; }
    // Destruction has begun; never undone.
    void MarkBeingDestroyed() { m_IsDestroying = 1; }
    // The activation step: recompute, then awake or deactivate the
    // components of every game object whose state changed.
    void ActivateAwakeRecursively(DeactivateOperation operation);

    // Layer, tag, name, hide flags.
    uint32_t GetLayer() const { return m_Layer; }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    void SetLayer(uint32_t layer);
    uint32_t GetTag() const { return m_Tag; }
    void SetTag(uint32_t tag);
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    void SetHideFlags(uint32_t value) override;

    // Messages.
    void SendMessageAny(const MessageIdentifier& message, const MessageData& data);
    // Whether some component's class handles the message and accepts it.
    bool WillHandleMessage(const MessageIdentifier& message) const;
    uint32_t GetSupportedMessages() const { return m_SupportedMessages; }
    void UpdateSupportedMessages();

    // Links the game object at the tail of its active list when it is active
    // in the hierarchy, else unlinks it.
    void UpdateActiveListMembership();
    const GameObjectListNode& GetActiveListNode() const { return m_ActiveListNode; }

    // Makes exactly one transform component exist, at index 0; true when
    // exactly one was there.
    bool EnsureUniqueTransform(bool laterWins, bool allowOnPersistent);
    // Layer, tag, own active flag and name into a clone.
    void CopyPropertiesForClone(GameObject& target) const;
    // Unused-asset collection: marks every listed component reachable.
    void MarkComponents(GenericSlowGarbageCollector& collector) const;

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    size_t GetUsedMemoryBytes() const override;

    // The GameObject class's initialisation and clean-up: the active lists.
    static void InitializeClass();
    static void CleanupClass();

protected:
    ~GameObject() override;

private:
    static constexpr uint8_t kActiveCacheUnknown = 255;

    bool ComputeActiveInHierarchy() const;

    void ActivateAwakeRecursivelyInternal(DeactivateOperation operation, LoadedObjectQueue& queue);
    void RemoveEntryAt(int index);
    // EnsureUniqueTransform's work; the number of transform components found
    // (2 also when it stopped early on a persistent game object).
    int MakeTransformUnique(bool laterWins, bool allowOnPersistent);

    Container m_Component;
    uint32_t m_Layer = 0;
    uint16_t m_Tag = 0;
    bool m_IsActive = false;
    mutable uint8_t m_ActiveCache = kActiveCacheUnknown;
    uint8_t m_IsDestroying = 0;
    uint8_t m_IsActivating = 0;
    uint32_t m_SupportedMessages = 0;
    InternedString m_Name;
    GameObjectListNode m_ActiveListNode;
};

// The message to one object: through its class's handler when the class
// handles it (the class bits of its flags word), else nothing.
void SendMessageToObject(Object& object, const MessageIdentifier& message, const MessageData& data);
} // namespace Nuvra
