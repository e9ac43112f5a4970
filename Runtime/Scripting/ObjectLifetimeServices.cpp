/*
 * Native side of the calls scripts make to destroy, unload, find and create objects and to
 * schedule invokes by method name. Many of these steps run script code, which may destroy the very
 * object being handled, so instance IDs are carried across them and looked up again afterwards.
 * The searches share one type check and one filter, and differ in whether they build a sorted
 * array or keep the lowest ID. Invokes are entries in the delayed-call manager, recognised by the
 * script's instance ID together with one callback, so scheduling, cancelling and querying must all
 * name that same callback.
 */
#include "Runtime/Scripting/ObjectLifetimeServices.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptClassCache.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr int32_t kAssetBundleClassID = 142;
// Hide flag 4 keeps an object out of the scene and asset searches.
constexpr uint32_t kHideFlagDontSaveInEditor = 4;
// Invokes run in the fixed-step and frame passes.
constexpr int32_t kInvokeCallMode = kRunFixedFrameRate | kRunDynamicFrameRate;
constexpr float kMinimumRepeatRate = 0.00001f;

// Disabling a behaviour runs its script's OnDisable, which may destroy the
// game object or any of its components at once: the IDs are taken first and
// each one resolved again before it is used.
void DisableBehaviours(int32_t gameObjectID)
{
    auto* gameObject = dynamic_cast<GameObject*>(FindInObjectIDMap(gameObjectID));
    if (gameObject == nullptr)
        return;
    // Two passes: this one collects IDs and disables nothing, so the component list is not walked
    // by index while OnDisable may be changing it.
    dynamic_array<int32_t> behaviourIDs(kMemTempAlloc);
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (IsDerivedFrom(gameObject->GetComponentClassIDAtIndex(i), ClassIDs::Behaviour))
            behaviourIDs.push_back(gameObject->GetComponentAtIndex(i).GetInstanceID());
    }
    for (int32_t behaviourID : behaviourIDs)
    {
        // An ID whose object went away during an earlier OnDisable no longer resolves and is
        // skipped.
        if (auto* behaviour = dynamic_cast<Behaviour*>(FindInObjectIDMap(behaviourID)))
            behaviour->SetEnabled(false);
    }
}

// The direct children's game objects, by ID, of a game object still alive.
dynamic_array<int32_t> ChildGameObjectIDs(int32_t gameObjectID)
{
    // Stays empty when the object is gone or has no transform, so the caller's loop simply does
    // nothing.
    dynamic_array<int32_t> childIDs(kMemTempAlloc);
    auto* gameObject = dynamic_cast<GameObject*>(FindInObjectIDMap(gameObjectID));
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform == nullptr)
        return childIDs;
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
    {
        if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
            childIDs.push_back(child->GetInstanceID());
    }
    return childIDs;
}

// Whether a scene search keeps the object.
bool IsActiveSceneObject(Object& object)
{
    // Persistent objects are assets rather than scene content. Of the rest, game objects and
    // components follow the hierarchy's active state, and an object that is neither is kept.
    if (object.IsPersistent())
        return false;
    if (auto* gameObject = dynamic_cast<GameObject*>(&object))
        return gameObject->IsActiveInHierarchy();
    auto* component = dynamic_cast<Component*>(&object);
    if (component == nullptr)
        return true;
    GameObject* owner = component->GetGameObjectPtr();
    if (auto* script = dynamic_cast<ScriptBehaviour*>(component))
    {
        // Decided before the owner test below, which would drop a scriptable object that has no
        // game object.
        if (script->GetScriptType() == kScriptTypeScriptableObject)
            return true;
    }
    return owner != nullptr && owner->IsActiveInHierarchy();
}

