#pragma once
// NuvraEngine.CullingGroup: the managed face of an engine culling group
// (bounding spheres tested against a camera). Scripts cannot make one here;
// the class carries what the engine's change reports and the release need.
// The engine reports changes through the static SendEvents; Dispose frees
// the engine group, and the finaliser reports a group never disposed and
// frees it then (finalisers run on the main thread).
//
//   group->onStateChanged = callback;            // (CullingGroupEvent) per change
//   CullingGroup::SendEvents(group, events, 2);  // what the engine does after a cull
//   group->Dispose();

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedTypeName.h"

#include <cstdint>

namespace NuvraEngine
{
// One change of a sphere's state byte; 8 bytes, the engine's layout.
struct CullingGroupEvent
{
    VORPEX_VALUE_TYPE(CullingGroupEvent)

    int32_t m_Index;
    uint8_t m_PrevState;
    uint8_t m_ThisState;
};
VORPEX_MANAGED_NAME(CullingGroupEvent, "NuvraEngine.CullingGroupEvent")

class CullingGroup : public System::Object
{
    VORPEX_CLASS(CullingGroup, System::Object)

    // (CullingGroupEvent sphere), no result.
    class StateChangedCallback : public System::MulticastDelegate
    {
        VORPEX_CLASS(StateChangedCallback, System::MulticastDelegate)
    };

    // Called by the engine: each of count records in turn to onStateChanged,
    // read again before every call. Nothing without a callback or records;
    // a null group raises NullReferenceException.
    static void SendEvents(CullingGroup* group, const CullingGroupEvent* events, int32_t count);

    void Finalize();

    // Internal calls.
    void Dispose();
    void FinalizerFailure();

    // The engine's group, or null after release.
    void* m_NativeHandle;
    StateChangedCallback* onStateChanged;
};
VORPEX_MANAGED_NAME(CullingGroup, "NuvraEngine.CullingGroup")

void RegisterCullingGroupApiClasses();
} // namespace NuvraEngine
