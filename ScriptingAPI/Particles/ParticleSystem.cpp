/*
 * Plays, stops and simulates particle systems, alone or with those on child objects, by walking
 * the transform tree and calling a callback on each system found. Simulate, Play and Stop all go
 * through IterateParticleSystems, which handles the receiver first and leaves the children to
 * IterateParticleSystemsRecursive. The callbacks make the engine call for one system, and their
 * bool result steers the walk as well as the final answer. Plain properties and collision events
 * skip the walk and go straight to the engine.
 */
#include "ScriptingAPI/Particles/ParticleSystem.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

// The arguments of one Simulate call, handed to each system of the walk.
struct SimulateClosure
{
    // Each visited system gets this same time; nothing is divided or added up along the walk.
    float time;
    bool restart;
};

// Matches IteratorDelegate, a plain function pointer that cannot capture, so the arguments arrive
// through context. The cast is valid only for the SimulateClosure that Simulate passes; another
// context type would be misread.
bool SimulateCallback(ParticleSystem* system, void* context)
{
    const SimulateClosure& closure = *static_cast<const SimulateClosure*>(context);
    return ParticleSystem::Internal_Simulate(system, closure.time, closure.restart);
}
} // namespace

// Passes this as the receiver, so it serves the non-static members only. The Internal_ methods
// below are static, take the system as a parameter and spell out InternalCall instead.
#define NUVRA_PARTICLE_CALL(Name, Signature, ...)                                                               \
    InstanceInternalCall<"NuvraEngine.ParticleSystem::" #Name, Signature>::Invoke(this __VA_OPT__(, ) __VA_ARGS__)

bool ParticleSystem::get_isPlaying() { return NUVRA_PARTICLE_CALL(get_isPlaying, bool(ParticleSystem*)); }
void ParticleSystem::set_loop(bool value) { NUVRA_PARTICLE_CALL(set_loop, void(ParticleSystem*, bool), value); }
void ParticleSystem::set_startSize(float value)
{
    NUVRA_PARTICLE_CALL(set_startSize, void(ParticleSystem*, float), value);
}
void ParticleSystem::set_startLifetime(float value)
{
    NUVRA_PARTICLE_CALL(set_startLifetime, void(ParticleSystem*, float), value);
}

#undef NUVRA_PARTICLE_CALL

bool ParticleSystem::Internal_Simulate(ParticleSystem* self, float time, bool restart)
{
    return InternalCall<"NuvraEngine.ParticleSystem::Internal_Simulate", bool(ParticleSystem*, float, bool)>::Invoke(
        self, time, restart);
}
bool ParticleSystem::Internal_Play(ParticleSystem* self)
{
    return InternalCall<"NuvraEngine.ParticleSystem::Internal_Play", bool(ParticleSystem*)>::Invoke(self);
}
bool ParticleSystem::Internal_Stop(ParticleSystem* self)
{
    return InternalCall<"NuvraEngine.ParticleSystem::Internal_Stop", bool(ParticleSystem*)>::Invoke(self);
}

// The context goes unnamed because Play passes none; the parameter stays so that the signature
// fits IteratorDelegate.
bool ParticleSystem::PlayCallback(ParticleSystem* system, void*) { return Internal_Play(system); }
bool ParticleSystem::StopCallback(ParticleSystem* system, void*) { return Internal_Stop(system); }

bool ParticleSystem::Simulate(float time, bool withChildren, bool restart)
{
    // The closure lives on this stack frame. That is enough because the walk finishes before
    // Simulate returns and no callback keeps the pointer.
    SimulateClosure closure{time, restart};
    return IterateParticleSystems(withChildren, &SimulateCallback, &closure);
}

bool ParticleSystem::Play(bool withChildren) { return IterateParticleSystems(withChildren, &PlayCallback, nullptr); }
bool ParticleSystem::Stop(bool withChildren) { return IterateParticleSystems(withChildren, &StopCallback, nullptr); }

bool ParticleSystem::IterateParticleSystems(bool recurse, IteratorDelegate callback, void* context)
{
    // Checked before anything is called, so a null callback raises even when there are no children
    // to visit.
    if (callback == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    const bool first = callback(this, context);
    if (!recurse)
        return first;
    // The children are walked whatever this system answered.
    const bool walk = IterateParticleSystemsRecursive(get_transform(), callback, context);
    // The walk has already run by now, so the short circuit skips no work; it only merges the two
    // answers.
    return first || walk;
}

// Returns true when the callback did so for a direct child of transform. With three children where
// the first answers false and the second true, the first one's subtree is walked, then the loop
// ends: the second's subtree and the third child are not visited.
bool ParticleSystem::IterateParticleSystemsRecursive(Transform* transform, IteratorDelegate callback, void* context)
{
    // Read once, so the loop expects callbacks to leave the list of children alone.
    const int32_t count = transform->get_childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* child = transform->GetChild(i);
        // The static_cast rests on the type passed to GetComponent: the result is a ParticleSystem
        // or null.
        auto* system = static_cast<ParticleSystem*>(child->GetComponent(TypeOf<ParticleSystem>()));
        if (system == nullptr)
            continue; // its whole subtree is skipped
        if (callback(system, context))
            return true;
        // Reached only after the callback answered false. The nested result is not used, so a true
        // found deeper ends its own level while this loop goes on with the next child.
        IterateParticleSystemsRecursive(child, callback, context);
    }
    return false;
}

// ParticlePhysicsExtensions::GetCollisionEvents ends here. The caller supplies the events array,
// and the int32_t result comes back from the engine unchanged.
int32_t ParticleSystemExtensionsImpl::GetCollisionEvents(ParticleSystem* system, GameObject* gameObject,
                                                         System::ArrayOf<ParticleCollisionEvent>* events)
{
    return InternalCall<"NuvraEngine.ParticleSystemExtensionsImpl::GetCollisionEvents",
                        int32_t(ParticleSystem*, GameObject*, System::ArrayOf<ParticleCollisionEvent>*)>::
        Invoke(system, gameObject, events);
}

// Listed in struct order: three vectors of 12 bytes and a 4-byte collider ID make the 40 bytes of
// one event.
VORPEX_BEGIN_VALUE_TYPE(ParticleCollisionEvent, "NuvraEngine", "ParticleCollisionEvent", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Intersection, kFieldPrivate)
    VORPEX_FIELD(m_Normal, kFieldPrivate)
    VORPEX_FIELD(m_Velocity, kFieldPrivate)
    VORPEX_FIELD(m_ColliderInstanceId, kFieldPrivate)
    VORPEX_METHOD(get_intersection)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ParticleSystem, "NuvraEngine", "ParticleSystem", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(get_isPlaying)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ParticleSystemExtensionsImpl, "NuvraEngine", "ParticleSystemExtensionsImpl", kEngineImageName,
                   kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ParticlePhysicsExtensions, "NuvraEngine", "ParticlePhysicsExtensions", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

void RegisterParticlesApiClasses()
{
    // The returned classes are dropped; the calls are made for their effect. The event class is
    // named before the array class built on it.
    ParticleSystem::VorpexClass();
    ParticleCollisionEvent::VorpexClass();
    ParticleSystemExtensionsImpl::VorpexClass();
    ParticlePhysicsExtensions::VorpexClass();
    System::ArrayOf<ParticleCollisionEvent>::VorpexClass();
}
} // namespace NuvraEngine
