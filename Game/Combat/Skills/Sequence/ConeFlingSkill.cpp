/*
 * Flings the nearest enemy in a cone along the player's facing and turns hostile projectiles in
 * that cone. Use picks the enemy and starts FlingRoutine on it; the routine asks FindLanding for
 * an end point, moves the body there, and finishes with a landing hit or a Blast, depending on
 * level. During the flight OnFlungContact is attached to the enemy's trigger event and hits others
 * it touches. The two share castForward, flungHits, flung and contactHandler, so castForward must
 * be set before the routine starts. What the routine changes on the enemy for the flight is undone
 * before the landing hit.
 */
#include "Game/Combat/Skills/Sequence/ConeFlingSkill.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/PushbackSettings.h"
#include "Game/Combat/Skills/Area/AreaSkillSupport.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/Skills/SkillDamage.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Character/DashNames.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/Audio/SoundPlayback.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/EventHandlers.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

constexpr int32_t kBossKind = 3;
constexpr int32_t kStaysInPlace = 2;
constexpr int32_t kFlyingGraph = 1;

// Engine objects can be destroyed while pointers to them remain, so this asks the engine instead
// of comparing with null.
bool Alive(Object* object) { return Object::op_Implicit(object); }

Vector3 Flat(Vector3 v) { return Vector3(v.x, 0.0f, v.z); }

// Layer 9 gives 512. A layer outside 0 to 31, such as -1, gives 0 and so adds nothing to a mask,
// where shifting by it would be undefined.
int32_t LayerBit(int32_t layer) { return layer >= 0 && layer < 32 ? 1 << layer : 0; }

// Enemies without settings count as ordinary ones and keep the full time.
float BossScaled(EnemyCharacter* enemy, float seconds)
{
    return enemy->settings != nullptr && enemy->settings->kind == kBossKind ? seconds * enemy->get_EffectDurationFactor()
                                                                             : seconds;
}

// The hit collider's radius in the body's own scale.
void SetHitRadius(EnemyCharacter* enemy, float radius)
{
    NuvraEngine::CapsuleCollider* collider = enemy->get_HitCollider();
    NuvraEngine::Transform* body = enemy->get_BodyTransform();
    if (!Alive(collider) || !Alive(body))
        return;
    const float scale = body->get_localScale().x;
    // The collider's radius is multiplied by the body's scale, so it is divided out first: 1.5
    // wanted at scale 3 is stored as 0.5. A scale of 0 stores the radius as given.
    collider->set_radius(scale != 0.0f ? radius / scale : radius);
}
} // namespace

void ConeFlingSkill::ManagedConstructor()
{
    LeveledUpgrade::ManagedConstructor();
    castEffectLifetime = 2.0f;
    // Gives OnFlungContact a list to walk even before the first fling replaces it.
    flungHits = Nuvra::Vorpex::New<EnemyList>();
}

int32_t ConeFlingSkill::GetFlingDamage()
{
    return ScaledDamage(player, LevelValue(level, flingDamageLevel1, flingDamageLevel2, flingDamageLevel3));
}

int32_t ConeFlingSkill::GetCollisionDamage()
{
    return ScaledDamage(player, LevelValue(level, collisionDamageLevel1, collisionDamageLevel2, collisionDamageLevel3));
}

// The result is sorted nearest first and is never null; without a registry or enemy list it is
// empty. Distances and angles are measured on the ground plane.
ConeFlingSkill::EnemyList* ConeFlingSkill::FindInCone(Vector3 from, Vector3 forward)
{
    EnemyList* found = Nuvra::Vorpex::New<EnemyList>();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr || registry->GetEnemies() == nullptr)
        return found;
    std::vector<std::pair<float, EnemyCharacter*>> inCone;
    auto* enemies = registry->GetEnemies();
    for (int32_t index = 0; index < enemies->GetCount(); ++index)
    {
        EnemyCharacter* enemy = (*enemies)[index];
        if (!Alive(enemy) || enemy->get_IsDead() || !Alive(enemy->get_BodyTransform()))
            continue;
        const Vector3 to = Flat(enemy->get_BodyTransform()->get_position() - from);
        const float distance = to.get_magnitude();
        // The enemy's radius extends the reach: with a range of 5 and a radius of 0.8, an enemy at
        // 5.5 still counts. The angle test below looks at its centre only.
        if (distance > coneRange + enemy->get_Radius())
            continue;
        // Half the cone lies on each side, so a coneAngle of 60 accepts up to 30 degrees either
        // way. At distance 0 there is no direction to compare, and the enemy is accepted.
        if (distance > 0.0f && Vector3::Angle(Flat(forward), to) > coneAngle * 0.5f)
            continue;
        inCone.emplace_back(distance, enemy);
    }
    // Only the distance is compared, and a stable sort keeps enemies at equal distance in registry
    // order.
    std::stable_sort(inCone.begin(), inCone.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : inCone)
        found->Add(entry.second);
    return found;
}

