/*
 * Runs a creature made from enemy parts as an ally, in a cycle of searching, engaging and
 * striking. Awake finds the body and primary behaviour, which Configure relies on; Configure or
 * Initialise then sets the level that the later choices of damage, parts and effects read. Update
 * follows the player's time factor and decides when FindTarget runs, which sets target and
 * engaged. AttackHit strikes whatever target is current at that moment. An engaged enemy has this
 * object as its forced target, so Dismiss and Remove take that back before destroying it.
 */
#include "Game/World/SummonedAlly.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Combat/Skills/Launched/SummonPodSkill.h"
#include "Game/Enemies/Behaviours/BehaviourTuning.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/SummonedAllyUpgrade.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Obj;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// How far below a ground-bound enemy the floor must be.
constexpr float kFloorProbe = 10.0f;

using GameObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;

bool Alive(NuvraEngine::Object* object);

// Entry `chosen` of the list shown, every other one hidden.
void ShowOnly(GameObjectList* list, int32_t chosen)
{
    // An index outside the list hides every entry, and a null list does nothing. Destroyed or
    // unset entries are passed over but still count as positions.
    for (int32_t at = 0; list != nullptr && at < list->GetCount(); ++at)
        if (Alive((*list)[at]))
            (*list)[at]->SetActive(at == chosen);
}

int32_t DrawIndex(GameObjectList* list)
{
    // A null or missing list draws from an empty range. The number that comes back does not matter
    // then, since ShowOnly has no entry to visit.
    return NuvraEngine::Random::Range(0, list != nullptr ? list->GetCount() : 0);
}

bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

PlayerCharacter* ThePlayer()
{
    return Obj<PlayerCharacter>(Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer()).operator->();
}

void Show(NuvraEngine::GameObject* part, bool shown)
{
    if (Alive(part))
        part->SetActive(shown);
}

NuvraEngine::GameObject* Spawn(NuvraEngine::GameObject* prefab, NuvraEngine::Transform* parent, Vector3 position,
                               NuvraEngine::Quaternion rotation, float lifetime)
{
    // Without a live spawner the effect is skipped and null returned, so the callers need no check
    // of their own.
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    return Alive(spawner) ? spawner->Spawn(prefab, parent, position, rotation, lifetime) : nullptr;
}
} // namespace

void SummonedAlly::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    range = 10.0f;
    retargetEvery = 4;
    // Starts at the neutral factor, so the first Update scales the pace only if the player's
    // factor is not 1.
    lastTimeFactor = 1.0f;
    variantsA = Nuvra::Vorpex::New<GameObjectList>();
    optionalParts = Nuvra::Vorpex::New<GameObjectList>();
    variantsB = Nuvra::Vorpex::New<GameObjectList>();
}

void SummonedAlly::Awake()
{
    body = get_gameObject()->GetComponent<EnemyCharacter>();
    primaryBehaviour = Alive(body) ? body->get_gameObject()->GetComponent<EnemyBehaviour>() : nullptr;
    // Update divides by this number to space out its searches, so a zero set from outside must not
    // survive.
    if (retargetEvery <= 0)
        retargetEvery = 1;
}

int32_t SummonedAlly::get_LevelDamage()
{
    // Levels below 1 count as level 1, and levels above 3 use the level 3 damage.
    if (level <= 1)
        return levelDamage1;
    return level == 2 ? levelDamage2 : levelDamage3;
}

