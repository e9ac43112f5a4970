/*
 * Gives new particles their start values and opens each module pass by applying gravity and
 * clearing the per-step channels. StartParticles fills slots that already exist from the module's
 * generator, while StartBatch appends the survivors of a batch, each with a generator of its own.
 * Both go through DrawStartValues and then FillStartedParticle, which makes five draws per
 * particle in a fixed order. TakeWorldGravity must have filled the state before GetGravity or
 * Update reads it with a non-zero modifier.
 */
#include "Runtime/Particles/Modules/InitialModule.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr float kMinZAxisLength = 1e-5f;
constexpr float kMinLifetime = 1e-5f;
// The reciprocal of kMinLifetime, so the inverse lifetime does not jump at the limit.
constexpr float kInverseLifetimeOfTinyLifetime = 100000.0f;
// Compared with a squared velocity change, so the limit is a step of about 0.0001. Normal gravity
// over 0.02 seconds is a step of 0.196, or 0.038 squared, well above it.
constexpr float kMinGravityStepSqr = 9.99999905e-09f;
const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);

// The warning comes once per process; gravity is taken on the main thread.
bool s_StrippedPhysicsWarned = false;

// What the four module draws decide for one new particle.
struct StartDraws
{
    ColorRGBA32 color;
    float size;
    float lifetime;
    uint32_t rotationDraw;
};

StartDraws DrawStartValues(InitialModule& module, XorshiftRandom& random, float t)
{
    // All four draws are taken whatever the curves' modes, so changing one curve does not shift
    // the random values of the others. Reordering them would change the look of every seeded
    // system.
    const uint32_t d1 = random.Get();
    const uint32_t d2 = random.Get();
    const uint32_t d3 = random.Get();
    const uint32_t d4 = random.Get();
    StartDraws draws;
    draws.color = module.startColor.EvaluateColor32(t, XorshiftRandom::ToColorWeight(d1));
    const float size = module.startSize.EvaluateStart(t, XorshiftRandom::ToUnit(d2));
    // Written as a greater-than test so that NaN, like a negative size, ends up as 0.
    draws.size = size > 0.0f ? size : 0.0f;
    // Passed on unclamped; each caller deals with tiny or negative lifetimes in its own way.
    draws.lifetime = module.startLifetime.EvaluateStart(t, XorshiftRandom::ToUnit(d3));
    draws.rotationDraw = d4;
    return draws;
}

// The values of step 3 that do not depend on the path (sign, rotations,
// place, optional channels).
void FillStartedParticle(InitialModule& module, XorshiftRandom& random, const ParticleUpdateState& state,
                         ParticleStorage& particles, size_t i, const StartDraws& draws, float t,
                         const Vector3f& position, const Vector3f& direction)
{
    // The fifth draw of the generator. Later modules derive their per-particle weights from this
    // seed, so it has to stay unchanged for the particle's life.
    const uint32_t seed = random.Get();
    particles.randomSeed[i] = seed;
    // The chance of a reversed rotation: with a setting of 0.25, a stream value of 0.6 keeps the
    // sign at 1 and a value of 0.1 gives -1.
    const float sign = ParticleStreamUnit(seed, kStreamRotationSign) > module.randomizeRotationDirection ? 1.0f : -1.0f;
    // One weight serves all the axes, so a particle sits at the same point between the two curves
    // on each of them.
    const float rotationWeight = XorshiftRandom::ToUnit(draws.rotationDraw);
    particles.rotation[i] = sign * module.startRotation.EvaluateStart(t, rotationWeight);
    if (particles.Has3DRotation())
    {
        // The channels can exist while rotation3D is off; they still need a defined value, hence
        // the 0.
        particles.rotationX[i] = module.rotation3D ? sign * module.startRotationX.EvaluateStart(t, rotationWeight) : 0.0f;
        particles.rotationY[i] = module.rotation3D ? sign * module.startRotationY.EvaluateStart(t, rotationWeight) : 0.0f;
    }
    particles.position[i] = position;
    // Only the emitter's direction goes in here; startSpeed is not applied at this point.
    particles.velocity[i] = direction;
    particles.animatedVelocity[i] = Vector3f();
    if (particles.HasAngularVelocity())
    {
        particles.angularVelocity[i] = 0.0f;
        if (particles.Has3DRotation())
            particles.angularVelocityX[i] = particles.angularVelocityY[i] = 0.0f;
    }
    if (particles.HasEmitterVelocity())
        particles.emitterVelocity[i] = state.emitterVelocity;
    if (particles.HasRotationAxis())
        particles.rotationAxis[i] = Vector3f(0.0f, 0.0f, 1.0f);
    for (int a = 0; a < particles.GetEmitAccumulatorCount(); ++a)
        particles.emitAccumulator[a][i] = 0.0f;
    particles.size[i] = draws.size;
    particles.color[i] = draws.color;
}
} // namespace

