/*
 * Sets up a placed emitter from its skill in a single Init call, which also schedules the removal
 * of the emitter's own object. The order inside Init matters: the extended flag feeds the
 * lifetime, and the lifetime must be taken before the two durations are replaced.
 */
#include "Game/Combat/Skills/Placed/SkillEmitterDevice.h"

#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "Game/Combat/Skills/Placed/EmitterSkill.h"
#include "Game/World/Projectiles/Projectile.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void SkillEmitterDevice::Init(EmitterSkill* skill)
{
    projectilePrefab = skill->ShotPrefab();
    // The shots keep the lifetime their own prefab gives them.
    float shotLifetime = 0.0f;
    // An unset prefab, or one without a Projectile, leaves shotLifetime at 0, and that is what
    // ShotData receives.
    if (NuvraEngine::Object::op_Implicit(projectilePrefab))
        if (Projectile* shot = projectilePrefab->GetComponent<Projectile>(); NuvraEngine::Object::op_Implicit(shot))
            shotLifetime = shot->data.lifetime;
    data = ShotData(skill, skill->Damage(), skill->projectileSpeed, shotLifetime);
    upgraded = skill->level >= skill->upgradeLevel;
    extended = skill->level >= skill->extendLevel;
    // With 4 and 3 held from the prefab, an extended emitter stands 4 + 3 + 1.5 = 8.5 seconds and
    // any other 5.5, whatever fireDuration and extendDuration are.
    lifetime = firstDuration + (extended ? secondDuration : 0.0f) + kLifetimeMargin;
    firstDuration = skill->fireDuration;
    secondDuration = skill->extendDuration;
    NuvraEngine::Object::Destroy(get_gameObject(), lifetime);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SkillEmitterDevice, "Game", "SkillEmitterDevice", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(firstDuration, kFieldPublic)
    VORPEX_FIELD(secondDuration, kFieldPublic)
    VORPEX_FIELD(projectilePrefab, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(data, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(upgraded, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(extended, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lifetime, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
