// Native bodies of NuvraEngine.GameObject: creation, transform, layer,
// activity, tags, the searches by name and tag, the component lookups and
// adding, and the three message sends.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectList.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ComponentQueries.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cstring>
#include <string_view>

namespace Nuvra
{
namespace
{
using ManagedGameObject = NuvraEngine::GameObject;
using NuvraEngine::SendMessageOptions;

// Used only for a null name; an empty string from a script stays empty.
constexpr const char* kDefaultGameObjectName = "New Game Object";

// Relies on the transform being the first component. A game object without components gives null
// rather than an exception.
ScriptingObjectPtr FirstComponentWrapper(GameObject& gameObject)
{
    return gameObject.GetComponentCount() > 0 ? GetOrCreateScriptingWrapper(gameObject.GetComponentPtrAtIndex(0))
                                              : nullptr;
}

// The child of the transform named name, searching children in order.
Transform* FindChildByName(Transform& parent, std::string_view name)
{
    // Looks at direct children only and takes the first match, so a later sibling of the same name
    // is never reached. Whether the child is active is not checked here but at the end of the path
    // search.
    for (size_t i = 0; i < parent.GetChildrenCount(); ++i)
    {
        Transform& child = parent.GetChild(i);
        GameObject* owner = child.GetGameObjectPtr();
        if (owner != nullptr && name == owner->GetName())
            return &child;
    }
    return nullptr;
}

// The rest of a "/"-separated path below a transform; empty parts are skipped.
Transform* FollowPath(Transform* from, std::string_view rest)
{
    // "Arm//Hand/" is read as "Arm", an empty part and "Hand", and ends at Hand. An empty rest
    // returns the starting transform itself. There is no going back: if the first "Arm" has no
    // "Hand", the result is null even when a second "Arm" has one.
    while (from != nullptr && !rest.empty())
    {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        // Without a slash the part is the whole remainder, and emptying rest ends the loop.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (!part.empty())
            from = FindChildByName(*from, part);
    }
    return from;
}

// An active game object whose own name is the path's first part and whose
// descendants follow the rest; with isAbsolute it must be a root. The tagged
// list is searched before the untagged one.
GameObject* FindActiveGameObjectByPath(std::string_view path, bool isAbsolute)
{
    // Covers a search for "" and for "/", which is empty once its slash is removed. The lists must
    // exist before they are fetched below.
    if (path.empty() || !HaveActiveGameObjectLists())
        return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // "Body/Arm/Hand" splits into "Body", compared with each active object's name, and "Arm/Hand",
    // followed down from a match.
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // With two objects of the same name, one in each list, the tagged one is found.
    for (ActiveGameObjectListIndex index : {kTaggedActiveList, kUntaggedActiveList})
    {
        GameObjectList& list = GetActiveGameObjectList(index);
        for (GameObjectListNode* node = list.First(); node != list.End(); node = node->m_Next)
        {
            GameObject& candidate = *node->m_Owner;
            if (first != candidate.GetName())
                continue;
            Transform* transform = candidate.QueryTransform();
            // A relative path may start at any depth: "Arm/Hand" also finds the Arm below Body,
            // while "/Arm/Hand" does not.
            if (transform == nullptr || (isAbsolute && transform->GetParent() != nullptr))
                continue;
            // A candidate whose descendants do not fit is passed over and the search goes on with
            // the next object of that name.
            Transform* found = FollowPath(transform, rest);
            // The candidate comes from an active list, but a descendant reached from it can be
            // inactive. Such a match is refused and the search continues.
            if (found != nullptr && found->GetGameObjectPtr() != nullptr &&
                found->GetGameObjectPtr()->IsActiveInHierarchy())
                return found->GetGameObjectPtr();
        }
    }
    return nullptr;
}

void GameObject_Internal_CreateGameObject(ManagedGameObject* mono, System::String* name)
{
    const EngineString text = name != nullptr ? Vorpex::StringToUtf8(name) : EngineString(kDefaultGameObjectName);
    GameObject* gameObject = CreateGameObjectWithTransform(text.c_str());
    // The object is created even when there is no managed object to bind it to.
    if (mono != nullptr)
        BindScriptingWrapper(mono, gameObject);
}

NuvraEngine::Transform* GameObject_get_transform(ManagedGameObject* self)
{
    return static_cast<NuvraEngine::Transform*>(FirstComponentWrapper(NativeReceiver<GameObject>(self)));
}

int32_t GameObject_get_layer(ManagedGameObject* self)
{
    return static_cast<int32_t>(NativeReceiver<GameObject>(self).GetLayer());
}

void GameObject_set_layer(ManagedGameObject* self, int32_t value)
{
    // The signed value is passed on as unsigned, so -1 reaches SetLayer as 4294967295.
    NativeReceiver<GameObject>(self).SetLayer(static_cast<uint32_t>(value));
}

void GameObject_SetActive(ManagedGameObject* self, bool value)
{
    NativeReceiver<GameObject>(self).SetActive(value);
}

bool GameObject_get_activeSelf(ManagedGameObject* self)
{
    return NativeReceiver<GameObject>(self).IsActive();
}

// The same test that Find applies to its result; activeSelf reads IsActive instead.
bool GameObject_get_activeInHierarchy(ManagedGameObject* self)
{
    return NativeReceiver<GameObject>(self).IsActiveInHierarchy();
}

System::String* GameObject_get_tag(ManagedGameObject* self)
{
    const GameObject& gameObject = NativeReceiver<GameObject>(self);
    const char* name = GetTagManager().TagToString(static_cast<int32_t>(gameObject.GetTag()));
    // TagToString answers with an empty string for a tag number it has no name for, and that
    // becomes an exception instead of an empty tag.
    if (*name == '\0')
        RaiseNuvraException("GameObject has undefined tag!");
    return Vorpex::NewString(name);
}

void GameObject_set_tag(ManagedGameObject* self, System::String* value)
{
    GameObject& gameObject = NativeReceiver<GameObject>(self);
    // The text is converted before SetTag runs, so a conversion that raises leaves the old tag in
    // place.
    gameObject.SetTag(static_cast<uint32_t>(TagFromScriptingString(value)));
}

System::ArrayOf<ManagedGameObject*>* GameObject_FindGameObjectsWithTag(System::String* tag)
{
    // Converted once, before the lists are looked at, so a conversion that raises does so even
    // when there are no lists.
    const uint32_t value = static_cast<uint32_t>(TagFromScriptingString(tag));
    // Collected first because a managed array needs its length when it is made.
    dynamic_array<ScriptingObjectPtr> found(kMemTempAlloc);
    if (HaveActiveGameObjectLists())
    {
        // Only the tagged active list is walked, so inactive objects and those kept in the
        // untagged list are not found.
        GameObjectList& tagged = GetActiveGameObjectList(kTaggedActiveList);
        for (GameObjectListNode* node = tagged.First(); node != tagged.End(); node = node->m_Next)
        {
            if (node->m_Owner->GetTag() == value)
                found.push_back(GetOrCreateScriptingWrapper(node->m_Owner));
        }
    }
    ScriptingClassPtr elementClass = GetScriptingClassForClassID(ClassIDs::GameObject);
    // Made even when nothing matched, so scripts get an array of length 0 and not null.
    System::Array* array = Vorpex::NewArray(elementClass, static_cast<int32_t>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        ScriptingArraySetReference(array, static_cast<int>(i), found[i]);
    // The array was made from a class found at run time, so it has only the general array type
    // here; its elements are GameObject wrappers.
    return reinterpret_cast<System::ArrayOf<ManagedGameObject*>*>(array);
}

ManagedGameObject* GameObject_Find(System::String* name)
{
    const EngineString text = ToEngineString(name);
    // The view points into text, which must therefore outlive path and everything cut from it. A
    // null name becomes empty and finds nothing.
    std::string_view path(text.c_str(), text.size());
    const bool isAbsolute = !path.empty() && path.front() == '/';
    // Only one slash is removed. "//Body" leaves "/Body", whose first part is empty and fits only
    // a root with an empty name.
    if (isAbsolute)
        path.remove_prefix(1);
    return static_cast<ManagedGameObject*>(GetOrCreateScriptingWrapper(FindActiveGameObjectByPath(path, isAbsolute)));
}

// Shared by the three lookups that return one component; they differ only in whether they go
// beyond the object itself, in which direction, and whether inactive objects count.
ScriptingObjectPtr SingleLookup(GameObject& gameObject, System::Type* type, bool recursive, bool includeInactive,
                                int32_t direction)
{
    ComponentQuery query;
    query.m_GameObject = &gameObject;
    query.m_Type = type;
    query.m_Recursive = recursive;
    query.m_Single = true;
    query.m_IncludeInactive = includeInactive;
    query.m_Direction = direction;
    query.m_TypeAsArrayType = true;
    return GetComponentsOfType(query);
}

NuvraEngine::Component* GameObject_GetComponent(ManagedGameObject* self, System::Type* type)
{
    // Not recursive and with inactive objects included, so a component on a deactivated game
    // object is still found.
    return static_cast<NuvraEngine::Component*>(
        SingleLookup(NativeReceiver<GameObject>(self), type, false, true, kQueryChildren));
}

NuvraEngine::Component* GameObject_GetComponentInChildren(ManagedGameObject* self, System::Type* type,
                                                          bool includeInactive)
{
    // Here the script decides whether inactive objects count; the parent lookup below leaves them
    // out in every case.
    return static_cast<NuvraEngine::Component*>(
        SingleLookup(NativeReceiver<GameObject>(self), type, true, includeInactive, kQueryChildren));
}

NuvraEngine::Component* GameObject_GetComponentInParent(ManagedGameObject* self, System::Type* type)
{
    return static_cast<NuvraEngine::Component*>(
        SingleLookup(NativeReceiver<GameObject>(self), type, true, false, kQueryParents));
}

System::Array* GameObject_GetComponentsInternal(ManagedGameObject* self, System::Type* type,
                                                bool useSearchTypeAsArrayReturnType, bool recursive,
                                                bool includeInactive, bool reverse, System::Object* resultList)
{
    ComponentQuery query;
    query.m_GameObject = &NativeReceiver<GameObject>(self);
    query.m_Type = type;
    query.m_ResultList = resultList;
    query.m_Recursive = recursive;
    query.m_IncludeInactive = includeInactive;
    // The direction matters together with recursive: reverse turns the search from the children to
    // the parents.
    query.m_Direction = reverse ? kQueryParents : kQueryChildren;
    query.m_TypeAsArrayType = useSearchTypeAsArrayReturnType;
    // The cast is not checked at run time, so the query must stay one whose result is an array;
    // asking for a single component here would break that.
    return static_cast<System::Array*>(GetComponentsOfType(query));
}

// The result slot sits one pointer before the address the caller passes.
System::Object* GameObject_GetComponentFastPath(ManagedGameObject* self, System::Type* type, void* oneFurther)
{
    ScriptingObjectPtr* slot = static_cast<ScriptingObjectPtr*>(oneFurther) - 1;
    // The receiver is checked by hand instead of through NativeReceiver, which would raise before
    // the slot could be cleared.
    Object* object = NativeOrNull(self);
    if (object == nullptr)
    {
        *slot = nullptr;
        RaiseNullReferenceForObject(self);
    }
    // The wrapper already stands for the game object, so the owner step of the Component version
    // is not needed.
    ScriptingObjectPtr found = GetComponentFastPathFallback(*static_cast<GameObject*>(object), type);
    *slot = found;
    return found;
}

NuvraEngine::Component* GameObject_Internal_AddComponentWithType(ManagedGameObject* self, System::Type* componentType)
{
    // The receiver is resolved while the arguments are prepared, so a dead object raises before
    // anything is added.
    return static_cast<NuvraEngine::Component*>(
        AddComponentFromScripting(NativeReceiver<GameObject>(self), componentType));
}

void GameObject_SendMessage(ManagedGameObject* self, System::String* methodName, System::Object* value,
                            SendMessageOptions)
{
    GameObject& gameObject = NativeReceiver<GameObject>(self);
    // The receiver is resolved before the name is converted. The converted name is a temporary
    // that lasts only for this call, and a null name is sent as an empty one.
    SendScriptMessage(gameObject, ToEngineString(methodName).c_str(), value);
}

void GameObject_SendMessageUpwards(ManagedGameObject* self, System::String* methodName, System::Object* value,
                                   SendMessageOptions)
{
    GameObject& gameObject = NativeReceiver<GameObject>(self);
    // Differs from the plain send only in the function called, which also takes the name as a
    // pointer valid during the call alone.
    SendScriptMessageUpwards(gameObject, ToEngineString(methodName).c_str(), value);
}

void GameObject_BroadcastMessage(ManagedGameObject* self, System::String* methodName, System::Object* parameter,
                                 SendMessageOptions)
{
    GameObject& gameObject = NativeReceiver<GameObject>(self);
    BroadcastScriptMessage(gameObject, ToEngineString(methodName).c_str(), parameter);
}
} // namespace

// Each function needs its entry here, as nothing outside this file can name it. The text holds the
// managed class and method, so renaming the C++ function alone does not change what scripts call.
void RegisterGameObjectBindings()
{
    RegisterInternalCall("NuvraEngine.GameObject::Internal_CreateGameObject", &GameObject_Internal_CreateGameObject);
    RegisterInternalCall("NuvraEngine.GameObject::get_transform", &GameObject_get_transform);
    RegisterInternalCall("NuvraEngine.GameObject::get_layer", &GameObject_get_layer);
    RegisterInternalCall("NuvraEngine.GameObject::set_layer", &GameObject_set_layer);
    RegisterInternalCall("NuvraEngine.GameObject::SetActive", &GameObject_SetActive);
    RegisterInternalCall("NuvraEngine.GameObject::get_activeSelf", &GameObject_get_activeSelf);
    RegisterInternalCall("NuvraEngine.GameObject::get_activeInHierarchy", &GameObject_get_activeInHierarchy);
    RegisterInternalCall("NuvraEngine.GameObject::get_tag", &GameObject_get_tag);
    RegisterInternalCall("NuvraEngine.GameObject::set_tag", &GameObject_set_tag);
    RegisterInternalCall("NuvraEngine.GameObject::FindGameObjectsWithTag", &GameObject_FindGameObjectsWithTag);
    RegisterInternalCall("NuvraEngine.GameObject::Find", &GameObject_Find);
    RegisterInternalCall("NuvraEngine.GameObject::GetComponent", &GameObject_GetComponent);
    RegisterInternalCall("NuvraEngine.GameObject::GetComponentInChildren", &GameObject_GetComponentInChildren);
    RegisterInternalCall("NuvraEngine.GameObject::GetComponentInParent", &GameObject_GetComponentInParent);
    RegisterInternalCall("NuvraEngine.GameObject::GetComponentsInternal", &GameObject_GetComponentsInternal);
    RegisterInternalCall("NuvraEngine.GameObject::GetComponentFastPath", &GameObject_GetComponentFastPath);
    RegisterInternalCall("NuvraEngine.GameObject::Internal_AddComponentWithType",
                         &GameObject_Internal_AddComponentWithType);
    RegisterInternalCall("NuvraEngine.GameObject::SendMessage", &GameObject_SendMessage);
    RegisterInternalCall("NuvraEngine.GameObject::SendMessageUpwards", &GameObject_SendMessageUpwards);
    RegisterInternalCall("NuvraEngine.GameObject::BroadcastMessage", &GameObject_BroadcastMessage);
}
} // namespace Nuvra
