/*
 * Creates game objects and forwards their operations to the engine. Creation allocates the managed
 * wrapper first and then passes it to the engine, which makes the native object for it; component
 * types, if given, are added after that. The other members are thin internal calls: those on an
 * instance pass this as the first argument, while the static searches pass only their own. The
 * wrapper keeps no state of its own here, so each getter asks the engine again.
 */
#include "ScriptingAPI/Core/GameObject.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ReflectionType.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/Transform.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;
using MessageCall = void(GameObject*, System::String*, System::Object*, SendMessageOptions);
} // namespace

// Passes null on so that the default name is chosen in one place, behind
// Internal_CreateGameObject.
GameObject* GameObject::New() { return New(nullptr); }

GameObject* GameObject::New(System::String* name)
{
    // The wrapper has to exist before the next call, which takes it as an argument. Allocation
    // alone makes no scene object, so the wrapper must not be handed out between these two lines.
    GameObject* gameObject = Nuvra::Vorpex::New<GameObject>();
    Internal_CreateGameObject(gameObject, name);
    return gameObject;
}

GameObject* GameObject::New(System::String* name, System::ArrayOf<System::Type*>* components)
{
    // Reuses the name constructor, so a null name is treated the same way in all three forms.
    GameObject* gameObject = New(name);
    if (components == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    // Views the typed array as a plain System::Array, the form that offers the length and the
    // element read used below.
    System::Array* types = reinterpret_cast<System::Array*>(components);
    // Adds in index order: for {A, B}, A is already on the object when B is added, which matters
    // if B depends on A. The result of each add is dropped, so a refused type does not stop the
    // ones after it. An empty array adds nothing and leaves an object like the one from New(name).
    for (int32_t i = 0; i < types->GetLength(); ++i)
        gameObject->Internal_AddComponentWithType(static_cast<System::Type*>(Nuvra::ScriptingArrayGetReference(types, i)));
    return gameObject;
}

void GameObject::Internal_CreateGameObject(GameObject* mono, System::String* name)
{
    // Uses the static call form, with the new wrapper as an ordinary first argument; unlike the
    // instance members, there is no receiver here.
    InternalCall<"NuvraEngine.GameObject::Internal_CreateGameObject", void(GameObject*, System::String*)>::Invoke(mono,
                                                                                                                 name);
}

Transform* GameObject::get_transform()
{
    return InstanceInternalCall<"NuvraEngine.GameObject::get_transform", Transform*(GameObject*)>::Invoke(this);
}

int32_t GameObject::get_layer()
{
    return InstanceInternalCall<"NuvraEngine.GameObject::get_layer", int32_t(GameObject*)>::Invoke(this);
}

void GameObject::set_layer(int32_t value)
{
    InstanceInternalCall<"NuvraEngine.GameObject::set_layer", void(GameObject*, int32_t)>::Invoke(this, value);
}

void GameObject::SetActive(bool value)
{
    InstanceInternalCall<"NuvraEngine.GameObject::SetActive", void(GameObject*, bool)>::Invoke(this, value);
}

bool GameObject::get_activeSelf()
{
    return InstanceInternalCall<"NuvraEngine.GameObject::get_activeSelf", bool(GameObject*)>::Invoke(this);
}

bool GameObject::get_activeInHierarchy()
{
    return InstanceInternalCall<"NuvraEngine.GameObject::get_activeInHierarchy", bool(GameObject*)>::Invoke(this);
}

System::String* GameObject::get_tag()
{
    return InstanceInternalCall<"NuvraEngine.GameObject::get_tag", System::String*(GameObject*)>::Invoke(this);
}

void GameObject::set_tag(System::String* value)
{
    InstanceInternalCall<"NuvraEngine.GameObject::set_tag", void(GameObject*, System::String*)>::Invoke(this, value);
}

System::ArrayOf<GameObject*>* GameObject::FindGameObjectsWithTag(System::String* tag)
{
    // A static search: no game object is passed, so the tag is all that the engine is given to go
    // by.
    return InternalCall<"NuvraEngine.GameObject::FindGameObjectsWithTag",
                        System::ArrayOf<GameObject*>*(System::String*)>::Invoke(tag);
}

GameObject* GameObject::Find(System::String* name)
{
    return InternalCall<"NuvraEngine.GameObject::Find", GameObject*(System::String*)>::Invoke(name);
}

Component* GameObject::GetComponent(System::Type* type)
{
    return InstanceInternalCall<"NuvraEngine.GameObject::GetComponent", Component*(GameObject*, System::Type*)>::Invoke(
        this, type);
}

Component* GameObject::GetComponentInChildren(System::Type* type, bool includeInactive)
{
    // The flag goes to the engine unchanged; the overload without it, in the header, supplies
    // false.
    return InstanceInternalCall<"NuvraEngine.GameObject::GetComponentInChildren",
                                Component*(GameObject*, System::Type*, bool)>::Invoke(this, type, includeInactive);
}

Component* GameObject::GetComponentInParent(System::Type* type)
{
    return InstanceInternalCall<"NuvraEngine.GameObject::GetComponentInParent",
                                Component*(GameObject*, System::Type*)>::Invoke(this, type);
}

// The single route behind every plural component lookup in the header, both the forms that return
// an array and those that fill a list. The callers differ only in the search type, the four flags
// and the list: own components use recursive false, children use recursive true with reverse
// false, and parents use recursive true with reverse true.
System::Array* GameObject::GetComponentsInternal(System::Type* type, bool useSearchTypeAsArrayReturnType,
                                                 bool recursive, bool includeInactive, bool reverse,
                                                 System::Object* resultList)
{
    // Four bools stand side by side, so swapping two of them still compiles. Keep the order the
    // same in the signature, in this call and at the callers.
    return InstanceInternalCall<"NuvraEngine.GameObject::GetComponentsInternal",
                                System::Array*(GameObject*, System::Type*, bool, bool, bool, bool, System::Object*)>::
        Invoke(this, type, useSearchTypeAsArrayReturnType, recursive, includeInactive, reverse, resultList);
}

System::Object* GameObject::GetComponentFastPath(System::Type* type, void* oneFurtherThanResultValue)
{
    // The engine writes its answer through the pointer, and the template caller reads it from
    // there and ignores the returned object. The pointer is therefore passed on exactly as
    // received.
    return InstanceInternalCall<"NuvraEngine.GameObject::GetComponentFastPath",
                                System::Object*(GameObject*, System::Type*, void*)>::Invoke(this, type,
                                                                                           oneFurtherThanResultValue);
}

Component* GameObject::Internal_AddComponentWithType(System::Type* componentType)
{
    // Both the constructor with a type array and AddComponent end here, so a component type is
    // handled alike whichever way it is added. The caller must be ready for null.
    return InstanceInternalCall<"NuvraEngine.GameObject::Internal_AddComponentWithType",
                                Component*(GameObject*, System::Type*)>::Invoke(this, componentType);
}

void GameObject::SendMessage(System::String* methodName, System::Object* value, SendMessageOptions options)
{
    // The three message calls share the MessageCall signature, and only the name tells them apart.
    // A change to that alias alters all three at once.
    InstanceInternalCall<"NuvraEngine.GameObject::SendMessage", MessageCall>::Invoke(this, methodName, value, options);
}

void GameObject::SendMessageUpwards(System::String* methodName, System::Object* value, SendMessageOptions options)
{
    InstanceInternalCall<"NuvraEngine.GameObject::SendMessageUpwards", MessageCall>::Invoke(this, methodName, value,
                                                                                             options);
}

void GameObject::BroadcastMessage(System::String* methodName, System::Object* parameter, SendMessageOptions options)
{
    // The value is called parameter here but takes the same third place as value in the other two
    // calls.
    InstanceInternalCall<"NuvraEngine.GameObject::BroadcastMessage", MessageCall>::Invoke(this, methodName, parameter,
                                                                                           options);
}

// The class is registered as sealed, so behaviour is added to a game object through components and
// not by deriving from it.
VORPEX_BEGIN_CLASS(GameObject, "NuvraEngine", "GameObject", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(get_transform)
    VORPEX_METHOD(SetActive)
VORPEX_END_CLASS()
} // namespace NuvraEngine
