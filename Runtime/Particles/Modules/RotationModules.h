#pragma once
// RotationModule and RotationBySpeedModule: angular velocity over the
// particle's normalised age or its speed remapped from `range`, about Z, or
// about X, Y and Z with separateAxes.

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

namespace Nuvra
{
class RotationModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "RotationModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve curve;
    bool separateAxes = false;
};

class RotationBySpeedModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "RotationBySpeedModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // range.y becomes max(y, x + 0.001).
    void Validate();

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve curve;
    bool separateAxes = false;
    Vector2f range{0.0f, 1.0f};
};
} // namespace Nuvra
