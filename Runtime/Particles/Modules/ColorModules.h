#pragma once
// ColorModule and ColorBySpeedModule: tint the drawn colour by a gradient
// over the particle's normalised age or its speed remapped from `range`.
// They never change the stored particles.

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleSystemModule.h"

namespace Nuvra
{
class ColorModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "ColorModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    MinMaxGradient gradient;
};

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "ColorBySpeedModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // range.x becomes min(x, y − 0.001).
    void Validate();

    MinMaxGradient gradient;
    Vector2f range{0.0f, 1.0f};
};
} // namespace Nuvra
