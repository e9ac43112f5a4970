#pragma once
// What the projectile arena tests build their shots from: a shot object
// made in the running scene (a small sphere, a body without gravity, damage
// 10 at a speed along +z, tuned by the caller before it is switched on),
// and a prefab registered as a projectile pool of the effect spawner.
//
//   Projectile* shot = MakeShot("Shot", Vector3(0, 0, 5), 4.0f, [](Projectile* s) { s->pierce = true; });

#include "Game/Combat/ProjectileBasicData.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Pool/PoolEntry.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <functional>

namespace Game::Testing
{
enum class ShotSphere
{
    // Meets other shapes only through calls made by the test (two triggers
    // never meet in the physics).
    Trigger,
    // Meets enemies' trigger colliders in flight.
    Solid,
};

// Switched on at once unless `activate` is false (a prefab for a pool).
inline Projectile* MakeShot(const char* name, NuvraEngine::Vector3 at, float speed,
                            const std::function<void(Projectile*)>& tune, bool activate = true,
                            ShotSphere kind = ShotSphere::Trigger)
{
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString(name));
    object->SetActive(false);
    object->set_tag(Nuvra::Vorpex::NewString("Projectile"));
    object->get_transform()->set_position(at);
    auto* sphere = object->AddComponent<NuvraEngine::SphereCollider>();
    sphere->set_radius(0.1f);
    sphere->set_isTrigger(kind == ShotSphere::Trigger);
    object->AddComponent<NuvraEngine::Rigidbody>()->set_useGravity(false);
    Projectile* shot = object->AddComponent<Projectile>();
    shot->data = ProjectileBasicData(10, false, false, false, false, false, speed, 0.0f);
    if (tune)
        tune(shot);
    if (activate)
        object->SetActive(true);
    return shot;
}

inline void AddProjectilePool(NuvraEngine::GameObject* prefab)
{
    EffectSpawner* pool = EffectSpawner::get_Instance();
    PoolEntry* entry = Nuvra::Vorpex::New<PoolEntry>();
    entry->prefab = prefab;
    EffectSpawner::AddPool(pool->projectilePools, pool->projectileQueues, entry);
}
} // namespace Game::Testing
