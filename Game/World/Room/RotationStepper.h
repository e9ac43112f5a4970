#pragma once
// RotationStepper: turns its object to its start rotation combined with a
// whole number of degrees about the up axis, and scales it to an aspect
// ratio (the longer side 1, the shorter the ratio).

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <cstdint>

namespace Game
{
class RotationStepper : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RotationStepper, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void SetStep(int32_t degrees);
    void SetAspect(float width, float height);

    NuvraEngine::Quaternion startRotation;
};
} // namespace Game
