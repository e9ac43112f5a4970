/*
 * Destroys objects on request. DestroyObjectChecked picks a path by class ID: a component passes a
 * row of refusal tests, leaves its game object's list and is deleted alone, while a game object
 * goes to DestroyGameObjectHierarchy. That function deactivates the root, marks and counts the
 * subtree in a first pass, unlinks the root from its father and fills one deletion batch in a
 * second pass. Hooks run between these steps and may destroy or move objects, so pointers, indices
 * and list lengths are looked up again afterwards. Delayed destruction comes back through
 * DestroyObjectChecked.
 */
#include "Runtime/Objects/DestroyObjects.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Objects/DestroyMessages.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/AddComponentScripting.h"
#include "Runtime/Objects/BatchDeleteObjects.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformSceneRoots.h"

#include <algorithm>
#include <cassert>

namespace Nuvra
{
namespace
{
constexpr const char kGameObjectActivating[] = "Cannot destroy GameObject while it is being activated or deactivated.";

// Whether the object is still the live object of its ID: IDs are never
// reused, so a callback that destroyed it leaves no match.
bool IsStillAlive(const Object* object, int32_t instanceID)
{
    // The pointer is compared but not read, so the test also works after the object was freed. The
    // caller has to fetch the ID before it runs any hook, because afterwards the object may no
    // longer be there to ask.
    return instanceID != 0 && FindInObjectIDMap(instanceID) == object;
}

bool IsScriptComponentClass(int32_t classID)
{
    return IsDerivedFrom(classID, ClassIDs::ScriptBehaviour);
}

// Two components are of the same kind when their class IDs match and, for scripts, their scripting
// classes match too. Two different scripts on one game object can share a class ID and still
// cannot stand in for each other.
bool IsSameKind(const ComponentPair& entry, int32_t classID, ScriptingClassPtr scriptClass)
{
    if (entry.m_ClassID != classID)
        return false;
    // An entry that resolves to no component has no scripting class to ask for, so the class ID
    // alone decides and the entry counts as the same kind.
    if (!IsScriptComponentClass(classID) || entry.GetComponentPtr() == nullptr)
        return true;
    return GetScriptComponentServices().GetScriptClass(*entry.GetComponentPtr()) == scriptClass;
}

// Null both for a game object without a transform and for one at the root of its hierarchy.
Transform* FatherOf(const GameObject& gameObject)
{
    const Transform* transform = gameObject.QueryTransform();
    return transform != nullptr ? transform->GetParent() : nullptr;
}

// A game object that stays alive while its ancestors are destroyed leaves
// its father with messages and becomes a root: its father link must not
// outlive the father's record.
void DetachAsRoot(Transform& transform)
{
    transform.RemoveFromParent(true);
    transform.SetParentInternal(nullptr);
    // A persistent transform belongs to a file and not to a scene, so it gets no place among the
    // scene roots. The same holds when there is no active scene, which is handle 0.
    if (!transform.IsPersistent())
    {
        const int32_t scene = GetTransformSceneRoots().GetActiveSceneHandle();
        if (scene != 0)
            AddRootTransform(scene, transform);
    }
}

// First pass, each game object before its children: marks the subtree as
// being destroyed, tells its components and counts the objects.
void PrepareSubtree(GameObject& gameObject, uint32_t& objectCount)
{
    // A refused object returns before it is marked, and nothing below it is visited or counted.
    // The missing mark is how DestroyGameObjectHierarchy learns that the root was refused.
    if (gameObject.IsActivating())
    {
        ErrorStringObject(kGameObjectActivating, gameObject.GetInstanceID());
        return;
    }
    // The mark is set before the hooks run: a hook that asks to destroy this game object or one of
    // its components is then turned away by the IsDestroying tests, and the object is not deleted
    // under the running pass.
    gameObject.MarkBeingDestroyed();
    // Lengths are read again each step: the hooks may change the lists.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            component->WillDestroyComponent();
    }
    // One for the game object itself plus its components. A father with three components and two
    // children with two components each gives 4 + 3 + 3 = 10.
    objectCount += static_cast<uint32_t>(gameObject.GetComponentCount()) + 1;
    if (Transform* transform = gameObject.QueryTransform())
    {
        for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                PrepareSubtree(*child, objectCount);
        }
    }
}

