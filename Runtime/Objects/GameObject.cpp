/*
 * Keeps a game object's component list, its active state and its place in one of two lists of
 * active game objects, and passes messages to its components. SetActive changes the object's own
 * flag, then a recursive pass recomputes the subtree's state, deactivates components on the spot
 * and queues newly active ones, which wake after the pass. Changes to the component list refresh
 * the mask of supported messages. Hooks and handlers may change these lists while they are walked,
 * so the loops that call them read the length again at each step.
 */
#include "Runtime/Objects/GameObject.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/BehaviourListNode.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/UnusedAssetCollection.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cassert>

namespace Nuvra
{
namespace
{
// Transfer declares this version. A persistent game object read from version 3 or older is made
// active, and one from version 4 keeps its stored flag.
constexpr int kGameObjectVersion = 4;
// The last stored version whose persistent game objects were all active.
constexpr int kLastVersionWithoutStoredActivePrefabs = 3;
constexpr const char* kActivationReentryMessage = "GameObject is already being activated or deactivated.";

// Holds the tagged and the untagged list. A game object has a single list node and is therefore in
// at most one of them.
struct ActiveGameObjectLists
{
    GameObjectList m_Lists[2];
};
// Made by the GameObject class's initialisation, freed by its clean-up; main thread.
ActiveGameObjectLists* s_ActiveLists = nullptr;

bool IsTransformClass(int32_t classID)
{
    return classID == ClassIDs::Transform || classID == ClassIDs::RectTransform;
}
} // namespace

GameObjectList& GetActiveGameObjectList(ActiveGameObjectListIndex index)
{
    assert(s_ActiveLists != nullptr);
    return s_ActiveLists->m_Lists[index];
}

bool HaveActiveGameObjectLists()
{
    return s_ActiveLists != nullptr;
}

// A second call keeps the existing lists, so their members are not lost.
void GameObject::InitializeClass()
{
    if (s_ActiveLists == nullptr)
        s_ActiveLists = NUVRA_NEW(ActiveGameObjectLists, kMemBaseObject)();
}

void GameObject::CleanupClass()
{
    // The lists unlink their members as they go.
    NUVRA_DELETE(s_ActiveLists, kMemBaseObject);
    // HaveActiveGameObjectLists answers false from here on, and UpdateActiveListMembership links
    // nothing more.
    s_ActiveLists = nullptr;
    // The message table's life ends with the game-object class.
    DestroyMessageHandler();
}

GameObject::GameObject(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode), m_Component(label)
{
    // The node is part of the game object, and this pointer leads from a list entry back to it.
    m_ActiveListNode.m_Owner = this;
}

GameObject::~GameObject() = default;

void GameObject::CleanupBeforeDestroy()
{
    // The lists are main-thread state; the destructor may run on the deletion thread.
    m_ActiveListNode.Unlink();
    Super::CleanupBeforeDestroy();
}

// ---------------------------------------------------------------------------
// Queries

Component* GameObject::QueryComponentExactClass(int32_t classID) const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.m_ClassID == classID)
            return entry.GetComponentPtr();
    }
    return nullptr;
}

Component* GameObject::QueryComponentDerivedFrom(int32_t classID) const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (IsDerivedFrom(entry.m_ClassID, classID))
            return entry.GetComponentPtr();
    }
    return nullptr;
}

Transform* GameObject::QueryTransform() const
{
    // The test uses the class ID stored in the entry, so the component need not be loaded to be
    // recognised. Both accepted classes are handled as Transform, which makes the cast valid.
    for (const ComponentPair& entry : m_Component)
    {
        if (IsTransformClass(entry.m_ClassID))
            return static_cast<Transform*>(entry.GetComponentPtr());
    }
    return nullptr;
}

int GameObject::CountComponentsDerivedFrom(int32_t classID) const
{
    int count = 0;
    // Entries are counted by their stored class ID, including one whose component does not
    // resolve.
    for (const ComponentPair& entry : m_Component)
        count += IsDerivedFrom(entry.m_ClassID, classID) ? 1 : 0;
    return count;
}

int GameObject::GetComponentIndex(const Component* component) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].GetComponentPtr() == component)
            return static_cast<int>(i);
    }
    return -1;
}

// ---------------------------------------------------------------------------
// The component list

void GameObject::AppendComponentEntry(Component* component)
{
    if (component == nullptr)
        return;
    ComponentPair entry;
    entry.m_ClassID = component->GetClassIDFromFlags();
    entry.m_Component.Set(component);
    m_Component.push_back(entry);
    component->SetGameObjectInternal(this);
    AdvanceBehaviourReadyCallEpoch();
}

