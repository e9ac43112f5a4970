// Native bodies of NuvraEngine.Projector. Each fetches the native
// projector first: a null or destroyed receiver raises
// NullReferenceException with an empty message before anything runs. The
// frustum setters repair a degenerate frustum right away, so scripts read
// back what the projector draws with.

#include "Runtime/Lighting/Bindings/LightingBindings.h"
#include "Runtime/Lighting/Projector.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Lighting/Projector.h"

namespace Nuvra
{
namespace
{
using ManagedProjector = NuvraEngine::Projector;

Projector& Native(ManagedProjector* self)
{
    return NativeReceiver<Projector>(self);
}

template <void (Projector::*Setter)(float)> void SetAndRepair(ManagedProjector* self, float value)
{
    Projector& projector = Native(self);
    (projector.*Setter)(value);
    projector.CheckConsistency();
}

void Projector_set_ignoreLayers(ManagedProjector* self, int32_t value)
{
    Native(self).SetIgnoreLayers(static_cast<uint32_t>(value));
}
} // namespace

void RegisterProjectorBindings()
{
    RegisterInternalCall("NuvraEngine.Projector::set_nearClipPlane", &SetAndRepair<&Projector::SetNearClipPlane>);
    RegisterInternalCall("NuvraEngine.Projector::set_farClipPlane", &SetAndRepair<&Projector::SetFarClipPlane>);
    RegisterInternalCall("NuvraEngine.Projector::set_fieldOfView", &SetAndRepair<&Projector::SetFieldOfView>);
    RegisterInternalCall("NuvraEngine.Projector::set_aspectRatio", &SetAndRepair<&Projector::SetAspectRatio>);
    RegisterInternalCall("NuvraEngine.Projector::set_ignoreLayers", &Projector_set_ignoreLayers);
}
} // namespace Nuvra