void SummonedAlly::Configure(SummonedAllyUpgrade* upgrade)
{
    if (upgrade == nullptr)
        NuvraEngine::RaiseNullObjReference();
    // The two level blocks build on each other: level 3 passes through both, so it gets the
    // upgraded part and material as well as the top parts and the stronger attack effect.
    level = upgrade->level;
    if (level >= 2)
    {
        Show(baseLevelPart, false);
        Show(upgradedPart, true);
        if (Alive(bodyRenderer))
            bodyRenderer->set_material(upgradedMaterial);
    }
    if (level >= 3)
    {
        Show(topLevelPartA, true);
        Show(topLevelPartB, true);
        if (Alive(attackBehaviour))
            attackBehaviour->effectPrefab = upgradedAttackEffect;
    }
    // The multiplier is read once, so both behaviours get figures based on the same value. With a
    // level damage of 20 and a multiplier of 1.25 the attack behaviour gets 25. The primary
    // behaviour scales its own baseDamage instead, and is reached through the pointer that Awake
    // stored.
    const float multiplier = ThePlayer()->GetAttackMultiplier();
    const int32_t damage = NuvraEngine::Mathf::RoundToInt(static_cast<float>(get_LevelDamage()) * multiplier);
    Obj<EnemyBehaviour>(attackBehaviour)->SetDifficultyDamage(damage);
    EnemyBehaviour* primary = Obj<EnemyBehaviour>(primaryBehaviour).operator->();
    const Vector3 origin(0.0f, 0.0f, 0.0f);
    primary->hit = HitData::Make(
        true, upgrade->hitFlagA, upgrade->hitFlagB, upgrade->hitFlagC, upgrade->hitEffectPrefab, nullptr, false,
        static_cast<float>(NuvraEngine::Mathf::RoundToInt(static_cast<float>(primary->baseDamage) * multiplier)),
        origin);
    // Kept as the template for AttackHit, which copies it and works out the damage afresh.
    hit = HitData::Make(true, upgrade->hitFlagA, upgrade->hitFlagB, upgrade->hitFlagC, upgrade->hitEffectPrefab,
                        nullptr, false, static_cast<float>(damage), origin);
}

void SummonedAlly::Initialise(SummonPodSkill* data)
{
    if (data == nullptr)
        NuvraEngine::RaiseNullObjReference();
    // Must come before the loop, because ShowIfUpgraded reads the level.
    level = data->level;
    for (int32_t at = 0; at < optionalParts->GetCount(); ++at)
        ShowIfUpgraded((*optionalParts)[at]);
    ShowOnly(variantsA, DrawIndex(variantsA));
    ShowOnly(variantsB, DrawIndex(variantsB));
    // Each link from the holder to its movement tuning, its projectile prefab and the Projectile
    // component may be absent; the shot is then left as it is.
    EnemyMoveTuning* weapon = Alive(weaponHolder) ? weaponHolder->movement : nullptr;
    NuvraEngine::GameObject* shotPrefab = weapon != nullptr ? weapon->projectilePrefab : nullptr;
    if (Projectile* shot = Alive(shotPrefab) ? shotPrefab->GetComponent<Projectile>() : nullptr)
    {
        // These figures are written to the component on the prefab itself, not to a shot in
        // flight, so everything that uses the same prefab sees them.
        shot->data.SetIntForCurrentDifficulty(NuvraEngine::Mathf::RoundToInt(data->GetAllyDamage()));
        shot->data.knockback = data->allyKnockback;
        shot->data.heavy = data->allyHeavy;
        shot->data.bigShake = data->allyBigShake;
    }
    NuvraEngine::Transform* own = get_transform();
    Spawn(spawnEffect, own->get_parent(), own->get_position(), own->get_rotation(), 6.0f);
    // Dismiss prefers this same prefab, so death and dismissal are set to leave the same thing
    // behind.
    if (Alive(body) && body->death != nullptr)
        body->death->corpsePrefab = leftBehindPrefab;
}

void SummonedAlly::ShowIfUpgraded(NuvraEngine::GameObject* part)
{
    if (level > 1)
        Show(part, true);
}

void SummonedAlly::Update()
{
    ++updateCount;
    const float factor = ThePlayer()->get_TimeFactor();
    // The pace is changed by the ratio of new to old factor, so the changes add up correctly:
    // going from 1 to 0.5 scales by 0.5, and going back to 1 scales by 2.
    if (factor != lastTimeFactor)
    {
        // A factor of 0 would leave nothing to scale back from.
        if (lastTimeFactor > 0.0f && Alive(body))
            body->ScalePace(factor / lastTimeFactor);
        lastTimeFactor = factor;
    }
    // A lost or dead target is replaced at once, without waiting for the search interval. Clearing
    // first keeps the body from chasing it if no other enemy is found.
    if (!Alive(target) || target->get_IsDead())
    {
        ClearTarget();
        FindTarget();
        return;
    }
    // With the default interval of 4, the code below runs on updates 4, 8, 12 and so on.
    if (updateCount % retargetEvery != 0)
        return;
    // An engaged target is kept while it stays valid, even if another enemy has come closer. One
    // that is no longer valid is let go before the search, or it would keep this ally as its
    // forced target after another was chosen. A target not yet engaged is simply searched for
    // again, which also repeats the range test.
    if (engaged)
    {
        if (IsValidTarget(target))
            return;
        target->set_ForcedTarget(nullptr);
    }
    FindTarget();
}

