/*
 * Runs a placed bomb from its fuse to the damage it deals. Setup has to come before AddFire and
 * AddBonus, because it overwrites the damage and fuse time that they add to. Update counts the
 * fuse and calls Explode, which applies one shared hit record to the enemies in range, books the
 * kills, lights the survivors and leaves the cloud. The exploded flag then stops Update and tells
 * OnDestroy that the bomb really went off.
 */
#include "Game/UI/World/PlayerBomb.h"

#include "Game/Combat/Area/AreaHits.h"
#include "Game/Combat/Effects/MarkEffects.h"
#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Combat/HitData.h"
#include "Game/Combat/Skills/SkillDamage.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;
using NuvraEngine::Object;

void PlayerBomb::Setup(int32_t bombDamage, float bombRadius, bool firstFlag, bool secondFlag, bool thirdFlag,
                       System::Object* source)
{
    damageTotal = 0;
    damage = static_cast<float>(bombDamage);
    radius = bombRadius;
    hitFlagA = firstFlag;
    hitFlagB = secondFlag;
    hitFlagC = thirdFlag;
    hitSource = source;
    fuseTime = 0.0f;
}

// The bonus goes into the same damage value as the blast. With Setup at 30 and a bonus of 10, each
// enemy is hit for 40 before the player's scaling.
void PlayerBomb::AddFire(float duration, Object* prefab, int32_t bonusDamage)
{
    fire = true;
    burnDuration = duration;
    burnPrefab = prefab;
    damage += static_cast<float>(bonusDamage);
}

// Calls add up: two calls with 0.5 give a fuse of 1 second after Setup.
void PlayerBomb::AddBonus(float extraFuse, int32_t bonusDamage)
{
    fuseTime += extraFuse;
    damage += static_cast<float>(bonusDamage);
}

// A missing object is logged but does not stop the bomb: Explode checks both again and still deals
// its damage.
void PlayerBomb::Start()
{
    if (!Object::op_Implicit(explosionObject))
        NuvraEngine::Debug::LogError(NewString("PlayerBomb has no explosion object"));
    else
        explosionObject->SetActive(false);
    if (!Object::op_Implicit(fireObject))
        NuvraEngine::Debug::LogError(NewString("PlayerBomb has no fire object"));
    else
        fireObject->SetActive(false);
}

void PlayerBomb::Update()
{
    if (exploded || timer > fuseTime)
        return;
    timer += NuvraEngine::Time::get_deltaTime() * PlayerTimeFactor();
    // The comparison is strict, so a fuse of 0 goes off in the first Update in which the clock has
    // moved.
    if (timer > fuseTime)
        Explode();
}

void PlayerBomb::OnDestroy()
{
    // A bomb removed before it went off, or one without fire, ends silently.
    if (fire && exploded)
        GameAudioManager::PlaySound(NewString(kFireEndSound));
}

void PlayerBomb::Explode()
{
    // Set before anything else, so that Update cannot trigger a second explosion during the second
    // the object still exists.
    exploded = true;
    if (Object::op_Implicit(explosionObject))
        explosionObject->SetActive(true);
    if (Object::op_Implicit(fireObject))
        fireObject->SetActive(fire);
    if (fire)
        GameAudioManager::PlaySound(NewString(kFireSound));

    const NuvraEngine::Vector3 centre = get_transform()->get_position();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    auto* enemies = registry != nullptr ? registry->GetEnemiesInRadius(nullptr, centre.x, centre.y, centre.z, radius)
                                        : nullptr;
    PlayerCharacter* player = RunPlayer();
    // The scaling is read at the explosion and not when the bomb was placed. The result is written
    // back to damage, so running this method twice would scale it twice.
    if (Obj<PlayerCharacter>(player))
        damage = player->ScaleOutgoingDamage(damage);
    const HitData hit = HitData::Make(false, hitFlagA, hitFlagB, hitFlagC, hitSource, nullptr, true, damage, centre);

    int32_t kills = 0;
    for (int32_t index = 0; enemies != nullptr && index < enemies->GetCount(); ++index)
    {
        EnemyCharacter* enemy = (*enemies)[index];
        // An enemy that refuses the hit is left out entirely: no kill, no damage total, no fire.
        if (!Obj<EnemyCharacter>(enemy) || !enemy->TakeHit(hit))
            continue;
        // An enemy without a health part counts as killed.
        const bool alive = enemy->health != nullptr && enemy->health->current > 0.0f;
        if (!alive)
        {
            ProgressTracker::AddToStat(NewString(kKillStatistic), 1);
            ++kills;
        }
        // The fraction is cut off for each hit: 12.7 damage on three enemies adds 36, not 38.
        damageTotal += static_cast<int32_t>(hit.damage);
        // A killed enemy is not set on fire.
        if (fire && alive)
        {
            const float duration = burnDuration;
            // The burn is a named tag with a duration; the visible flames are a separate effect
            // with the same duration, added when burnPrefab is a game object.
            TimedEffect* burn = TagEffect::New(NewString(kBurnEffect));
            burn->duration = duration;
            burn->timed = 1;
            enemy->RegisterHitEffect(burn, true, true);
            if (auto* prefab = NuvraEngine::InstanceAs<NuvraEngine::GameObject>(burnPrefab))
                enemy->RegisterHitEffect(
                    AttachedPrefabEffect::New(NewString(kBurningPrefabEffect), prefab, false, true, duration), false,
                    false);
        }
    }
    // Written after every explosion, also with 0 kills, while the other statistic grows kill by
    // kill inside the loop.
    ProgressTracker::SetStat(NewString(kExplosionKillsStatistic), kills, 0);

    if (Object::op_Implicit(cloudPrefab))
        Object::Instantiate(cloudPrefab, centre, NuvraEngine::Quaternion::get_identity());
    GameAudioManager::PlaySound(NewString(kExplosionSound));
    // The delay keeps the explosion and fire objects in use for a moment; OnDestroy then plays the
    // sound that ends the fire.
    Object::Destroy(get_gameObject(), 1.0f);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlayerBomb, "Game", "PlayerBomb", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(explosionObject, kFieldPublic)
    VORPEX_FIELD(fireObject, kFieldPublic)
    VORPEX_FIELD(burnPrefab, kFieldPublic)
    VORPEX_FIELD(damage, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(fuseTime, kFieldPublic)
    VORPEX_FIELD(hitFlagA, kFieldPublic)
    VORPEX_FIELD(hitFlagB, kFieldPublic)
    VORPEX_FIELD(hitFlagC, kFieldPublic)
    VORPEX_FIELD(hitSource, kFieldPublic)
    VORPEX_FIELD(fire, kFieldPublic)
    VORPEX_FIELD(burnDuration, kFieldPublic)
    VORPEX_FIELD(timer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(damageTotal, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cloudPrefab, kFieldPublic)
    VORPEX_FIELD(exploded, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Setup)
    VORPEX_METHOD(AddFire)
    VORPEX_METHOD(AddBonus)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Explode)
VORPEX_END_CLASS()
