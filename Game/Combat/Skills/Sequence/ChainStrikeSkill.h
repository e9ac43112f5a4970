#pragma once
// ChainStrikeSkill: strikes the nearest enemies around the player one
// after another. Each struck enemy takes a periodic hit for the level's
// status time (a boss's time scaled by its effect factor) and, from the
// slow level, a slow as long; a strike visual appears beside the player
// facing it. With nobody in reach and the miss flag set, the cast costs a
// second charge.
//
//   skill->Use();                            // strikes run on the player

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyCharacter;

class ChainStrikeSkill : public LeveledUpgrade
{
    VORPEX_CLASS(ChainStrikeSkill, LeveledUpgrade)
public:
    using EnemyList = System::Collections::Generic::List<EnemyCharacter*>;
    static constexpr const char* kStrikeSound = "skillSummonRow";
    static constexpr const char* kHitEffectName = "chainStrikeHit";
    static constexpr const char* kSlowEffectName = "chainStrikeSlow";
    static constexpr const char* kHitSource = "ChainStrike";

    void Use() override;
    // The live enemies within the search radius of the player, nearest
    // first, at most maxTargets.
    EnemyList* FindTargets();
    Nuvra::Vorpex::ManagedEnumerator StrikeRoutine();
    void Strike(EnemyCharacter* enemy);
    float GetStatusDuration();
    int32_t GetDamage();

    NuvraEngine::GameObject* strikePrefab;
    NuvraEngine::GameObject* strikePrefabLevel23;
    NuvraEngine::GameObject* castEffectPrefab;
    float castEffectLifetime;
    float searchRadius;
    int32_t maxTargets;
    float strikeOffset;
    float statusDurationLevel1;
    float statusDurationLevel2;
    float statusDurationLevel3;
    int32_t damageLevel1;
    int32_t damageLevel2;
    int32_t damageLevel3;
    float hitInterval;
    bool chargeOnMiss;
    int32_t slowLevel;
    float slowFactor;
    float strikeStep;
    float boltSpeed;
};
} // namespace Game