// The new object has neither class nor script yet. Callers give it one with SetClass or SetScript
// before FinishObjectCreation, and note its ID before scripts can run.
ScriptBehaviour* NewScriptObject()
{
    return static_cast<ScriptBehaviour*>(
        ProduceObject(ClassIDs::ScriptBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
}

// --- Invokes ------------------------------------------------------------------

void InvokeDelayedCallback(Object* object, void* userData)
{
    // The cast relies on ScheduleInvoke, which registers this callback with the ID of a
    // ScriptBehaviour.
    auto* script = static_cast<ScriptBehaviour*>(object);
    if (script->GetInstance() != nullptr)
        script->CallMethodByName(static_cast<const char*>(userData));
}

// Clean-up for the name copied by ScheduleInvoke; the memory label must match the one used for
// that allocation.
void FreeMethodName(void* userData)
{
    NUVRA_FREE(kMemScriptManager, userData);
}

// The first argument is the name stored with the delayed call, the second the name being asked
// for. The contents are compared, as the stored one is a private copy at another address.
bool MethodNameEquals(void* userData, void* predicateData)
{
    return std::strcmp(static_cast<const char*>(userData), static_cast<const char*>(predicateData)) == 0;
}
} // namespace

// --- Destruction ------------------------------------------------------------------

void DestroyObjectFromScripting(int32_t instanceID, float delay)
{
    Object* object = ResolveInstanceId(instanceID);
    if (object == nullptr)
        return;
    // Zero and negative delays both disable at once. With a positive delay, such as 2 seconds,
    // scripts stay enabled and just the delayed destruction is requested.
    if (delay <= 0.0f)
    {
        // Every step below may run scripts that destroy the object: only
        // its ID is carried past them.
        if (auto* behaviour = dynamic_cast<Behaviour*>(object))
            behaviour->SetEnabled(false);
        else if (dynamic_cast<GameObject*>(object) != nullptr)
        {
            // What stops at once: its behaviours and its direct children's.
            DisableBehaviours(instanceID);
            // The children are listed after the object's own behaviours were disabled, so the list
            // reflects whatever their OnDisable did to the hierarchy. Grandchildren are not
            // visited here.
            for (int32_t childID : ChildGameObjectIDs(instanceID))
                DisableBehaviours(childID);
        }
    }
    // Goes by ID because object may already be dangling after the disabling above.
    DestroyObjectDelayedByInstanceID(instanceID, delay);
}

// Takes the object directly and does no disabling pass of its own, unlike
// DestroyObjectFromScripting.
void DestroyObjectFromScriptingImmediate(Object* object, bool)
{
    DestroyObjectChecked(object, false);
}

void UnloadObject(Object* object)
{
    // The deletion batches keep a stored object's file mapping, as the
    // unused-asset collection relies on: the next dereference reads it anew.
    const int32_t instanceID = object->GetInstanceID();
    // A batch of one. The caller's pointer must not be used after this call.
    DestroyObjectsByInstanceIDs(&instanceID, 1);
}

void UnloadAssetFromScripting(Object* object)
{
    if (object == nullptr)
        return;
    // An object that is not persistent has no stored copy to be read back from, so it is refused
    // with an error and left as it is.
    if (!object->IsPersistent())
    {
        ErrorStringObject("UnloadAsset can only be used on assets;", object->GetInstanceID());
        return;
    }
    const int32_t classID = object->GetClassID();
    // Game objects and asset bundles go straight to the error at the end. Of the others, a script
    // behaviour is unloaded when it is of the scriptable object kind, and any other class when it
    // is not a component.
    if (!IsDerivedFrom(classID, ClassIDs::GameObject) && !IsDerivedFrom(classID, kAssetBundleClassID))
    {
        // Tested ahead of Component so that scriptable objects are judged by their kind. A script
        // behaviour of another kind skips the Component branch and reaches the error.
        if (IsDerivedFrom(classID, ClassIDs::ScriptBehaviour))
        {
            if (static_cast<ScriptBehaviour*>(object)->IsScriptableObjectKind())
            {
                UnloadObject(object);
                return;
            }
        }
        else if (!IsDerivedFrom(classID, ClassIDs::Component))
        {
            UnloadObject(object);
            return;
        }
    }
    ErrorStringObject("UnloadAsset may only be used on individual assets and can not be used on GameObject's / "
                      "Components or VuzorEvezoze",
                      object->GetInstanceID());
}

// --- Searches ---------------------------------------------------------------------------

namespace
{
// The class a search looks for and its native class ID; null after an error
// for a type that is not a class derived from NuvraEngine.Object.
ScriptingClassPtr ClassToFind(ScriptingObjectPtr type, int32_t& classID)
{
    ScriptingClassPtr klass = ScriptingClassFromSystemType(type);
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    // For a managed script class this native ID covers script behaviours in general, so it narrows
    // the candidates but does not settle the match; KeptBySearch compares the managed class.
    classID = GetClassIDForScriptingClass(klass);
    if (classID == -1)
    {
        ErrorString(FormatString("FindAllObjectsOfType: The type has to be derived from NuvraEngine.Object. Type is %s.",
                                 ScriptingClassName(klass))
                        .c_str());
        return nullptr;
    }
    return klass;
}

// The object's wrapper when a search of the mode for the class keeps it, else null.
ScriptingObjectPtr KeptBySearch(Object& object, ScriptingClassPtr klass, FindObjectsMode mode)
{
    // A bit test: flags of 5 contain bit 4 and drop the object, flags of 3 do not. Mode
    // kFindEverything ignores the flag.
    if (mode != kFindEverything && (object.GetHideFlags() & kHideFlagDontSaveInEditor) != 0)
        return nullptr;
    if (mode == kFindSceneObjects && !IsActiveSceneObject(object))
        return nullptr;
    // The flag and scene tests come first, so no wrapper is created for an object they already
    // reject.
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&object);
    return wrapper != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectClass(wrapper), klass) ? wrapper : nullptr;
}
} // namespace

