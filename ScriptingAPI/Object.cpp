/*
 * Carries game code's calls on engine objects across to the engine and keeps the managed rules for
 * null and destroyed references. Casts and comparisons are worked out here, from the class of an
 * object and from the instance ID and native pointer in its wrapper. Cloning, destruction,
 * searches and names cross to the engine through internal calls picked by their quoted name. The
 * Instantiate forms check their source before crossing, while the destroy and search calls hand
 * their arguments over as they come. Failures are raised as managed exceptions, and the code after
 * a RaiseException counts on it not returning.
 */
#include "ScriptingAPI/Object.h"

#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Obj.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ReflectionType.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
// Defined here rather than in the Obj template, so Obj.h needs no exception headers. It is
// declared [[noreturn]], which holds only because RaiseException does not come back.
void RaiseNullObjReference()
{
    Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
}

namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

// The one message of the Instantiate forms' null check.
constexpr const char* kInstantiateNullMessage = "The Object you want to instantiate is null.";
} // namespace

// Casts and type objects

System::Object* CheckedCast(System::Object* object, Nuvra::Vorpex::ScriptingClass* target)
{
    // Null passes a cast to any class, as in C#. CastObjectArray depends on this to carry null
    // elements over.
    if (object == nullptr || IsInstanceOf(object, target))
        return object;
    Nuvra::Vorpex::RaiseException(System::InvalidCastException::VorpexClass(),
                                  "Specified cast is not valid.");
}

// Null is an instance of nothing here, although CheckedCast lets it through. An exact class match
// has to count as well as a derived one, so IsSubclassOf must answer true for the class itself.
bool IsInstanceOf(System::Object* object, Nuvra::Vorpex::ScriptingClass* target)
{
    return object != nullptr && object->GetScriptingClass()->IsSubclassOf(target);
}

// Copies references, not objects: both arrays end up naming the same elements. One element of the
// wrong class raises InvalidCastException midway; the source is only read, so it stays as it was.
System::Array* CastObjectArray(System::Array* source, Nuvra::Vorpex::ScriptingClass* elementClass)
{
    if (source == nullptr)
        return nullptr;
    const int32_t length = source->GetLength();
    // An empty source still gives a new array, of length 0; only a null source gives null.
    System::Array* result = Nuvra::Vorpex::NewArray(elementClass, length);
    for (int32_t i = 0; i < length; ++i)
    {
        System::Object* element = Nuvra::ScriptingArrayGetReference(source, i);
        Nuvra::ScriptingArraySetReference(result, i, CheckedCast(element, elementClass));
    }
    return result;
}

System::Type* TypeOf(Nuvra::Vorpex::ScriptingClass* klass)
{
    return System::TypeObjectOf(klass);
}

// Identity and null semantics

bool Object::CompareEngineObjects(Object* lhs, Object* rhs)
{
    if (lhs == nullptr && rhs == nullptr)
        return true;
    // Liveness plays no part when both wrappers are present. Two destroyed objects with IDs 12 and
    // 40 each equal null, yet they do not equal each other.
    if (lhs != nullptr && rhs != nullptr)
        return lhs->m_NativeInstanceID == rhs->m_NativeInstanceID;
    // Exactly one side is null at this point, so the other decides: it equals null once its native
    // pointer reads 0.
    const Object* present = lhs != nullptr ? lhs : rhs;
    return present->m_NativeObject == nullptr;
}

// Stricter than op_Implicit, which answers false for a null reference where this raises.
bool Object::HasLiveNativeObject(Object* object)
{
    if (object == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    return object->m_NativeObject != nullptr;
}

bool Object::Equals(System::Object* other)
{
    Object* that = nullptr;
    // The class is tested before the static_cast, since other may be any managed object. One that
    // is no engine object leaves that null, so a live wrapper compared with a string gives false,
    // but a destroyed one gives true.
    if (other != nullptr && other->GetScriptingClass()->IsSubclassOf(Object::VorpexClass()))
        that = static_cast<Object*>(other);
    return CompareEngineObjects(this, that);
}

void Object::RequireNonNullArgument(System::Object* argument, System::String* message)
{
    if (argument != nullptr)
        return;
    // RaiseException takes a C string, so the managed message is converted first; text owns the
    // bytes and has to live through the call.
    const Nuvra::EngineString text = Nuvra::Vorpex::StringToUtf8(message);
    Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(), text.c_str());
}

void Object::RequireInstantiateSource(System::Object* original)
{
    // The managed message string is made only on the failing path, so an Instantiate that succeeds
    // does not allocate one.
    if (original == nullptr)
        RequireNonNullArgument(original, Nuvra::Vorpex::NewString(kInstantiateNullMessage));
}

// Cloning

Object* Object::Instantiate(Object* original)
{
    RequireInstantiateSource(original);
    return Internal_CloneSingle(original);
}

// A destroyed original passes the check, which looks for null alone; what becomes of it is up to
// the engine.
Object* Object::Instantiate(Object* original, Vector3 position, Quaternion rotation)
{
    RequireInstantiateSource(original);
    return Internal_InstantiateSingle(original, position, rotation);
}

