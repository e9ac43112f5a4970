#pragma once
// ParticleSystemSettings: a system's main settings (cycle, speed, seed,
// playback flags, simulation space and scaling mode), validated after every
// transfer.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/XorshiftRandom.h"

#include <cstdint>

namespace Nuvra
{
enum ParticleScalingMode : int32_t
{
    kScalingHierarchy = 0,
    kScalingLocal = 1,
    kScalingShape = 2,
};

struct ParticleSystemSettings
{
    static constexpr float kMinLength = 0.1f;
    static constexpr float kMaxLength = 100000.0f;

    ParticleSystemSettings() { startDelay.SetScalar(0.0f); }

    // lengthInSec into [0.1, 100000]; a negative start delay or speed to 0.
    void Validate();

    MinMaxCurve startDelay;
    float lengthInSec = 5.0f;
    float speed = 1.0f;
    uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true;
    int32_t scalingMode = kScalingLocal;
};

// Seeds a module's generator from the system's seed; 0 takes the next
// automatic seed, so each module of an unseeded system draws its own.
inline void SeedModuleRandom(XorshiftRandom& random, const ParticleSystemSettings& settings)
{
    random.SetSeed(ResolveParticleSeed(settings.randomSeed));
}
} // namespace Nuvra
