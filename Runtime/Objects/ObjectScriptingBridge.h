#pragma once
// ObjectScriptingBridge: what the object model asks of the scripting side:
// pinned handles on an object's managed wrapper, the two wrapper fields the
// native side keeps in step (its instance ID and its native pointer), the
// execution order of a script component's script for the loaded-object
// queue, and the managed re-application of rectangle-transform properties
// that scripts drive. A null implementation is installed by default; the
// scripting bridge installs the real one, tests a fake.
//
//   ObjectScriptingBridge* previous = SetObjectScriptingBridge(&fake);
//   ...
//   SetObjectScriptingBridge(previous);
//
// Main thread only.

#include "Runtime/Core/Utilities/EngineString.h"
#include <cstdint>

namespace System
{
class Object;
}

namespace Nuvra
{
class Object;

// The managed runtime's handle types, named as the scripting services name them.
using ScriptingObjectPtr = System::Object*;
using ScriptingGCHandle = uint32_t;

class ObjectScriptingBridge
{
public:
    virtual ~ObjectScriptingBridge() = default;

    virtual ScriptingGCHandle NewPinnedHandle(ScriptingObjectPtr wrapper) = 0;
    virtual void FreeHandle(ScriptingGCHandle handle) = 0;
    // The instance ID the wrapper reports to managed code.
    virtual void SetWrapperInstanceID(ScriptingObjectPtr wrapper, int32_t instanceID) = 0;
    // The native object the wrapper points at (null once it is gone).
    virtual void SetWrapperCachedPtr(ScriptingObjectPtr wrapper, Object* object) = 0;

    // The instance ID of the script a script component references (0: none).
    virtual int32_t GetScriptInstanceID(const Object& scriptComponent) = 0;
    // The execution order of a script (0 when it has none).
    virtual int32_t GetScriptExecutionOrder(const Object& script) = 0;

    // Has the managed side re-apply the properties scripts drive on a
    // rectangle transform (the managed class's static method, given the
    // transform's wrapper); nothing when that method does not exist.
    virtual void SendReapplyDrivenProperties(Object& rectTransform) = 0;

    // A camera's managed event (0 before culling, 1 before rendering, 2
    // after rendering) through the managed camera class's static method,
    // given the camera's wrapper; nothing while that method does not exist.
    virtual void FireCameraEvent(Object& camera, int32_t event) {}

    // A script component produced from a file, before its data is read:
    // stores the script's ID in it and builds its script instance with the
    // class of script (none when script is null). Never loads the script.
    // Without a scripting bridge: nothing.
    virtual void SetupLoadedScriptComponent(Object& scriptComponent, int32_t scriptInstanceID, Object* script) {}
    // The full class name of a script in memory (namespace, a dot, the class
    // name); empty without a scripting bridge or for another object.
    virtual EngineString GetScriptFullClassName(const Object& script) { return EngineString(); }
};

// The installed bridge; never null.
ObjectScriptingBridge& GetObjectScriptingBridge();
// Installs a bridge (null: the null implementation); returns the one it replaces.
ObjectScriptingBridge* SetObjectScriptingBridge(ObjectScriptingBridge* bridge);
} // namespace Nuvra
