#pragma once
// Small routines several parts of the particle system share: the speed-range
// remap of the by-speed modules, the choice of a module's space conversion,
// a particle's world position and velocity, and the hand-off of one particle
// to a sub-emitter (birth, collision, death) with the death path that uses it.
//
//   SpaceConversion c = SelectSpaceConversion(!settings.moveWithTransform, module.inWorldSpace,
//                                             state.localToWorld, state.worldToLocal);
//   if (c.needed) force = c.matrix.MultiplyVector3(force);

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/MinMaxAABB.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstddef>
#include <utility>

namespace Nuvra
{
class ParticleStorage;
struct ParticleSystemSettings;
struct ParticleUpdateState;
struct SubEmitterSnapshot;

// speed × scale + offset maps range.x to 0 and range.y to 1.
struct SpeedRemap
{
    float scale;
    float offset;
};
SpeedRemap GetSpeedRangeRemap(float low, float high);
// The curve time of a speed: speed × scale + offset clamped to 0..1. A range
// broken past the stored clamps (NaN, or a width a script set to 0) gives a
// NaN or infinite remap; such a time reads as 0 so that no NaN reaches a
// curve and from there the particles.
inline float SpeedRangeTime(float speed, const SpeedRemap& remap)
{
    const float t = speed * remap.scale + remap.offset;
    if (!(t > 0.0f))
        return 0.0f;
    return t < 1.0f ? t : 1.0f;
}

struct SpaceConversion
{
    bool needed = false;
    Matrix4x4f matrix; // identity when not needed
    Matrix4x4f inverse;
};
// Needed when exactly one of the two spaces is world: localToWorld when the
// system simulates in world space, else worldToLocal.
SpaceConversion SelectSpaceConversion(bool simulatesInWorld, bool moduleInWorld, const Matrix4x4f& localToWorld,
                                      const Matrix4x4f& worldToLocal);

// The box around the eight corners of box turned by m's rotation and scale
// (its translation ignored): displacement boxes are offsets, not places.
MinMaxAABB TransformBoxLinear(const MinMaxAABB& box, const Matrix4x4f& m);
// The displacement box of the velocity and force modules: per axis the
// range of an integral times scale; values given in world space turn into
// simulation space by worldToLocal.
MinMaxAABB DisplacementBox(const std::pair<float, float>& x, const std::pair<float, float>& y,
                           const std::pair<float, float>& z, float scale, bool inWorldSpace,
                           const Matrix4x4f& worldToLocal);

// A particle's world position and its velocity plus animated velocity.
void GetParticleWorldState(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                           const ParticleStorage& particles, size_t index, Vector3f& position, Vector3f& velocity);

// Hands one particle to a sub-emitter: the target's emission count for the
// interval ending at t, emitted at once into the target (not deferred) or
// recorded as a command while the buffer has room. Answers the count.
int TriggerSubEmitter(float accumulator[2], SubEmitterSnapshot& snapshot, const ParticleSystemSettings& settings,
                      ParticleUpdateState& state, const ParticleStorage& particles, int kind, int entryIndex,
                      size_t particleIndex, float t, float dt, float duration);

// Fires every death sub-emitter for the particle, then moves the last
// particle into its place and lowers count by one.
void KillParticleWithDeathSubEmitters(const ParticleSystemSettings& settings, ParticleUpdateState& state,
                                      ParticleStorage& particles, size_t index, size_t& count);
} // namespace Nuvra
