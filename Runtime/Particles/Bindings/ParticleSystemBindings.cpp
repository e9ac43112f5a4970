/*
 * Carries script calls on ParticleSystem to the native system. Property access and the Simulate,
 * Play and Stop calls go through Prepared, which joins pending update jobs before handing out the
 * system, while the collision event copy reads a finished buffer and skips that join.
 * InstallParticlesBindings registers the managed classes and queues both registrars of the module
 * behind a process-wide flag.
 */
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Particles/Bindings/ParticlesBindings.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Particles/ParticleEmitter.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"

namespace Nuvra
{
namespace
{
using ManagedSystem = NuvraEngine::ParticleSystem;

// CopyEvents writes kScriptEventSize bytes per event straight into the managed array, so an
// element of any other size would shift every event after the first.
static_assert(sizeof(NuvraEngine::ParticleCollisionEvent) == CollisionEventBuffer::kScriptEventSize);

// The receiver rule, then every pending update joined: a script never reads
// or writes a system while its update job runs.
ParticleSystem& Prepared(ManagedSystem* self)
{
    // The result is dropped on purpose: this call only makes a bad receiver raise before any jobs
    // are joined.
    NativeReceiver<ParticleSystem>(self);
    // Must come between the two fetches. A reference kept from before the join would not notice a
    // receiver destroyed during it.
    ParticleSystem::CompleteUpdates(true);
    // Fetched again: the completion may have run post-updates.
    return NativeReceiver<ParticleSystem>(self);
}

// Even this plain read joins the jobs, so the answer reflects finished updates, at the price of a
// possible wait.
bool ParticleSystem_get_isPlaying(ManagedSystem* self) { return Prepared(self).IsPlaying(); }
void ParticleSystem_set_loop(ManagedSystem* self, bool value) { Prepared(self).SetLoop(value); }
void ParticleSystem_set_startSize(ManagedSystem* self, float value) { Prepared(self).SetStartSize(value); }
void ParticleSystem_set_startLifetime(ManagedSystem* self, float value) { Prepared(self).SetStartLifetime(value); }

// The three static calls always answer false, so a walk visits every system.
bool ParticleSystem_Internal_Simulate(ManagedSystem* self, float time, bool restart)
{
    // The native call takes the two arguments in the opposite order to the managed one. Since bool
    // and float convert to each other implicitly, a swapped pair could still compile.
    Prepared(self).Simulate(restart, time);
    return false;
}
bool ParticleSystem_Internal_Play(ManagedSystem* self)
{
    Prepared(self).Play(true);
    return false;
}
bool ParticleSystem_Internal_Stop(ManagedSystem* self)
{
    Prepared(self).Stop();
    return false;
}

// Reads the events completed at the last delivery; no completion needed.
int32_t ParticleSystemExtensionsImpl_GetCollisionEvents(ManagedSystem* self, NuvraEngine::GameObject* gameObject,
                                                        System::ArrayOf<NuvraEngine::ParticleCollisionEvent>* events)
{
    // Both objects are checked before the array, so a null game object raises while a null array
    // merely yields 0.
    const ParticleSystem& system = NativeReceiver<ParticleSystem>(self);
    const GameObject& other = NativeReceiver<GameObject>(gameObject);
    if (events == nullptr)
        return 0;
    // The array length is the capacity. With 6 matching events and an array of 4, the first 4 are
    // written and 4 is returned.
    return system.GetCollisionEvents(other.GetInstanceID(), events->GetData(), events->GetLength());
}

// Set once and not cleared again, which keeps the registrars from being queued twice.
bool s_Installed = false;
} // namespace

void RegisterParticleSystemBindings()
{
    RegisterInternalCall("NuvraEngine.ParticleSystem::get_isPlaying", &ParticleSystem_get_isPlaying);
    RegisterInternalCall("NuvraEngine.ParticleSystem::set_loop", &ParticleSystem_set_loop);
    RegisterInternalCall("NuvraEngine.ParticleSystem::set_startSize", &ParticleSystem_set_startSize);
    RegisterInternalCall("NuvraEngine.ParticleSystem::set_startLifetime", &ParticleSystem_set_startLifetime);
    RegisterInternalCall("NuvraEngine.ParticleSystem::Internal_Simulate", &ParticleSystem_Internal_Simulate);
    RegisterInternalCall("NuvraEngine.ParticleSystem::Internal_Play", &ParticleSystem_Internal_Play);
    RegisterInternalCall("NuvraEngine.ParticleSystem::Internal_Stop", &ParticleSystem_Internal_Stop);
    RegisterInternalCall("NuvraEngine.ParticleSystemExtensionsImpl::GetCollisionEvents",
                         &ParticleSystemExtensionsImpl_GetCollisionEvents);
}

void InstallParticlesBindings()
{
    if (s_Installed)
        return;
    // The managed classes exist only together with their natives.
    NuvraEngine::RegisterParticlesApiClasses();
    NuvraEngine::RegisterParticleEmitterApiClasses();
    // The registrars are only queued here; the internal calls are registered when the bridge runs
    // them.
    AddInternalCallRegistrar(&RegisterParticleSystemBindings);
    AddInternalCallRegistrar(&RegisterParticleEmitterBindings);
    s_Installed = true;
}
} // namespace Nuvra