void SummonedAlly::ClearTarget()
{
    engaged = false;
    target = nullptr;
    if (Alive(body))
        body->set_AssignedTarget(nullptr);
}

void SummonedAlly::FindTarget()
{
    if (Alive(primaryBehaviour) && primaryBehaviour->get_IsRunning())
        ClearTarget();
    EnemyCharacter* chosen = nullptr;
    // The first valid entry ends the search, so the choice is the nearest enemy only because the
    // list comes ordered by distance.
    for (EnemyCharacter* enemy : LevelDatabase::GetEnemiesByDistance(get_transform()->get_position()))
    {
        // The creature is itself an enemy in the registry's list; it never
        // fights itself.
        if (enemy == body)
            continue;
        if (IsValidTarget(enemy))
        {
            chosen = enemy;
            break;
        }
    }
    if (chosen == nullptr)
        return;
    EnemyCharacter* self = Obj<EnemyCharacter>(body).operator->();
    // Assigned before the range test, so the body already has an enemy that is still too far away
    // to engage.
    self->set_AssignedTarget(chosen->settings->root);
    target = chosen;
    const Vector3 v = chosen->GetRootTransform()->get_position() - self->get_BodyTransform()->get_position();
    // Squared lengths avoid a square root: with a range of 10 the limit is 100, so a distance of 9
    // (81) engages and exactly 10 does not. The negated comparison also sends a NaN distance down
    // the out-of-range path.
    if (!(v.get_sqrMagnitude() < range * range))
    {
        engaged = false;
        return;
    }
    // From here the enemy is drawn to this object; engaged records that, so that ReleaseTarget
    // knows there is something to take back.
    chosen->set_ForcedTarget(get_gameObject());
    if (level == 3 && Alive(primaryBehaviour))
        primaryBehaviour->StartLinkedBehaviour();
    engaged = true;
}

bool SummonedAlly::IsValidTarget(EnemyCharacter* enemy)
{
    // The order matters: the movement record is read only once the enemy is known to be alive.
    if (!Alive(enemy) || enemy->get_IsDead())
        return false;
    // The movement record's spare flag marks a mover that keeps to the
    // ground.
    if (!enemy->movement->get_Marked())
        return true;
    // The ray starts 1 above the body, so with a length of 10 it finds floor down to 9 below the
    // body's position. The shift turns the layer number into a mask with that single bit set.
    const Vector3 from = enemy->get_BodyTransform()->get_position() + Vector3(0.0f, 1.0f, 0.0f);
    return NuvraEngine::Physics::Raycast(from, Vector3(0.0f, -1.0f, 0.0f), kFloorProbe, 1 << GameUtil::get_Layer7());
}

void SummonedAlly::AttackHit()
{
    // The call comes from an animation, which can still fire after the behaviour has stopped; such
    // a late strike is ignored.
    if (!Alive(attackBehaviour) || !attackBehaviour->get_IsRunning())
        return;
    // Reset before the target check, so the counter starts over even when there is nobody left to
    // hit.
    attackBehaviour->ResetAttackCounter();
    if (!Alive(target))
        return;
    GameAudioManager::PlaySound(NewString(kAttackSound));
    Spawn(level <= 1 ? attackEffect : upgradedAttackEffect, nullptr,
          target->get_BodyTransform()->get_position() + Vector3(0.0f, 1.35f, 0.0f),
          NuvraEngine::Quaternion::get_identity(), 1.0f);
    // Works on a copy, so the template stays unchanged. Taking the multiplier again here lets a
    // change since Configure count for this strike.
    HitData strike = hit;
    strike.damage = static_cast<float>(
        NuvraEngine::Mathf::RoundToInt(static_cast<float>(get_LevelDamage()) * ThePlayer()->GetAttackMultiplier()));
    // A kill is counted only if this hit was accepted and left no health, so a refused hit on an
    // enemy already at zero adds nothing.
    if (target->TakeHit(strike) && target->health->current <= 0.0f)
        ProgressTracker::AddToStat(NewString(kKillStatistic), 1);
}

