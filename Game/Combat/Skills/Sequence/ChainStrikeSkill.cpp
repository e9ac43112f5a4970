/*
 * Strikes a list of nearby enemies one at a time, with a pause between strikes. Use shows the cast
 * effect and starts StrikeRoutine on the player; the routine calls FindTargets once and then
 * Strike for each entry. Because the list is fixed at the start while enemies go on moving and
 * dying, Strike checks its enemy again. Each strike places a visual whose ChainBolt flies to the
 * enemy, and registers the timed effects directly, without waiting for the bolt to arrive.
 */
#include "Game/Combat/Skills/Sequence/ChainStrikeSkill.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Skills/Area/AreaSkillSupport.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/Skills/Sequence/ChainBolt.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Character/DashNames.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

constexpr int32_t kBossKind = 3;

// Distance on the ground plane: points (3, 10, 4) and (0, 0, 0) are 5 apart, whatever their
// heights.
float FlatDistance(Vector3 a, Vector3 b)
{
    const float x = a.x - b.x;
    const float z = a.z - b.z;
    return std::sqrt(x * x + z * z);
}
} // namespace

float ChainStrikeSkill::GetStatusDuration()
{
    return LevelValue(level, statusDurationLevel1, statusDurationLevel2, statusDurationLevel3);
}

int32_t ChainStrikeSkill::GetDamage()
{
    // The cast drops the fraction: 10 at a multiplier of 1.25 is 12.5 and gives 12.
    return static_cast<int32_t>(static_cast<float>(LevelValue(level, damageLevel1, damageLevel2, damageLevel3)) *
                                AreaSkills::AttackMultiplier(this));
}

ChainStrikeSkill::EnemyList* ChainStrikeSkill::FindTargets()
{
    const Vector3 at = player->get_BodyTransform()->get_position();
    EntityRegistry* registry = NuvraEngine::Obj<EntityRegistry>(EntityRegistry::get_Instance()).operator->();
    EnemyList* near = registry->GetEnemiesInRadius(nullptr, at.x, at.y, at.z, searchRadius);
    // Destroyed and dead enemies are dropped before the limit is applied, so they do not use up
    // places among maxTargets.
    std::vector<EnemyCharacter*> found;
    for (int32_t index = 0; near != nullptr && index < near->GetCount(); ++index)
        if (NuvraEngine::Object::op_Implicit((*near)[index]) && !(*near)[index]->get_IsDead())
            found.push_back((*near)[index]);
    // Nearest first; equal distances keep the registry's order.
    std::stable_sort(found.begin(), found.end(), [at](EnemyCharacter* a, EnemyCharacter* b) {
        return FlatDistance(a->get_BodyTransform()->get_position(), at) <
               FlatDistance(b->get_BodyTransform()->get_position(), at);
    });
    EnemyList* targets = Nuvra::Vorpex::New<EnemyList>();
    // With maxTargets at 0 or below the list stays empty, which StrikeRoutine treats as a miss.
    for (size_t index = 0; index < found.size() && static_cast<int32_t>(index) < maxTargets; ++index)
        targets->Add(found[index]);
    return targets;
}

void ChainStrikeSkill::Use()
{
    GameAudioManager::StopSound(NewString(ActionSounds::kAbilityAimLoop));
    NuvraEngine::Transform* body = player->get_BodyTransform();
    if (NuvraEngine::Object::op_Implicit(castEffectPrefab))
    {
        GameObject* effect = Place(castEffectPrefab, body->get_position(), body->get_rotation());
        // The search radius becomes the scale on x and z, so the effect grows with the reach while
        // its height stays: a radius of 6 gives (6, 1, 6).
        effect->get_transform()->set_localScale(Vector3(searchRadius, 1.0f, searchRadius));
        NuvraEngine::Object::Destroy(effect, castEffectLifetime);
    }
    LeveledUpgrade::Use();
    player->StartCoroutine(StrikeRoutine());
}

