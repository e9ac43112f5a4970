#pragma once
// RotationModule and RotationBySpeedModule: angular velocity over the
// particle's normalised age or its speed remapped from `range`, about Z, or
// about X, Y and Z with separateAxes.

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

#include <cstddef>

namespace Nuvra
{
class ParticleStorage;
struct ParticleSystemSettings;
struct ParticleUpdateState;

class RotationModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "RotationModule";

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Adds the angular velocity over age to [first, end); p is the initial
    // module's randomizeRotationDirection (the spin takes the sign of the
    // start rotation).
    void Update(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                ParticleStorage& particles, size_t first, size_t end, float p);
    // Closed form: adds to every particle's rotation the integral of its
    // angular velocity over the part of its life already lived.
    void StartParticles(const ParticleUpdateState& state, ParticleStorage& particles, float p);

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
    // Adds the angular velocity by speed to [first, end).
    void Update(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                ParticleStorage& particles, size_t first, size_t end, float p);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve curve;
    bool separateAxes = false;
    Vector2f range{0.0f, 1.0f};
};
} // namespace Nuvra
