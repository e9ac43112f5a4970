#pragma once
// SummonRowSkill: sends a row of runner allies out from the cast point,
// one every summonInterval, side by side rowSpacing apart and centred on
// the cast point (three at -1, 0 and +1 spacings to the player's right,
// two at -0.5 and +0.5). Each runner is sent toward a point sendDistance
// ahead, shifted at random within a unit circle. The damage the row dealt
// goes to analytics once its last runner has ended.

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Platform/Vorpex/ManagedEnumerator.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class AnalyticsEventRecord;
class Projectile;

// One cast's analytics: the damage its runners dealt, sent when the last
// of them has ended.
class SummonRowTally : public System::Object
{
    VORPEX_CLASS(SummonRowTally, System::Object)
public:
    void OnAllyEnded(Projectile* ally);

    AnalyticsEventRecord* record;
    int32_t remaining;
};

class SummonRowSkill : public LeveledUpgrade
{
    VORPEX_CLASS(SummonRowSkill, LeveledUpgrade)
public:
    static constexpr const char* kCastSound = "skillSummonRow";

    void Use() override;
    // The level's ally damage times the attack factor, not yet rounded.
    float AllyDamage();
    Nuvra::Vorpex::ManagedEnumerator SummonRoutine();

    NuvraEngine::GameObject* summonPrefab;
    int32_t countLevel1;
    int32_t countLevel2;
    int32_t countLevel3;
    float summonInterval;
    float rowSpacing;
    float sendDistance;
    float allySpeed;
    float allyRange;
    int32_t damageLevel1;
    int32_t damageLevel2;
    int32_t damageLevel3;
    int32_t allyUpgradeLevel;
    int32_t allySecondDamage;
    float allySecondSpeed;
    float allySecondLifetime;
    NuvraEngine::GameObject* allyPrefab;
    NuvraEngine::Vector2 allyValueA;
    NuvraEngine::Vector2 allyValueB;
    int32_t summonCounter;
};
} // namespace Game