Nuvra::Vorpex::ManagedEnumerator ChainStrikeSkill::StrikeRoutine()
{
    EnemyList* targets = FindTargets();
    if (targets->GetCount() == 0)
    {
        // The list is never null, so an empty one is the only sign of a miss. No strike sound
        // plays in this case.
        if (chargeOnMiss)
            player->ConsumeAbilityCharge();
        co_return;
    }
    GameAudioManager::PlaySound(NewString(kStrikeSound));
    for (int32_t index = 0; index < targets->GetCount(); ++index)
    {
        Strike((*targets)[index]);
        // The wait follows every entry, including one that Strike skipped. With a step of 0.2, the
        // third enemy's turn comes about 0.4 game seconds after the first.
        co_yield ScreenTimeUtil::WaitGameSeconds(strikeStep);
    }
}

void ChainStrikeSkill::Strike(EnemyCharacter* enemy)
{
    // The enemy may have died or been destroyed during the waits since the list was made.
    if (!NuvraEngine::Object::op_Implicit(enemy) || enemy->get_IsDead())
        return;
    NuvraEngine::Transform* body = player->get_BodyTransform();
    Vector3 toward = enemy->get_BodyTransform()->get_position() - body->get_position();
    toward.y = 0.0f;
    // Height is removed first so the visual stays upright. An enemy exactly above or below the
    // player leaves no direction to look in, so the player's own rotation is used.
    const Quaternion rotation = toward.get_magnitude() > 0.0f ? Quaternion::LookRotation(toward) : body->get_rotation();
    GameObject* visual = level >= 2 ? strikePrefabLevel23 : strikePrefab;
    if (NuvraEngine::Object::op_Implicit(visual))
    {
        // The offset is turned with the rotation, so it is measured sideways from the line to the
        // enemy, not along the world's x axis.
        GameObject* placed =
            Place(visual, body->get_position() + rotation * Vector3(strikeOffset, 0.0f, 0.0f), rotation);
        // Both strike prefabs need a ChainBolt, since the bolt is set up straight after placing.
        ChainBolt* bolt = RequireComponent<ChainBolt>(placed);
        // Uses the level's full status time plus a second; the boss factor below does not shorten
        // the visual.
        NuvraEngine::Object::Destroy(placed, GetStatusDuration() + 1.0f);
        bolt->Init(enemy, this);
    }
    float duration = GetStatusDuration();
    // For a boss, 4 seconds at a factor of 0.5 become 2. The slow below uses the same scaled
    // duration, so both effects last equally long.
    if (enemy->settings != nullptr && enemy->settings->kind == kBossKind)
        duration *= enemy->get_EffectDurationFactor();
    const HitData hit =
        AreaSkills::SkillHit(this, static_cast<float>(GetDamage()), NewString(kHitSource));
    // The hit is built once per strike, so its damage reflects the level and attack multiplier at
    // this moment.
    enemy->RegisterHitEffect(PeriodicHitEffect::New(NewString(kHitEffectName), hit, hitInterval, duration), true,
                             true);
    if (level >= slowLevel)
        enemy->RegisterHitEffect(SlowEffect::New(NewString(kSlowEffectName), true, slowFactor, duration), true, true);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ChainStrikeSkill, "Game", "ChainStrikeSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(strikePrefab, kFieldPublic)
    VORPEX_FIELD(strikePrefabLevel23, kFieldPublic)
    VORPEX_FIELD(castEffectPrefab, kFieldPublic)
    VORPEX_FIELD(castEffectLifetime, kFieldPublic)
    VORPEX_FIELD(searchRadius, kFieldPublic)
    VORPEX_FIELD(maxTargets, kFieldPublic)
    VORPEX_FIELD(strikeOffset, kFieldPublic)
    VORPEX_FIELD(statusDurationLevel1, kFieldPublic)
    VORPEX_FIELD(statusDurationLevel2, kFieldPublic)
    VORPEX_FIELD(statusDurationLevel3, kFieldPublic)
    VORPEX_FIELD(damageLevel1, kFieldPublic)
    VORPEX_FIELD(damageLevel2, kFieldPublic)
    VORPEX_FIELD(damageLevel3, kFieldPublic)
    VORPEX_FIELD(hitInterval, kFieldPublic)
    VORPEX_FIELD(chargeOnMiss, kFieldPublic)
    VORPEX_FIELD(slowLevel, kFieldPublic)
    VORPEX_FIELD(slowFactor, kFieldPublic)
    VORPEX_FIELD(strikeStep, kFieldPublic)
    VORPEX_FIELD(boltSpeed, kFieldPublic)
VORPEX_END_CLASS()
