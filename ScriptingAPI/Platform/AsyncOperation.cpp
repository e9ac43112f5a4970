/*
 * Gives scripts a handle on an engine-side asynchronous operation by forwarding each property to
 * an internal call with the object as receiver. No progress or settings are cached here, so every
 * read asks the engine again. The engine side is released through InternalDestroy, which Finalize
 * calls.
 */
#include "ScriptingAPI/Platform/AsyncOperation.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InstanceInternalCall;

bool AsyncOperation::get_isDone()
{
    return InstanceInternalCall<"NuvraEngine.AsyncOperation::get_isDone", bool(AsyncOperation*)>::Invoke(this);
}

float AsyncOperation::get_progress()
{
    return InstanceInternalCall<"NuvraEngine.AsyncOperation::get_progress", float(AsyncOperation*)>::Invoke(this);
}

int32_t AsyncOperation::get_priority()
{
    return InstanceInternalCall<"NuvraEngine.AsyncOperation::get_priority", int32_t(AsyncOperation*)>::Invoke(this);
}

// The value goes on unchanged, with no range check on this side; get_priority reads back what the
// engine holds, not a local copy.
void AsyncOperation::set_priority(int32_t value)
{
    InstanceInternalCall<"NuvraEngine.AsyncOperation::set_priority", void(AsyncOperation*, int32_t)>::Invoke(this,
                                                                                                           value);
}

bool AsyncOperation::get_allowSceneActivation()
{
    return InstanceInternalCall<"NuvraEngine.AsyncOperation::get_allowSceneActivation",
                                bool(AsyncOperation*)>::Invoke(this);
}

void AsyncOperation::set_allowSceneActivation(bool value)
{
    InstanceInternalCall<"NuvraEngine.AsyncOperation::set_allowSceneActivation", void(AsyncOperation*, bool)>::Invoke(
        this, value);
}

void AsyncOperation::InternalDestroy()
{
    InstanceInternalCall<"NuvraEngine.AsyncOperation::InternalDestroy", void(AsyncOperation*)>::Invoke(this);
}

// Ties the engine-side release to the end of the script object's life, so scripts need not call it
// themselves.
void AsyncOperation::Finalize()
{
    // The root finaliser has nothing to do, so an exception from the release
    // may leave at once: the base has already "run".
    InternalDestroy();
}

// The handle is marked as not serialized because a native handle means nothing outside the running
// process. InternalDestroy uses the longer macro form so that it can be registered as private.
VORPEX_BEGIN_CLASS(AsyncOperation, "NuvraEngine", "AsyncOperation", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_isDone)
    VORPEX_METHOD(get_progress)
    VORPEX_METHOD(get_priority)
    VORPEX_METHOD(set_priority)
    VORPEX_METHOD(get_allowSceneActivation)
    VORPEX_METHOD(set_allowSceneActivation)
    VORPEX_METHOD_EX("InternalDestroy", &Self::InternalDestroy, kMethodPrivate)
VORPEX_END_CLASS()
} // namespace NuvraEngine
