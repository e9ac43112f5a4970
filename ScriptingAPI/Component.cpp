/*
 * Implements the calls that components, behaviours and scriptable objects make into the engine.
 * Most methods are thin internal calls bound by full name and signature, while the lookups by type
 * object first fetch the game object and let it do the search. The convenience overloads and
 * generic lookups in the header end up in the methods here, so a change of argument order or
 * meaning reaches them too. ScriptableObject differs in that its constructor itself calls the
 * engine, and its static factories have no receiver.
 */
#include "ScriptingAPI/Component.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

// The game object a component forwards to; none raises NullReferenceException.
GameObject* RequireGameObject(Component* component)
{
    // Fetched anew on each call and not cached, so a forwarded lookup costs one internal call
    // before its own work begins.
    GameObject* gameObject = component->get_gameObject();
    // Raising here gives the forwarding methods one common failure, so they can use the result
    // without testing it.
    if (gameObject == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    return gameObject;
}
} // namespace

// Component

Transform* Component::get_transform()
{
    return InstanceInternalCall<"NuvraEngine.Component::get_transform", Transform*(Component*)>::Invoke(this);
}

GameObject* Component::get_gameObject()
{
    return InstanceInternalCall<"NuvraEngine.Component::get_gameObject", GameObject*(Component*)>::Invoke(this);
}

// Reading and writing the tag take two steps through the game object, whereas CompareTag below is
// a single internal call on the component that needs no tag string handed back.
System::String* Component::get_tag() { return RequireGameObject(this)->get_tag(); }
void Component::set_tag(System::String* value) { RequireGameObject(this)->set_tag(value); }

bool Component::CompareTag(System::String* tag)
{
    return InstanceInternalCall<"NuvraEngine.Component::CompareTag", bool(Component*, System::String*)>::Invoke(this, tag);
}

// The two overloads take different routes: a type object is forwarded to the game object, while a
// type name goes to the engine directly with the component as receiver.
Component* Component::GetComponent(System::Type* type) { return RequireGameObject(this)->GetComponent(type); }

Component* Component::GetComponent(System::String* type)
{
    return InstanceInternalCall<"NuvraEngine.Component::GetComponent", Component*(Component*, System::String*)>::Invoke(
        this, type);
}

Component* Component::GetComponentInChildren(System::Type* type, bool includeInactive)
{
    return RequireGameObject(this)->GetComponentInChildren(type, includeInactive);
}

Component* Component::GetComponentInParent(System::Type* type)
{
    return RequireGameObject(this)->GetComponentInParent(type);
}

// Gives an array typed as Component whatever type was searched for. The generic GetComponents<T>
// goes through SearchGameObject instead, to get an array whose elements are typed as T.
System::ArrayOf<Component*>* Component::GetComponents(System::Type* type)
{
    return RequireGameObject(this)->GetComponents(type);
}

System::ArrayOf<Component*>* Component::GetComponentsInChildren(System::Type* type, bool includeInactive)
{
    return RequireGameObject(this)->GetComponentsInChildren(type, includeInactive);
}

System::ArrayOf<Component*>* Component::GetComponentsInParent(System::Type* type, bool includeInactive)
{
    return RequireGameObject(this)->GetComponentsInParent(type, includeInactive);
}

System::Array* Component::SearchGameObject(System::Type* type, bool arrayOfSearchType, bool recursive,
                                           bool includeInactive, bool searchParents, System::Object* resultList)
{
    // The one path behind the generic array searches and the child and parent list searches. A
    // null resultList asks for a returned array; the list overloads pass their list and ignore the
    // return value. GetComponentsInParent<T>() arrives as true, true, false, true, null: typed
    // array, recursive, active objects, upwards. The header casts the array to ArrayOf<T*> without
    // a check, so arrayOfSearchType has to stay true there.
    return RequireGameObject(this)->GetComponentsInternal(type, arrayOfSearchType, recursive, includeInactive,
                                                          searchParents, resultList);
}

System::Object* Component::GetComponentFastPath(System::Type* type, void* oneFurtherThanResultValue)
{
    // The result travels through memory, not through the return value. GetComponent<T> passes the
    // address of slot[1] and reads slot[0], which it set to null beforehand, so a search that
    // writes nothing yields null. The two words must stay adjacent and in that order.
    return InstanceInternalCall<"NuvraEngine.Component::GetComponentFastPath",
                                System::Object*(Component*, System::Type*, void*)>::Invoke(this, type,
                                                                                          oneFurtherThanResultValue);
}

