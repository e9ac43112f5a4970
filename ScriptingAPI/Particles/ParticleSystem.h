#pragma once
// The particle system as scripts see it: play, stop and simulate, alone or
// together with the systems on child objects, the loop flag, start size and
// start lifetime, and the collision events it collected.
//
//   ParticleSystem* sparks = gameObject->GetComponent<ParticleSystem>();
//   sparks->Play(true);                      // this system and those below it
//   sparks->get_isPlaying();
//   int n = ParticlePhysicsExtensions::GetCollisionEvents(sparks, other, events);
//
// The walk over children visits, depth first, every child whose object holds
// a system; an object without one ends the walk below it. A destroyed
// receiver raises NullReferenceException with an empty message.

#include "ScriptingAPI/Component.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
// One collision of a particle, as the system recorded it (40 bytes).
struct ParticleCollisionEvent
{
    VORPEX_VALUE_TYPE(ParticleCollisionEvent)

    Vector3 m_Intersection;
    Vector3 m_Normal;
    Vector3 m_Velocity;
    int32_t m_ColliderInstanceId;

    Vector3 get_intersection() const { return m_Intersection; }
};
VORPEX_MANAGED_NAME(ParticleCollisionEvent, "NuvraEngine.ParticleCollisionEvent")

class ParticleSystem : public Component
{
    VORPEX_CLASS(ParticleSystem, Component)

    // The callback a walk over systems calls; true ends the walk of a level.
    using IteratorDelegate = bool (*)(ParticleSystem* system, void* context);

    // --- Internal calls ---------------------------------------------------
    bool get_isPlaying();
    void set_loop(bool value);
    void set_startSize(float value);
    void set_startLifetime(float value);
    static bool Internal_Simulate(ParticleSystem* self, float time, bool restart);
    static bool Internal_Play(ParticleSystem* self);
    static bool Internal_Stop(ParticleSystem* self);

    // --- Managed members --------------------------------------------------
    bool Simulate(float time, bool withChildren, bool restart);
    bool Simulate(float time, bool withChildren) { return Simulate(time, withChildren, true); }
    bool Simulate(float time) { return Simulate(time, true, true); }
    bool Play() { return Play(true); }
    bool Play(bool withChildren);
    bool Stop() { return Stop(true); }
    bool Stop(bool withChildren);
    bool IterateParticleSystems(bool recurse, IteratorDelegate callback, void* context);
    static bool IterateParticleSystemsRecursive(Transform* transform, IteratorDelegate callback, void* context);
    static bool PlayCallback(ParticleSystem* system, void* context);
    static bool StopCallback(ParticleSystem* system, void* context);
};
VORPEX_MANAGED_NAME(ParticleSystem, "NuvraEngine.ParticleSystem")

class ParticleSystemExtensionsImpl : public System::Object
{
    VORPEX_CLASS(ParticleSystemExtensionsImpl, System::Object)

    static int32_t GetCollisionEvents(ParticleSystem* system, GameObject* gameObject,
                                      System::ArrayOf<ParticleCollisionEvent>* events);
};

class ParticlePhysicsExtensions : public System::Object
{
    VORPEX_CLASS(ParticlePhysicsExtensions, System::Object)

    static int32_t GetCollisionEvents(ParticleSystem* system, GameObject* gameObject,
                                      System::ArrayOf<ParticleCollisionEvent>* events)
    {
        return ParticleSystemExtensionsImpl::GetCollisionEvents(system, gameObject, events);
    }
};

void RegisterParticlesApiClasses();
} // namespace NuvraEngine
