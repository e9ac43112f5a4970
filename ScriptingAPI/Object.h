#pragma once
// NuvraEngine.Object: the managed reference to an engine object, the base of
// every managed class that stands for one (game objects, components,
// assets). The engine binds one wrapper to each native object it hands out:
// the wrapper carries the native object's instance ID and a cached pointer
// to it; the pointer reads 0 once the native object is destroyed, the ID
// never changes.
//
// Only the engine writes the two fields, through the scripting bridge
// (GetManagedInstanceID, GetCachedNativePointer and their setters).
//
//   Object* copy = Object::Instantiate(prefab);        // named "<name>(Clone)"
//   Object::Destroy(copy);                             // at the next delayed-call pass
//   Object::op_Implicit(copy);                         // false once it is gone
//
// Game code holds these references as Obj<T> (Obj.h), whose truth value and
// == are the ones below.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
class Type;
} // namespace System

namespace NuvraEngine
{
struct Vector3;
struct Quaternion;

// The six bits of an object's flags that hide it from searches, saving and unloading.
enum class HideFlags : int32_t
{
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};
VORPEX_ENUM(HideFlags, "NuvraEngine", "HideFlags", kEngineImageName)
VORPEX_MANAGED_NAME(HideFlags, "NuvraEngine.HideFlags")

class Object : public System::Object
{
    VORPEX_CLASS(Object, System::Object)
    int32_t m_NativeInstanceID;
    void* m_NativeObject;

    // --- Identity and null semantics (no call into the engine) ------------
    int32_t GetInstanceID() const { return m_NativeInstanceID; }
    int32_t GetHashCode() const { return m_NativeInstanceID; }
    void* GetNativeObjectPtr() const { return m_NativeObject; }
    // other taken as an engine object when it is one, else as null.
    bool Equals(System::Object* other);
    // Both null: true; both set: same instance ID; one null: the other is dead.
    static bool CompareEngineObjects(Object* lhs, Object* rhs);
    // A null object raises NullReferenceException.
    static bool HasLiveNativeObject(Object* object);
    static bool op_Implicit(Object* exists) { return exists != nullptr && exists->m_NativeObject != nullptr; }
    static bool op_Equality(Object* x, Object* y) { return CompareEngineObjects(x, y); }
    static bool op_Inequality(Object* x, Object* y) { return !CompareEngineObjects(x, y); }
    // ArgumentException(message) for a null reference; a dead object passes.
    static void RequireNonNullArgument(System::Object* argument, System::String* message);
    // RequireNonNullArgument with the message of every Instantiate form.
    static void RequireInstantiateSource(System::Object* original);

    // --- Cloning ------------------------------------------------------------
    static Object* Instantiate(Object* original);
    static Object* Instantiate(Object* original, Vector3 position, Quaternion rotation);
    template <class T>
    static T* Instantiate(T* original);

    // --- Destruction ----------------------------------------------------------
    static void Destroy(Object* object, float delay);
    static void Destroy(Object* object);
    static void DestroyImmediate(Object* object, bool allowDestroyingAssets);
    static void DestroyImmediate(Object* object);
    static void DestroyObject(Object* object, float delay);
    static void DestroyObject(Object* object);
    static void DontDestroyOnLoad(Object* target);

    // --- Searches -------------------------------------------------------------
    static System::ArrayOf<Object*>* FindObjectsOfType(System::Type* type);
    static System::ArrayOf<Object*>* FindSceneObjectsOfType(System::Type* type);
    static System::ArrayOf<Object*>* FindObjectsOfTypeIncludingAssets(System::Type* type);
    // The first of FindObjectsOfType, or null.
    static Object* FindObjectOfType(System::Type* type);
    template <class T>
    static T* FindObjectOfType();
    template <class T>
    static System::ArrayOf<T*>* FindObjectsOfType();
    static bool DoesObjectWithInstanceIDExist(int32_t instanceID);

    // --- Name, flags, text ------------------------------------------------------
    System::String* get_name();
    void set_name(System::String* value);
    HideFlags get_hideFlags();
    void set_hideFlags(HideFlags value);
    // "null" for a dead object, else "<name> (<class>)".
    System::String* ToString();

    // Internal calls.
    static Object* Internal_CloneSingle(Object* data);
    static Object* Internal_InstantiateSingle(Object* data, Vector3 position, Quaternion rotation);
    static Object* INTERNAL_CALL_Internal_InstantiateSingle(Object* data, Vector3& position, Quaternion& rotation);
};
VORPEX_MANAGED_NAME(Object, "NuvraEngine.Object")

// The object as T when its class is T's or derives from it; null stays null;
// anything else raises System.InvalidCastException.
System::Object* CheckedCast(System::Object* object, Nuvra::Vorpex::ScriptingClass* target);
template <class T>
T* CheckedCast(System::Object* object)
{
    return static_cast<T*>(CheckedCast(object, T::VorpexClass()));
}
// A new array of T's class holding the same elements (checked casts).
System::Array* CastObjectArray(System::Array* source, Nuvra::Vorpex::ScriptingClass* elementClass);
// The reflection object of a managed class.
System::Type* TypeOf(Nuvra::Vorpex::ScriptingClass* klass);

template <class T>
T* Object::Instantiate(T* original)
{
    RequireInstantiateSource(original);
    return CheckedCast<T>(Internal_CloneSingle(original));
}

template <class T>
T* Object::FindObjectOfType()
{
    return CheckedCast<T>(FindObjectOfType(TypeOf(T::VorpexClass())));
}

template <class T>
System::ArrayOf<T*>* Object::FindObjectsOfType()
{
    System::Array* found = reinterpret_cast<System::Array*>(FindObjectsOfType(TypeOf(T::VorpexClass())));
    // Named first, the array class gives the cast's array its typed view.
    System::ArrayOf<T*>::VorpexClass();
    return reinterpret_cast<System::ArrayOf<T*>*>(CastObjectArray(found, T::VorpexClass()));
}
} // namespace NuvraEngine