void Component::GetComponentsForListInternal(System::Type* searchType, System::Object* resultList)
{
    // Fills a list supplied by the caller, so no result array is handed back. The list arrives as
    // a plain object because the generic overload has already cast its List<T*>, and its element
    // type is no longer visible to the compiler here.
    InstanceInternalCall<"NuvraEngine.Component::GetComponentsForListInternal",
                         void(Component*, System::Type*, System::Object*)>::Invoke(this, searchType, resultList);
}

void Component::SendMessage(System::String* methodName, System::Object* value, SendMessageOptions options)
{
    // The shorter overloads in the header all lead here, with a null value and RequireReceiver
    // filled in where the caller gave none. The upward and broadcast variants follow the same
    // pattern with their own engine entries.
    InstanceInternalCall<"NuvraEngine.Component::SendMessage",
                         void(Component*, System::String*, System::Object*, SendMessageOptions)>::Invoke(this, methodName,
                                                                                                         value, options);
}

void Component::SendMessageUpwards(System::String* methodName, System::Object* value, SendMessageOptions options)
{
    InstanceInternalCall<"NuvraEngine.Component::SendMessageUpwards",
                         void(Component*, System::String*, System::Object*, SendMessageOptions)>::Invoke(this, methodName,
                                                                                                         value, options);
}

void Component::BroadcastMessage(System::String* methodName, System::Object* parameter, SendMessageOptions options)
{
    InstanceInternalCall<"NuvraEngine.Component::BroadcastMessage",
                         void(Component*, System::String*, System::Object*, SendMessageOptions)>::Invoke(
        this, methodName, parameter, options);
}

// Behaviour

bool Behaviour::get_enabled()
{
    return InstanceInternalCall<"NuvraEngine.Behaviour::get_enabled", bool(Behaviour*)>::Invoke(this);
}

void Behaviour::set_enabled(bool value)
{
    InstanceInternalCall<"NuvraEngine.Behaviour::set_enabled", void(Behaviour*, bool)>::Invoke(this, value);
}

bool Behaviour::get_isActiveAndEnabled()
{
    return InstanceInternalCall<"NuvraEngine.Behaviour::get_isActiveAndEnabled", bool(Behaviour*)>::Invoke(this);
}

// ScriptBehaviour

void ScriptBehaviour::Invoke(System::String* methodName, float time)
{
    // The method is named by a string, so a misspelled or renamed method is not noticed by the
    // compiler.
    InstanceInternalCall<"NuvraEngine.ScriptBehaviour::Invoke", void(ScriptBehaviour*, System::String*, float)>::Invoke(
        this, methodName, time);
}

void ScriptBehaviour::InvokeRepeating(System::String* methodName, float time, float repeatRate)
{
    InstanceInternalCall<"NuvraEngine.ScriptBehaviour::InvokeRepeating",
                         void(ScriptBehaviour*, System::String*, float, float)>::Invoke(this, methodName, time,
                                                                                        repeatRate);
}

void ScriptBehaviour::CancelInvoke(System::String* methodName)
{
    InstanceInternalCall<"NuvraEngine.ScriptBehaviour::CancelInvoke", void(ScriptBehaviour*, System::String*)>::Invoke(
        this, methodName);
}

bool ScriptBehaviour::IsInvoking(System::String* methodName)
{
    return InstanceInternalCall<"NuvraEngine.ScriptBehaviour::IsInvoking", bool(ScriptBehaviour*, System::String*)>::Invoke(
        this, methodName);
}

void ScriptBehaviour::Internal_CancelInvokeAll()
{
    // Reached from CancelInvoke() without arguments. It has an engine entry of its own, so
    // cancelling everything is not expressed as a null method name.
    InstanceInternalCall<"NuvraEngine.ScriptBehaviour::Internal_CancelInvokeAll", void(ScriptBehaviour*)>::Invoke(this);
}

bool ScriptBehaviour::Internal_IsInvokingAll()
{
    // Counterpart of the call above for IsInvoking() without arguments: it asks about pending
    // invokes in general, not about one method.
    return InstanceInternalCall<"NuvraEngine.ScriptBehaviour::Internal_IsInvokingAll", bool(ScriptBehaviour*)>::Invoke(
        this);
}

Coroutine* ScriptBehaviour::StartCoroutine(System::String* methodName, System::Object* value)
{
    // Starting by name allows one argument for the coroutine method; the overload without it
    // passes null.
    return InstanceInternalCall<"NuvraEngine.ScriptBehaviour::StartCoroutine",
                                Coroutine*(ScriptBehaviour*, System::String*, System::Object*)>::Invoke(this, methodName,
                                                                                                        value);
}

Coroutine* ScriptBehaviour::StartCoroutine_Auto(System::Collections::IEnumerator* routine)
{
    // Takes an enumerator that already exists, so any arguments were bound when it was created and
    // none are passed here.
    return InstanceInternalCall<"NuvraEngine.ScriptBehaviour::StartCoroutine_Auto",
                                Coroutine*(ScriptBehaviour*, System::Collections::IEnumerator*)>::Invoke(this, routine);
}

