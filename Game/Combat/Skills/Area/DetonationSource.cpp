/*
 * Turns a cast into either a timed fuse on the nearest enemy around the first aim point or, with
 * no enemy in range, a marker that shows the searched area. The fuse effect receives this skill
 * itself, and the getters below work out damage, hits and radius from the level and the attack
 * multiplier at the moment they are called. castCount ties a fuse to its icon and keeps the effect
 * names of successive casts apart.
 */
#include "Game/Combat/Effects/DetonationSource.h"

#include "Game/Combat/Effects/LinkEffects.h"
#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Combat/PushbackSettings.h"
#include "Game/Combat/Skills/Area/AreaSkillSupport.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/InputController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// The fuse's and its icon's name stems (the cast number follows), and the
// source text of the explosion's and the burn's hits.
constexpr const char* kFuseName = "DetonationFuse";
constexpr const char* kFuseIconName = "DetonationFuseIcon";
constexpr const char* kHitSource = "Detonation";
constexpr const char* kCastSound = "detonation_cast";
constexpr const char* kMarkSound = "detonation_mark";

// Numbered(kFuseName, 2) gives "DetonationFuse2".
System::String* Numbered(const char* stem, int32_t number) { return NewString((stem + std::to_string(number)).c_str()); }

// Levels above 3 count as 3, unlike the common level rule.
template <typename T>
T UpToThree(int32_t level, T level1, T level2, T level3)
{
    // Level 5 returns level3 here without reaching LevelValue; levels below 3 follow the common
    // rule.
    return level >= 3 ? level3 : LevelValue(level, level1, level2, level3);
}
} // namespace

void DetonationSource::ManagedConstructor()
{
    LeveledUpgrade::ManagedConstructor();
    missMarkerLifetime = 0.33f;
}

void DetonationSource::Use()
{
    LeveledUpgrade::Use();
    // Raised before Mark, which builds its names from it: with castCount at 4, this cast registers
    // DetonationFuse5 and DetonationFuseIcon5.
    castCount += 1;
    const Vector3 point = (*input->get_TargetPoints())[0];
    // The same searchRadius scales the miss marker below, so a change to it moves the search and
    // its picture together.
    EnemyCharacter* enemy = LevelDatabase::FindNearestEnemy(false, nullptr, point, searchRadius);
    if (NuvraEngine::Object::op_Implicit(enemy))
    {
        Mark(enemy);
    }
    else if (EffectSpawner* pool = EffectSpawner::get_Instance(); NuvraEngine::Object::op_Implicit(pool))
    {
        // The pool hands back nothing while effects are off: no marker then.
        NuvraEngine::GameObject* marker = pool->Spawn(missMarkerPrefab, nullptr, point,
                                                      NuvraEngine::Quaternion::get_identity(), missMarkerLifetime);
        if (NuvraEngine::Object::op_Implicit(marker))
            marker->get_transform()->set_localScale(Vector3(1.0f, 1.0f, 1.0f) * searchRadius);
    }
    // Plays on a hit and on a miss alike; a marked enemy has already had the mark sound from Mark.
    GameAudioManager::PlaySound(NewString(kCastSound));
}

void DetonationSource::Mark(EnemyCharacter* enemy)
{
    // The fuse and its icon are registered as a pair with the same number and the same
    // fuseDuration, so that the icon shows for as long as the fuse burns. Change both calls
    // together.
    enemy->RegisterHitEffect(DetonationEffect::New(Numbered(kFuseName, castCount), this, fuseDuration), false, false);
    enemy->RegisterHitEffect(StackIconEffect::New(Numbered(kFuseIconName, castCount), GetFuseIconPrefab(), fuseDuration),
                             false, false);
    GameAudioManager::PlaySound(NewString(kMarkSound));
}

float DetonationSource::GetDetonationDamage()
{
    // The level's value is picked first and then scaled: 40 with a multiplier of 1.5 gives 60.
    // Nothing is kept from the cast, so a multiplier that changes in between counts at the next
    // call.
    return static_cast<float>(UpToThree(level, detonationDamageLevel1, detonationDamageLevel2, detonationDamageLevel3)) *
           AreaSkills::AttackMultiplier(this);
}

HitData DetonationSource::GetDetonationHit()
{
    HitData hit = AreaSkills::SkillHit(this, GetDetonationDamage(), NewString(kHitSource));
    // SkillHit has filled in the skill's general push-back; the detonation replaces it with its
    // own.
    hit.pushback = detonationPushback;
    return hit;
}

// The burn has one damage value for all levels, so the multiplier alone changes it: 4 at 1.5 gives
// 6.
float DetonationSource::GetBurnDamage() { return burnDamage * AreaSkills::AttackMultiplier(this); }

HitData DetonationSource::GetBurnHit()
{
    HitData hit = AreaSkills::SkillHit(this, GetBurnDamage(), NewString(kHitSource));
    // A burn can hit many times, so it must not throw the enemy about: the knock-back flag and the
    // push-back are cleared, while the heavy and big shake flags stay as the skill set them.
    hit.knockback = false;
    hit.pushback = nullptr;
    return hit;
}

float DetonationSource::GetExplosionRadius()
{
    // Levels past 3 keep the level 3 radius, in step with the damage above.
    return UpToThree(level, explosionRadiusLevel1, explosionRadiusLevel2, explosionRadiusLevel3);
}
} // namespace Game

// castCount is run-time state and is flagged as not serialized, unlike the tuning values before
// it.
VORPEX_BEGIN_CLASS(Game::DetonationSource, "Game", "DetonationSource", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(explosionPrefab, kFieldPublic)
    VORPEX_FIELD(explosionPrefabLevel3, kFieldPublic)
    VORPEX_FIELD(fuseIconPrefab, kFieldPublic)
    VORPEX_FIELD(fuseIconPrefabLevel3, kFieldPublic)
    VORPEX_FIELD(burnPrefab, kFieldPublic)
    VORPEX_FIELD(missMarkerPrefab, kFieldPublic)
    VORPEX_FIELD(searchRadius, kFieldPublic)
    VORPEX_FIELD(missMarkerLifetime, kFieldPublic)
    VORPEX_FIELD(fuseDuration, kFieldPublic)
    VORPEX_FIELD(detonationDamageLevel1, kFieldPublic)
    VORPEX_FIELD(detonationDamageLevel2, kFieldPublic)
    VORPEX_FIELD(detonationDamageLevel3, kFieldPublic)
    VORPEX_FIELD(burnLevel, kFieldPublic)
    VORPEX_FIELD(burnDuration, kFieldPublic)
    VORPEX_FIELD(burnDamage, kFieldPublic)
    VORPEX_FIELD(burnInterval, kFieldPublic)
    VORPEX_FIELD(stunLevel, kFieldPublic)
    VORPEX_FIELD(stunDuration, kFieldPublic)
    VORPEX_FIELD(detonationPushback, kFieldPublic)
    VORPEX_FIELD(explosionRadiusLevel1, kFieldPublic)
    VORPEX_FIELD(explosionRadiusLevel2, kFieldPublic)
    VORPEX_FIELD(explosionRadiusLevel3, kFieldPublic)
    VORPEX_FIELD(detonateDead, kFieldPublic)
    VORPEX_FIELD(castCount, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
