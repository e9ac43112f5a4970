#pragma once
// ColorModule and ColorBySpeedModule: tint the drawn colour by a gradient
// over the particle's normalised age or its speed remapped from `range`.
// They never change the stored particles.

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleSystemModule.h"

#include <cstddef>

namespace Nuvra
{
class ParticleStorage;
class ColorModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "ColorModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // Tints colors[i] (particle i's drawn colour) for [first, end).
    void Update(const ParticleStorage& particles, ColorRGBA32* colors, size_t first, size_t end) const;

    MinMaxGradient gradient;
};

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "ColorBySpeedModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // range.x becomes min(x, y − 0.001).
    void Validate();
    // Tints colors[i] by particle i's speed for [first, end).
    void Update(const ParticleStorage& particles, ColorRGBA32* colors, size_t first, size_t end) const;

    MinMaxGradient gradient;
    Vector2f range{0.0f, 1.0f};
};
} // namespace Nuvra
