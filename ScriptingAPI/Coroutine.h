#pragma once
// The values a coroutine yields to say what it waits for, and the handle of
// a running coroutine:
//
//   co_yield nullptr;                                  // the next frame, after the update behaviours
//   co_yield WaitForSeconds::New(0.5f);                // half a second (frame time), at least one frame
//   co_yield Vorpex::New<WaitForFixedUpdate>();        // the next fixed step
//   co_yield Vorpex::New<WaitForEndOfFrame>();         // the end of this frame
//   co_yield StartCoroutine(Reload());                 // until that coroutine ends
//
// The engine recognises them by class (derived classes count). Coroutine
// holds the engine's record; the engine makes handles without running a
// constructor and its finaliser gives the record back (ReleaseCoroutine).
// HandleReference compares objects that wrap a native handle by that handle.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"

#include <cstdint>

namespace NuvraEngine
{
class CoroutineWait : public System::Object
{
    VORPEX_CLASS(CoroutineWait, System::Object)
};
VORPEX_MANAGED_NAME(CoroutineWait, "NuvraEngine.CoroutineWait")

class WaitForEndOfFrame : public CoroutineWait
{
    VORPEX_CLASS(WaitForEndOfFrame, CoroutineWait)
};
VORPEX_MANAGED_NAME(WaitForEndOfFrame, "NuvraEngine.WaitForEndOfFrame")

class WaitForFixedUpdate : public CoroutineWait
{
    VORPEX_CLASS(WaitForFixedUpdate, CoroutineWait)
};
VORPEX_MANAGED_NAME(WaitForFixedUpdate, "NuvraEngine.WaitForFixedUpdate")

class WaitForSeconds : public CoroutineWait
{
    VORPEX_CLASS(WaitForSeconds, CoroutineWait)
    // Allocates and runs the constructor: the seconds are kept unchanged.
    static WaitForSeconds* New(float seconds);
    void Construct(float seconds);

    float m_DelaySeconds;
};
VORPEX_MANAGED_NAME(WaitForSeconds, "NuvraEngine.WaitForSeconds")

class Coroutine : public CoroutineWait
{
    VORPEX_CLASS(Coroutine, CoroutineWait)
    // Gives the engine's record back; the root finaliser has nothing to do.
    void Finalize();
    void ReleaseCoroutine();

    void* m_NativeHandle;
};
VORPEX_MANAGED_NAME(Coroutine, "NuvraEngine.Coroutine")

class HandleReference : public System::Object
{
    VORPEX_CLASS(HandleReference, System::Object)
    static bool op_Equality(HandleReference* x, HandleReference* y);
    static bool op_Inequality(HandleReference* x, HandleReference* y) { return !op_Equality(x, y); }
    bool Equals(System::Object* other);
    int32_t GetHashCode();

    void* m_NativeHandle;
};
VORPEX_MANAGED_NAME(HandleReference, "NuvraEngine.HandleReference")

void RegisterCoroutineClasses();
} // namespace NuvraEngine
