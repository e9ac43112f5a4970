/*
 * Slows particles that exceed a speed limit, either per axis or on the total speed, by removing
 * part of the excess in each step. Validate keeps the settings in the range the formulas need, and
 * Update then works on the particles from first up to but not including end. Both branches limit
 * the sum of simulated and animated velocity, but write the change to the simulated part alone.
 */
#include "Runtime/Particles/Modules/ClampVelocityModule.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/MinMaxAABB.h"
#include "Runtime/Particles/MinMaxCurveIntegral.h"
#include "Runtime/Particles/ParticleSharedRoutines.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/XorshiftRandom.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// An age of 50 reads the limit curves at time 0.5.
constexpr float kAgeToUnit = 0.01f;
// Makes damping independent of the step length. With dampen 0.5, a step of 1/30 s removes 0.5 of
// the excess, and one of 1/15 s removes 1 - 0.5² = 0.75, the same as two short steps.
constexpr float kStepsPerSecond = 30.0f;
// Below this speed a direction cannot be derived by division.
constexpr float kMinSpeed = 1e-5f;

// The excess over the limit shrinks by the factor 1 - d.
inline float Limit(float s, float limit, float d)
{
    // Speed 10 with limit 4 and d = 0.5 gives 2 + 5 = 7: the excess falls from 6 to 3.
    return s > limit ? limit * d + s * (1.0f - d) : s;
}
} // namespace

void ClampVelocityModule::Validate()
{
    // Above 1 the base of the power in Update would turn negative, and a fractional exponent would
    // then give NaN.
    dampen = ClampSetting(dampen, 0.0f, 1.0f);
    // Negative limits become 0, and so does NaN, since its comparison is false. SetScalar also
    // rebuilds the fast forms.
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude})
        curve->SetScalar(curve->scalar > 0.0f ? curve->scalar : 0.0f);
}

template <class TransferFunction> void ClampVelocityModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(magnitude, "magnitude");
    transfer.Transfer(separateAxis, "separateAxis");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    // Pads after the two flags so that dampen starts aligned.
    transfer.Align();
    transfer.Transfer(dampen, "dampen");
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(ClampVelocityModule)

void ClampVelocityModule::Update(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                                 ParticleStorage& particles, size_t first, size_t end, float dt)
{
    // The fraction removed per step, normalised to 30 steps per second.
    const float d = 1.0f - std::pow(1.0f - dampen, kStepsPerSecond * dt);
    Vector3f* velocity = particles.velocity.data();
    const Vector3f* animated = particles.animatedVelocity.data();
    if (separateAxis)
    {
        // Into the module's space with the inverse of the usual conversion
        // (simulation space to the limits' space), and back.
        const SpaceConversion space =
            SelectSpaceConversion(!settings.moveWithTransform, inWorldSpace, state.localToWorld, state.worldToLocal);
        for (size_t i = first; i < end; ++i)
        {
            float u[3];
            ParticleStreamUnits(particles.randomSeed[i], kStreamLimitVelocity, u, 3);
            const float t = particles.age[i] * kAgeToUnit;
            Vector3f v = velocity[i] + animated[i];
            if (space.needed)
                v = space.inverse.MultiplyVector3(v);
            // EvaluateStart makes mode 3 a fixed random limit between the first keys, whereas the
            // magnitude branch reads the whole curves through Evaluate.
            const float limits[3] = {x.EvaluateStart(t, u[0]), y.EvaluateStart(t, u[1]), z.EvaluateStart(t, u[2])};
            // Indexing from x relies on Vector3f holding x, y and z as consecutive floats.
            float* c = &v.x;
            // The limit applies to the size of the component and the sign is put back: -10 with
            // limit 4 and d = 0.5 becomes -7.
            for (int axis = 0; axis < 3; ++axis)
                c[axis] = std::copysign(Limit(std::fabs(c[axis]), limits[axis], d), c[axis]);
            if (space.needed)
                v = space.matrix.MultiplyVector3(v);
            // The animated part is taken out again, or it would build up in the stored velocity
            // with each step.
            velocity[i] = v - animated[i];
        }
        return;
    }
    const bool constant = magnitude.minMaxState == kMinMaxScalar;
    for (size_t i = first; i < end; ++i)
    {
        // A constant limit needs no weight from the particle's stream.
        const float limit =
            constant ? magnitude.scalar
                     : magnitude.Evaluate(particles.age[i] * kAgeToUnit,
                                          ParticleStreamUnit(particles.randomSeed[i], kStreamLimitVelocity));
        const Vector3f v = velocity[i] + animated[i];
        const float s = Magnitude(v);
        const float limited = Limit(s, limit, d);
        // A nearly resting particle gets a zero direction, so its total velocity becomes exactly
        // zero.
        const Vector3f direction = s > kMinSpeed ? v * (1.0f / s) : Vector3f();
        velocity[i] = direction * limited - animated[i];
    }
}
} // namespace Nuvra