void ConeFlingSkill::Use()
{
    GameAudioManager::StopSound(NewString(ActionSounds::kAbilityAimLoop));
    LeveledUpgrade::Use();
    NuvraEngine::Transform* body = player->get_BodyTransform();
    GameObject* castEffect = level >= 2 ? castEffectPrefabLevel23 : castEffectPrefab;
    if (Alive(castEffect))
        NuvraEngine::Object::Destroy(Place(castEffect, body->get_position(), body->get_rotation()), castEffectLifetime);
    GameAudioManager::PlaySound(NewString(kCastSound));
    const Vector3 from = body->get_position();
    const Vector3 forward = body->get_forward();
    EnemyList* inCone = FindInCone(from, forward);
    if (inCone->GetCount() > 0)
    {
        // Only the nearest enemy is flung; the others in the cone matter only if the flung one
        // touches them.
        EnemyCharacter* target = (*inCone)[0];
        // Stored for OnFlungContact, which must judge sides by the facing at the cast even if the
        // player turns during the flight.
        castForward = forward;
        target->StartCoroutine(FlingRoutine(target));
        EffectSpawner* spawner = EffectSpawner::get_Instance();
        if (Alive(targetEffectPrefab) && Alive(spawner))
            spawner->Spawn(targetEffectPrefab, target->get_BodyTransform()->get_parent(),
                           target->get_BodyTransform()->get_position(), body->get_rotation(), kTargetEffectLifetime);
    }
    // Runs whether or not an enemy was found, so the skill can be used against projectiles alone.
    TurnProjectiles(from, forward);
}

// Returns how many shots were turned. A turned shot takes the player's yaw, side and damage, and
// counts towards the deflect statistic.
int32_t ConeFlingSkill::TurnProjectiles(Vector3 from, Vector3 forward)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr)
        return 0;
    auto* objects =
        registry->GetProjectileObjectsInCone(from.x, from.y, from.z, forward.x, forward.y, forward.z, coneAngle, coneRange);
    if (objects == nullptr || objects->GetCount() == 0)
        return 0;
    if (SoundEvent::HoldsEvent(reflectSound))
        SoundPlayback::Play(reflectSound, false);
    // Read once, so all shots turned by this cast leave in the same direction instead of each
    // going back the way it came.
    const float yaw = player->get_BodyTransform()->get_eulerAngles().y;
    const float multiplier = AreaSkills::AttackMultiplier(this);
    int32_t turned = 0;
    for (int32_t index = 0; index < objects->GetCount(); ++index)
    {
        GameObject* object = static_cast<GameObject*>((*objects)[index]);
        Projectile* shot = Alive(object) ? object->GetComponent<Projectile>() : nullptr;
        // The player's own shots (turned ones too) stay as they fly.
        if (!Alive(shot) || shot->side == 0 || shot->unreflectable)
            continue;
        shot->SetYaw(yaw);
        // Side 0 is what the check above skips, so a later cast does not turn this shot again.
        shot->side = 0;
        // The tuned reflect damage replaces the shot's own. It is rounded after scaling, ties to
        // even by default: 10 at 1.25 gives 12.
        shot->data.SetIntForCurrentDifficulty(static_cast<int32_t>(std::nearbyint(reflectDamage * multiplier)));
        shot->data.knockback = reflectKnockback;
        shot->data.heavy = reflectHeavy;
        shot->data.bigShake = reflectBigShake;
        // Raises slow shots without slowing fast ones: with a minimum of 15, a speed of 10 becomes
        // 15 and 20 stays 20.
        shot->data.SetSpeed(std::max(reflectMinSpeed, shot->data.GetSpeed()));
        // The old target is cleared and steering set to forward, so the shot keeps the new yaw
        // instead of following what it was aimed at.
        shot->set_Target(nullptr);
        shot->set_Reflected(true);
        shot->steeringMode = Projectile::kSteerForward;
        shot->SetLayer(GameUtil::get_Layer15());
        System::String* statistic = shot->get_KillStatId();
        const std::string base = statistic != nullptr ? Nuvra::Vorpex::StringToUtf8(statistic).c_str() : "";
        // The suffix keeps kills by turned shots apart from the statistic the shot came with. A
        // shot without an id gets the suffix alone.
        shot->set_KillStatId(NewString((base + kTurnedStatSuffix).c_str()));
        ProgressTracker::AddToStat(NewString(ShotTags::kDeflectCountStat), 1);
        ++turned;
    }
    return turned;
}

