#pragma once
// MinMaxGradient: the colour value of a particle setting: a colour, a
// gradient, or a random blend between two colours or two gradients. The
// colour modules bake the gradients once per pass and read the tables per
// particle.
//
//   MinMaxGradient colour;                       // opaque white, mode 0
//   colour.maxColor = ColorRGBA32(255, 0, 0, 255);
//   OptimizedGradient tables[2];
//   colour.BakeGradients(tables);                // tables[1] only in mode 3

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Gradient.h"

#include <cstdint>

namespace Nuvra
{
enum MinMaxGradientState : int16_t
{
    kMinMaxGradientColor = 0,
    kMinMaxGradientGradient = 1,
    kMinMaxGradientTwoColors = 2,
    kMinMaxGradientTwoGradients = 3,
};

// Packed colour p towards q by f/256 (f in 0..256), per channel, as the
// gradients blend their keys.
uint32_t LerpPacked(uint32_t p, uint32_t q, uint32_t f);

struct MinMaxGradient
{
    static constexpr const char* kTypeName = "MinMaxGradient";

    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA32 minColor{255, 255, 255, 255};
    ColorRGBA32 maxColor{255, 255, 255, 255};
    int16_t minMaxState = kMinMaxGradientColor;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // maxGradient into tables[0]; minGradient into tables[1] in mode 3 only.
    void BakeGradients(OptimizedGradient tables[2]) const;
    // The colour at time t (0..1) with an 8-bit random weight w, in the
    // integer arithmetic new particles and the colour modules share.
    ColorRGBA32 EvaluateColor32(float t, uint32_t w) const;
};
} // namespace Nuvra
