#pragma once
// Per-object event callbacks: a renderer reports becoming visible or
// invisible, the animator reports releasing its bindings, and destruction
// reports that the object goes. Whoever holds a raw pointer to an object
// registers here to hear when it is destroyed.
//
//   void OnTargetEvent(void* userData, Object* object, ObjectEventKind kind);
//   AddObjectEventCallback(target, &OnTargetEvent, this);
//   ...
//   RemoveObjectEventCallback(target, &OnTargetEvent, this);
//
// Callbacks run newest registration first. A callback may remove any
// registration of the object being invoked, its own or another's, and may
// add new ones (they are not called in the running pass). It may also
// destroy the object: every registration then hears of it once, and the
// walks still running on the object stop after that call. Events of other
// kinds nested deeper than 64 walks are dropped (with one error); the
// destroyed notice never is. Main thread only; nodes come from the
// "EventManager" pool.

#include "Runtime/Objects/Object.h"

namespace Nuvra
{
using ObjectEventCallback = void (*)(void* userData, Object* object, ObjectEventKind kind);

void AddObjectEventCallback(Object* object, ObjectEventCallback callback, void* userData);
// Unlinks the first registration with that callback and user data; nothing when absent.
void RemoveObjectEventCallback(Object* object, ObjectEventCallback callback, void* userData);
bool HasObjectEventCallback(const Object* object, ObjectEventCallback callback, void* userData);
// Calls every registration's callback, newest first.
void InvokeObjectEvent(Object* object, ObjectEventKind kind);

// Destruction's step: calls every callback with kObjectEventDestroyed, then
// returns every node to the pool and empties the list.
void InvokeDestroyedEventAndReleaseCallbacks(Object* object);
} // namespace Nuvra