// Casts a sphere of the enemy's radius along the player's facing and returns a point just short of
// what it hits. The enemy's own position is returned when it cannot be moved or no usable point is
// found.
Vector3 ConeFlingSkill::FindLanding(EnemyCharacter* target)
{
    const Vector3 own = target->get_transform()->get_position();
    if (target->settings != nullptr && target->settings->weightClass == kStaysInPlace)
        return own;
    const float r = target->get_Radius();
    const Vector3 f = Flat(player->get_BodyTransform()->get_forward()).get_normalized();
    // Lifted by one radius and drawn back by half of one. A sphere cast does not report colliders
    // it already overlaps at its start, so the step back leaves some room for an obstacle close in
    // front.
    const Vector3 origin = target->get_BodyTransform()->get_position() + Vector3(0.0f, r, 0.0f) - f * (r * 0.5f);
    const bool flying = target->movement != nullptr && target->movement->graphIndex == kFlyingGraph;
    int32_t mask = LayerBit(GameUtil::get_Layer9()) | LayerBit(GameUtil::get_Layer6());
    // The first pass looks at two layers. If it hits nothing, or the point has no ground below,
    // the second pass repeats the same cast with one more layer in the mask.
    for (int32_t attempt = 0; attempt < 2; ++attempt)
    {
        NuvraEngine::RaycastHit hit{};
        if (NuvraEngine::Physics::SphereCast(origin, r, f, hit, kLandingCastReach, mask))
        {
            // Backs off by the radius so the body does not end up inside the obstacle: facing
            // along z, a hit at z 10 with radius 1 gives z 9. The height is then set to 0.
            Vector3 candidate = hit.get_point() - f * r;
            candidate.y = 0.0f;
            NuvraEngine::RaycastHit ground{};
            // Flying enemies need no ground; for others a short ray straight down must find some,
            // or the point is rejected.
            if (flying || NuvraEngine::Physics::Raycast(candidate, Vector3(0.0f, -1.0f, 0.0f), ground, kGroundProbe,
                                                        LayerBit(GameUtil::get_Layer7())))
                return candidate;
        }
        mask |= LayerBit(GameUtil::get_Layer5());
    }
    return own;
}