ScriptingObjectPtr FindAllObjectsOfType(ScriptingObjectPtr type, FindObjectsMode mode)
{
    int32_t classID = -1;
    ScriptingClassPtr klass = ClassToFind(type, classID);
    if (klass == nullptr)
        return nullptr;
    // Filtered first, then only what is kept is sorted: a managed class's
    // candidates are every script behaviour, of which it is often a few.
    dynamic_array<Object*> candidates(kMemTempAlloc);
    FindAllObjectsOfClassInAnyOrder(classID, candidates);
    struct Kept
    {
        int32_t m_InstanceID;
        ScriptingObjectPtr m_Wrapper;
    };
    dynamic_array<Kept> kept(kMemTempAlloc);
    for (Object* object : candidates)
    {
        const int32_t instanceID = object->GetInstanceID();
        if (ScriptingObjectPtr wrapper = KeptBySearch(*object, klass, mode))
            kept.push_back(Kept{instanceID, wrapper});
    }
    // Ascending signed order, which makes the result independent of the visiting order: IDs 30,
    // -12 and 4 come out as -12, 4, 30. FindFirstObjectOfType relies on this order to agree with
    // the first element.
    std::sort(kept.begin(), kept.end(),
              [](const Kept& a, const Kept& b) { return a.m_InstanceID < b.m_InstanceID; });
    // No match gives an array of length zero; null is returned just for an invalid type. The
    // elements are typed as the class searched for.
    System::Array* result = Vorpex::NewArray(klass, static_cast<int32_t>(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i)
        ScriptingArraySetReference(result, static_cast<int>(i), kept[i].m_Wrapper);
    return result;
}

bool FindFirstObjectOfType(ScriptingObjectPtr type, FindObjectsMode mode, ScriptingObjectPtr& found)
{
    // Reset before the type check. False means the type was invalid, while true with found still
    // null means nothing matched.
    found = nullptr;
    int32_t classID = -1;
    ScriptingClassPtr klass = ClassToFind(type, classID);
    if (klass == nullptr)
        return false;
    // The first of the full search's array is the kept object of the lowest
    // instance ID: candidates are visited in any order and only those below
    // the best so far are tested, with no sort and no result array.
    dynamic_array<Object*> candidates(kMemTempAlloc);
    FindAllObjectsOfClassInAnyOrder(classID, candidates);
    int32_t bestID = 0;
    for (Object* object : candidates)
    {
        const int32_t instanceID = object->GetInstanceID();
        // The test on found is needed because bestID starts at 0, which is no real bound. With
        // matching IDs visited as 30, 12, 45, the first is taken, 12 replaces it, and 45 is passed
        // over without running the filter.
        if (found != nullptr && instanceID >= bestID)
            continue;
        if (ScriptingObjectPtr wrapper = KeptBySearch(*object, klass, mode))
        {
            found = wrapper;
            bestID = instanceID;
        }
    }
    return true;
}

// --- Scriptable objects -------------------------------------------------------------------

ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr type, bool awakeNow)
{
    ScriptingClassPtr klass = ScriptingClassFromSystemType(type);
    if (klass == nullptr)
        return nullptr;
    ScriptBehaviour* object = NewScriptObject();
    const int32_t instanceID = object->GetInstanceID();
    object->SetClass(klass);
    // When awakeNow is false the creation is left unfinished, and the instance returned still
    // needs FinishObjectCreation.
    if (awakeNow)
        FinishObjectCreation(*object, true);
    // A constructor or Awake may have destroyed it.
    auto* alive = dynamic_cast<ScriptBehaviour*>(FindInObjectIDMap(instanceID));
    return alive != nullptr ? alive->GetInstance() : nullptr;
}