void AddObjectToBatch(BatchDelete& batch, Object& object)
{
    // The link to the file is cut while the object still exists and its ID can be read, before it
    // joins the batch.
    if (object.IsPersistent())
        GetPersistentManagerInterface().MakeObjectUnpersistent(object.GetInstanceID(), true);
    AddToBatchDelete(batch, &object);
}

// Second pass, children before their father: fills the batches.
void BatchSubtree(GameObject& gameObject, BatchDelete& batch)
{
    Transform* transform = gameObject.QueryTransform();
    if (gameObject.IsActivating())
    {
        if (transform != nullptr)
            DetachAsRoot(*transform);
        ErrorStringObject(kGameObjectActivating, gameObject.GetInstanceID());
        return;
    }
    if (transform != nullptr)
    {
        // A child kept alive leaves the list; the next one then stands at i.
        for (size_t i = 0; i < transform->GetChildrenCount();)
        {
            // The address is kept to see afterwards whether the child is still at its place. With
            // children A, B, C and B refused, B detaches itself at i = 1 and C moves there; the
            // addresses differ, so i stays 1 and C is visited next. A batched child is still
            // listed, and i moves on.
            Transform* child = &transform->GetChild(i);
            if (GameObject* childObject = child->GetGameObjectPtr())
                BatchSubtree(*childObject, batch);
            if (i < transform->GetChildrenCount() && &transform->GetChild(i) == child)
                ++i;
        }
    }
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            AddObjectToBatch(batch, *component);
    }
    // The game object follows its own components, and the recursion above has already added its
    // descendants, so the root of the subtree is the last object added.
    AddObjectToBatch(batch, gameObject);
}

// Runs the refusal tests first and changes nothing until they have passed. After that the order is
// fixed: deactivate, announce the destruction, leave the owner's list, delete. Each hook may
// destroy the component itself, which ends the work early.
void DestroyComponentChecked(Component& component, bool force)
{
    const int32_t classID = component.GetClassIDFromFlags();
    // Read up front, since IsStillAlive needs the ID after hooks that may have freed the
    // component.
    const int32_t instanceID = component.GetInstanceID();
    if (IsScriptComponentClass(classID) && GetScriptComponentServices().IsInDestruction(component))
    {
        ErrorString(kDestroyedMultipleTimes);
        return;
    }
    GameObject* gameObject = component.GetGameObjectPtr();
    // Without an owner there is no list to leave and no dependent to ask about, so the remaining
    // refusals do not apply. The component hears of its destruction and is deleted, unless the
    // hook has already done so.
    if (gameObject == nullptr)
    {
        component.WillDestroyComponent();
        if (IsStillAlive(&component, instanceID))
            DestroySingleObject(&component);
        return;
    }
    if (IsImmediateDestroyForbidden())
    {
        ErrorStringObject("Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.",
                          instanceID);
        return;
    }
    // A game object under destruction puts its components into the batch itself; deleting one here
    // as well would free it twice.
    if (gameObject->IsDestroying())
    {
        ErrorString(kDestroyedMultipleTimes);
        return;
    }
    if (gameObject->IsActivating())
    {
        ErrorStringObject("Cannot destroy Component while GameObject is being activated or deactivated.", gameObject->GetInstanceID());
        return;
    }
    // Forcing skips the dependency test only: a game object never loses its
    // transform, which would leave its children with a freed father.
    EngineString error;
    if ((!force || classID == ClassIDs::Transform) && !CanRemoveComponent(component, &error))
    {
        ErrorStringObject(error.c_str(), instanceID);
        return;
    }
    // CanRemoveComponent refuses the exact Transform class, so a RectTransform needs this test of
    // its own. It stands outside the force condition and therefore holds for forced calls too.
    if (classID == ClassIDs::RectTransform)
    {
        ErrorStringObject(FormatString("Can't destroy RectTransform component of '%s'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the RectTransform component is not allowed.",
                                       gameObject->GetName())
                              .c_str(),
                          instanceID);
        return;
    }
    // In an inactive hierarchy there is no active component to switch off, so the deactivation is
    // skipped and the destruction hook comes next.
    if (gameObject->IsActiveInHierarchy())
    {
        component.Deactivate(kWillRemoveComponentDeactivate);
        if (!IsStillAlive(&component, instanceID))
            return;
    }
    component.WillDestroyComponent();
    if (!IsStillAlive(&component, instanceID))
        return;
    // The hooks ran: read the owner again.
    if (GameObject* owner = component.GetGameObjectPtr())
    {
        // The index is looked up here and not earlier because the hooks may have added or removed
        // entries and shifted it.
        const int index = owner->GetComponentIndex(&component);
        if (index < 0)
            ErrorString("Component Removing internal failure");
        else
            owner->RemoveComponentAtIndex(index);
    }
    // The entry is gone from the owner's list by now, so the game object is not left listing a
    // deleted component.
    DestroySingleObject(&component);
}

