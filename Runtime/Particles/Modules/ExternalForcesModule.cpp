/*
 * Pushes particles with the scene's wind, working from a copy of the sources kept in the update
 * state. AllocateWindSources fills state.windSources and the wind time, CaptureWindSources then
 * works out each strength, Update applies the strengths to a range of particles, and
 * FreeWindSources empties the list. The order matters: Update reads the strength only from the
 * snapshot, so it needs the capture to have run. Update leaves the state unchanged and writes only
 * velocities inside its range.
 */
#include "Runtime/Particles/Modules/ExternalForcesModule.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Particles/WindSources.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
template <class TransferFunction> void ExternalForcesModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(multiplier, "multiplier");
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(ExternalForcesModule)

namespace
{
constexpr float kPulsePi = 3.1415927f;
constexpr float kPulseSecondRate = 0.375f;
constexpr float kPulseThirdRate = 0.05f;
// Three cosines sum to between -3 and 3; this factor brings the sum back to roughly -1 to 1, so
// pulseMagnitude is the largest relative swing.
constexpr float kPulseAverage = 0.333f;
constexpr float kMinDistance = 1e-5f;

// Squared distance from a point to a box (0 inside).
float SqrDistanceToBox(const Vector3f& q, const Vector3f& centre, const Vector3f& half)
{
    // An axis on which the point lies within the box gives a negative difference, clamped to 0.
    // With centre 0, half size 2 and a point at 5, the axis is 3 outside and adds 9.
    float sum = 0.0f;
    const float* p = &q.x;
    const float* c = &centre.x;
    const float* h = &half.x;
    for (int k = 0; k < 3; ++k)
    {
        const float outside = std::max(std::fabs(p[k] - c[k]) - h[k], 0.0f);
        sum += outside * outside;
    }
    return sum;
}
} // namespace

void ExternalForcesModule::AllocateWindSources(ParticleUpdateState& state) const
{
    dynamic_array<WindSourceDescription> sources(kMemTempAlloc);
    const WindSourceProvider& provider = GetWindSourceProvider();
    provider.GetActiveWindSources(sources);
    state.windTime = provider.GetTimeSinceSceneLoad();
    // Snapshots of an earlier step must go first, or their sources would push twice.
    state.windSources.clear();
    state.windSources.reserve(sources.size());
    for (const WindSourceDescription& source : sources)
    {
        WindSourceSnapshot snapshot;
        snapshot.position = source.position;
        snapshot.direction = source.direction;
        snapshot.mode = source.mode;
        snapshot.radius = source.radius;
        snapshot.mainStrength = source.mainStrength;
        snapshot.pulseMagnitude = source.pulseMagnitude;
        snapshot.pulseFrequency = source.pulseFrequency;
        state.windSources.push_back(snapshot);
    }
}

void ExternalForcesModule::CaptureWindSources(const ParticleSystemSettings&, ParticleUpdateState& state) const
{
    for (WindSourceSnapshot& source : state.windSources)
    {
        const float a = state.windTime * kPulsePi * source.pulseFrequency;
        // Computed afresh from mainStrength, so a repeated call does not compound the pulse. At
        // windTime 0 all cosines are 1: a main strength of 2 with magnitude 0.5 gives 2 * (1 + 0.5
        // * 0.999), about 3.
        source.strength = source.mainStrength *
                          (1.0f + source.pulseMagnitude *
                                      (std::cos(a) + std::cos(kPulseSecondRate * a) + std::cos(kPulseThirdRate * a)) *
                                      kPulseAverage);
    }
}

void ExternalForcesModule::Update(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                                  ParticleStorage& particles, size_t first, size_t end, float dt) const
{
    Matrix4x4f w;
    if (settings.moveWithTransform)
        w = state.worldToLocal;
    else
        w.SetIdentity();
    const Vector3f centre = (state.boundsMin + state.boundsMax) * 0.5f;
    const Vector3f half = (state.boundsMax - state.boundsMin) * 0.5f;
    Vector3f* velocity = particles.velocity.data();
    const Vector3f* position = particles.position.data();
    for (const WindSourceSnapshot& source : state.windSources)
    {
        const float f = source.strength * multiplier;
        if (source.mode == kWindDirectional)
        {
            // The direction does not depend on the particle, so one push serves the whole range.
            const Vector3f push = w.MultiplyVector3(source.direction) * (f * dt);
            for (size_t i = first; i < end; ++i)
                velocity[i] += push;
        }
        else if (source.mode == kWindSpherical)
        {
            // A radius that is not positive (or NaN) reaches nothing; the
            // falloff below would otherwise divide by it.
            if (!(source.radius > 0.0f))
                continue;
            const Vector3f q = w.MultiplyPoint3(source.position);
            // Skips the source when the bounds lie wholly out of reach. Here q and the bounds have
            // to be in the same simulation space. At exactly the radius the falloff is 0, so the
            // strict comparison loses nothing.
            if (!(SqrDistanceToBox(q, centre, half) < source.radius * source.radius))
                continue;
            const float inverseRadius = 1.0f / source.radius;
            for (size_t i = first; i < end; ++i)
            {
                const Vector3f d = q - position[i];
                const float r = Magnitude(d);
                // A particle practically on the source has no usable direction; the zero vector
                // avoids dividing by a vanishing distance.
                const Vector3f u = r > kMinDistance ? d * (1.0f / r) : Vector3f();
                // The clamp makes the falloff 0 beyond the radius instead of negative. With radius
                // 10, a particle at distance 5 has h = 0.5 and receives 0.75 of the strength.
                const float h = std::min(r * inverseRadius, 1.0f);
                velocity[i] += u * (f * (1.0f - h * h) * dt);
            }
        }
    }
}

void ExternalForcesModule::FreeWindSources(ParticleUpdateState& state)
{
    state.windSources.clear();
    state.windSources = dynamic_array<WindSourceSnapshot>(kMemTempAlloc);
}
} // namespace Nuvra
