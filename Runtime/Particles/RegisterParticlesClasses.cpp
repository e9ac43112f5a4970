/*
 * Hands a class registry the callbacks of ParticleSystem, ParticleSystemRenderer and
 * ParticleEmitter, each under its own class ID. The overload without arguments does the same for
 * the registry that GetClassRegistry returns.
 */
#include "Runtime/Particles/RegisterParticlesClasses.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"

namespace Nuvra
{
void RegisterParticlesClasses(ClassRegistry& registry)
{
    // The fourth argument is null for all three classes here: they supply register, initialize and
    // cleanup functions only.
    registry.SetClassRegistrationCallback(ParticleSystem::kClassID, &ParticleSystem::RegisterClass,
                                          &ParticleSystem::InitializeClass, nullptr, &ParticleSystem::CleanupClass);
    registry.SetClassRegistrationCallback(ParticleSystemRenderer::kClassID, &ParticleSystemRenderer::RegisterClass,
                                          &ParticleSystemRenderer::InitializeClass, nullptr,
                                          &ParticleSystemRenderer::CleanupClass);
    registry.SetClassRegistrationCallback(ParticleEmitter::kClassID, &ParticleEmitter::RegisterClass,
                                          &ParticleEmitter::InitializeClass, nullptr, &ParticleEmitter::CleanupClass);
}

void RegisterParticlesClasses()
{
    RegisterParticlesClasses(GetClassRegistry());
}
} // namespace Nuvra