// Target of the delayed calls. It passes force as false, so a delayed destruction meets the same
// dependency test as a direct one.
void DestroyObjectCallback(Object* object, void*)
{
    DestroyObjectChecked(object, false);
}

void DestroyGameObjectChecked(GameObject& gameObject)
{
    const int32_t instanceID = gameObject.GetInstanceID();
    if (IsImmediateDestroyForbidden())
    {
        ErrorStringObject("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.",
                          instanceID);
        return;
    }
    if (gameObject.IsDestroying())
    {
        ErrorString(kDestroyedMultipleTimes);
        return;
    }
    // The father counts as well: while it is being activated or deactivated it walks its child
    // list, and destroying this game object would take an entry out of that list.
    const Transform* father = FatherOf(gameObject);
    const GameObject* fatherObject = father != nullptr ? father->GetGameObjectPtr() : nullptr;
    if (gameObject.IsActivating() || (fatherObject != nullptr && fatherObject->IsActivating()))
    {
        ErrorStringObject(kGameObjectActivating, instanceID);
        return;
    }
    DestroyGameObjectHierarchy(gameObject);
}
} // namespace

// Answers in three steps: the component must be listed by its game object, must not be the
// Transform, and must not be the last of its kind while something requires its class. Nothing is
// changed, so it can be called just to ask.
bool CanRemoveComponent(Component& component, EngineString* error)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    // A component that its game object does not list cannot be taken out of it. This answer leaves
    // error as it was.
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) < 0)
        return false;
    const int32_t classID = component.GetClassIDFromFlags();
    if (classID == ClassIDs::Transform)
    {
        if (error != nullptr)
        {
            *error = FormatString("Can't destroy Transform component of '%s'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the transform component is not allowed.",
                                  gameObject->GetName());
        }
        return false;
    }

    ScriptComponentServices& services = GetScriptComponentServices();
    const ScriptingClassPtr scriptClass = IsScriptComponentClass(classID) ? services.GetScriptClass(component) : nullptr;
    EngineString dependents;
    int sameKind = 0;
    for (const ComponentPair& entry : gameObject->GetComponentContainer())
    {
        const dynamic_array<int32_t>& required = FindRequiredComponents(entry.m_ClassID);
        // The binary search relies on the required class IDs being sorted in ascending order.
        if (std::binary_search(required.begin(), required.end(), classID))
        {
            if (!dependents.empty())
                dependents += ", ";
            dependents += GetClassName(entry.m_ClassID);
        }
        // The component counts itself, so 1 means that it is the last of its kind.
        sameKind += IsSameKind(entry, classID, scriptClass) ? 1 : 0;
    }
    // With one Rigidbody and a CharacterJoint that requires it, sameKind is 1 and the removal is
    // refused. Were there two components of the required kind, sameKind would be 2 and one of them
    // could go.
    if (!dependents.empty() && sameKind < 2)
    {
        if (error != nullptr)
        {
            const EngineString name = scriptClass != nullptr ? EngineString(services.GetClassName(scriptClass)) + " (Script)"
                                                             : EngineString(GetClassName(classID));
            *error = FormatString("Can't remove %s because %s depends on it", name.c_str(), dependents.c_str());
        }
        return false;
    }
    if (error != nullptr)
        error->clear();
    return true;
}