void GameObject::AddComponentInternal(Component* component)
{
    if (component == nullptr)
        return;
    AppendComponentEntry(component);
    component->SetHideFlags(GetHideFlags());
    // The component is already listed and knows its owner, so its wake-up code can reach the game
    // object and its other components. The mask is refreshed afterwards, when the component has
    // finished waking.
    component->AwakeAfterLoad(IsActiveInHierarchy() ? kAwakeActivatedFromQueue : kAwakeDefault);
    UpdateSupportedMessages();
}

void GameObject::RemoveEntryAt(int index)
{
    // Moves the later entries down by one and so keeps the component order, which queries and
    // messages follow. Removing index 1 from A, B, C copies C over B and drops the last slot,
    // leaving A, C. The index must be valid, as pop_back runs in any case.
    for (size_t i = static_cast<size_t>(index); i + 1 < m_Component.size(); ++i)
        m_Component[i] = m_Component[i + 1];
    m_Component.pop_back();
}

// Takes the component off the list without deleting it; that is left to the caller.
void GameObject::RemoveComponentAtIndex(int index)
{
    if (index < 0 || index >= GetComponentCount())
    {
        ErrorStringObject(FormatString("Component index %d out of range", index).c_str(), GetInstanceID());
        return;
    }
    Component* component = m_Component[index].GetComponentPtr();
    RemoveEntryAt(index);
    if (component != nullptr)
    {
        component->SetGameObjectInternal(nullptr);
        AdvanceBehaviourReadyCallEpoch();
        // The entry is already gone, so the removed component does not receive this message
        // itself. The remaining ones get it as the message's data, with its owner link already
        // null.
        SendMessageAny(kOnDidRemoveComponent, MessageData::FromObject(component, ClassIDs::Component));
    }
    UpdateSupportedMessages();
}

// ---------------------------------------------------------------------------
// Activation

bool GameObject::ComputeActiveInHierarchy() const
{
    // A game object that lives in a file (a prefab) is never active.
    bool active = m_IsActive && !IsPersistent();
    // The own state is stored first and stays the result for a root or for an object that is off
    // by itself. When the object is on and has a father, the father's answer replaces it: on under
    // an inactive father gives 0.
    m_ActiveCache = active ? 1 : 0;
    const Transform* transform = QueryTransform();
    const Transform* father = transform != nullptr ? transform->GetParent() : nullptr;
    const GameObject* fatherObject = father != nullptr ? father->GetGameObjectPtr() : nullptr;
    if (fatherObject != nullptr && active)
    {
        active = fatherObject->IsActiveInHierarchy();
        m_ActiveCache = active ? 1 : 0;
    }
    return active;
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(kNormalDeactivate);
}

void GameObject::Activate()
{
    // A request from inside this game object's own activation is ignored
    // whole: its own flag must not change either, or the flag and the
    // computed state would disagree once the outer request completes.
    if (IsActivating())
    {
        ErrorStringObject(kActivationReentryMessage, GetInstanceID());
        return;
    }
    if (IsActiveInHierarchy())
        return;
    // The flag is set even when an ancestor is inactive. The pass below then computes an inactive
    // state and wakes nothing, and the object comes on once the ancestor does.
    m_IsActive = true;
    ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::Deactivate(DeactivateOperation operation)
{
    if (IsActivating())
    {
        ErrorStringObject(kActivationReentryMessage, GetInstanceID());
        return;
    }
    if (!IsActiveInHierarchy())
    {
        // An ancestor already keeps the object inactive, so no component needs a call. Clearing
        // the flag makes it stay off when that ancestor is activated later.
        m_IsActive = false;
        return;
    }
    m_IsActive = false;
    ActivateAwakeRecursively(operation);
}

void GameObject::ReevaluateActivation()
{
    // A state that was not yet computed has no old value that could be out of date, so there is
    // nothing to do.
    if (m_ActiveCache != kActiveCacheUnknown)
        ActivateAwakeRecursively(kNormalDeactivate);
}

// Runs one whole state change: the pass updates the subtree and collects the newly active
// components, and the queue wakes them afterwards. A component that wakes can therefore rely on
// the state of the others.
void GameObject::ActivateAwakeRecursively(DeactivateOperation operation)
{
    assert(IsMainThread());
    LoadedObjectQueue queue(kMemTempAlloc);
    ActivateAwakeRecursivelyInternal(operation, queue);
    // A deactivation, or an activation that changed nothing, wakes nothing.
    if (queue.IsEmpty())
        return;
    // Every newly active component of the subtree wakes after the whole
    // subtree's state is updated.
    queue.AwakeInOrder(kAwakeActivatedFromQueue, false);
    queue.Clear();
}

// Recomputes this object's state, then its children's, and after that treats its own components.
// Those that became active are queued and those that became inactive are deactivated at once.
// Children are visited even when this object's state stays the same.
void GameObject::ActivateAwakeRecursivelyInternal(DeactivateOperation operation, LoadedObjectQueue& queue)
{
    if (IsActivating())
    {
        ErrorStringObject(kActivationReentryMessage, GetInstanceID());
        return;
    }
    // Set before any hook can run: while it is 1, requests to activate, deactivate or destroy this
    // object are refused.
    m_IsActivating = 1;

    const uint8_t oldState = m_ActiveCache;
    m_ActiveCache = kActiveCacheUnknown;
    AdvanceBehaviourReadyCallEpoch();
    // Computed before the children are visited, because a child's state depends on its father's.
    const bool active = IsActiveInHierarchy();
    // An old state of 1 with a new state of 0 is a change, and 0 with 0 is not. An unknown old
    // state counts as a change, so the components of a freshly loaded active object are queued
    // even though no earlier state was known.
    const bool changed = oldState == kActiveCacheUnknown || oldState != (active ? 1 : 0);

    // Children first: deactivation runs bottom-up. The child list is read
    // again each step because hooks may change the hierarchy.
    if (Transform* transform = QueryTransform())
    {
        for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                child->ActivateAwakeRecursivelyInternal(operation, queue);
        }
    }

    if (changed)
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            Component* component = m_Component[i].GetComponentPtr();
            if (component == nullptr)
                continue;
            if (active)
            {
                // The owner link is set before queueing, so the component can find its game object
                // when it wakes.
                component->SetGameObjectInternal(this);
                queue.Add(component);
            }
            else
            {
                component->Deactivate(operation);
            }
        }
        if (active)
            UpdateActiveListMembership();
        else
            m_ActiveListNode.Unlink();
    }
    m_IsActivating = 0;
}

