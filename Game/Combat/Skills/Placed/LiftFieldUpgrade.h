#pragma once
// LiftFieldUpgrade: the lift skill of the slot table. A cast leaves a lift
// field at the aim point (the player's feet for a skill aimed at nothing);
// the field reads all its tuning here, at the skill's level: it grows to
// the level's radius, lifts up to the level's number of enemies inside,
// holds and strikes them, and a boss is set down after its strike.
//
//   LiftField* field = liftUpgrade->PlaceField(point);

#include "Game/Combat/Skills/LeveledUpgrade.h"

#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class AnimationCurve;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class LiftField;

class LiftFieldUpgrade : public LeveledUpgrade
{
    VORPEX_CLASS(LiftFieldUpgrade, LeveledUpgrade)
public:
    // Removal modes: at the burst, or once a lift's time has passed.
    static constexpr int32_t kAtBurst = 0;
    static constexpr int32_t kAfterLift = 1;

    void ManagedConstructor() override;
    void Use() override;
    // A field placed at the point; none without a field prefab.
    LiftField* PlaceField(NuvraEngine::Vector3 point);

    float LevelRadius();
    float LevelGrowTime();
    float LevelDamage();
    int32_t LevelMaxTargets();

    float radiusLevel1;
    float radiusLevel2;
    float radiusLevel3;
    float growTimeLevel1;
    float growTimeLevel2;
    float growTimeLevel3;
    float damageLevel1;
    float damageLevel2;
    float damageLevel3;
    int32_t maxTargetsLevel1;
    int32_t maxTargetsLevel2;
    int32_t maxTargetsLevel3;
    int32_t fieldRemoval;
    NuvraEngine::GameObject* fieldPrefab;
    NuvraEngine::GameObject* visualPrefab;
    int32_t visualRemoval;
    NuvraEngine::GameObject* ringPrefab;
    int32_t ringRemoval;
    NuvraEngine::GameObject* enemyLiftPrefab;
    NuvraEngine::GameObject* bossLiftPrefab;
    float liftTime;
    float liftHeight;
    int32_t easeKind;
    NuvraEngine::AnimationCurve* bossCurve;
    NuvraEngine::GameObject* bossHitEffect;
    float bossEffectDelay;
    float bossVisualLife;
    float bossStrikeDelay;
    NuvraEngine::Vector3 startScale;
    int32_t spareValue;
};
} // namespace Game
