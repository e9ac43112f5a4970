#pragma once
// Engine objects and their managed wrappers. Every engine object that
// scripts can see has at most one wrapper, a managed object of the API class
// mapped to its class ID (ScriptingClassTables.h); the engine makes it on
// the first request and binds it under the instance-ID map's lock, and the
// native object keeps it alive through a pinned handle. The wrapper refers
// back by instance ID and by a cached pointer; once the native object is
// destroyed the pointer reads 0 (the ID stays) and the wrapper tests false
// in managed code.
//
//   ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(texture);   // made and bound once
//   GetOrCreateScriptingWrapper(texture) == wrapper;                     // the same object after
//   DestroySingleObject(texture);
//   GetCachedNativePointer(wrapper) == nullptr;                         // the ID stays
//
// A caller that runs off the main thread must be attached to the runtime.

#include "Platform/Vorpex/ScriptingServices.h"

#include <cstdint>

namespace Nuvra
{
class Object;

// The two fields of a managed engine object (NuvraEngine.Object). Null
// objects read as null and 0.
void* GetCachedNativePointer(ScriptingObjectPtr wrapper);
void SetCachedNativePointer(ScriptingObjectPtr wrapper, void* nativeObject);
int32_t GetManagedInstanceID(ScriptingObjectPtr wrapper);
void SetManagedInstanceID(ScriptingObjectPtr wrapper, int32_t instanceID);

// Null for null. The bound wrapper when there is one; otherwise a new one of
// the class mapped to the object's class ID, bound; null for a script
// component (class ID 114: its managed instance is made with the component)
// and for a class with no managed class.
ScriptingObjectPtr GetOrCreateScriptingWrapper(Object* nativeObject);
// Binds the wrapper under the instance-ID map's lock and answers the wrapper
// that ends up bound: an earlier one when another thread bound first.
ScriptingObjectPtr BindScriptingWrapper(ScriptingObjectPtr wrapper, Object* nativeObject);
// A new object (no constructor run) of the class mapped to the ID, or to
// its nearest base class that has one (class ID 0 excluded); null when none.
ScriptingObjectPtr InstantiateScriptingWrapperForClassID(int32_t classID);
// ScriptingObjectNew of the class; null for null.
ScriptingObjectPtr InstantiateScriptingClass(ScriptingClassPtr klass);
// Null for 0; otherwise the wrapper of the object (loaded when necessary).
ScriptingObjectPtr InstanceIDToScriptingObject(int32_t instanceID);

// Reading script data: with transfer flag kTransferResolveImmediately the
// reader runs on a loading thread (attached to the runtime) and references
// resolve without starting loads: the object in memory, an already read
// one, else the persistent manager's unread object made for the ID.
ScriptingObjectPtr ScriptingWrapperForInstanceID(int32_t instanceID, uint32_t transferFlags);

// The wrapper of a native record that is not an engine object (an animation
// state, a style, a web request), kept through the record's handle slot:
// the slot's live target, else a new object of the class whose first field
// points to the record, pinned in the slot. Null for a null record.
ScriptingObjectPtr GetOrCreatePointerWrapper(void* record, ScriptingGCHandle& handleSlot, ScriptingClassPtr klass);

// Makes the object model keep wrappers through the runtime (pinned handles,
// the wrapper fields); StartScriptingRuntime installs it, the clean-up
// removes it.
void InstallObjectScriptingBridge();
void RemoveObjectScriptingBridge();
} // namespace Nuvra
