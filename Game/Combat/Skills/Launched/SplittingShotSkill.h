#pragma once
// SplittingShotSkill: fires a shot that turns toward the best enemy in a
// cone ahead, homes on it, and splits where it kills: one new shot along
// its heading below doubleSplitLevel, two spread apart from it on.
//
//   skill->Fire(position, rotation);   // also what a split calls, per shot

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class SplittingShotSkill : public LeveledUpgrade
{
    VORPEX_CLASS(SplittingShotSkill, LeveledUpgrade)
public:
    void ManagedConstructor() override;
    void Use() override;
    void Fire(NuvraEngine::Vector3 position, NuvraEngine::Quaternion rotation);
    // The level's damage × the attack multiplier, rounded.
    int32_t Damage();

    NuvraEngine::GameObject* projectilePrefab;
    int32_t damageLevel1;
    int32_t damageLevel2;
    int32_t damageLevel3;
    float projectileSpeed;
    // Degrees between the two shots of a split.
    float spreadAngle;
    // Degrees per second of a homing shot.
    float homingTurnRate;
    int32_t doubleSplitLevel;
    // Seconds before a split shot is fired.
    float splitDelay;
    // The largest turn toward the target when a shot is fired, degrees.
    float maxInitialTurn;
    // Where a shot looks for its target: degrees off its direction, and
    // the reach (plus the enemy's radius).
    float coneAngle;
    float coneRange;
};
} // namespace Game