void GameObject::UpdateActiveListMembership()
{
    // Unlinking first lets the same call serve a new object, a changed tag and an object that is
    // no longer active. Tag 0 goes to the untagged list and any other tag to the tagged one.
    m_ActiveListNode.Unlink();
    if (s_ActiveLists != nullptr && IsActiveInHierarchy())
        s_ActiveLists->m_Lists[m_Tag != 0 ? kTaggedActiveList : kUntaggedActiveList].PushBack(m_ActiveListNode);
}

// ---------------------------------------------------------------------------
// Layer, tag, name, hide flags

void GameObject::SetLayer(uint32_t layer)
{
    // The parameter is unsigned, so a negative number passed in arrives as a very large one and is
    // refused here as well.
    if (layer >= static_cast<uint32_t>(kLayerCount))
    {
        ErrorStringObject("A game object can only be in one layer. The layer needs to be in the range [0...31]",
                          GetInstanceID());
        return;
    }
    m_Layer = layer;
    SendMessageAny(kOnLayersChanged, MessageData{});
}

void GameObject::SetTag(uint32_t tag)
{
    // The low 16 bits are kept, so 0x10001 is stored as 1. The list is updated before the message
    // goes out, and handlers see the object in the list of its new tag.
    m_Tag = static_cast<uint16_t>(tag);
    UpdateActiveListMembership();
    SendMessageAny(kOnLayersChanged, MessageData{});
}

void GameObject::SetName(const char* name)
{
    // A null name is stored as an empty one.
    m_Name.Assign(name != nullptr ? name : "", GetMemoryLabel());
}

void GameObject::SetHideFlags(uint32_t value)
{
    // Components carry the same flags as their game object; AddComponentInternal copies them to a
    // component added later.
    Object::SetHideFlags(value);
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].GetComponentPtr())
            component->SetHideFlags(value);
    }
}

// ---------------------------------------------------------------------------
// Messages

void GameObject::SendMessageAny(const MessageIdentifier& message, const MessageData& data)
{
    if (!HaveMessageHandler())
        return;
    const int32_t messageID = message.m_MessageID;
    // The row's storage never moves, so it is read once; the length and
    // the entries are read again after each handler: a handler may remove
    // components.
    const MessageHandlerFunction* row = GetMessageCallRow(messageID);
    if (row == nullptr)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const ComponentPair& entry = m_Component[i];
        Component* component = entry.GetComponentPtr();
        if (component == nullptr)
            continue;
        // The handler is chosen by the entry's class ID, and a class without one for this message
        // is passed over.
        if (MessageHandlerFunction call = GetMessageCallInRow(row, entry.m_ClassID))
            call(*component, messageID, data);
    }
}

