#pragma once
// The liveness walk: which managed objects of one class can be reached from
// given roots and from the registered static fields. The engine's
// unused-asset collection uses it to keep assets that scripts still hold.
//
//   LivenessWalk* walk = LivenessBegin(engineObjectClass, 1000, &MarkUsed, &marks, nullptr, nullptr);
//   LivenessFromStatics(walk);
//   LivenessFromRoot(walk, scriptInstance);
//   LivenessEnd(walk);
//
// The walk follows every word of every reached block that points into the
// collected heap (conservatively, like the collector), skips blocks without
// references (strings, arrays of primitives) and does not treat GC handles as
// roots: every bound wrapper is held by one, so they would keep everything.
// Each object is reported once, in batches of at most the maximum count;
// every report of a root's (or the statics') walk is made before that call
// returns.
// Collection is held off for the walk's duration, which is what makes
// keeping the found objects in the walk's own plain memory safe.

namespace System
{
class Object;
}

namespace Nuvra::Vorpex
{
class ScriptingClass;
struct LivenessWalk;

using LivenessCallback = void (*)(System::Object** objects, int count, void* userData);
using LivenessWorldCallback = void (*)();

// filter: objects of this class or a class derived from it are reported
// (every object when null). stopWorld runs at the start, startWorld at the end.
LivenessWalk* LivenessBegin(ScriptingClass* filter, int maxObjectCount, LivenessCallback callback, void* userData,
                            LivenessWorldCallback stopWorld, LivenessWorldCallback startWorld);
void LivenessFromRoot(LivenessWalk* walk, System::Object* root);
void LivenessFromStatics(LivenessWalk* walk);
// Ends the walk and frees it.
void LivenessEnd(LivenessWalk* walk);
} // namespace Nuvra::Vorpex
