/*
 * Samples one gradient noise at rising frequencies and adds the octaves in three ways. New fixes
 * the octave count and fills the weight table that the sums read. The sums work on their own
 * copies of the coordinates and change no member, so calls do not affect each other.
 */
#include "Game/World/Noise/MultifractalNoise.h"

#include "Game/World/Noise/GradientNoise.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Game
{
MultifractalNoise* MultifractalNoise::New(float H, float lacunarity, float octaves)
{
    return New(H, lacunarity, octaves, nullptr);
}

MultifractalNoise* MultifractalNoise::New(float H, float lacunarity, float octaves, GradientNoise* noise)
{
    // A count below one would leave no weight for the remainder octave to
    // read (and a negative one no array at all).
    if (!(octaves >= kMinOctaves))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(kFewOctavesError));
        octaves = kMinOctaves;
    }
    MultifractalNoise* sum = Nuvra::Vorpex::New<MultifractalNoise>();
    sum->lacunarity = lacunarity;
    sum->octaves = octaves;
    // For 8.36 octaves this is 8, with nine weights: indices 0 to 7 for the whole octaves and 8
    // for the remainder, which counts 0.36.
    sum->intOctaves = static_cast<int32_t>(octaves);
    sum->exponents = Nuvra::Vorpex::NewArray<float>(sum->intOctaves + 1);
    // The same weight for every octave: lacunarity^-H, not lacunarity^-iH.
    const float weight = NuvraEngine::Mathf::Pow(lacunarity, -H);
    // With lacunarity 2 and H 1 each entry is 0.5.
    for (int32_t i = 0; i <= sum->intOctaves; ++i)
        (*sum->exponents)[i] = weight;
    sum->noise = noise != nullptr ? noise : GradientNoise::New();
    return sum;
}

float MultifractalNoise::HybridMultifractal(float x, float y, float offset) const
{
    const float* w = exponents->GetData();
    float result = (noise->Noise2(x, y) + offset) * w[0];
    // The running weight damps later octaves where the sum so far is low. With weights of 0.5 and
    // noise plus offset at 0.8, the first octave gives 0.4 and the second adds 0.4 * 0.4 = 0.16.
    float weight = result;
    x *= lacunarity;
    y *= lacunarity;
    for (int32_t i = 1; i < intOctaves; ++i)
    {
        // Capped from above only; a negative weight passes through and flips the sign of the next
        // contribution.
        weight = std::min(weight, 1.0f);
        const float signal = (noise->Noise2(x, y) + offset) * w[i];
        result += weight * signal;
        weight *= signal;
        x *= lacunarity;
        y *= lacunarity;
    }
    // The coordinates have been scaled intOctaves times by now, so this samples the next
    // frequency. It takes neither the offset nor the running weight, and adds nothing for a whole
    // octave count.
    result += (octaves - static_cast<float>(intOctaves)) * noise->Noise2(x, y) * w[intOctaves];
    return result;
}

float MultifractalNoise::RidgedMultifractal(float x, float y, float offset, float gain) const
{
    const float* w = exponents->GetData();
    // Folding at zero makes the crest where the noise crosses zero, and squaring sharpens it.
    float signal = offset - std::fabs(noise->Noise2(x, y));
    signal *= signal;
    float result = signal;
    for (int32_t i = 1; i < intOctaves; ++i)
    {
        // The previous octave decides how much detail this one adds: a signal of 0.25 with gain 2
        // gives 0.5. The first octave takes no table weight, and the fractional octave is not
        // used.
        const float weight = std::clamp(signal * gain, 0.0f, 1.0f);
        x *= lacunarity;
        y *= lacunarity;
        signal = offset - std::fabs(noise->Noise2(x, y));
        signal *= signal;
        signal *= weight;
        result += signal * w[i];
    }
    return result;
}

float MultifractalNoise::BrownianMotion(float x, float y) const
{
    const float* w = exponents->GetData();
    float value = 0.0f;
    for (int32_t i = 0; i < intOctaves; ++i)
    {
        value += noise->Noise2(x, y) * w[i];
        x *= lacunarity;
        y *= lacunarity;
    }
    // As in the hybrid sum, the loop has left the coordinates at the remainder octave's frequency.
    value += (octaves - static_cast<float>(intOctaves)) * noise->Noise2(x, y) * w[intOctaves];
    return value;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MultifractalNoise, "Game", "MultifractalNoise", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(noise, kFieldPrivate)
    VORPEX_FIELD(exponents, kFieldPrivate)
    VORPEX_FIELD(intOctaves, kFieldPrivate)
    VORPEX_FIELD(octaves, kFieldPrivate)
    VORPEX_FIELD(lacunarity, kFieldPrivate)
VORPEX_END_CLASS()