// True as soon as one component qualifies: its class must have a callback for the message, and
// that very component must also be able to handle it.
bool GameObject::WillHandleMessage(const MessageIdentifier& message) const
{
    if (!HaveMessageHandler())
        return false;
    const MessageHandler& handler = GetMessageHandler();
    const int32_t messageID = message.m_MessageID;
    for (const ComponentPair& entry : m_Component)
    {
        Component* component = entry.GetComponentPtr();
        if (component != nullptr && handler.HasMessageCallback(entry.m_ClassID, messageID) &&
            handler.CanHandleMessage(*component, entry.m_ClassID, messageID))
            return true;
    }
    return false;
}

// Joins the components' message masks into one and tells them when the result differs. Masks 0x1
// and 0x4 give 0x5; if the old mask was 0x5 too, nobody is called.
void GameObject::UpdateSupportedMessages()
{
    const uint32_t oldMask = m_SupportedMessages;
    m_SupportedMessages = 0;
    // During destruction the mask stays 0 and the components are not told.
    if (IsDestroying())
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].GetComponentPtr())
            m_SupportedMessages |= component->GetSupportedMessages();
    }
    if (m_SupportedMessages == oldMask)
        return;
    // A second loop is needed because the full mask is known only after every component was asked.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].GetComponentPtr())
            component->SupportedMessagesDidChange(m_SupportedMessages);
    }
}

// Serves a single object of any class: its own class ID selects the handler, and no component list
// is involved.
void SendMessageToObject(Object& object, const MessageIdentifier& message, const MessageData& data)
{
    if (!HaveMessageHandler())
        return;
    const int32_t classID = object.GetClassIDFromFlags();
    if (MessageHandlerFunction call = GetMessageHandler().GetMessageCall(classID, message.m_MessageID))
        call(object, message.m_MessageID, data);
}

// ---------------------------------------------------------------------------
// Life cycle

void GameObject::CopyPropertiesForClone(GameObject& target) const
{
    target.m_Layer = m_Layer;
    target.m_Tag = m_Tag;
    target.m_IsActive = m_IsActive;
    // The clone may stand under another father, so its active state is computed anew and not
    // copied. Components are not copied here either.
    target.m_ActiveCache = kActiveCacheUnknown;
    AdvanceBehaviourReadyCallEpoch();
    target.m_Name.CopyFrom(m_Name);
}

void GameObject::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // A state cached before the load was based on the old flag and father, so it is dropped before
    // the list update below asks for the active state.
    if (mode == kAwakeLoadedFromFile)
    {
        m_ActiveCache = kActiveCacheUnknown;
        AdvanceBehaviourReadyCallEpoch();
    }
    UpdateSupportedMessages();
    UpdateActiveListMembership();
}

// Resets layer and tag; name, active flag and components keep their values.
void GameObject::ResetToDefaults()
{
    m_Layer = 0;
    m_Tag = 0;
}

size_t GameObject::GetUsedMemoryBytes() const
{
    // Counts the allocated entries and not just the used ones; the components themselves are not
    // included.
    return m_Component.capacity() * sizeof(ComponentPair);
}

void GameObject::MarkComponents(GenericSlowGarbageCollector& collector) const
{
    // Marking by instance ID keeps the components in use without resolving the pointers.
    for (const ComponentPair& entry : m_Component)
        collector.MarkInstanceID(entry.m_Component.GetInstanceID());
}

// ---------------------------------------------------------------------------
// Serialization

template <class TransferFunction>
void ComponentPair::Transfer(TransferFunction& transfer)
{
    // The two names and their order are part of the stored format.
    transfer.Transfer(m_ClassID, "first");
    transfer.Transfer(m_Component, "second");
}

template <class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kGameObjectVersion);
    // A copy between live objects keeps the copy's own components.
    if ((transfer.GetFlags() & kTransferCopyLiveObjects) == 0)
        transfer.Transfer(m_Component, "m_Component", kMetaOwnerLink);
    transfer.Transfer(m_Layer, "m_Layer");

    // The name passes through a temporary string, and a reading transfer alone copies it back into
    // m_Name.
    EngineString name(m_Name.c_str());
    transfer.Transfer(name, "m_Name");
    if constexpr (TransferFunction::kIsReading)
        m_Name.Assign(name.c_str(), kMemString);
    // A name can have any length, so the position is aligned again before the tag that follows.
    transfer.Align();

    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // Older files stored prefabs without their own active flag: they were
        // all active.
        if (transfer.IsStoredVersionAtMost(kLastVersionWithoutStoredActivePrefabs) && IsPersistent())
            m_IsActive = true;
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(GameObject)
} // namespace Nuvra
