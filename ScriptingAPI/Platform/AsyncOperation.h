#pragma once
// NuvraEngine.AsyncOperation: the managed face of a long-running engine
// operation (a scene load, later resource and bundle loads). Scripts poll
// it, change its priority, hold back scene activation, or yield it from a
// coroutine to wait for it:
//
//   AsyncOperation* load = SceneManager::LoadSceneAsync(NewString("Forest"));
//   co_yield load;                     // resumes once the load has completed
//
// The engine makes every instance without running a constructor and puts
// its operation in m_NativeHandle, holding one reference for the object;
// the finaliser gives that reference back (InternalDestroy). A handle of 0
// makes every member raise NullReferenceException "GetRef".

#include "ScriptingAPI/Coroutine.h"

#include <cstdint>

namespace NuvraEngine
{
class AsyncOperation : public CoroutineWait
{
    VORPEX_CLASS(AsyncOperation, CoroutineWait)

    bool get_isDone();
    float get_progress();
    int32_t get_priority();
    // A negative priority is logged and replaced by 0.
    void set_priority(int32_t value);
    bool get_allowSceneActivation();
    void set_allowSceneActivation(bool value);

    // Drops the object's reference on the engine's operation; the handle stays.
    void InternalDestroy();
    // InternalDestroy; what it raises leaves after the (empty) base finaliser.
    void Finalize();

    void* m_NativeHandle;
};
VORPEX_MANAGED_NAME(AsyncOperation, "NuvraEngine.AsyncOperation")
} // namespace NuvraEngine