void ScriptBehaviour::StopCoroutine(System::String* methodName)
{
    InstanceInternalCall<"NuvraEngine.ScriptBehaviour::StopCoroutine", void(ScriptBehaviour*, System::String*)>::Invoke(
        this, methodName);
}

void ScriptBehaviour::StopCoroutineViaEnumerator_Auto(System::Collections::IEnumerator* routine)
{
    // Coroutines can be stopped by name, by enumerator or by Coroutine object. Each form has its
    // own engine entry, and the StopCoroutine overloads choose among them by parameter type.
    InstanceInternalCall<"NuvraEngine.ScriptBehaviour::StopCoroutineViaEnumerator_Auto",
                         void(ScriptBehaviour*, System::Collections::IEnumerator*)>::Invoke(this, routine);
}

void ScriptBehaviour::StopCoroutine_Auto(Coroutine* routine)
{
    InstanceInternalCall<"NuvraEngine.ScriptBehaviour::StopCoroutine_Auto", void(ScriptBehaviour*, Coroutine*)>::Invoke(
        this, routine);
}

void ScriptBehaviour::StopAllCoroutines()
{
    InstanceInternalCall<"NuvraEngine.ScriptBehaviour::StopAllCoroutines", void(ScriptBehaviour*)>::Invoke(this);
}

bool ScriptBehaviour::get_useGUILayout()
{
    return InstanceInternalCall<"NuvraEngine.ScriptBehaviour::get_useGUILayout", bool(ScriptBehaviour*)>::Invoke(this);
}

void ScriptBehaviour::set_useGUILayout(bool value)
{
    InstanceInternalCall<"NuvraEngine.ScriptBehaviour::set_useGUILayout", void(ScriptBehaviour*, bool)>::Invoke(this,
                                                                                                                value);
}

// Static, so it uses no receiver and works without a live component.
void ScriptBehaviour::PrintMessage(System::Object* message) { Debug::Log(message); }

// ScriptableObject

void ScriptableObject::ManagedConstructor()
{
    // The base part is constructed first, so the object is complete up to Object before the engine
    // receives a pointer to it in the next call.
    Object::ManagedConstructor();
    Internal_CreateScriptableObject(this);
}

ScriptableObject* ScriptableObject::CreateInstance(System::String* className)
{
    // Uses InternalCall because the factory is static: there is no receiver, and the class name is
    // the sole argument.
    return InternalCall<"NuvraEngine.ScriptableObject::CreateInstance", ScriptableObject*(System::String*)>::Invoke(
        className);
}

ScriptableObject* ScriptableObject::CreateInstanceFromType(System::Type* type)
{
    return InternalCall<"NuvraEngine.ScriptableObject::CreateInstanceFromType", ScriptableObject*(System::Type*)>::Invoke(
        type);
}

void ScriptableObject::Internal_CreateScriptableObject(ScriptableObject* self)
{
    // The object is passed as an ordinary argument of a static call and not as the receiver, since
    // it is still inside its own constructor at this point.
    InternalCall<"NuvraEngine.ScriptableObject::Internal_CreateScriptableObject", void(ScriptableObject*)>::Invoke(self);
}

// The method entries make members known by name; the C++ methods above do not depend on them.
// ScriptBehaviour and ScriptableObject register just the class, which still gives derived script
// classes a parent record to link to. The serialization interface lists its two methods as
// abstract, so implementing classes supply the bodies.
VORPEX_BEGIN_CLASS(Component, "NuvraEngine", "Component", kEngineImageName, kTypeAttributePublic)
    VORPEX_METHOD(get_transform)
    VORPEX_METHOD(get_gameObject)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Behaviour, "NuvraEngine", "Behaviour", kEngineImageName, kTypeAttributePublic)
    VORPEX_METHOD(get_enabled)
    VORPEX_METHOD(set_enabled)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ScriptBehaviour, "NuvraEngine", "ScriptBehaviour", kEngineImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ScriptableObject, "NuvraEngine", "ScriptableObject", kEngineImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_INTERFACE(ISerializationCallbackReceiver, "NuvraEngine", "ISerializationCallbackReceiver", kEngineImageName)
    VORPEX_METHOD_EX("OnBeforeSerialize", &Self::OnBeforeSerialize, kMethodPublic | kMethodVirtual | kMethodAbstract)
    VORPEX_METHOD_EX("OnAfterDeserialize", &Self::OnAfterDeserialize, kMethodPublic | kMethodVirtual | kMethodAbstract)
VORPEX_END_CLASS()
} // namespace NuvraEngine
