// Native bodies of NuvraEngine.TrailRenderer: how long trail points live and
// the widths at both ends, stored as scripts give them. A null or destroyed
// receiver raises NullReferenceException.

#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/Meshes/Bindings/BoundObjects.h"
#include "Runtime/Meshes/TrailRenderer.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace Nuvra
{
namespace
{
using ManagedTrail = NuvraEngine::TrailRenderer;

float TrailRenderer_get_time(ManagedTrail* self) { return NativeReceiver<TrailRenderer>(self).GetTime(); }
void TrailRenderer_set_time(ManagedTrail* self, float value) { NativeReceiver<TrailRenderer>(self).SetTime(value); }
float TrailRenderer_get_startWidth(ManagedTrail* self) { return NativeReceiver<TrailRenderer>(self).GetStartWidth(); }
// The native setter takes both widths at once, so the other end is read back and passed in
// unchanged. With widths 1 and 0.5, setting the start to 2 calls SetWidths(2, 0.5).
void TrailRenderer_set_startWidth(ManagedTrail* self, float value)
{
    TrailRenderer& trail = NativeReceiver<TrailRenderer>(self);
    trail.SetWidths(value, trail.GetEndWidth());
}
float TrailRenderer_get_endWidth(ManagedTrail* self) { return NativeReceiver<TrailRenderer>(self).GetEndWidth(); }
// Mirror of the start setter: the current start width goes first and the new value second.
// Swapping the two arguments would still compile, as both are floats.
void TrailRenderer_set_endWidth(ManagedTrail* self, float value)
{
    TrailRenderer& trail = NativeReceiver<TrailRenderer>(self);
    trail.SetWidths(trail.GetStartWidth(), value);
}
} // namespace

// The bodies above sit in an unnamed namespace, so other files can reach them only through the
// pointers registered here. Each string spells the managed type and method, and nothing at compile
// time checks that it matches the function beside it.
void RegisterTrailRendererBindings()
{
    RegisterInternalCall("NuvraEngine.TrailRenderer::get_time", &TrailRenderer_get_time);
    RegisterInternalCall("NuvraEngine.TrailRenderer::set_time", &TrailRenderer_set_time);
    RegisterInternalCall("NuvraEngine.TrailRenderer::get_startWidth", &TrailRenderer_get_startWidth);
    RegisterInternalCall("NuvraEngine.TrailRenderer::set_startWidth", &TrailRenderer_set_startWidth);
    RegisterInternalCall("NuvraEngine.TrailRenderer::get_endWidth", &TrailRenderer_get_endWidth);
    RegisterInternalCall("NuvraEngine.TrailRenderer::set_endWidth", &TrailRenderer_set_endWidth);
}
} // namespace Nuvra
