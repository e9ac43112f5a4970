// Native bodies of NuvraEngine.Component: its game object and transform, the
// lookups on its game object, tags and the message sends.

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ComponentQueries.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Nuvra
{
namespace
{
using ManagedComponent = NuvraEngine::Component;
using NuvraEngine::SendMessageOptions;

// The component's game object; a detached component raises NullReferenceException
// as a forward to its (null) game object would.
GameObject& OwnerOrRaise(ManagedComponent* self)
{
    // A null or dead wrapper already raises inside NativeReceiver; the check below covers a live
    // component without a game object.
    GameObject* gameObject = NativeReceiver<Component>(self).GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseNullReferenceForObject(nullptr);
    return *gameObject;
}

// Takes the transform to be the component at index 0, without searching for it. A detached
// component raises its own message here instead of the NullReferenceException of OwnerOrRaise, and
// a game object without components gives null.
NuvraEngine::Transform* Component_get_transform(ManagedComponent* self)
{
    GameObject* gameObject = NativeReceiver<Component>(self).GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseNuvraException("The component is not attached to any game object!");
    return static_cast<NuvraEngine::Transform*>(
        gameObject->GetComponentCount() > 0 ? GetOrCreateScriptingWrapper(gameObject->GetComponentPtrAtIndex(0))
                                            : nullptr);
}

// Does not raise for a detached component: the null owner is handed on to the wrapper lookup.
NuvraEngine::GameObject* Component_get_gameObject(ManagedComponent* self)
{
    return static_cast<NuvraEngine::GameObject*>(
        GetOrCreateScriptingWrapper(NativeReceiver<Component>(self).GetGameObjectPtr()));
}

ManagedComponent* Component_GetComponent(ManagedComponent* self, System::String* type)
{
    // The owner is resolved before the type name is converted, so a dead receiver raises first. A
    // null type name is looked up as an empty one.
    GameObject& gameObject = OwnerOrRaise(self);
    return static_cast<ManagedComponent*>(GetComponentByName(gameObject, ToEngineString(type).c_str()));
}

System::Object* Component_GetComponentFastPath(ManagedComponent* self, System::Type* type, void* oneFurther)
{
    // The caller passes the address just after its result slot. With 8-byte pointers, 0x1008 means
    // that the result goes to 0x1000.
    ScriptingObjectPtr* slot = static_cast<ScriptingObjectPtr*>(oneFurther) - 1;
    Object* object = NativeOrNull(self);
    if (object == nullptr)
    {
        *slot = nullptr;
        // The slot is cleared before raising, because control does not come back here and the
        // caller's slot would otherwise keep its earlier value.
        RaiseNullReferenceForObject(self);
    }
    GameObject* gameObject = static_cast<Component*>(object)->GetGameObjectPtr();
    if (gameObject == nullptr)
    {
        *slot = nullptr;
        // Null is passed because the missing object is the owner; self is alive at this point.
        RaiseNullReferenceForObject(nullptr);
    }
    // The result goes out twice, through the slot and as the return value, and the two must agree.
    ScriptingObjectPtr found = GetComponentFastPathFallback(*gameObject, type);
    *slot = found;
    return found;
}

// The matches go into the caller's list, so the query's return value is dropped. Fields not set
// here keep the defaults of ComponentQuery.
void Component_GetComponentsForListInternal(ManagedComponent* self, System::Type* searchType, System::Object* resultList)
{
    ComponentQuery query;
    query.m_GameObject = &OwnerOrRaise(self);
    query.m_Type = searchType;
    query.m_ResultList = resultList;
    // Components are listed even when the game object is inactive.
    query.m_IncludeInactive = true;
    GetComponentsOfType(query);
}

bool Component_CompareTag(ManagedComponent* self, System::String* tag)
{
    GameObject& gameObject = OwnerOrRaise(self);
    // Compares tag numbers, not text. The cast brings the converted tag to the unsigned type that
    // GetTag is compared in, as set_tag does when it stores one.
    return static_cast<uint32_t>(TagFromScriptingString(tag)) == gameObject.GetTag();
}

// The options parameter is unnamed and has no effect here; the same holds for the two sends below.
void Component_SendMessage(ManagedComponent* self, System::String* methodName, System::Object* value, SendMessageOptions)
{
    GameObject& gameObject = OwnerOrRaise(self);
    // The temporary string lives until the end of this statement, so the pointer is valid during
    // the send but must not be kept after it.
    SendScriptMessage(gameObject, ToEngineString(methodName).c_str(), value);
}

void Component_SendMessageUpwards(ManagedComponent* self, System::String* methodName, System::Object* value,
                                  SendMessageOptions)
{
    GameObject& gameObject = OwnerOrRaise(self);
    SendScriptMessageUpwards(gameObject, ToEngineString(methodName).c_str(), value);
}

void Component_BroadcastMessage(ManagedComponent* self, System::String* methodName, System::Object* parameter,
                                SendMessageOptions)
{
    GameObject& gameObject = OwnerOrRaise(self);
    BroadcastScriptMessage(gameObject, ToEngineString(methodName).c_str(), parameter);
}
} // namespace

// The functions above have internal linkage, so a binding added to this file can be reached by
// scripts only through an entry here.
void RegisterComponentBindings()
{
    RegisterInternalCall("NuvraEngine.Component::get_transform", &Component_get_transform);
    RegisterInternalCall("NuvraEngine.Component::get_gameObject", &Component_get_gameObject);
    RegisterInternalCall("NuvraEngine.Component::GetComponent", &Component_GetComponent);
    RegisterInternalCall("NuvraEngine.Component::GetComponentFastPath", &Component_GetComponentFastPath);
    RegisterInternalCall("NuvraEngine.Component::GetComponentsForListInternal", &Component_GetComponentsForListInternal);
    RegisterInternalCall("NuvraEngine.Component::CompareTag", &Component_CompareTag);
    RegisterInternalCall("NuvraEngine.Component::SendMessage", &Component_SendMessage);
    RegisterInternalCall("NuvraEngine.Component::SendMessageUpwards", &Component_SendMessageUpwards);
    RegisterInternalCall("NuvraEngine.Component::BroadcastMessage", &Component_BroadcastMessage);
}
} // namespace Nuvra