void SummonedAlly::ShowAppearEffect()
{
    NuvraEngine::Transform* own = get_transform();
    Spawn(level <= 1 ? appearEffect : upgradedAppearEffect, own->get_parent(), own->get_position(), own->get_rotation(),
          6.0f);
}

void SummonedAlly::ReleaseTarget()
{
    // The forced target is set only on engaging, so an enemy that was merely chosen is left alone.
    if (Alive(target) && engaged)
        target->set_ForcedTarget(nullptr);
}

void SummonedAlly::Dismiss()
{
    // Done while this object still exists, so the enemy is not left with a destroyed object as its
    // forced target.
    ReleaseTarget();
    if (Alive(body))
    {
        // A raised ally leaves its own prefab; a summoned one its effect.
        NuvraEngine::GameObject* left = Alive(leftBehindPrefab) ? leftBehindPrefab : dismissEffect;
        if (Alive(left))
        {
            NuvraEngine::Transform* at = body->get_BodyTransform();
            // Only the height is dropped: a body at (3, 2, 5) leaves its prefab at (3, 0, 5), with
            // its rotation kept.
            const Vector3 p = at->get_position();
            NuvraEngine::Object::Instantiate(left, Vector3(p.x, 0.0f, p.z), at->get_rotation());
        }
        body = nullptr;
    }
    NuvraEngine::Object::Destroy(get_gameObject());
}

void SummonedAlly::Remove()
{
    // Unlike Dismiss, this leaves nothing behind, but the enemy must be let go all the same.
    ReleaseTarget();
    NuvraEngine::Object::Destroy(get_gameObject());
}
} // namespace Game

// The animations call AttackHit by name, so renaming it means changing them too.
VORPEX_BEGIN_CLASS(Game::SummonedAlly, "Game", "SummonedAlly", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(levelDamage1, kFieldPublic)
    VORPEX_FIELD(levelDamage2, kFieldPublic)
    VORPEX_FIELD(levelDamage3, kFieldPublic)
    VORPEX_FIELD(range, kFieldPublic)
    VORPEX_FIELD(updateCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(retargetEvery, kFieldPublic)
    VORPEX_FIELD(dismissEffect, kFieldPublic)
    VORPEX_FIELD(hit, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(primaryBehaviour, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(body, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(target, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(engaged, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(level, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastTimeFactor, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(baseLevelPart, kFieldPublic)
    VORPEX_FIELD(upgradedPart, kFieldPublic)
    VORPEX_FIELD(topLevelPartA, kFieldPublic)
    VORPEX_FIELD(topLevelPartB, kFieldPublic)
    VORPEX_FIELD(upgradedMaterial, kFieldPublic)
    VORPEX_FIELD(bodyRenderer, kFieldPublic)
    VORPEX_FIELD(attackEffect, kFieldPublic)
    VORPEX_FIELD(upgradedAttackEffect, kFieldPublic)
    VORPEX_FIELD(appearEffect, kFieldPublic)
    VORPEX_FIELD(upgradedAppearEffect, kFieldPublic)
    VORPEX_FIELD(attackBehaviour, kFieldPublic)
    VORPEX_FIELD(weaponHolder, kFieldPublic)
    VORPEX_FIELD(spawnEffect, kFieldPublic)
    VORPEX_FIELD(leftBehindPrefab, kFieldPublic)
    VORPEX_FIELD(variantsA, kFieldPublic)
    VORPEX_FIELD(optionalParts, kFieldPublic)
    VORPEX_FIELD(variantsB, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Configure)
    VORPEX_METHOD(Initialise)
    VORPEX_METHOD(ShowIfUpgraded)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(AttackHit)
    VORPEX_METHOD(ShowAppearEffect)
    VORPEX_METHOD(Dismiss)
    VORPEX_METHOD(Remove)
    VORPEX_METHOD(IsValidTarget)
    VORPEX_METHOD(get_LevelDamage)
VORPEX_END_CLASS()
