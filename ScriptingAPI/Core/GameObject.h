/*
 * Declares the game object wrapper and puts typed C++ templates over the engine's untyped
 * component calls. A template turns T into a managed type object, calls the matching untyped
 * member and converts the result back to T. The plural lookups all end in GetComponentsInternal
 * with different flags, and the short message overloads fill in a null value or a default option
 * before calling the full form. The conversions of arrays are unchecked casts, so the search type
 * and flags passed with them must fit the type returned.
 */
#pragma once
// NuvraEngine.GameObject: the managed wrapper of a scene object. Its
// constructors create the native game object (with a transform) at once;
// the component lookups, adding components, messages, tags, layers and
// activity reach the engine through internal calls.
//
//   GameObject* turret = GameObject::New(NewString("Turret"));
//   Rigidbody* body = turret->AddComponent<Rigidbody>();      // null when the component rules refuse it
//   turret->GetComponent<Rigidbody>() == body;
//   turret->SendMessage(NewString("Arm"));

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject : public Object
{
    VORPEX_CLASS(GameObject, NuvraEngine::Object)

    // The constructors: a null name gives "New Game Object".
    static GameObject* New();
    // Creates the native object at once, so the result can be used without a further step.
    static GameObject* New(System::String* name);
    // Then each type added in order; a null array raises after the game object exists.
    static GameObject* New(System::String* name, System::ArrayOf<System::Type*>* components);

    // Lets code written against a gameObject property treat a game object like a component.
    GameObject* get_gameObject() { return this; }
    Transform* get_transform();
    int32_t get_layer();
    void set_layer(int32_t value);
    void SetActive(bool value);
    bool get_activeSelf();
    bool get_activeInHierarchy();
    System::String* get_tag();
    void set_tag(System::String* value);
    static System::ArrayOf<GameObject*>* FindGameObjectsWithTag(System::String* tag);
    static GameObject* Find(System::String* name);

    // --- Components ---------------------------------------------------------
    Component* AddComponent(System::Type* componentType) { return Internal_AddComponentWithType(componentType); }
    // Adds a T and returns it typed. Null means that nothing was added or that the component added
    // does not count as a T.
    template <class T>
    T* AddComponent()
    {
        System::Object* added = AddComponent(TypeOf<T>());
        // The null test must come first, because the class is read from the object itself. Only
        // after the subclass test is the object viewed as a T.
        return added != nullptr && added->GetScriptingClass()->IsSubclassOf(T::VorpexClass()) ? ManagedAs<T>(added)
                                                                                               : nullptr;
    }
    Component* GetComponent(System::Type* type);
    Component* GetComponentInChildren(System::Type* type, bool includeInactive);
    Component* GetComponentInChildren(System::Type* type) { return GetComponentInChildren(type, false); }
    Component* GetComponentInParent(System::Type* type);
    System::ArrayOf<Component*>* GetComponents(System::Type* type)
    {
        // The first false asks for an array not typed by the search type, in keeping with the
        // Component array returned here. Inactive is passed as true, so the caller has no flag for
        // it.
        return reinterpret_cast<System::ArrayOf<Component*>*>(GetComponentsInternal(type, false, false, true, false, nullptr));
    }
    System::ArrayOf<Component*>* GetComponentsInChildren(System::Type* type, bool includeInactive)
    {
        return reinterpret_cast<System::ArrayOf<Component*>*>(
            GetComponentsInternal(type, false, true, includeInactive, false, nullptr));
    }
    System::ArrayOf<Component*>* GetComponentsInParent(System::Type* type, bool includeInactive)
    {
        // Differs from the children lookup only in the reverse flag, which turns the search from
        // children to parents.
        return reinterpret_cast<System::ArrayOf<Component*>*>(
            GetComponentsInternal(type, false, true, includeInactive, true, nullptr));
    }

    template <class T>
    T* GetComponent()
    {
        // Two neighbouring entries: the engine is given the address of the second and puts its
        // result in the one before it. With 8-byte pointers and the array at offset 0, it receives
        // offset 8 and writes at offset 0. Both start as null, so if nothing is written the result
        // is null.
        System::Object* slot[2] = {nullptr, nullptr};
        GetComponentFastPath(TypeOf<T>(), &slot[1]);
        return ManagedAs<T>(slot[0]);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false)
    {
        // The call picks the member that takes a Type, not this template, because its first
        // argument is a type object.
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
        // The search type is the array type of T and the flag beside it is true, so that the array
        // made is one of T. The cast does not check this: passing TypeOf or false here would
        // return an array under the wrong element type.
        return reinterpret_cast<System::ArrayOf<T*>*>(GetComponentsInternal(ArrayTypeOf<T>(), true, false, true, false, nullptr));
    }
    template <class T>
    System::ArrayOf<T*>* GetComponentsInChildren(bool includeInactive = false)
    {
        return reinterpret_cast<System::ArrayOf<T*>*>(
            GetComponentsInternal(ArrayTypeOf<T>(), true, true, includeInactive, false, nullptr));
    }
    template <class T>
    void GetComponentsInChildren(bool includeInactive, System::Collections::Generic::List<T*>* results)
    {
        // The results go into the caller's list, so the returned array is ignored. The plain type
        // of T is passed here, where the forms that return an array pass the array type. The list
        // is passed as a plain object, since the internal call takes no typed list.
        GetComponentsInternal(TypeOf<T>(), true, true, includeInactive, false, reinterpret_cast<System::Object*>(results));
    }
    template <class T>
    System::ArrayOf<T*>* GetComponentsInParent(bool includeInactive = false)
    {
        return reinterpret_cast<System::ArrayOf<T*>*>(
            GetComponentsInternal(ArrayTypeOf<T>(), true, true, includeInactive, true, nullptr));
    }
    template <class T>
    void GetComponentsInParent(bool includeInactive, System::Collections::Generic::List<T*>* results)
    {
        // Same as the children form that fills a list, with reverse set to true to search the
        // parents.
        GetComponentsInternal(TypeOf<T>(), true, true, includeInactive, true, reinterpret_cast<System::Object*>(results));
    }

    // --- Messages ---------------------------------------------------------------
    void SendMessage(System::String* methodName, System::Object* value, SendMessageOptions options);
    // Leaving out the options means RequireReceiver, the stricter choice; a message that may go
    // unheard needs a form that takes options.
    void SendMessage(System::String* methodName, System::Object* value) { SendMessage(methodName, value, SendMessageOptions::RequireReceiver); }
    void SendMessage(System::String* methodName) { SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver); }
    // The second argument's type selects the overload: an options value lands here and sends a
    // null value, while an object reference is sent as the value itself.
    void SendMessage(System::String* methodName, SendMessageOptions options) { SendMessage(methodName, nullptr, options); }
    void SendMessageUpwards(System::String* methodName, System::Object* value, SendMessageOptions options);
    // The upward message has no form without options, so the caller always states them.
    void SendMessageUpwards(System::String* methodName, SendMessageOptions options) { SendMessageUpwards(methodName, nullptr, options); }
    void BroadcastMessage(System::String* methodName, System::Object* parameter, SendMessageOptions options);
    void BroadcastMessage(System::String* methodName) { BroadcastMessage(methodName, nullptr, SendMessageOptions::RequireReceiver); }

    // Internal calls.
    static void Internal_CreateGameObject(GameObject* mono, System::String* name);
    Component* Internal_AddComponentWithType(System::Type* componentType);
    // The pointer must be to the entry just after the one that receives the result, not to the
    // result itself, as GetComponent<T> shows.
    System::Object* GetComponentFastPath(System::Type* type, void* oneFurtherThanResultValue);
    // A null resultList asks for a returned array; the list forms pass their list and drop the
    // return value.
    System::Array* GetComponentsInternal(System::Type* type, bool useSearchTypeAsArrayReturnType, bool recursive,
                                         bool includeInactive, bool reverse, System::Object* resultList);
};
VORPEX_MANAGED_NAME(GameObject, "NuvraEngine.GameObject")
} // namespace NuvraEngine
