/*
 * Adds a curve-driven velocity to particles, either step by step or in closed form. Update only
 * adds to the animated velocity, while StartParticles also moves the position by the distance
 * covered so far, so running it twice on the same particles would move them twice. Both take their
 * random values from the same per-particle stream, so a particle follows the same curve blend on
 * either path, and both apply the selected space conversion before adding. GetDisplacementBounds
 * needs no particles, only the curves and a lifetime.
 */
#include "Runtime/Particles/Modules/VelocityModule.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/MinMaxAABB.h"
#include "Runtime/Particles/MinMaxCurveIntegral.h"
#include "Runtime/Particles/ParticleSharedRoutines.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/XorshiftRandom.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

namespace Nuvra
{
namespace
{
constexpr float kAgeToUnit = 0.01f;

// One axis by its own mode: mode 3 from the first keys of its curves.
float EvaluateOwnMode(MinMaxCurve& curve, float t, float u)
{
    return curve.minMaxState == kMinMaxTwoScalars ? curve.EvaluateStart(t, u) : curve.Evaluate(t, u);
}

// All three axes in the same fast-form family (all random modes, or all
// single curves): mode 3 then goes through the fast forms too.
bool UniformFastForms(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    // One axis without a fast form, or a mix such as a constant x beside curves on y and z,
    // answers false, and each axis is then evaluated by its own mode.
    if (!(x.hasTwoSegmentForm && y.hasTwoSegmentForm && z.hasTwoSegmentForm))
        return false;
    auto random = [](const MinMaxCurve& c) { return c.UsesMinCurve(); };
    auto single = [](const MinMaxCurve& c) { return c.minMaxState == kMinMaxCurve; };
    return (random(x) && random(y) && random(z)) || (single(x) && single(y) && single(z));
}

} // namespace

template <class TransferFunction> void VelocityModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(VelocityModule)

void VelocityModule::Update(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                            ParticleStorage& particles, size_t first, size_t end)
{
    const SpaceConversion space =
        SelectSpaceConversion(!settings.moveWithTransform, inWorldSpace, state.localToWorld, state.worldToLocal);
    Vector3f* animated = particles.animatedVelocity.data();
    // Three constants give every particle the same vector, so it is converted once and no age or
    // seed is read.
    if (x.minMaxState == kMinMaxScalar && y.minMaxState == kMinMaxScalar && z.minMaxState == kMinMaxScalar)
    {
        Vector3f v(x.scalar, y.scalar, z.scalar);
        if (space.needed)
            v = space.matrix.MultiplyVector3(v);
        for (size_t i = first; i < end; ++i)
            animated[i] += v;
        return;
    }
    const bool uniform = UniformFastForms(x, y, z);
    for (size_t i = first; i < end; ++i)
    {
        float u[3];
        // Three values per seed, one for each axis, let the axes fall at different places between
        // their curves.
        ParticleStreamUnits(particles.randomSeed[i], kStreamVelocityOverLifetime, u, 3);
        const float t = particles.age[i] * kAgeToUnit;
        Vector3f v = uniform ? Vector3f(x.Evaluate(t, u[0]), y.Evaluate(t, u[1]), z.Evaluate(t, u[2]))
                             : Vector3f(EvaluateOwnMode(x, t, u[0]), EvaluateOwnMode(y, t, u[1]),
                                        EvaluateOwnMode(z, t, u[2]));
        if (space.needed)
            v = space.matrix.MultiplyVector3(v);
        animated[i] += v;
    }
}

void VelocityModule::StartParticles(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                                    ParticleStorage& particles)
{
    const SpaceConversion space =
        SelectSpaceConversion(!settings.moveWithTransform, inWorldSpace, state.localToWorld, state.worldToLocal);
    // The choice is shared: a single axis without the form takes all three integrals off the fast
    // path.
    const bool fast = x.hasTwoSegmentForm && y.hasTwoSegmentForm && z.hasTwoSegmentForm;
    const MinMaxCurveIntegral ix(x, 1, fast), iy(y, 1, fast), iz(z, 1, fast);
    for (size_t i = 0; i < particles.GetCount(); ++i)
    {
        float u[3];
        ParticleStreamUnits(particles.randomSeed[i], kStreamVelocityOverLifetime, u, 3);
        const float t = particles.age[i] * kAgeToUnit;
        const float inv = particles.invStartLifetime[i];
        // The integral runs over normalised age, so dividing by the inverse lifetime turns it into
        // distance. A constant 3 at age 50 integrates to 1.5, and with an inverse of 0.25 that is
        // 6: 3 units per second for 2 seconds.
        Vector3f offset(ix.At(t, u[0]) / inv, iy.At(t, u[1]) / inv, iz.At(t, u[2]) / inv);
        Vector3f v(EvaluateOwnMode(x, t, u[0]), EvaluateOwnMode(y, t, u[1]), EvaluateOwnMode(z, t, u[2]));
        // Offset and velocity are both in the module's space, so both need the conversion; turning
        // only one would send the particle off its own path.
        if (space.needed)
        {
            offset = space.matrix.MultiplyVector3(offset);
            v = space.matrix.MultiplyVector3(v);
        }
        particles.position[i] += offset;
        particles.animatedVelocity[i] += v;
    }
}

void VelocityModule::GetDisplacementBounds(MinMaxAABB& box, const Matrix4x4f& worldToLocal, float lifetime) const
{
    // Uses the range of each axis's integral, not its value at the end of life: a curve that
    // swings positive and then negative can finish near the start after travelling far from it.
    box = DisplacementBox(x.GetIntegralRange(), y.GetIntegralRange(), z.GetIntegralRange(), lifetime, inWorldSpace,
                          worldToLocal);
}
} // namespace Nuvra
