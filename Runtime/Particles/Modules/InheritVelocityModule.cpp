/*
 * Adds a multiple of the emitter's velocity to the animated velocity of particles simulated in
 * world space. InitialModule::Update clears that channel at the start of a pass, so this has to
 * run after it. The velocity comes from the particle's birth record or from the current state,
 * depending on m_Mode.
 */
#include "Runtime/Particles/Modules/InheritVelocityModule.h"

#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/XorshiftRandom.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

namespace Nuvra
{
template <class TransferFunction> void InheritVelocityModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Curve, "m_Curve");
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(InheritVelocityModule)

void InheritVelocityModule::Update(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                                   ParticleStorage& particles, size_t first, size_t end)
{
    constexpr float kAgeToUnit = 0.01f;
    // In the other simulation space particles already follow the emitter, and its motion would be
    // counted twice.
    if (settings.moveWithTransform)
        return;
    Vector3f* animated = particles.animatedVelocity.data();
    const int16_t curveState = m_Curve.minMaxState;
    if (m_Mode == kInitial)
    {
        // Constant multipliers were applied once at birth; curves over the
        // life scale the velocity the emitter had then.
        if ((curveState != kMinMaxCurve && curveState != kMinMaxTwoCurves) || !particles.HasEmitterVelocity())
            return;
        for (size_t i = first; i < end; ++i)
        {
            // The weight comes from the particle's seed, so it is the same every step and the
            // particle does not jump between the two curves.
            const float w = ParticleStreamUnit(particles.randomSeed[i], kStreamInheritVelocity);
            animated[i] += particles.emitterVelocity[i] * m_Curve.Evaluate(particles.age[i] * kAgeToUnit, w);
        }
        return;
    }
    // A stored mode that is neither initial nor current inherits nothing.
    if (m_Mode != kCurrent)
        return;
    if (curveState == kMinMaxScalar)
    {
        // A constant is the same at any age, so no weight is needed: an emitter speed of 6 and a
        // scalar of 0.5 add 3 to each particle.
        const Vector3f add = state.emitterVelocity * m_Curve.scalar;
        for (size_t i = first; i < end; ++i)
            animated[i] += add;
        return;
    }
    for (size_t i = first; i < end; ++i)
    {
        const float w = ParticleStreamUnit(particles.randomSeed[i], kStreamInheritVelocity);
        animated[i] += state.emitterVelocity * m_Curve.Evaluate(particles.age[i] * kAgeToUnit, w);
    }
}
} // namespace Nuvra
