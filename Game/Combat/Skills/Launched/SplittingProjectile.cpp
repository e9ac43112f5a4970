/*
 * Steers a shot at its target, detects the hit that kills, and turns that kill into delayed new
 * shots. ApplyHit compares the enemy before and after the base class applies the damage, and on a
 * change from alive to dead calls Split. Split works out the directions and starts FireLater on
 * the upgrade manager, which calls the skill's Fire, so a new shot can split again when it kills.
 * Finish replaces the base ending and uses the finished flag to run once.
 */
#include "Game/Combat/Skills/Launched/SplittingProjectile.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Skills/Launched/SplittingShotSkill.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

namespace
{
bool IsAlive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// Either sign is enough, so a kill is seen as soon as health reaches zero, even if get_IsDead
// follows later.
bool Dead(EnemyCharacter* enemy) { return enemy->get_IsDead() || enemy->health->current <= 0.0f; }
} // namespace

void SplittingProjectile::ManagedConstructor()
{
    Projectile::ManagedConstructor();
    despawnDelay = 0.4f;
    endScale = 2.0f;
}

void SplittingProjectile::Init(SplittingShotSkill* owner, ProjectileBasicData values, NuvraEngine::Transform* targetBody)
{
    skill = owner;
    // No target is a normal case, as when no enemy stood in the cone; the steering fields then
    // stay as they are.
    if (IsAlive(targetBody))
    {
        steeringMode = kSteerHoming;
        limitedTurning = true;
        turnRate = owner->homingTurnRate;
        set_Target(targetBody->get_gameObject());
    }
    SetData(values);
}

void SplittingProjectile::OnHitEnemy(NuvraEngine::Collider* other)
{
    // An enemy already dead is flown through: no hit, no split, no end.
    EnemyCharacter* enemy = other->GetComponentInParent<EnemyCharacter>();
    if (IsAlive(enemy) && Dead(enemy))
        return;
    Projectile::OnHitEnemy(other);
}

void SplittingProjectile::ApplyHit(EnemyCharacterBase* hitTarget, int32_t amount, Vector3 point)
{
    EnemyCharacter* enemy = NuvraEngine::InstanceAs<EnemyCharacter>(hitTarget);
    // A target that is not an EnemyCharacter cannot be tested with Dead, so it takes the plain hit
    // and causes no split.
    if (!IsAlive(enemy))
    {
        Projectile::ApplyHit(hitTarget, amount, point);
        return;
    }
    // Without this return, a hit on an enemy that is already dead would pass the test below and
    // split again.
    if (Dead(enemy))
        return;
    Projectile::ApplyHit(hitTarget, amount, point);
    // The enemy was alive above, so being dead here means this hit killed it: 10 health and 12
    // damage splits, 20 health and 12 damage does not.
    if (Dead(enemy))
        Split(enemy);
}

void SplittingProjectile::Split(EnemyCharacter* killed)
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    // A shot that never went through Init has no skill to fire new shots with, so it ends without
    // a split.
    if (skill == nullptr || !IsAlive(manager))
        return;
    const int32_t count = skill->level >= skill->doubleSplitLevel ? 2 : 1;
    Vector3 heading = get_CachedTransform()->get_forward();
    heading.y = 0.0f;
    float yaw = GameUtil::SignedYaw(heading);
    // Starting half the spread back centres the pair on the heading: with yaw 30 and a spread of
    // 120, the shots leave at -30 and 90. A single shot keeps yaw 30.
    if (count == 2)
        yaw -= skill->spreadAngle * 0.5f;
    const Vector3 body = IsAlive(killed->get_BodyTransform()) ? killed->get_BodyTransform()->get_position()
                                                              : killed->get_transform()->get_position();
    // The ground position is the enemy's but the height is this shot's, so the new shots fly on at
    // the same level whatever the height of the enemy's body.
    const Vector3 from(body.x, get_CachedTransform()->get_position().y, body.z);
    for (int32_t at = 0; at < count; ++at)
        manager->StartCoroutine(FireLater(skill, skill->splitDelay, from, yaw + static_cast<float>(at) * skill->spreadAngle));
}

// Static, with its arguments copied into the coroutine, so it needs nothing from the shot that
// started it. The skill is used after the wait and must still exist by then.
Nuvra::Vorpex::ManagedEnumerator SplittingProjectile::FireLater(SplittingShotSkill* owner, float delay, Vector3 position,
                                                                float yaw)
{
    co_yield NuvraEngine::WaitForSeconds::New(delay);
    owner->Fire(position, Quaternion::Euler(0.0f, yaw, 0.0f));
}

void SplittingProjectile::Finish()
{
    // A second call would notify the Finished handler again and repeat the ending.
    if (finished)
        return;
    get_CachedTransform()->set_localScale(Vector3(1.0f, 1.0f, 1.0f) * endScale);
    if (NuvraEngine::Animator* animator = GetComponentInChildren<NuvraEngine::Animator>(); IsAlive(animator))
        animator->PlayByName(Nuvra::Vorpex::NewString(kEndState));
    Projectile* self = this;
    // The invoke takes an array of pointers to the arguments, hence the address of a local that
    // holds this.
    void* arguments[] = {&self};
    if (Finished != nullptr)
        Finished->DynamicInvoke(arguments);
    finished = true;
    stopped = true;
    if (IsAlive(body))
        body->set_velocity(Vector3(0.0f, 0.0f, 0.0f));
    // The shot leaves the registry now and not when it is destroyed, so it is no longer listed
    // while it lingers for despawnDelay.
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
        registry->RemoveProjectile(get_gameObject());
    NuvraEngine::Object::Destroy(get_gameObject(), despawnDelay);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SplittingProjectile, "Game", "SplittingProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(skill, kFieldPublic)
    VORPEX_FIELD(despawnDelay, kFieldPublic)
    VORPEX_FIELD(endScale, kFieldPublic)
VORPEX_END_CLASS()
