// Native bodies of NuvraEngine.CullingGroup: its two releasing calls. The
// handle field holds the engine's culling group; both calls leave it null.
// The finaliser's form reports the missing Dispose and then frees the group
// too, so the culling system never calls a group whose managed side is gone
// (finalisers run on the main thread, between frames).

#include "Runtime/Camera/CullingGroup.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Platform/Vorpex/GCHandle.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Graphics/CullingGroup.h"

namespace Nuvra
{
namespace
{
using ManagedCullingGroup = NuvraEngine::CullingGroup;

CullingGroup*& HandleOf(ManagedCullingGroup* self) { return reinterpret_cast<CullingGroup*&>(self->m_NativeHandle); }

void CullingGroup_Dispose(ManagedCullingGroup* self)
{
    if (self != nullptr)
        DisposeCullingGroupHandle(HandleOf(self));
}

void CullingGroup_FinalizerFailure(ManagedCullingGroup* self)
{
    if (self != nullptr)
        CullingGroupFinalizerFailure(HandleOf(self));
}
// The engine's change reports reach the group's managed object (held by a
// handle) through its static SendEvents; what a callback raises is logged
// and ends that batch.
class ManagedCullingGroupEvents final : public CullingGroupEventSink
{
public:
    void SendEvents(CullingGroup& group, const CullingGroupEvent* events, int32_t count) override
    {
        auto* managed = static_cast<ManagedCullingGroup*>(
            Vorpex::GCHandleTarget(static_cast<uint32_t>(group.GetManagedObject())));
        static_assert(sizeof(CullingGroupEvent) == sizeof(NuvraEngine::CullingGroupEvent));
        try
        {
            ManagedCullingGroup::SendEvents(managed, reinterpret_cast<const NuvraEngine::CullingGroupEvent*>(events),
                                            count);
        }
        catch (const Vorpex::ManagedException& raised)
        {
            LogManagedException(raised.GetException(), 0, "");
        }
    }
};
} // namespace

void InstallCullingGroupEvents()
{
    static ManagedCullingGroupEvents s_Events;
    SetCullingGroupEventSink(&s_Events);
}

void RegisterCullingGroupBindings()
{
    RegisterInternalCall("NuvraEngine.CullingGroup::Dispose", &CullingGroup_Dispose);
    RegisterInternalCall("NuvraEngine.CullingGroup::FinalizerFailure", &CullingGroup_FinalizerFailure);
}
} // namespace Nuvra
