#pragma once
// The managed base classes of engine components: NuvraEngine.Component
// (anything attached to a game object: lookups, tags, messages),
// NuvraEngine.Behaviour (a component that can be enabled) and
// NuvraEngine.ScriptBehaviour, the base of every script component
// (coroutines, invokes).
//
//   class Turret : public NuvraEngine::ScriptBehaviour
//   {
//       VORPEX_CLASS(Turret, NuvraEngine::ScriptBehaviour)
//       void Start() { m_Body = GetComponent<Rigidbody>(); InvokeRepeating(NewString("Fire"), 1, 0.5f); }
//   };
//
// The generic lookups take the type object of T; GetComponent<T>() uses the
// result-slot protocol (no array, no boxing, no cast test).

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Object.h"

#include <type_traits>

namespace System
{
class Array;
namespace Collections
{
class IEnumerator;
namespace Generic
{
template <class T>
class List;
}
} // namespace Collections
} // namespace System

namespace NuvraEngine
{
class GameObject;
class Transform;
class Coroutine;

// Whether a message needs a receiver; the engine ignores the value.
enum class SendMessageOptions : int32_t
{
    RequireReceiver = 0,
    DontRequireReceiver = 1,
};
VORPEX_ENUM(SendMessageOptions, "NuvraEngine", "SendMessageOptions", kEngineImageName)
VORPEX_MANAGED_NAME(SendMessageOptions, "NuvraEngine.SendMessageOptions")

// A managed reference as T: a class by static cast, an interface by dynamic cast.
template <class T>
T* ManagedAs(System::Object* object)
{
    if constexpr (std::is_base_of_v<System::Object, T>)
        return static_cast<T*>(object);
    else
        return object != nullptr ? dynamic_cast<T*>(object) : nullptr;
}
// The type object of T (a class or an interface).
template <class T>
System::Type* TypeOf()
{
    return TypeOf(T::VorpexClass());
}
// The type object of T for a search that answers an array of T: naming the
// array class here gives the arrays the engine makes their typed view.
template <class T>
System::Type* ArrayTypeOf()
{
    System::ArrayOf<T*>::VorpexClass();
    return TypeOf<T>();
}
// A checked cast for class or interface T.
template <class T>
T* CheckedCastTo(System::Object* object)
{
    return ManagedAs<T>(CheckedCast(object, T::VorpexClass()));
}

class Component : public Object
{
    VORPEX_CLASS(Component, NuvraEngine::Object)

    Transform* get_transform();
    GameObject* get_gameObject();
    System::String* get_tag();
    void set_tag(System::String* value);
    bool CompareTag(System::String* tag);

    // --- Lookups (forwarded to the game object) -----------------------------
    Component* GetComponent(System::Type* type);
    Component* GetComponent(System::String* type);
    Component* GetComponentInChildren(System::Type* type, bool includeInactive);
    Component* GetComponentInChildren(System::Type* type) { return GetComponentInChildren(type, false); }
    Component* GetComponentInParent(System::Type* type);
    System::ArrayOf<Component*>* GetComponents(System::Type* type);
    void GetComponents(System::Type* type, System::Object* results) { GetComponentsForListInternal(type, results); }
    System::ArrayOf<Component*>* GetComponentsInChildren(System::Type* type, bool includeInactive);
    System::ArrayOf<Component*>* GetComponentsInChildren(System::Type* type) { return GetComponentsInChildren(type, false); }
    System::ArrayOf<Component*>* GetComponentsInParent(System::Type* type, bool includeInactive);
    System::ArrayOf<Component*>* GetComponentsInParent(System::Type* type) { return GetComponentsInParent(type, false); }

    template <class T>
    T* GetComponent()
    {
        // Word 0 receives the result; the engine is handed the address one past it.
        System::Object* slot[2] = {nullptr, nullptr};
        GetComponentFastPath(TypeOf<T>(), &slot[1]);
        return ManagedAs<T>(slot[0]);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false)
    {
        return CheckedCastTo<T>(GetComponentInChildren(TypeOf<T>(), includeInactive));
    }
    template <class T>
    T* GetComponentInParent()
    {
        return CheckedCastTo<T>(GetComponentInParent(TypeOf<T>()));
    }
    template <class T>
    System::ArrayOf<T*>* GetComponents()
    {
        return reinterpret_cast<System::ArrayOf<T*>*>(SearchGameObject(ArrayTypeOf<T>(), true, false, true, false, nullptr));
    }
    template <class T>
    void GetComponents(System::Collections::Generic::List<T*>* results)
    {
        GetComponentsForListInternal(TypeOf<T>(), reinterpret_cast<System::Object*>(results));
    }
    template <class T>
    System::ArrayOf<T*>* GetComponentsInChildren(bool includeInactive = false)
    {
        return reinterpret_cast<System::ArrayOf<T*>*>(
            SearchGameObject(ArrayTypeOf<T>(), true, true, includeInactive, false, nullptr));
    }
    template <class T>
    void GetComponentsInChildren(bool includeInactive, System::Collections::Generic::List<T*>* results)
    {
        SearchGameObject(TypeOf<T>(), true, true, includeInactive, false, reinterpret_cast<System::Object*>(results));
    }
    template <class T>
    void GetComponentsInChildren(System::Collections::Generic::List<T*>* results)
    {
        GetComponentsInChildren<T>(false, results);
    }
    template <class T>
    System::ArrayOf<T*>* GetComponentsInParent(bool includeInactive = false)
    {
        return reinterpret_cast<System::ArrayOf<T*>*>(
            SearchGameObject(ArrayTypeOf<T>(), true, true, includeInactive, true, nullptr));
    }
    template <class T>
    void GetComponentsInParent(bool includeInactive, System::Collections::Generic::List<T*>* results)
    {
        SearchGameObject(TypeOf<T>(), true, true, includeInactive, true, reinterpret_cast<System::Object*>(results));
    }