InitialModule::InitialModule() : ParticleSystemModule(true) {}

void InitialModule::TakeWorldGravity(ParticleUpdateState& state) const
{
    // The state keeps whatever gravity it had. That does no harm because GetGravity makes the same
    // test before reading it.
    if (gravityModifier == 0.0f)
        return;
    if (IPhysics* physics = GetPhysicsModule())
    {
        state.worldGravity = physics->GetGravity();
        return;
    }
    state.worldGravity = kDefaultGravity;
    if (!s_StrippedPhysicsWarned)
    {
        s_StrippedPhysicsWarned = true;
        WarningString("The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using a "
                      "default value for gravity. Disable stripping in Player Settings to fix this.");
    }
}

Vector3f InitialModule::GetGravity(const ParticleSystemSettings& settings, const ParticleUpdateState& state) const
{
    if (gravityModifier == 0.0f)
        return Vector3f();
    Vector3f gravity = state.worldGravity * gravityModifier;
    if (settings.moveWithTransform)
        gravity = state.worldToLocal.MultiplyVector3(gravity);
    return gravity;
}

void InitialModule::Update(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                           ParticleStorage& particles, size_t first, size_t end, bool rotationModuleActive,
                           float dt) const
{
    const Vector3f step = GetGravity(settings, state) * dt;
    Vector3f* velocity = particles.velocity.data();
    Vector3f* animated = particles.animatedVelocity.data();
    // A negligible step is not added, but both branches clear the animated velocity: modules such
    // as InheritVelocityModule add to it, and without the reset their contributions would pile up
    // from step to step.
    if (SqrMagnitude(step) > kMinGravityStepSqr)
        for (size_t i = first; i < end; ++i)
        {
            velocity[i] += step;
            animated[i] = Vector3f();
        }
    else
        for (size_t i = first; i < end; ++i)
            animated[i] = Vector3f();
    // Without an active rotation module the channel keeps its values instead of being reset.
    if (particles.HasAngularVelocity() && rotationModuleActive)
    {
        for (size_t i = first; i < end; ++i)
            particles.angularVelocity[i] = 0.0f;
        if (particles.Has3DRotation())
            for (size_t i = first; i < end; ++i)
                particles.angularVelocityX[i] = particles.angularVelocityY[i] = 0.0f;
    }
}

void InitialModule::StartParticles(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                                   ParticleStorage& particles, const Matrix4x4f& emitter, size_t first, float time)
{
    // Start curves are evaluated over the system's cycle, not the particle's age: time 1.5 in a
    // cycle of 5 gives 0.3. The cycle length must not be 0.
    const float t = time / settings.lengthInSec;
    const Vector3f axis = emitter.GetAxisZ();
    const float length = Magnitude(axis);
    // An emitter scaled to nothing along Z has no direction; its particles get a zero velocity
    // rather than a division by almost 0.
    const Vector3f direction = length > kMinZAxisLength ? axis * (1.0f / length) : Vector3f();
    const Vector3f position = emitter.GetPosition();
    for (size_t i = first; i < particles.GetCount(); ++i)
    {
        const StartDraws draws = DrawStartValues(*this, random, t);
        particles.invStartLifetime[i] = draws.lifetime > kMinLifetime ? 1.0f / draws.lifetime
                                                                       : kInverseLifetimeOfTinyLifetime;
        particles.age[i] = 0.0f;
        FillStartedParticle(*this, random, state, particles, i, draws, t, position, direction);
    }
}

