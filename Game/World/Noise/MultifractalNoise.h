#pragma once
// MultifractalNoise: sums of octaves of two-dimensional gradient noise,
// each octave at `lacunarity` times the previous frequency: the hybrid
// multifractal, the ridged multifractal and fractional Brownian motion.
// The fractional part of `octaves` weights one remainder octave (the hybrid
// sum and the Brownian motion); every octave's weight is lacunarity^-H.
//
//   MultifractalNoise* terrain = MultifractalNoise::New(1.27f, 2.04f, 8.36f);
//   float h = terrain->HybridMultifractal(x, y, 0.58f);
//
// The sums allocate nothing.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
class GradientNoise;

class MultifractalNoise : public System::Object
{
    VORPEX_CLASS(MultifractalNoise, System::Object)
public:
    // The remainder octave reads the weight at index int(octaves), so the
    // count is at least this.
    static constexpr float kMinOctaves = 1.0f;
    static constexpr const char* kFewOctavesError = "Multifractal noise needs at least one octave; 1 is used";

    // With a new gradient noise.
    static MultifractalNoise* New(float H, float lacunarity, float octaves);
    // With the given noise, or a new one when it is null. An octave count
    // below 1 (or not a number) logs an error and counts 1.
    static MultifractalNoise* New(float H, float lacunarity, float octaves, GradientNoise* noise);

    float HybridMultifractal(float x, float y, float offset) const;
    float RidgedMultifractal(float x, float y, float offset, float gain) const;
    float BrownianMotion(float x, float y) const;

    GradientNoise* noise;
    System::ArrayOf<float>* exponents;
    int32_t intOctaves;
    float octaves;
    float lacunarity;
};
} // namespace Game