ScriptingObjectPtr CreateScriptableObjectByName(const char* className)
{
    // Three checks in order, each with its own message: a script of that name exists, it is of the
    // scriptable object kind, and its class is available. No native object is produced until all
    // have passed.
    ScriptAsset* script = FindScriptAssetByClassName(className);
    if (script == nullptr)
    {
        ErrorString(FormatString("Instance of %s couldn't be created because there is no script with that name.",
                                 className)
                        .c_str());
        return nullptr;
    }
    if (script->GetScriptType() != kScriptTypeScriptableObject)
    {
        ErrorString(FormatString("Instance of %s couldn't be created. The the script class needs to derive from "
                                 "ScriptableObject.",
                                 className)
                        .c_str());
        return nullptr;
    }
    if (script->GetClass() == nullptr)
    {
        ErrorString(FormatString("Instance of %s couldn't be created. All script needs to successfully compile first!",
                                 className)
                        .c_str());
        return nullptr;
    }
    ScriptBehaviour* object = NewScriptObject();
    const int32_t instanceID = object->GetInstanceID();
    object->SetScript(PPtr<ScriptAsset>(script));
    FinishObjectCreation(*object, true);
    // Looked up again by ID, since finishing the creation can run script code that destroys the
    // object; null is returned then.
    auto* alive = dynamic_cast<ScriptBehaviour*>(FindInObjectIDMap(instanceID));
    return alive != nullptr ? alive->GetInstance() : nullptr;
}

void CreateScriptableObjectForManagedInstance(ScriptingObjectPtr instance)
{
    // A nonzero ID marks an instance that already belongs to a native object, so no second one is
    // made for it.
    if (instance == nullptr || GetManagedInstanceID(instance) != 0)
        return;
    ScriptingClassPtr klass = ScriptingObjectClass(instance);
    const char* nameSpace = ScriptingClassNamespace(klass);
    const char* name = ScriptingClassName(klass);
    // The dot appears just when there is a namespace: class Item in Game is reported as Game.Item,
    // and without a namespace as Item. The text after new uses the bare name in both cases.
    NUVRA_LOG_AT(FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of "
                              "new %s.",
                              nameSpace, *nameSpace != '\0' ? "." : "", name, name)
                     .c_str(),
                 kLogModeWarning, 0);
    ScriptBehaviour* object = NewScriptObject();
    // Hands over the instance the script already constructed, so the native object is attached to
    // that one.
    object->SetClass(klass, instance);
    FinishObjectCreation(*object, true);
}

// --- Invokes ---------------------------------------------------------------------------------

void ScheduleInvoke(ScriptBehaviour& script, const char* methodName, float time, float repeatRate)
{
    // Zero stands for a call that does not repeat. Written as a negated condition, the test also
    // refuses negative rates and NaN, for which both comparisons are false; exactly 0.00001 is
    // refused too.
    if (!(repeatRate == 0.0f || repeatRate > kMinimumRepeatRate))
        RaiseNuvraException("Invoke repeat rate has to be larger than 0.00001F)");
    const size_t length = std::strlen(methodName);
    // The call runs later, when the caller's string may be gone, so it gets its own copy. The
    // extra byte is the terminator: "Spawn" takes 6 bytes. FreeMethodName goes along as its
    // clean-up.
    char* name = static_cast<char*>(NUVRA_MALLOC(kMemScriptManager, length + 1));
    std::memcpy(name, methodName, length + 1);
    GetDelayedCallManager().CallDelayed(&InvokeDelayedCallback, script.GetInstanceID(), name, &FreeMethodName,
                                        kInvokeCallMode, time, repeatRate);
}

void CancelInvokeByName(ScriptBehaviour& script, const char* methodName)
{
    // Naming the callback leaves the script's other delayed calls, such as coroutine
    // continuations, alone. The const_cast merely fits the untyped parameter, as MethodNameEquals
    // does not write to the name.
    GetDelayedCallManager().CancelCallDelayed(script.GetInstanceID(), &InvokeDelayedCallback, &MethodNameEquals,
                                              const_cast<char*>(methodName));
}

void CancelAllInvokes(ScriptBehaviour& script)
{
    // With no predicate the method name plays no part, so the ID and callback alone select the
    // calls.
    GetDelayedCallManager().CancelCallDelayed(script.GetInstanceID(), &InvokeDelayedCallback, nullptr, nullptr);
}

bool IsInvokingAny(ScriptBehaviour& script)
{
    return GetDelayedCallManager().HasDelayedCall(script.GetInstanceID(), &InvokeDelayedCallback, nullptr, nullptr);
}

bool IsInvokingByName(ScriptBehaviour& script, const char* methodName)
{
    // Uses the same ID, callback and predicate as CancelInvokeByName, so a true result refers to
    // calls that function would cancel.
    return GetDelayedCallManager().HasDelayedCall(script.GetInstanceID(), &InvokeDelayedCallback, &MethodNameEquals,
                                                  const_cast<char*>(methodName));
}
} // namespace Nuvra
