// Native bodies of NuvraEngine.Object: names, hide flags, the text form,
// cloning, destruction, the searches, surviving scene loads, and whether an
// instance ID names an object.

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/CloneObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ComponentQueries.h"
#include "Runtime/Scripting/ObjectLifetimeServices.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Object.h"

namespace Nuvra
{
namespace
{
using NuvraEngine::HideFlags;

System::String* Object_get_name(NuvraEngine::Object* self)
{
    // NativeReceiver resolves the managed wrapper to its engine object; the name then goes back as
    // a managed string.
    return Vorpex::NewString(NativeReceiver<Object>(self).GetName());
}

void Object_set_name(NuvraEngine::Object* self, System::String* value)
{
    Object& object = NativeReceiver<Object>(self);
    // The converted string is a temporary that lives until the end of this statement, so the
    // pointer from c_str() is valid throughout SetName but not after it.
    object.SetName(ToEngineString(value).c_str());
}

HideFlags Object_get_hideFlags(NuvraEngine::Object* self)
{
    return static_cast<HideFlags>(NativeReceiver<Object>(self).GetHideFlags());
}

void Object_set_hideFlags(NuvraEngine::Object* self, HideFlags value)
{
    NativeReceiver<Object>(self).SetHideFlags(static_cast<uint32_t>(value));
}

System::String* Object_ToString(NuvraEngine::Object* self)
{
    // NativeOrNull instead of NativeReceiver: a wrapper with no engine object is passed on as
    // null, and DescribeObjectForScripting chooses the text for it.
    return Vorpex::NewString(DescribeObjectForScripting(NativeOrNull(self)).c_str());
}

NuvraEngine::Object* Object_Internal_CloneSingle(NuvraEngine::Object* data)
{
    Object& source = NativeReceiver<Object>(data);
    // The wrapper handed back belongs to the clone, not to data.
    return static_cast<NuvraEngine::Object*>(GetOrCreateScriptingWrapper(CloneObject(source)));
}

NuvraEngine::Object* Object_INTERNAL_CALL_Internal_InstantiateSingle(NuvraEngine::Object* data,
                                                                     NuvraEngine::Vector3& position,
                                                                     NuvraEngine::Quaternion& rotation)
{
    Object& source = NativeReceiver<Object>(data);
    // Position and rotation are copied field by field into engine types, so this body does not
    // depend on the two sides sharing a memory layout.
    const Vector3f at(position.x, position.y, position.z);
    const Quaternionf turned(rotation.x, rotation.y, rotation.z, rotation.w);
    return static_cast<NuvraEngine::Object*>(GetOrCreateScriptingWrapper(CloneObject(source, at, turned)));
}

void Object_Destroy(NuvraEngine::Object* object, float delay)
{
    // Passes an instance ID, with 0 standing for a null reference. An ID holds no address that
    // could go stale while the delay runs.
    DestroyObjectFromScripting(object != nullptr ? GetManagedInstanceID(object) : 0, delay);
}

void Object_DestroyImmediate(NuvraEngine::Object* object, bool allowDestroyingAssets)
{
    // Unlike Destroy, this takes the engine object itself and has no delay; a null reference is
    // passed on as null.
    DestroyObjectFromScriptingImmediate(NativeOrNull(object), allowDestroyingAssets);
}

System::ArrayOf<NuvraEngine::Object*>* FindAsArray(System::Type* type, FindObjectsMode mode)
{
    // Only the static type of the array changes: the same array goes back, its elements are
    // neither copied nor checked here, and a null result stays null.
    return reinterpret_cast<System::ArrayOf<NuvraEngine::Object*>*>(FindAllObjectsOfType(type, mode));
}

System::ArrayOf<NuvraEngine::Object*>* Object_FindObjectsOfType(System::Type* type)
{
    return FindAsArray(type, kFindSceneObjects);
}

System::ArrayOf<NuvraEngine::Object*>* Object_FindObjectsOfTypeIncludingAssets(System::Type* type)
{
    return FindAsArray(type, kFindIncludingAssets);
}

// The first scene object of the type; a bad type answers false, which the
// managed side raises as the full search's null array does.
bool Object_FindObjectOfType(System::Type* type, NuvraEngine::Object*& found)
{
    // Starts as null so that found has a defined value whatever the search does. A true result
    // with a null found means the search ran and matched nothing.
    ScriptingObjectPtr first = nullptr;
    const bool searched = FindFirstObjectOfType(type, kFindSceneObjects, first);
    found = static_cast<NuvraEngine::Object*>(first);
    return searched;
}

void Object_DontDestroyOnLoad(NuvraEngine::Object* target)
{
    Object* object = NativeOrNull(target);
    RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
    // A null target, or a call made while there is no scene manager, is ignored without raising an
    // error.
    if (object != nullptr && scenes != nullptr)
        scenes->DontDestroyOnLoad(object);
}

bool Object_DoesObjectWithInstanceIDExist(int32_t instanceID)
{
    // 0 is the ID that stands for no object, the same value Destroy passes for null, so it is
    // answered before either lookup.
    if (instanceID == 0)
        return false;
    // Objects registered in the ID map settle the question at once; the persistent manager is
    // asked only about IDs missing from it.
    if (FindInObjectIDMapLocked(instanceID) != nullptr)
        return true;
    // True from here means the persistent manager can account for the ID, although the map held no
    // object for it.
    return GetPersistentManagerInterface().IsObjectAvailable(instanceID);
}
} // namespace

void RegisterObjectBindings()
{
    RegisterInternalCall("NuvraEngine.Object::get_name", &Object_get_name);
    RegisterInternalCall("NuvraEngine.Object::set_name", &Object_set_name);
    RegisterInternalCall("NuvraEngine.Object::get_hideFlags", &Object_get_hideFlags);
    RegisterInternalCall("NuvraEngine.Object::set_hideFlags", &Object_set_hideFlags);
    RegisterInternalCall("NuvraEngine.Object::ToString", &Object_ToString);
    RegisterInternalCall("NuvraEngine.Object::Internal_CloneSingle", &Object_Internal_CloneSingle);
    RegisterInternalCall("NuvraEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle",
                         &Object_INTERNAL_CALL_Internal_InstantiateSingle);
    RegisterInternalCall("NuvraEngine.Object::Destroy", &Object_Destroy);
    // A second managed name for the same body: DestroyObject and Destroy behave alike, so a change
    // to Object_Destroy affects both.
    RegisterInternalCall("NuvraEngine.Object::DestroyObject", &Object_Destroy);
    RegisterInternalCall("NuvraEngine.Object::DestroyImmediate", &Object_DestroyImmediate);
    RegisterInternalCall("NuvraEngine.Object::FindObjectsOfType", &Object_FindObjectsOfType);
    // Shares its body with FindObjectsOfType and therefore searches with the scene-objects mode as
    // well.
    RegisterInternalCall("NuvraEngine.Object::FindSceneObjectsOfType", &Object_FindObjectsOfType);
    // The single-object search reports through a bool and an out reference, where the array
    // searches return their array directly.
    RegisterInternalCall("NuvraEngine.Object::FindObjectOfType", &Object_FindObjectOfType);
    RegisterInternalCall("NuvraEngine.Object::FindObjectsOfTypeIncludingAssets", &Object_FindObjectsOfTypeIncludingAssets);
    RegisterInternalCall("NuvraEngine.Object::DontDestroyOnLoad", &Object_DontDestroyOnLoad);
    RegisterInternalCall("NuvraEngine.Object::DoesObjectWithInstanceIDExist", &Object_DoesObjectWithInstanceIDExist);
}
} // namespace Nuvra
