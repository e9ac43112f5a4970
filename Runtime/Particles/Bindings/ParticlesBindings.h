#pragma once
// The internal-call bindings of the particle module: the natives of
// NuvraEngine.ParticleSystem, ParticleSystemExtensionsImpl and the legacy
// ParticleEmitter. The particle-system calls first
// fetches the native system (a null or destroyed receiver raises
// NullReferenceException with an empty message) and, except the collision
// event copy, completes the pending particle updates before touching it.
//
//   InstallParticlesBindings();      // before the scripting runtime starts
//
// Main thread only.

namespace Nuvra
{
// Registers the module's managed classes and adds its registrar to the
// bridge's list (once per process).
void InstallParticlesBindings();
void RegisterParticleSystemBindings();
void RegisterParticleEmitterBindings();
} // namespace Nuvra
