/*
 * Connects the particle update to the player. Start-up publishes the interface object, fills the
 * player loop's particle hooks and registers the scene-loaded callback; clean-up joins running
 * work before it undoes these. Within a frame, the loop hooks call ScheduleUpdates first and
 * FinishFrameUpdate later, and the interface lets other code complete the updates in between.
 */
#include "Runtime/Particles/ParticlesModule.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopHooks.h"

namespace Nuvra
{
namespace
{
class ParticlesModule : public IParticleSystem
{
public:
    void CompleteUpdates() override { ParticleSystem::CompleteUpdates(true); }
};

// A freshly loaded scene's systems are prepared and finished before the
// next frame.
void OnSceneLoaded()
{
    // Both halves of a frame update run back to back here, so no particle job is left running when
    // the callback returns.
    ParticleSystem::ScheduleUpdates();
    ParticleSystem::FinishFrameUpdate();
    if (IParticleSystem* module = GetParticlesModule())
        module->CompleteUpdates();
}

void CreateParticlesModule()
{
    SetParticlesModule(NUVRA_NEW(ParticlesModule, kMemParticles)());
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.particlesBeforeLateUpdate = &ParticleSystem::ScheduleUpdates;
    hooks.particlesAfterAudio = &ParticleEmitter::UpdateAllEmitters;
    hooks.particlesBeforeRender = &ParticleSystem::FinishFrameUpdate;
    GetGlobalCallbacks().m_SceneLoadCompleted.Register(&OnSceneLoaded);
}

void DestroyParticlesModule()
{
    // Nothing may run on after the module is gone.
    ParticleSystem::CompleteUpdates(true);
    // Must name the same function that CreateParticlesModule registered.
    GetGlobalCallbacks().m_SceneLoadCompleted.Unregister(&OnSceneLoaded);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.particlesBeforeLateUpdate = nullptr;
    hooks.particlesAfterAudio = nullptr;
    hooks.particlesBeforeRender = nullptr;
    // Cast back to the concrete type that was allocated, with the same memory label.
    NUVRA_DELETE(static_cast<ParticlesModule*>(GetParticlesModule()), kMemParticles);
    // Leaves null behind, which OnSceneLoaded tests for before using the interface.
    SetParticlesModule(nullptr);
}

void ParticlesModuleHook()
{
}
} // namespace

void RegisterParticlesModule(ModuleCallbackRegistry& registry)
{
    registry.m_ModuleHook.Register(&ParticlesModuleHook);
    registry.m_Initialize.Register(&CreateParticlesModule);
    registry.m_Cleanup.Register(&DestroyParticlesModule);
}
} // namespace Nuvra