void InitialModule::StartBatch(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                               ParticleStorage& particles, const EmissionBatch& batch,
                               dynamic_array<uint32_t>* outBatchIndex)
{
    const size_t count = particles.GetCount();
    const size_t n = batch.count > 0 ? static_cast<size_t>(batch.count) : 0;
    // Rounds the total up to a whole number of granules and reserves room for the full batch
    // before the loop, which grows the storage by one particle at a time. If the granule were 16,
    // 10 existing and 11 new particles would reserve 32.
    particles.Reserve((count + n + ParticleStorage::kCapacityGranule - 1) / ParticleStorage::kCapacityGranule *
                      ParticleStorage::kCapacityGranule);
    if (n == 0)
        return;
    Matrix4x4f emitter = state.localToWorld;
    if (settings.moveWithTransform)
        emitter.SetIdentity();
    const Vector3f direction = emitter.GetAxisZ();
    const Vector3f position = emitter.GetPosition();
    const float t = batch.time / settings.lengthInSec;
    for (size_t k = 0; k < n; ++k)
    {
        // The first spreadCount particles are spaced out in age, the rest share ageOffset. With an
        // offset of 0.1, an indexOffset of 0.5 and a spacing of 0.2, particle 2 is 0.1 + 2.5 * 0.2
        // = 0.6 old.
        const float age = static_cast<int64_t>(k) < batch.spreadCount
                              ? batch.ageOffset + (static_cast<float>(k) + batch.indexOffset) * batch.spacing
                              : batch.ageOffset;
        // The batch is rebuilt every frame: particle k's draws come from its
        // own generator, so they stay the same however many of its
        // neighbours have died since.
        XorshiftRandom particleRandom(batch.randomSeed + static_cast<uint32_t>(k));
        StartDraws draws = DrawStartValues(*this, particleRandom, t);
        const float lifetime = draws.lifetime > 0.0f ? draws.lifetime : 0.0f;
        const float remaining = lifetime - age;
        // Drops particles that have already died, and NaN as well. For ages of 0 or more, passing
        // the test also means the lifetime is above 0, which the divisions below rely on.
        if (!(remaining > 0.0f))
            continue;
        const size_t i = particles.GetCount();
        particles.Resize(i + 1);
        // Stored as a percentage of the lifetime: a lifetime of 4 at age 1 leaves 3, which gives
        // 25.
        particles.age[i] = (1.0f - remaining / lifetime) * 100.0f;
        particles.invStartLifetime[i] = 1.0f / lifetime;
        FillStartedParticle(*this, particleRandom, state, particles, i, draws, t, position, direction);
        // Skipped particles make the storage index and k drift apart, so callers need this to map
        // back. Entries are appended; the array is not cleared here.
        if (outBatchIndex != nullptr)
            outBatchIndex->push_back(static_cast<uint32_t>(k));
    }
}

void InitialModule::ResetRandom(const ParticleSystemSettings& settings)
{
    SeedModuleRandom(random, settings);
}

void InitialModule::Validate()
{
    // Only the scalars are limited here, not the values a curve finally yields, which is why size
    // and lifetime are checked again when particles start.
    startLifetime.SetScalar(ClampSetting(startLifetime.scalar, kMinStartLifetime, kMaxStartLifetime));
    startSize.SetScalar(startSize.scalar > 0.0f ? startSize.scalar : 0.0f);
    maxNumParticles = std::max(maxNumParticles, 0);
    randomizeRotationDirection = ClampSetting(randomizeRotationDirection, 0.0f, 1.0f);
}

template <class TransferFunction> void InitialModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TransferBase(transfer);
    transfer.Transfer(startLifetime, "startLifetime");
    transfer.Transfer(startSpeed, "startSpeed");
    transfer.Transfer(startColor, "startColor");
    transfer.Transfer(startSize, "startSize");
    transfer.Transfer(startRotationX, "startRotationX");
    transfer.Transfer(startRotationY, "startRotationY");
    transfer.Transfer(startRotation, "startRotation");
    transfer.Transfer(randomizeRotationDirection, "randomizeRotationDirection");
    transfer.Transfer(gravityModifier, "gravityModifier");
    // Resolved at compile time, so other transfer types need no IsStoredVersionAtMost. Version 1
    // data holds inheritVelocity at this position; version 2 no longer writes it.
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        if (transfer.IsStoredVersionAtMost(1))
            transfer.Transfer(inheritVelocity, "inheritVelocity");
    }
    transfer.Transfer(maxNumParticles, "maxNumParticles");
    transfer.Transfer(rotation3D, "rotation3D");
    transfer.Align();
    // Has to follow TransferBase, so that a stored disabled flag cannot survive loading.
    enabled = true;
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(InitialModule)
} // namespace Nuvra
