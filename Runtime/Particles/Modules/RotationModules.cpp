/*
 * Adds spin to particles from curves read over normalised age or over speed. Both Update methods
 * pack their curves into AxisCurves and pass AddAngularVelocity a lambda that turns a particle
 * index into a curve time, so one loop serves both. StartParticles takes a separate path: it
 * changes rotation, not angular velocity, using curve integrals up to the current age. Signs and
 * weights come from each particle's stored seed, not from a running generator, so a particle draws
 * the same values in every pass.
 */
#include "Runtime/Particles/Modules/RotationModules.h"

#include "Runtime/Particles/ParticleSharedRoutines.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/XorshiftRandom.h"
#include "Runtime/Particles/MinMaxCurveIntegral.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// Turns a stored age into curve time: an age of 50 becomes 0.5.
constexpr float kAgeToUnit = 0.01f;

// The curves of the axes a pass updates: Z always, X and Y with 3D rotation
// (their own curves with separateAxes, else Z's curve for all three).
struct AxisCurves
{
    MinMaxCurve* z;
    MinMaxCurve* x;
    MinMaxCurve* y;
};

template <class TimeOf>
void AddAngularVelocity(ParticleStorage& particles, size_t first, size_t end, float p, int32_t weightOffset,
                        const AxisCurves& axes, TimeOf timeOf)
{
    if (!particles.HasAngularVelocity())
        return;
    const bool threeD = particles.Has3DRotation();
    // X and Y count only with 3D rotation, because only then are their values added.
    const bool constant = axes.z->minMaxState == kMinMaxScalar &&
                          (!threeD || (axes.x->minMaxState == kMinMaxScalar && axes.y->minMaxState == kMinMaxScalar));
    if (constant)
    {
        // Constants need neither a weight nor a time: the sign alone.
        const float z = axes.z->scalar;
        // Both callers point x and y at a curve in every case, so these reads have a target even
        // without 3D rotation.
        const float x = axes.x->scalar;
        const float y = axes.y->scalar;
        for (size_t i = first; i < end; ++i)
        {
            // With p = 0.25, a draw of 0.6 keeps the curve's sign and a draw of 0.2 reverses it.
            // All axes share the sign, so the spin reverses as a whole.
            const float sign = ParticleStreamUnit(particles.randomSeed[i], kStreamRotationSign) > p ? 1.0f : -1.0f;
            particles.angularVelocity[i] += sign * z;
            if (threeD)
            {
                particles.angularVelocityX[i] += sign * x;
                particles.angularVelocityY[i] += sign * y;
            }
        }
        return;
    }
    for (size_t i = first; i < end; ++i)
    {
        const uint32_t seed = particles.randomSeed[i];
        const float sign = ParticleStreamUnit(seed, kStreamRotationSign) > p ? 1.0f : -1.0f;
        // One weight serves all three axes, so they sit at the same place between their curves'
        // limits.
        const float w = ParticleStreamUnit(seed, weightOffset);
        const float t = timeOf(i);
        particles.angularVelocity[i] += sign * axes.z->Evaluate(t, w);
        if (threeD)
        {
            particles.angularVelocityX[i] += sign * axes.x->Evaluate(t, w);
            particles.angularVelocityY[i] += sign * axes.y->Evaluate(t, w);
        }
    }
}

} // namespace

void RotationModule::Update(const ParticleSystemSettings&, const ParticleUpdateState&, ParticleStorage& particles,
                            size_t first, size_t end, float p)
{
    const AxisCurves axes{&curve, separateAxes ? &x : &curve, separateAxes ? &y : &curve};
    const float* age = particles.age.data();
    // The stream must match the one in StartParticles, so that the rotation integrated there and
    // the spin added here use the same weight.
    AddAngularVelocity(particles, first, end, p, kStreamRotationOverLifetime, axes,
                       [age](size_t i) { return age[i] * kAgeToUnit; });
}

void RotationModule::StartParticles(const ParticleUpdateState&, ParticleStorage& particles, float p)
{
    const size_t count = particles.GetCount();
    if (count == 0)
        return;
    // Z alone without separate axes, even in 3D; each axis integrates its
    // own fast forms when it has them.
    const bool threeD = separateAxes && particles.Has3DRotation();
    const MinMaxCurveIntegral integralZ(curve, 1, curve.hasTwoSegmentForm);
    const MinMaxCurveIntegral integralX(x, 1, x.hasTwoSegmentForm);
    const MinMaxCurveIntegral integralY(y, 1, y.hasTwoSegmentForm);
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t seed = particles.randomSeed[i];
        const float sign = ParticleStreamUnit(seed, kStreamRotationSign) > p ? 1.0f : -1.0f;
        const float w = ParticleStreamUnit(seed, kStreamRotationOverLifetime);
        const float c = particles.age[i] * kAgeToUnit;
        // The integral runs over normalised age, so the lifetime scales it back to time. A
        // constant 2 at age 50 of a lifetime of 4 adds 2 * 0.5 * 4 = 4.
        const float lifetime = 1.0f / particles.invStartLifetime[i];
        particles.rotation[i] += sign * integralZ.At(c, w) * lifetime;
        if (threeD)
        {
            particles.rotationX[i] += sign * integralX.At(c, w) * lifetime;
            particles.rotationY[i] += sign * integralY.At(c, w) * lifetime;
        }
    }
}

void RotationBySpeedModule::Update(const ParticleSystemSettings&, const ParticleUpdateState&,
                                   ParticleStorage& particles, size_t first, size_t end, float p)
{
    const AxisCurves axes{&curve, separateAxes ? &x : &curve, separateAxes ? &y : &curve};
    const SpeedRemap remap = GetSpeedRangeRemap(range.x, range.y);
    const Vector3f* velocity = particles.velocity.data();
    const Vector3f* animated = particles.animatedVelocity.data();
    AddAngularVelocity(particles, first, end, p, kStreamRotationBySpeed, axes, [&](size_t i) {
        // Animated velocity counts towards the speed, so a particle moved only by it still spins.
        return SpeedRangeTime(Magnitude(velocity[i] + animated[i]), remap);
    });
}

template <class TransferFunction> void RotationModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(curve, "curve");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}

void RotationBySpeedModule::Validate()
{
    // Keeps the range from being empty or reversed before Update remaps it: (2, 1) becomes (2,
    // 2.001).
    range.y = std::max(range.y, range.x + kMinSpeedRangeWidth);
}

template <class TransferFunction> void RotationBySpeedModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(curve, "curve");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
    transfer.Transfer(range, "range", kMetaVectorNode);
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(RotationModule)
NUVRA_INSTANTIATE_STRUCT_TRANSFER(RotationBySpeedModule)
} // namespace Nuvra
