#pragma once
// The legacy particle emitter as scripts see it: switch emission, emit now,
// read and replace the particles.
//
//   ParticleEmitter* emitter = gameObject->GetComponent<ParticleEmitter>();
//   System::ArrayOf<Particle>* particles = emitter->get_particles();
//   (*particles)[0].set_energy(0.0f);             // dropped when set back
//   emitter->set_particles(particles);
//
// A destroyed receiver raises NullReferenceException with an empty message.

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
// One legacy particle (60 bytes, the native layout): angles in degrees.
struct Particle
{
    VORPEX_VALUE_TYPE(Particle)

    Vector3 m_Position;
    Vector3 m_Velocity;
    float m_Size;
    float m_Rotation;
    float m_AngularVelocity;
    float m_Energy;
    float m_StartEnergy;
    Color m_Color;

    Vector3 get_position() const { return m_Position; }
    void set_position(Vector3 value) { m_Position = value; }
    void set_energy(float value) { m_Energy = value; }
    void set_color(Color value) { m_Color = value; }
};
VORPEX_MANAGED_NAME(Particle, "NuvraEngine.Particle")

class ParticleEmitter : public Component
{
    VORPEX_CLASS(ParticleEmitter, Component)

    // --- Internal calls ---------------------------------------------------
    void set_emit(bool value);
    System::ArrayOf<Particle>* get_particles();
    void set_particles(System::ArrayOf<Particle>* value);
    int32_t get_particleCount();
    void Emit2(int32_t count);

    // --- Managed members --------------------------------------------------
    void Emit(int32_t count) { Emit2(count); }
};
VORPEX_MANAGED_NAME(ParticleEmitter, "NuvraEngine.ParticleEmitter")

void RegisterParticleEmitterApiClasses();
} // namespace NuvraEngine
