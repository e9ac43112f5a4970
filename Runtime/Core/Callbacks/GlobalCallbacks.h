#pragma once
// GlobalCallbacks: the one process-wide record of 42 callback arrays through
// which modules hook engine events. A module registers in the array of the
// event it cares about; the event's owner runs the array.
//
//   GetGlobalCallbacks().m_PauseStateChanged.Register(&OnPauseChanged);
//   GetGlobalCallbacks().m_PauseStateChanged.Invoke(true);    // by the owner
//
// The arrays and the points at which they run are listed in
// GlobalCallbacks.def. Every array is a main-thread CallbackArray except
// array 39 (m_LogMessage): every thread that logs runs it, so it is a
// ConcurrentCallbackArray. After those come the eleven per-renderer-type
// arrays culling runs, and the after-culling array. The record is
// constant-initialised.

#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Callbacks/ConcurrentCallbackArray.h"
#include "Runtime/Core/Logging/LogAssert.h"

#include <cstdint>

namespace Nuvra
{
class BaseRenderer;
class Camera;
class GenericSlowGarbageCollector;
class LoadedObjectQueue;
class RuntimeScene;
struct CullResults;

// Renderer type indices with a callback array of their own.
constexpr int kRendererTypeCallbackCount = 11;

struct GlobalCallbacks
{
#define NUVRA_GLOBAL_CALLBACK(index, type, name) type name;
#include "Runtime/Core/Callbacks/GlobalCallbacks.def"
#undef NUVRA_GLOBAL_CALLBACK
    // Besides the event arrays, one per renderer type (0-10): after each
    // cull, a type's callbacks are called with the visible renderers of
    // that type, their count and the current camera (null when none).
    CallbackArray<void(BaseRenderer* const* renderers, int count, Camera* camera)> m_RendererTypeCallbacks[kRendererTypeCallbackCount];
    // And the after-culling array: once a camera's cull has its visible
    // indices (before any script message), each callback gets the results,
    // their parameters included.
    CallbackArray<void(CullResults& results)> m_AfterCulling;
};

constexpr int kGlobalCallbackArrayCount = 42;

GlobalCallbacks& GetGlobalCallbacks();
} // namespace Nuvra