Object* Object::Internal_InstantiateSingle(Object* data, Vector3 position, Quaternion rotation)
{
    // position and rotation are this method's own copies. The internal call takes them by
    // reference, so the engine works on these copies and not on the caller's values.
    return INTERNAL_CALL_Internal_InstantiateSingle(data, position, rotation);
}

Object* Object::Internal_CloneSingle(Object* data)
{
    return InternalCall<"NuvraEngine.Object::Internal_CloneSingle", Object*(Object*)>::Invoke(data);
}

Object* Object::INTERNAL_CALL_Internal_InstantiateSingle(Object* data, Vector3& position, Quaternion& rotation)
{
    return InternalCall<"NuvraEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle",
                        Object*(Object*, Vector3&, Quaternion&)>::Invoke(data, position, rotation);
}

// Destruction

void Object::Destroy(Object* object, float delay)
{
    // A null or destroyed object is not filtered here; the reference crosses as it is.
    InternalCall<"NuvraEngine.Object::Destroy", void(Object*, float)>::Invoke(object, delay);
}
void Object::Destroy(Object* object) { Destroy(object, 0.0f); }

void Object::DestroyImmediate(Object* object, bool allowDestroyingAssets)
{
    InternalCall<"NuvraEngine.Object::DestroyImmediate", void(Object*, bool)>::Invoke(object, allowDestroyingAssets);
}
// The short form never permits destroying assets; a caller who wants that has to pass true to the
// two-argument form.
void Object::DestroyImmediate(Object* object) { DestroyImmediate(object, false); }

void Object::DestroyObject(Object* object, float delay)
{
    InternalCall<"NuvraEngine.Object::DestroyObject", void(Object*, float)>::Invoke(object, delay);
}
void Object::DestroyObject(Object* object) { DestroyObject(object, 0.0f); }

void Object::DontDestroyOnLoad(Object* target)
{
    InternalCall<"NuvraEngine.Object::DontDestroyOnLoad", void(Object*)>::Invoke(target);
}

// Searches

System::ArrayOf<Object*>* Object::FindObjectsOfType(System::Type* type)
{
    return InternalCall<"NuvraEngine.Object::FindObjectsOfType", System::ArrayOf<Object*>*(System::Type*)>::Invoke(type);
}

System::ArrayOf<Object*>* Object::FindSceneObjectsOfType(System::Type* type)
{
    return InternalCall<"NuvraEngine.Object::FindSceneObjectsOfType",
                        System::ArrayOf<Object*>*(System::Type*)>::Invoke(type);
}

System::ArrayOf<Object*>* Object::FindObjectsOfTypeIncludingAssets(System::Type* type)
{
    return InternalCall<"NuvraEngine.Object::FindObjectsOfTypeIncludingAssets",
                        System::ArrayOf<Object*>*(System::Type*)>::Invoke(type);
}

Object* Object::FindObjectOfType(System::Type* type)
{
    // The engine answers the first of what FindObjectsOfType would list,
    // without making the array only to read its first element.
    Object* found = nullptr;
    // The answer and the object travel separately. False raises the exception, while true with
    // found left untouched returns null, so a null result does not mean that the call failed.
    if (!InternalCall<"NuvraEngine.Object::FindObjectOfType", bool(System::Type*, Object*&)>::Invoke(type, found))
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    return found;
}

bool Object::DoesObjectWithInstanceIDExist(int32_t instanceID)
{
    return InternalCall<"NuvraEngine.Object::DoesObjectWithInstanceIDExist", bool(int32_t)>::Invoke(instanceID);
}

// Name, flags, text

System::String* Object::get_name()
{
    return InstanceInternalCall<"NuvraEngine.Object::get_name", System::String*(Object*)>::Invoke(this);
}

void Object::set_name(System::String* value)
{
    InstanceInternalCall<"NuvraEngine.Object::set_name", void(Object*, System::String*)>::Invoke(this, value);
}

HideFlags Object::get_hideFlags()
{
    return InstanceInternalCall<"NuvraEngine.Object::get_hideFlags", HideFlags(Object*)>::Invoke(this);
}

void Object::set_hideFlags(HideFlags value)
{
    InstanceInternalCall<"NuvraEngine.Object::set_hideFlags", void(Object*, HideFlags)>::Invoke(this, value);
}

System::String* Object::ToString()
{
    return InstanceInternalCall<"NuvraEngine.Object::ToString", System::String*(Object*)>::Invoke(this);
}

// Describes the class to the scripting runtime, with the fields in the order the class declares
// them: instance ID, then native pointer.
VORPEX_BEGIN_CLASS(Object, "NuvraEngine", "Object", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_NativeInstanceID, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_NativeObject, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(GetInstanceID)
    VORPEX_METHOD(ToString)
    VORPEX_METHOD(get_name)
    VORPEX_METHOD(set_name)
VORPEX_END_CLASS()
} // namespace NuvraEngine
