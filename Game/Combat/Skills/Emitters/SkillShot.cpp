/*
 * Carries one twin emitter shot from set-up to its damage report. Setup copies the skill's values
 * into the shot, SetVelocity moves it, and a contact goes through OnHitEnemy to Impact, where a
 * powered shot bursts. Finish then reports back to the skill before the base class ends the shot.
 */
#include "Game/Combat/Skills/Emitters/SkillShot.h"

#include "Game/Combat/Skills/Emitters/TwinEmitterSkill.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
using NuvraEngine::Vector3;

void SkillShot::Setup(TwinEmitterSkill* skill, bool isPowered)
{
    // The lifetime is read from the shot's current data before SetData replaces it, so the prefab
    // side keeps control of it.
    SetData(ProjectileBasicData(skill->GetShotDamage(), skill->heavy, skill->bigShake, skill->knockback, true, false,
                                skill->shotSpeed, data.lifetime));
    powered = isPowered;
    burstRadius = static_cast<float>(skill->burstRadius);
    hitObjects = Nuvra::Vorpex::New<ObjectList>();
    resultTarget = skill;
}

void SkillShot::SetVelocity(Vector3 heading)
{
    DevConsole* console = DevConsole::get_Instance();
    const float gameSpeed = NuvraEngine::Obj<DevConsole>(console) ? console->TimeScale : 1.0f;
    velocity = Vector3(0.0f, 0.0f, 0.0f);
    NuvraEngine::Transform* transform = get_CachedTransform();
    // The shot moves by position steps while its velocity stays zero. At speed 20, a 0.02 second
    // frame and game speed 1, a unit heading moves it 0.4 units.
    transform->set_position(transform->get_position() +
                            heading * (data.GetSpeed() * NuvraEngine::Time::get_unscaledDeltaTime() * gameSpeed));
}

void SkillShot::OnHitEnemy(NuvraEngine::Collider* other)
{
    // The trigger and side tests come first: a contact the shot ignores
    // must not count its object as handled.
    if (!other->get_isTrigger() || (side == 1 && !hitsEnemies) || AlreadyHit(other->get_gameObject()))
        return;
    // A powered shot deals nothing here, because Impact below bursts and the touched enemy would
    // otherwise be hit twice.
    if (!powered)
        DamageCollider(other, side == 1 ? enemyDamage : data.GetDamage());
    Impact(!pierce, true, 2.0f);
}

void SkillShot::Impact(bool finish, bool spawnEffect, float volume)
{
    // The burst comes before the base impact, which may finish the shot. An impact without its
    // effect does not burst.
    if (powered && spawnEffect)
        Burst();
    Projectile::Impact(finish, spawnEffect, volume);
}

void SkillShot::Burst()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Obj<EntityRegistry>(registry))
        return;
    const Vector3 at = get_CachedTransform()->get_position();
    auto* near = registry->GetEnemiesInRadius(nullptr, at.x, at.y, at.z, burstRadius);
    for (int32_t index = 0; near != nullptr && index < near->GetCount(); ++index)
    {
        EnemyCharacter* enemy = (*near)[index];
        // Every enemy found is dealt the same amount, whatever its distance from the centre.
        if (NuvraEngine::Object::op_Implicit(enemy))
            DealHit(enemy, BuildHitData(at, static_cast<float>(data.GetDamage())));
    }
}

void SkillShot::Finish()
{
    if (TwinEmitterSkill* skill = resultTarget)
    {
        // Cleared before the call, so a repeated Finish cannot report the same shot twice.
        resultTarget = nullptr;
        skill->ReportResult(this);
    }
    Projectile::Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SkillShot, "Game", "SkillShot", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(powered, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(burstRadius, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(resultTarget, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Setup)
VORPEX_END_CLASS()
