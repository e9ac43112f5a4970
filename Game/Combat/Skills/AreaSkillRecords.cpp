/*
 * Sets the constructor defaults of two levelled skills, picks their per-level values and registers
 * their fields with the runtime. The damage getters choose a tuning value by the current level and
 * pass it with the run's player to ScaledDamage, so their results follow both the level and the
 * player. The mine skill answers with an index instead, which is used to pick among its own three
 * sets of values.
 */
#include "Game/Combat/Skills/CappedPlacementSkill.h"
#include "Game/Combat/Area/ProximityMine.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/LobbedShotSkill.h"
#include "Game/Combat/Skills/SkillDamage.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/AttractionFieldUpgrade.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void LobbedShotSkill::ManagedConstructor()
{
    // The base constructor runs first, so the default below is written on top of whatever it sets
    // up.
    LeveledUpgrade::ManagedConstructor();
    uniformDamageLevel = 3;
}

int32_t LobbedShotSkill::FullDamage()
{
    return ScaledDamage(RunPlayer(), LevelValue(level, fullDamageLevel1, fullDamageLevel2, fullDamageLevel3));
}

int32_t LobbedShotSkill::MinDamage()
{
    // From uniformDamageLevel on, the minimum equals the full damage, so distance no longer
    // weakens a hit. With the default of 3, level 2 still uses its own minimum while level 3
    // returns FullDamage; minDamageLevel3 is read only if uniformDamageLevel is raised above 3.
    if (level >= uniformDamageLevel)
        return FullDamage();
    return ScaledDamage(RunPlayer(), LevelValue(level, minDamageLevel1, minDamageLevel2, minDamageLevel3));
}

void CappedPlacementSkill::ManagedConstructor()
{
    LeveledUpgrade::ManagedConstructor();
    maxPlaceDistance = 3.0f;
    triggerRadius = 1.0f;
}

int32_t CappedPlacementSkill::MineLevelIndex()
{
    // The result stays within 0 to 2 for any level: level 5 gives 2, level 2 gives 1, and level 0
    // or a negative level gives 0.
    if (level >= 3)
        return 2;
    return level == 2 ? 1 : 0;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LobbedShotSkill, "Game", "LobbedShotSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(bombPrefab, kFieldPublic)
    VORPEX_FIELD(flightSpeed, kFieldPublic)
    VORPEX_FIELD(innerRadius, kFieldPublic)
    VORPEX_FIELD(outerRadius, kFieldPublic)
    VORPEX_FIELD(fullDamageLevel1, kFieldPublic)
    VORPEX_FIELD(fullDamageLevel2, kFieldPublic)
    VORPEX_FIELD(fullDamageLevel3, kFieldPublic)
    VORPEX_FIELD(minDamageLevel1, kFieldPublic)
    VORPEX_FIELD(minDamageLevel2, kFieldPublic)
    VORPEX_FIELD(minDamageLevel3, kFieldPublic)
    VORPEX_FIELD(arcHeight, kFieldPublic)
    VORPEX_FIELD(uniformDamageLevel, kFieldPublic)
    VORPEX_FIELD(aimMarkerPrefab, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CappedPlacementSkill, "Game", "CappedPlacementSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(minePrefabLevel1, kFieldPublic)
    VORPEX_FIELD(minePrefabLevel2, kFieldPublic)
    VORPEX_FIELD(minePrefabLevel3, kFieldPublic)
    VORPEX_FIELD(innerRadiusLevel1, kFieldPublic)
    VORPEX_FIELD(innerRadiusLevel2, kFieldPublic)
    VORPEX_FIELD(innerRadiusLevel3, kFieldPublic)
    VORPEX_FIELD(outerRadiusLevel1, kFieldPublic)
    VORPEX_FIELD(outerRadiusLevel2, kFieldPublic)
    VORPEX_FIELD(outerRadiusLevel3, kFieldPublic)
    VORPEX_FIELD(minDamageLevel1, kFieldPublic)
    VORPEX_FIELD(minDamageLevel2, kFieldPublic)
    VORPEX_FIELD(minDamageLevel3, kFieldPublic)
    VORPEX_FIELD(fullDamageLevel1, kFieldPublic)
    VORPEX_FIELD(fullDamageLevel2, kFieldPublic)
    VORPEX_FIELD(fullDamageLevel3, kFieldPublic)
    VORPEX_FIELD(detonationDelay, kFieldPublic)
    VORPEX_FIELD(lure, kFieldPublic)
    VORPEX_FIELD(maxActive, kFieldPublic)
    VORPEX_FIELD(maxPlaceDistance, kFieldPublic)
    VORPEX_FIELD(fuseTime, kFieldPublic)
    VORPEX_FIELD(detonateOnExpiry, kFieldPublic)
    VORPEX_FIELD(triggerRadius, kFieldPublic)
    VORPEX_FIELD(activeMines, kFieldPrivate | kFieldStatic)
VORPEX_END_CLASS()
