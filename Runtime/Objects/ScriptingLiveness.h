#pragma once
// ScriptingLiveness: what unused-asset collection asks of the scripting
// runtime: a reachability walk over the managed heap that reports every
// managed engine object still referenced (from statics or from given
// managed objects), the native instance ID such an object carries, and the
// managed side of a script component (its instance, its running
// coroutines, its teardown before it is unloaded). A null implementation is
// installed by default: it finds nothing alive and a script component has
// no managed side. The scripting runtime installs the real one, tests a fake.
//
//   ScriptingLiveness* previous = SetScriptingLiveness(&fake);
//   ScriptingLivenessState* walk = GetScriptingLiveness().ScriptingLivenessBegin(count, &OnAlive,
//   &collector); GetScriptingLiveness().ScriptingLivenessFromStatics(walk);   // OnAlive gets the batches
//   GetScriptingLiveness().ScriptingLivenessEnd(walk);
//   SetScriptingLiveness(previous);
//
// Main thread only; a walk runs between its Begin and its End.

#include "Runtime/Objects/ObjectScriptingBridge.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class Object;

// The runtime's state of one walk (opaque here).
struct ScriptingLivenessState;

class ScriptingLiveness
{
public:
    // Receives a batch of managed engine objects the walk found alive.
    using AliveObjectsCallback = void (*)(ScriptingObjectPtr* objects, size_t count, void* userData);
    // Receives one managed object belonging to a script component.
    using ManagedObjectVisitor = void (*)(ScriptingObjectPtr object, void* userData);

    virtual ~ScriptingLiveness() = default;

    // Starts a walk that may report up to maximumObjectCount objects; every
    // batch found alive goes to callback with userData. Null: no walk.
    virtual ScriptingLivenessState* ScriptingLivenessBegin(size_t maximumObjectCount,
                                                           AliveObjectsCallback callback, void* userData) = 0;
    // Reports what the managed statics reach.
    virtual void ScriptingLivenessFromStatics(ScriptingLivenessState* state) = 0;
    // Reports what the managed object reaches (the object itself included).
    virtual void ScriptingLivenessFromRoot(ScriptingObjectPtr root, ScriptingLivenessState* state) = 0;
    virtual void ScriptingLivenessEnd(ScriptingLivenessState* state) = 0;

    // The native instance ID stored in a managed engine object; 0 for null.
    virtual int32_t GetManagedInstanceID(ScriptingObjectPtr object) = 0;
    // A script component's managed instance; null when it has none.
    virtual ScriptingObjectPtr GetScriptInstance(const Object& scriptComponent) = 0;
    // Visits the managed object of each of the script component's running coroutines.
    virtual void VisitCoroutineObjects(const Object& scriptComponent, ManagedObjectVisitor visitor,
                                       void* userData) = 0;
    // Runs the script-side teardown of the component's managed instance
    // before the component is unloaded.
    virtual void TeardownBeforeUnload(Object& scriptComponent) = 0;
};

// The installed implementation; never null.
ScriptingLiveness& GetScriptingLiveness();
// Installs an implementation (null: the null implementation); returns the one it replaces.
ScriptingLiveness* SetScriptingLiveness(ScriptingLiveness* implementation);
} // namespace Nuvra
