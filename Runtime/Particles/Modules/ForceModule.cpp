/*
 * Turns three force curves into velocity, either one step at a time in Update or in closed form in
 * StartParticles for particles that begin with some age. Both take their blend weights from the
 * particle's seed through kStreamForce, so a particle keeps to the same blend in either path;
 * randomizePerFrame makes Update draw from the module's generator instead. GetDisplacementBounds
 * uses the ranges of the same double integrals to bound how far the force can carry a particle.
 */
#include "Runtime/Particles/Modules/ForceModule.h"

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
// Ages are stored as a percentage of the lifetime, while curves take 0 to 1: an age of 25 is
// evaluated at 0.25.
constexpr float kAgeToUnit = 0.01f;
} // namespace

template <class TransferFunction> void ForceModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Transfer(randomizePerFrame, "randomizePerFrame");
    transfer.Align();
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(ForceModule)

void ForceModule::Update(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                         ParticleStorage& particles, size_t first, size_t end, float dt)
{
    const SpaceConversion space =
        SelectSpaceConversion(!settings.moveWithTransform, inWorldSpace, state.localToWorld, state.worldToLocal);
    Vector3f* velocity = particles.velocity.data();
    // Three constants give every particle the same acceleration, so it is converted and scaled
    // once. With randomizePerFrame the general loop runs even for constants and still draws three
    // weights per particle.
    if (x.minMaxState == kMinMaxScalar && y.minMaxState == kMinMaxScalar && z.minMaxState == kMinMaxScalar &&
        !randomizePerFrame)
    {
        Vector3f f(x.scalar, y.scalar, z.scalar);
        if (space.needed)
            f = space.matrix.MultiplyVector3(f);
        const Vector3f step = f * dt;
        for (size_t i = first; i < end; ++i)
            velocity[i] += step;
        return;
    }
    for (size_t i = first; i < end; ++i)
    {
        const float t = particles.age[i] * kAgeToUnit;
        Vector3f f;
        if (randomizePerFrame)
        {
            // Fresh weights each step from the module's own generator; mode 3
            // then blends the first keys.
            const float ux = random.GetFloat();
            const float uy = random.GetFloat();
            const float uz = random.GetFloat();
            // The weights are drawn in statements of their own because C++ does not fix the order
            // in which arguments are evaluated; drawn inside this call, they could change axes.
            f = Vector3f(x.EvaluateStart(t, ux), y.EvaluateStart(t, uy), z.EvaluateStart(t, uz));
        }
        else
        {
            float u[3];
            ParticleStreamUnits(particles.randomSeed[i], kStreamForce, u, 3);
            f = Vector3f(x.Evaluate(t, u[0]), y.Evaluate(t, u[1]), z.Evaluate(t, u[2]));
        }
        if (space.needed)
            f = space.matrix.MultiplyVector3(f);
        velocity[i] += f * dt;
    }
}

void ForceModule::StartParticles(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                                 ParticleStorage& particles)
{
    const SpaceConversion space =
        SelectSpaceConversion(!settings.moveWithTransform, inWorldSpace, state.localToWorld, state.worldToLocal);
    // One flag for all three axes: a single curve without the two-segment form takes the others
    // off the fast route too.
    const bool fast = x.hasTwoSegmentForm && y.hasTwoSegmentForm && z.hasTwoSegmentForm;
    const MinMaxCurveIntegral vx(x, 1, fast), vy(y, 1, fast), vz(z, 1, fast);
    const MinMaxCurveIntegral px(x, 2, fast), py(y, 2, fast), pz(z, 2, fast);
    for (size_t i = 0; i < particles.GetCount(); ++i)
    {
        float u[3];
        ParticleStreamUnits(particles.randomSeed[i], kStreamForce, u, 3);
        const float c = particles.age[i] * kAgeToUnit;
        const float lifetime = 1.0f / particles.invStartLifetime[i];
        // The integrals run over normalised age, so each integration owes one factor of lifetime.
        // For a constant force of 2, a lifetime of 4 and c = 0.5, the first integral is 1 and dv
        // is 4; the second is 0.25 and dp is 4, matching half of 2 times 2 seconds squared.
        Vector3f dv = Vector3f(vx.At(c, u[0]), vy.At(c, u[1]), vz.At(c, u[2])) * lifetime;
        Vector3f dp = Vector3f(px.At(c, u[0]), py.At(c, u[1]), pz.At(c, u[2])) * (lifetime * lifetime);
        if (space.needed)
        {
            dv = space.matrix.MultiplyVector3(dv);
            dp = space.matrix.MultiplyVector3(dp);
        }
        // Added on top of the start values, so those must be in place already, and a second call
        // would count the force twice.
        particles.position[i] += dp;
        particles.velocity[i] += dv;
    }
}

void ForceModule::GetDisplacementBounds(MinMaxAABB& box, const Matrix4x4f& worldToLocal, float lifetime) const
{
    box = DisplacementBox(x.GetDoubleIntegralRange(), y.GetDoubleIntegralRange(), z.GetDoubleIntegralRange(),
                          lifetime * lifetime, inWorldSpace, worldToLocal);
}
} // namespace Nuvra
