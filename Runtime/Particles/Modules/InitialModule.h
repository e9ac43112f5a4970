#pragma once
// InitialModule: the values every new particle starts with (lifetime,
// speed, colour, size, rotation and its sign), the gravity modifier and the
// particle cap. Always enabled: every transfer forces "enabled" back on.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/XorshiftRandom.h"

#include <cstdint>

namespace Nuvra
{
struct ParticleSystemSettings;

class InitialModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "InitialModule";
    static constexpr float kMinStartLifetime = 0.05f;
    static constexpr float kMaxStartLifetime = 100000.0f;

    InitialModule();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void Validate();
    // Seeds the generator from the system's seed (automatic for 0).
    void ResetRandom(const ParticleSystemSettings& settings);

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotationX;
    MinMaxCurve startRotationY;
    MinMaxCurve startRotation;
    float randomizeRotationDirection = 0.0f;
    float gravityModifier = 0.0f;
    float inheritVelocity = 0.0f; // read from version-1 data only
    int32_t maxNumParticles = 1000;
    bool rotation3D = false;
    XorshiftRandom random; // not stored
};
} // namespace Nuvra