// Runs across frames on the flung enemy. It saves the enemy's state, changes it for the flight,
// moves the body, restores the state, and then deals the landing hit.
Nuvra::Vorpex::ManagedEnumerator ConeFlingSkill::FlingRoutine(EnemyCharacter* target)
{
    // A new list for each fling lets an enemy struck during an earlier one be struck again.
    flungHits = Nuvra::Vorpex::New<EnemyList>();
    NuvraEngine::Transform* body = target->get_BodyTransform();
    const Vector3 start = body->get_position();
    const Vector3 landing = FindLanding(target);
    // Built before the flight, so a change of level or attack multiplier on the way does not alter
    // the landing damage.
    const HitData landingHit = HitData::Make(bigShake, false, heavy, true, nullptr, NewString(kHitSource), false,
                                             static_cast<float>(GetFlingDamage()), landing);

    // In flight: the contact handler on, the flight layer, a wide enough
    // hit collider, no steering of its own and a frozen animator.
    flung = target;
    contactHandler = static_cast<EnemyTriggerEvent*>(Nuvra::Vorpex::NewDelegate(
        EnemyTriggerEvent::VorpexClass(), this,
        VorpexClass()->FindMethod("OnFlungContact", 2, Nuvra::Vorpex::kFindMethodInstanceOnly)));
    // A local copy, because another fling may replace the field before this one lands, and the
    // handler removed then must be the one added here.
    EnemyTriggerEvent* handler = contactHandler;
    Nuvra::Vorpex::CombineHandler(target->onTrigger, handler);
    GameObject* object = target->get_gameObject();
    const int32_t savedLayer = object->get_layer();
    const int32_t flightLayer = GameUtil::get_Layer15();
    // A negative layer leaves the object on its own layer, and putting savedLayer back later
    // changes nothing.
    if (flightLayer >= 0)
        object->set_layer(flightLayer);
    // Only ever widens the collider: with a fling radius of 1, an enemy of 0.6 gets 1 and one of
    // 1.4 keeps 1.4.
    SetHitRadius(target, std::max(target->get_Radius(), flingColliderRadius));
    target->UpdateNavGraph();
    // Remembered so that an enemy already paused for another reason is still paused after landing.
    const bool wasPaused = target->behavioursPaused;
    target->behavioursPaused = true;
    // The returned instance is kept so that exactly this freeze can be ended after the landing
    // hit.
    TimedEffect* freeze = target->RegisterHitEffect(AnimatorFreezeEffect::New(NewString(kFreezeName), 0.0f), false,
                                                    false);

    const float distance = (landing - start).get_magnitude();
    // With no distance to cover, progress starts at 1, which skips the loop and its division by
    // distance.
    float progress = distance > 0.0f ? 0.0f : 1.0f;
    while (progress < 1.0f)
    {
        co_yield nullptr;
        // Progress is the share of the path covered: at speed 10 over 5 units, a frame of 0.02
        // seconds adds 0.04, so the flight takes about 25 frames at a time factor of 1.
        progress += NuvraEngine::Time::get_deltaTime() * flingSpeed / distance * player->get_TimeFactor();
        body->set_position(Vector3::Lerp(start, landing, std::min(progress, 1.0f)));
    }

    // Pause state, collider, layer and handler are put back before TakeHit, so the landing hit
    // meets the enemy in its normal state and contacts no longer reach this skill.
    target->behavioursPaused = wasPaused;
    SetHitRadius(target, target->get_Radius());
    object->set_layer(savedLayer);
    Nuvra::Vorpex::RemoveHandler(target->onTrigger, handler);
    // If a later fling has stored another enemy here, the fields belong to that fling and are left
    // alone.
    if (flung == target)
    {
        flung = nullptr;
        contactHandler = nullptr;
    }
    body->set_position(landing);
    target->TakeHit(landingHit);
    if (freeze != nullptr)
        target->EndTimedEffectInstance(freeze);
    // Below the blast level the landing has only a sound and an effect; from that level on, Blast
    // takes over and the landing sound is not played.
    if (level < blastLevel)
    {
        GameAudioManager::PlaySound(NewString(kLandingSound));
        SpawnEffectAt(landingEffectPrefab, target, kLandingEffectLifetime);
        co_return;
    }
    Blast(target, landing);
}

void ConeFlingSkill::Blast(EnemyCharacter* target, Vector3 at)
{
    // The damage stays unrounded: a factor of 0.5, a level damage of 30 and a multiplier of 1.5
    // give 22.5. The landing point is the hit's origin.
    const HitData hit = HitData::Make(bigShake, knockback, heavy, true, reinterpret_cast<System::Object*>(pushback),
                                      NewString(kHitSource), false,
                                      blastFactor * static_cast<float>(LevelValue(level, flingDamageLevel1,
                                                                                  flingDamageLevel2, flingDamageLevel3)) *
                                          AreaSkills::AttackMultiplier(this),
                                      at);
    auto* near = EntityRegistry::get_Instance()->GetEnemiesInRadius(target, at.x, at.y, at.z, blastRadius);
    for (int32_t index = 0; near != nullptr && index < near->GetCount(); ++index)
        if (Alive((*near)[index]))
            (*near)[index]->TakeHit(hit);
    SpawnEffectAt(blastEffectPrefab, target, kLandingEffectLifetime);
}

void ConeFlingSkill::SpawnEffectAt(GameObject* prefab, EnemyCharacter* enemy, float lifetime)
{
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    // Effects are optional: without a prefab, spawner or live enemy the call does nothing, so
    // callers need not check.
    if (!Alive(prefab) || !Alive(spawner) || !Alive(enemy))
        return;
    NuvraEngine::Transform* at = enemy->get_transform();
    spawner->Spawn(prefab, at->get_parent(), at->get_position(), Quaternion::get_identity(), lifetime);
}