// The class ID decides which cast is valid. An object that is neither a component nor a game
// object is deleted directly without a refusal test, and force matters to components alone.
void DestroyObjectChecked(Object* object, bool force)
{
    if (object == nullptr)
        return;
    assert(IsMainThread());
    const int32_t classID = object->GetClassIDFromFlags();
    if (IsDerivedFrom(classID, ClassIDs::Component))
        DestroyComponentChecked(*static_cast<Component*>(object), force);
    else if (IsDerivedFrom(classID, ClassIDs::GameObject))
        DestroyGameObjectChecked(*static_cast<GameObject*>(object));
    else
        DestroySingleObject(object);
}

void DestroyObjectDelayed(Object* object, float delay)
{
    // The pointer is read just here to get the ID; a null object becomes ID 0.
    DestroyObjectDelayedByInstanceID(object != nullptr ? object->GetInstanceID() : 0, delay);
}

void DestroyObjectDelayedByInstanceID(int32_t instanceID, float delay)
{
    // The pending call holds the ID and no pointer, so the object may be destroyed by other means
    // during the delay.
    GetDelayedCallManager().CallDelayed(&DestroyObjectCallback, instanceID, nullptr, nullptr,
                                        kRunFixedFrameRate | kRunDynamicFrameRate | kRunOnClearAll, delay, 0.0f);
}

// Two passes are needed because the batch is created with its object count, which the first pass
// finds out. This function does not test IsImmediateDestroyForbidden; DestroyGameObjectChecked
// does that before calling it.
void DestroyGameObjectHierarchy(GameObject& root)
{
    assert(IsMainThread());
    // Deactivation comes before this call has marked or unlinked anything, so the components'
    // hooks still find their hierarchy in place.
    root.Deactivate(kWillDestroyGameObjectDeactivate);

    uint32_t objectCount = 0;
    PrepareSubtree(root, objectCount);
    // A refused root stays where it is: detaching it would leave its father
    // link pointing at a father that no longer lists it.
    if (!root.IsDestroying())
        return;
    // The father survives, so the root has to leave its child list before the root's transform is
    // deleted.
    if (Transform* transform = root.QueryTransform())
        transform->RemoveFromParent(true);
    if (objectCount == 0)
        return;

    BatchDelete batch = CreateBatchDelete(objectCount);
    BatchSubtree(root, batch);
    CommitBatchDelete(batch);
}

// Deletes exactly the listed objects: there are no refusal tests, no destruction hooks are called
// from here, and the children of a listed game object are not added.
void DestroyObjectsByInstanceIDs(const int32_t* instanceIDs, size_t count)
{
    if (instanceIDs == nullptr || count == 0)
        return;
    assert(IsMainThread());
    // An ID listed twice would put its object into a batch twice and free it
    // twice: only its first listing counts, and the caller's order is kept.
    dynamic_array<int32_t> sorted(kMemTempAlloc);
    sorted.assign(instanceIDs, instanceIDs + count);
    std::sort(sorted.begin(), sorted.end());
    dynamic_array<uint8_t> listed(kMemTempAlloc);
    listed.resize(count);
    std::fill(listed.begin(), listed.end(), uint8_t{0});
    dynamic_array<int32_t> unique(kMemTempAlloc);
    unique.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        // The lower bound gives equal IDs one shared position, which serves as their mark. For 7,
        // 3, 7 the sorted list is 3, 7, 7: the first 7 marks position 1 and is kept, 3 marks
        // position 0 and is kept, and the second 7 finds position 1 marked and is skipped. The
        // result is 7, 3.
        const size_t position = static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), instanceIDs[i]) - sorted.begin());
        if (listed[position] != 0)
            continue;
        listed[position] = 1;
        unique.push_back(instanceIDs[i]);
    }

    // With a limit of 256, 600 different IDs make batches of 256, 256 and 88.
    for (size_t first = 0; first < unique.size(); first += kMaxBatchDeleteObjects)
    {
        const size_t batchSize = std::min<size_t>(unique.size() - first, kMaxBatchDeleteObjects);
        BatchDelete batch = CreateBatchDelete(static_cast<uint32_t>(batchSize));
        // IDs are resolved while their own batch is filled, after the earlier batches were
        // committed, so an object that is gone by then is not found.
        for (size_t i = first; i < first + batchSize; ++i)
            AddToBatchDelete(batch, FindInObjectIDMap(unique[i]));
        CommitBatchDelete(batch);
    }
}
} // namespace Nuvra
