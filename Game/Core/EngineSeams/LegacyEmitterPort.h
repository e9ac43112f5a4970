#pragma once
// LegacyEmitterPort: the game's reach to the legacy particle emitter on an
// object (emission switch, emit now, read and replace the particles). The
// engine has no concrete legacy emitter or renderer yet, so the null port
// keeps no particles and draws nothing: a caller that lays out particles
// keeps its own array; tests install a fake that holds it.

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Particles/ParticleEmitter.h"

#include <cstdint>

namespace NuvraEngine
{
class Component;
}

namespace Game
{
class LegacyEmitterPort
{
public:
    virtual ~LegacyEmitterPort() = default;
    virtual void SetEmit(NuvraEngine::Component* owner, bool on) {}
    virtual void Emit(NuvraEngine::Component* owner, int32_t count) {}
    // Null while the emitter holds no particles.
    virtual System::ArrayOf<NuvraEngine::Particle>* GetParticles(NuvraEngine::Component* owner) { return nullptr; }
    virtual void SetParticles(NuvraEngine::Component* owner, System::ArrayOf<NuvraEngine::Particle>* particles) {}
};
LegacyEmitterPort& GetLegacyEmitterPort();
LegacyEmitterPort* SetLegacyEmitterPort(LegacyEmitterPort* port);
} // namespace Game
