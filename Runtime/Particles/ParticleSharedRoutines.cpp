/*
 * Works out small pieces of math for the particle modules and passes single particles on to
 * sub-emitters. The remap, space and box helpers depend on their arguments alone, while the
 * sub-emitter path reads the storage and writes to the update state.
 * KillParticleWithDeathSubEmitters calls TriggerSubEmitter, which asks GetParticleWorldState for
 * the particle's place and motion, so the triggers have to run before the particle's slot is
 * overwritten.
 */
#include "Runtime/Particles/ParticleSharedRoutines.h"

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateState.h"

namespace Nuvra
{
namespace
{
// Death sub-emitters emit as if over a tiny step of a one-second cycle.
constexpr float kDeathEmissionTime = 1e-4f;
constexpr float kDeathEmissionCycle = 1.0f;
} // namespace

SpeedRemap GetSpeedRangeRemap(float low, float high)
{
    // For a range of 2 to 6 the scale is 0.25 and the offset -0.5, so speed 2 maps to 0, speed 4
    // to 0.5 and speed 6 to 1.
    const float scale = 1.0f / (high - low);
    return SpeedRemap{scale, -low * scale};
}

SpaceConversion SelectSpaceConversion(bool simulatesInWorld, bool moduleInWorld, const Matrix4x4f& localToWorld,
                                      const Matrix4x4f& worldToLocal)
{
    SpaceConversion conversion;
    conversion.needed = simulatesInWorld != moduleInWorld;
    if (!conversion.needed)
    {
        conversion.matrix.SetIdentity();
        conversion.inverse.SetIdentity();
    }
    else if (simulatesInWorld)
    {
        conversion.matrix = localToWorld;
        conversion.inverse = worldToLocal;
    }
    else
    {
        conversion.matrix = worldToLocal;
        conversion.inverse = localToWorld;
    }
    return conversion;
}

MinMaxAABB TransformBoxLinear(const MinMaxAABB& box, const Matrix4x4f& m)
{
    Matrix4x4f linear = m;
    // Elements 12 to 14 are the translation; left in, they would shift an offset box by the
    // emitter's position.
    linear.m_Data[12] = linear.m_Data[13] = linear.m_Data[14] = 0.0f;
    MinMaxAABB out;
    TransformMinMaxAABBSlow(box, linear, out);
    return out;
}

MinMaxAABB DisplacementBox(const std::pair<float, float>& x, const std::pair<float, float>& y,
                           const std::pair<float, float>& z, float scale, bool inWorldSpace,
                           const Matrix4x4f& worldToLocal)
{
    const MinMaxAABB box(Vector3f(x.first, y.first, z.first) * scale, Vector3f(x.second, y.second, z.second) * scale);
    return inWorldSpace ? TransformBoxLinear(box, worldToLocal) : box;
}

void GetParticleWorldState(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                           const ParticleStorage& particles, size_t index, Vector3f& position, Vector3f& velocity)
{
    position = particles.position[index];
    velocity = particles.velocity[index] + particles.animatedVelocity[index];
    // With moveWithTransform the stored values are relative to the emitter. The position is
    // converted as a point, the velocity as a vector that takes no translation.
    if (settings.moveWithTransform)
    {
        position = state.localToWorld.MultiplyPoint3(position);
        velocity = state.localToWorld.MultiplyVector3(velocity);
    }
}

int TriggerSubEmitter(float accumulator[2], SubEmitterSnapshot& snapshot, const ParticleSystemSettings& settings,
                      ParticleUpdateState& state, const ParticleStorage& particles, int kind, int entryIndex,
                      size_t particleIndex, float t, float dt, float duration)
{
    SubEmitterCommand command;
    GetParticleWorldState(settings, state, particles, particleIndex, command.position, command.velocity);
    // The interval never starts before 0: t = 0.01 with dt = 0.02 gives 0, not -0.01.
    const float from = t - dt > 0.0f ? t - dt : 0.0f;
    command.interval = accumulator[0];
    command.carry = accumulator[1];
    int rateCount = 0;
    const int count = snapshot.emission.CalculateEmitCount(command.interval, command.carry, rateCount,
                                                           command.velocity, from, t, dt, duration);
    // Stored back before the test for 0, so that a step too short to emit still counts towards the
    // next one.
    accumulator[0] = command.interval;
    accumulator[1] = command.carry;
    if (count == 0)
        return 0;
    command.kind = kind;
    command.index = entryIndex;
    command.count = count;
    command.spreadCount = rateCount;
    command.step = dt;
    command.time = t;
    // Both branches return the count that was due, even when the target is null or the buffer is
    // full.
    if (!state.deferSubEmitterEmission)
    {
        if (snapshot.target != nullptr)
            ParticleSystem::EmitFromCommand(*snapshot.target, command, true);
        return count;
    }
    // Beyond the capacity set for this update the emission is lost.
    if (state.subEmitterCommands.size() < state.subEmitterCommandCapacity)
        state.subEmitterCommands.push_back(command);
    return count;
}

void KillParticleWithDeathSubEmitters(const ParticleSystemSettings& settings, ParticleUpdateState& state,
                                      ParticleStorage& particles, size_t index, size_t& count)
{
    dynamic_array<SubEmitterSnapshot>& deaths = state.subEmitters[kSubEmitterDeath];
    for (size_t k = 0; k < deaths.size(); ++k)
    {
        // Accumulators start at zero for each entry, since a dying particle has no later step to
        // carry a remainder into.
        float accumulator[2] = {0.0f, 0.0f};
        TriggerSubEmitter(accumulator, deaths[k], settings, state, particles, kSubEmitterDeath, static_cast<int>(k),
                          index, kDeathEmissionTime, kDeathEmissionTime, kDeathEmissionCycle);
    }
    // With count 5 and index 1, particle 4 lands in slot 1 and count becomes 4. The storage keeps
    // its length, and a loop running forward has to visit index again, as it now holds another
    // particle.
    particles.CopyParticle(index, count - 1);
    count -= 1;
}
} // namespace Nuvra
