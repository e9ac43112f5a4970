/*
 * Relays batches of state-change records to a script callback, one invocation per record, and ties
 * the group's lifetime to a native handle. SendEvents is the entry for the engine; Dispose and the
 * finaliser's report are forwarded to internal calls.
 */
#include "ScriptingAPI/Graphics/CullingGroup.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InstanceInternalCall;

// SendEvents indexes the incoming block as an array of this struct, so record 2 must start at byte
// 16. Another size would misread every record after the first.
static_assert(sizeof(CullingGroupEvent) == 8);

void CullingGroup::SendEvents(CullingGroup* group, const CullingGroupEvent* events, int32_t count)
{
    if (group == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    // No subscriber at entry, or an empty batch, ends quietly.
    if (group->onStateChanged == nullptr || count <= 0)
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        // A callback may clear the field: the next record then meets null.
        StateChangedCallback* callback = group->onStateChanged;
        // Unlike the check at entry, this one raises. With three records and a callback that
        // clears the field on the first, the second and third are not delivered.
        if (callback == nullptr)
            Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
        // The copy gives DynamicInvoke a writable address and keeps the callback away from the
        // const input.
        CullingGroupEvent record = events[i];
        void* arguments[] = {&record};
        callback->DynamicInvoke(arguments);
    }
}

// Frees nothing itself: a handle still set at finalisation is only reported through
// FinalizerFailure.
void CullingGroup::Finalize()
{
    if (m_NativeHandle != nullptr)
        FinalizerFailure();
}

void CullingGroup::Dispose()
{
    InstanceInternalCall<"NuvraEngine.CullingGroup::Dispose", void(CullingGroup*)>::Invoke(this);
}

void CullingGroup::FinalizerFailure()
{
    InstanceInternalCall<"NuvraEngine.CullingGroup::FinalizerFailure", void(CullingGroup*)>::Invoke(this);
}

VORPEX_BEGIN_VALUE_TYPE(CullingGroupEvent, "NuvraEngine", "CullingGroupEvent", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Index, kFieldPrivate)
    VORPEX_FIELD(m_PrevState, kFieldPrivate)
    VORPEX_FIELD(m_ThisState, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(CullingGroup::StateChangedCallback, "", "StateChangedCallback", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_DECLARED_IN(CullingGroup)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(CullingGroup, "NuvraEngine", "CullingGroup", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(onStateChanged, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Dispose)
    // The engine's record of common classes finds the event entry by name.
    VORPEX_METHOD_EX("SendEvents", &Self::SendEvents, kMethodPrivate | kMethodStatic)
VORPEX_END_CLASS()

void RegisterCullingGroupApiClasses()
{
    // The event struct and the nested delegate are registered along with the group, since
    // SendEvents hands one to the other.
    CullingGroupEvent::VorpexClass();
    CullingGroup::StateChangedCallback::VorpexClass();
    CullingGroup::VorpexClass();
}
} // namespace NuvraEngine
