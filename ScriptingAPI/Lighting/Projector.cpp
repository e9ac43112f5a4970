/*
 * Hands the receiver and the new value to the native projector through one macro shared by the
 * five setters, and keeps no managed copy of what was set.
 */
#include "ScriptingAPI/Lighting/Projector.h"

#include "Platform/Vorpex/InternalCallSlot.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
} // namespace

// #Name supplies the end of the lookup string, so set_farClipPlane invokes
// "NuvraEngine.Projector::set_farClipPlane". The macro passes this first, which is why Signature
// has to start with Projector*.
#define NUVRA_PROJECTOR_CALL(Name, Signature, ...)                                                              \
    InstanceInternalCall<"NuvraEngine.Projector::" #Name, Signature>::Invoke(this __VA_OPT__(, ) __VA_ARGS__)

void Projector::set_nearClipPlane(float value) { NUVRA_PROJECTOR_CALL(set_nearClipPlane, void(Projector*, float), value); }
void Projector::set_farClipPlane(float value) { NUVRA_PROJECTOR_CALL(set_farClipPlane, void(Projector*, float), value); }
void Projector::set_fieldOfView(float value) { NUVRA_PROJECTOR_CALL(set_fieldOfView, void(Projector*, float), value); }
void Projector::set_aspectRatio(float value) { NUVRA_PROJECTOR_CALL(set_aspectRatio, void(Projector*, float), value); }
void Projector::set_ignoreLayers(int32_t value)
{
    NUVRA_PROJECTOR_CALL(set_ignoreLayers, void(Projector*, int32_t), value);
}

#undef NUVRA_PROJECTOR_CALL

VORPEX_BEGIN_CLASS(Projector, "NuvraEngine", "Projector", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()
} // namespace NuvraEngine
