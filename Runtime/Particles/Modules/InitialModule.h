#pragma once
// InitialModule: the values every new particle starts with (lifetime,
// speed, colour, size, rotation and its sign), the gravity modifier and the
// particle cap. Always enabled: every transfer forces "enabled" back on.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/XorshiftRandom.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
struct ParticleSystemSettings;
struct ParticleUpdateState;
struct EmissionBatch;
class ParticleStorage;
struct Matrix4x4f;
struct Vector3f;
template <class T> class dynamic_array;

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

    // Main thread, before an update: the world gravity into the state, from
    // the physics module or, without one, (0, -9.81, 0) with a warning once
    // per process. A modifier of 0 asks nothing.
    void TakeWorldGravity(ParticleUpdateState& state) const;
    // Gravity in simulation space times gravityModifier, from the gravity
    // the state took; (0, 0, 0) for a modifier of 0.
    Vector3f GetGravity(const ParticleSystemSettings& settings, const ParticleUpdateState& state) const;
    // Start of a module pass over [first, end): gravity × dt into the
    // velocity, the per-step channels cleared.
    void Update(const ParticleSystemSettings& settings, const ParticleUpdateState& state, ParticleStorage& particles,
                size_t first, size_t end, bool rotationModuleActive, float dt) const;
    // Start values for the particles from first to the end of the storage
    // (already appended), placed at the emitter matrix, at system time `time`.
    void StartParticles(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                        ParticleStorage& particles, const Matrix4x4f& emitter, size_t first, float time);
    // Appends the batch's particles that are still alive, started as above
    // with their age inside the batch. Particle k draws from a generator
    // seeded with the batch's seed + k, so a rebuild gives it the same start
    // values every frame; the module's generator is left alone. When
    // outBatchIndex is given it
    // receives, per appended particle, its index k within the batch.
    void StartBatch(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                    ParticleStorage& particles, const EmissionBatch& batch,
                    dynamic_array<uint32_t>* outBatchIndex = nullptr);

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