// Handles a touch during the flight. Each other enemy takes the collision hit at most once per
// fling, however many of its colliders are touched.
void ConeFlingSkill::OnFlungContact(EnemyCharacter* flungEnemy, NuvraEngine::Collider* other)
{
    if (!Alive(other) || !other->CompareTag(NewString("Enemy")))
        return;
    // The touched collider may sit on a child object, so the enemy is looked up through its
    // parents.
    EnemyCharacter* struck = other->GetComponentInParent<EnemyCharacter>();
    if (!Alive(struck) || struck == flungEnemy)
        return;
    for (int32_t index = 0; index < flungHits->GetCount(); ++index)
        if ((*flungHits)[index] == struck)
            return;
    // Recorded before the hit is dealt, so a further contact raised by that hit finds the enemy
    // already listed.
    flungHits->Add(struck);
    const Vector3 struckAt = struck->get_transform()->get_position();
    const Vector3 toStruck = Flat(struckAt - flungEnemy->get_transform()->get_position());
    // The sign of the turn from the cast's facing toward the struck enemy.
    const float side = castForward.z * toStruck.x - castForward.x * toStruck.z;
    // Facing (0, 0, 1) with the struck enemy at (1, 0, 0) from the flung one, side is 1 and the
    // turn is positive. An enemy straight ahead gives 0 and takes the negative turn.
    const float turn = side > 0.0f ? kSideTurn : -kSideTurn;
    // The origin lies behind the struck enemy as seen along the turned facing, so the line from
    // origin to enemy leads forward and out to its side of the path.
    const Vector3 origin = struckAt - Quaternion::AngleAxis(turn, Vector3(0.0f, 1.0f, 0.0f)) * castForward;
    const HitData hit =
        HitData::Make(false, true, false, false, reinterpret_cast<System::Object*>(collisionPushback), NewString(""), false,
                      static_cast<float>(GetCollisionDamage()), origin);
    struck->TakeHit(hit);
    // Checked after the hit, since the hit may have killed the enemy. For a boss the time is
    // scaled by its effect factor.
    if (!struck->get_IsDead() && level >= incapacitateLevel)
        struck->RegisterHitEffect(
            IncapacitateEffect::New(NewString(kIncapacitateName), BossScaled(struck, incapacitateDuration)), true, true);
    GameAudioManager::PlaySound(NewString(kCollisionSound));
    SpawnEffectAt(collisionEffectPrefab, struck, kLandingEffectLifetime);
}
} // namespace Game

// OnFlungContact is registered because FlingRoutine looks it up by name with two parameters when
// it builds the handler.
VORPEX_BEGIN_CLASS(Game::ConeFlingSkill, "Game", "ConeFlingSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(coneRange, kFieldPublic)
    VORPEX_FIELD(coneAngle, kFieldPublic)
    VORPEX_FIELD(flingSpeed, kFieldPublic)
    VORPEX_FIELD(castForward, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(flingDamageLevel1, kFieldPublic)
    VORPEX_FIELD(flingDamageLevel2, kFieldPublic)
    VORPEX_FIELD(flingDamageLevel3, kFieldPublic)
    VORPEX_FIELD(collisionDamageLevel1, kFieldPublic)
    VORPEX_FIELD(collisionDamageLevel2, kFieldPublic)
    VORPEX_FIELD(collisionDamageLevel3, kFieldPublic)
    VORPEX_FIELD(castEffectPrefab, kFieldPublic)
    VORPEX_FIELD(castEffectPrefabLevel23, kFieldPublic)
    VORPEX_FIELD(castEffectLifetime, kFieldPublic)
    VORPEX_FIELD(targetEffectPrefab, kFieldPublic)
    VORPEX_FIELD(collisionEffectPrefab, kFieldPublic)
    VORPEX_FIELD(landingEffectPrefab, kFieldPublic)
    VORPEX_FIELD(blastLevel, kFieldPublic)
    VORPEX_FIELD(blastFactor, kFieldPublic)
    VORPEX_FIELD(blastRadius, kFieldPublic)
    VORPEX_FIELD(blastEffectPrefab, kFieldPublic)
    VORPEX_FIELD(incapacitateLevel, kFieldPublic)
    VORPEX_FIELD(incapacitateDuration, kFieldPublic)
    VORPEX_FIELD(collisionPushback, kFieldPublic)
    VORPEX_FIELD(reflectDamage, kFieldPublic)
    VORPEX_FIELD(reflectKnockback, kFieldPublic)
    VORPEX_FIELD(reflectHeavy, kFieldPublic)
    VORPEX_FIELD(reflectBigShake, kFieldPublic)
    VORPEX_FIELD(reflectMinSpeed, kFieldPublic)
    VORPEX_FIELD(reflectSound, kFieldPublic)
    VORPEX_FIELD(flingColliderRadius, kFieldPublic)
    VORPEX_FIELD(flungHits, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(flung, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(contactHandler, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnFlungContact)
VORPEX_END_CLASS()