    // --- Messages ---------------------------------------------------------------
    void SendMessage(System::String* methodName, System::Object* value, SendMessageOptions options);
    void SendMessage(System::String* methodName, System::Object* value) { SendMessage(methodName, value, SendMessageOptions::RequireReceiver); }
    void SendMessage(System::String* methodName) { SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver); }
    void SendMessage(System::String* methodName, SendMessageOptions options) { SendMessage(methodName, nullptr, options); }
    void SendMessageUpwards(System::String* methodName, System::Object* value, SendMessageOptions options);
    void SendMessageUpwards(System::String* methodName, System::Object* value) { SendMessageUpwards(methodName, value, SendMessageOptions::RequireReceiver); }
    void SendMessageUpwards(System::String* methodName) { SendMessageUpwards(methodName, nullptr, SendMessageOptions::RequireReceiver); }
    void SendMessageUpwards(System::String* methodName, SendMessageOptions options) { SendMessageUpwards(methodName, nullptr, options); }
    void BroadcastMessage(System::String* methodName, System::Object* parameter, SendMessageOptions options);
    void BroadcastMessage(System::String* methodName, System::Object* parameter) { BroadcastMessage(methodName, parameter, SendMessageOptions::RequireReceiver); }
    void BroadcastMessage(System::String* methodName) { BroadcastMessage(methodName, nullptr, SendMessageOptions::RequireReceiver); }
    void BroadcastMessage(System::String* methodName, SendMessageOptions options) { BroadcastMessage(methodName, nullptr, options); }

    // Internal calls.
    System::Object* GetComponentFastPath(System::Type* type, void* oneFurtherThanResultValue);
    void GetComponentsForListInternal(System::Type* searchType, System::Object* resultList);

private:
    // GameObject::GetComponentsInternal on the game object (null raises NullReferenceException).
    System::Array* SearchGameObject(System::Type* type, bool arrayOfSearchType, bool recursive, bool includeInactive,
                                    bool searchParents, System::Object* resultList);
};
VORPEX_MANAGED_NAME(Component, "NuvraEngine.Component")

class Behaviour : public Component
{
    VORPEX_CLASS(Behaviour, Component)
    bool get_enabled();
    void set_enabled(bool value);
    // Enabled and registered while its game object is active.
    bool get_isActiveAndEnabled();
};
VORPEX_MANAGED_NAME(Behaviour, "NuvraEngine.Behaviour")

class ScriptBehaviour : public Behaviour
{
    VORPEX_CLASS(ScriptBehaviour, Behaviour)

    // --- Invokes ------------------------------------------------------------------
    void Invoke(System::String* methodName, float time);
    // A repeat rate of 0 runs once; otherwise it must be above 0.00001.
    void InvokeRepeating(System::String* methodName, float time, float repeatRate);
    void CancelInvoke() { Internal_CancelInvokeAll(); }
    void CancelInvoke(System::String* methodName);
    bool IsInvoking() { return Internal_IsInvokingAll(); }
    bool IsInvoking(System::String* methodName);

    // --- Coroutines ---------------------------------------------------------------
    Coroutine* StartCoroutine(System::Collections::IEnumerator* routine) { return StartCoroutine_Auto(routine); }
    Coroutine* StartCoroutine(System::String* methodName, System::Object* value);
    Coroutine* StartCoroutine(System::String* methodName) { return StartCoroutine(methodName, nullptr); }
    Coroutine* StartCoroutine_Auto(System::Collections::IEnumerator* routine);
    void StopCoroutine(System::String* methodName);
    void StopCoroutine(System::Collections::IEnumerator* routine) { StopCoroutineViaEnumerator_Auto(routine); }
    void StopCoroutine(Coroutine* routine) { StopCoroutine_Auto(routine); }
    void StopAllCoroutines();
    bool get_useGUILayout();
    void set_useGUILayout(bool value);
    static void PrintMessage(System::Object* message);

    // Internal calls.
    void Internal_CancelInvokeAll();
    bool Internal_IsInvokingAll();
    void StopCoroutineViaEnumerator_Auto(System::Collections::IEnumerator* routine);
    void StopCoroutine_Auto(Coroutine* routine);
};
VORPEX_MANAGED_NAME(ScriptBehaviour, "NuvraEngine.ScriptBehaviour")
} // namespace NuvraEngine
