#pragma once
// The engine operations behind scripts' object lifetime calls: destroying
// now or later, unloading a stored asset, the three object searches, the
// scriptable-object creators, and the delayed method calls of script
// components (Invoke and its family).
//
//   DestroyObjectFromScripting(gameObject->GetInstanceID(), 0);  // behaviours off now, gone at the next pass
//   ScheduleInvoke(*script, "Fire", 1.0f, 0.5f);                 // every half second after one
//   FindAllObjectsOfType(typeObject, kFindSceneObjects);         // a managed array
//
// Main thread only.

#include "Platform/Vorpex/ScriptingServices.h"

#include <cstdint>

namespace Nuvra
{
class Object;
class ScriptBehaviour;

// The modes of FindAllObjectsOfType.
enum FindObjectsMode : int32_t
{
    kFindIncludingAssets = 0,
    kFindSceneObjects = 1,
    kFindEverything = 2,
};

void DestroyObjectFromScripting(int32_t instanceID, float delay);
void DestroyObjectFromScriptingImmediate(Object* object, bool allowDestroyingAssets);
void UnloadAssetFromScripting(Object* object);
// Takes one stored object out of memory; its next dereference loads it again.
void UnloadObject(Object* object);
// A managed array of the type's class; null (after an error) for a bad type.
ScriptingObjectPtr FindAllObjectsOfType(ScriptingObjectPtr type, FindObjectsMode mode);
// The first object of the array FindAllObjectsOfType would answer (null for
// none), without making it; false (after the same error) for a bad type.
bool FindFirstObjectOfType(ScriptingObjectPtr type, FindObjectsMode mode, ScriptingObjectPtr& found);

ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr type, bool awakeNow);
ScriptingObjectPtr CreateScriptableObjectByName(const char* className);
void CreateScriptableObjectForManagedInstance(ScriptingObjectPtr instance);

// A repeat rate of 0 (once) or above 0.00001; otherwise raises NuvraException.
void ScheduleInvoke(ScriptBehaviour& script, const char* methodName, float time, float repeatRate);
void CancelInvokeByName(ScriptBehaviour& script, const char* methodName);
void CancelAllInvokes(ScriptBehaviour& script);
bool IsInvokingAny(ScriptBehaviour& script);
bool IsInvokingByName(ScriptBehaviour& script, const char* methodName);
} // namespace Nuvra
