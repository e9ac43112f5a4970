/*
 * Forwards the legacy emitter's members to the engine, each through an internal call named after
 * the method, and describes Particle and ParticleEmitter to the scripting runtime. Particles cross
 * as a whole managed array, read with get_particles and written back with set_particles.
 */
#include "ScriptingAPI/Particles/ParticleEmitter.h"

#include "Platform/Vorpex/InternalCallSlot.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
} // namespace

// Name is turned into text, so set_emit becomes "NuvraEngine.ParticleEmitter::set_emit"; renaming
// a method here changes the engine entry it asks for. The macro uses this, so it works only in
// non-static members, and __VA_OPT__ drops the comma when there are no further arguments.
#define NUVRA_EMITTER_CALL(Name, Signature, ...)                                                                \
    InstanceInternalCall<"NuvraEngine.ParticleEmitter::" #Name, Signature>::Invoke(this __VA_OPT__(, ) __VA_ARGS__)

void ParticleEmitter::set_emit(bool value) { NUVRA_EMITTER_CALL(set_emit, void(ParticleEmitter*, bool), value); }
System::ArrayOf<Particle>* ParticleEmitter::get_particles()
{
    return NUVRA_EMITTER_CALL(get_particles, System::ArrayOf<Particle>*(ParticleEmitter*));
}
void ParticleEmitter::set_particles(System::ArrayOf<Particle>* value)
{
    NUVRA_EMITTER_CALL(set_particles, void(ParticleEmitter*, System::ArrayOf<Particle>*), value);
}
int32_t ParticleEmitter::get_particleCount()
{
    return NUVRA_EMITTER_CALL(get_particleCount, int32_t(ParticleEmitter*));
}
void ParticleEmitter::Emit2(int32_t count) { NUVRA_EMITTER_CALL(Emit2, void(ParticleEmitter*, int32_t), count); }

#undef NUVRA_EMITTER_CALL

// The fields follow the order of the struct, whose layout is shared with native code: 12 + 12
// bytes of vectors, five floats (20) and a 16-byte color make 60.
VORPEX_BEGIN_VALUE_TYPE(Particle, "NuvraEngine", "Particle", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Position, kFieldPrivate)
    VORPEX_FIELD(m_Velocity, kFieldPrivate)
    VORPEX_FIELD(m_Size, kFieldPrivate)
    VORPEX_FIELD(m_Rotation, kFieldPrivate)
    VORPEX_FIELD(m_AngularVelocity, kFieldPrivate)
    VORPEX_FIELD(m_Energy, kFieldPrivate)
    VORPEX_FIELD(m_StartEnergy, kFieldPrivate)
    VORPEX_FIELD(m_Color, kFieldPrivate)
    VORPEX_METHOD(get_position)
    VORPEX_METHOD(set_position)
    VORPEX_METHOD(set_energy)
    VORPEX_METHOD(set_color)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ParticleEmitter, "NuvraEngine", "ParticleEmitter", kEngineImageName, kTypeAttributePublic)
    VORPEX_METHOD(get_particleCount)
VORPEX_END_CLASS()

void RegisterParticleEmitterApiClasses()
{
    Particle::VorpexClass();
    ParticleEmitter::VorpexClass();
    // The array of particles is a class of its own, named after its element class.
    System::ArrayOf<Particle>::VorpexClass();
}
} // namespace NuvraEngine
