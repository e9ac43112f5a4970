#pragma once
// The Projector component as scripts see it: its frustum (near and far
// planes, field of view, aspect) and the layers it ignores, each an
// internal call on the native projector, which repairs a degenerate
// frustum after every frustum setter.
//
//   Projector* blob = gameObject->GetComponent<Projector>();
//   blob->set_farClipPlane(4.0f);
//
// A destroyed receiver raises NullReferenceException with an empty message.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Projector : public Behaviour
{
    VORPEX_CLASS(Projector, Behaviour)

    void set_nearClipPlane(float value);
    void set_farClipPlane(float value);
    void set_fieldOfView(float value);
    void set_aspectRatio(float value);
    void set_ignoreLayers(int32_t value);
};
VORPEX_MANAGED_NAME(Projector, "NuvraEngine.Projector")
} // namespace NuvraEngine
