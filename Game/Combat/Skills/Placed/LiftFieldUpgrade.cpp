/*
 * Supplies the lift skill's tuning by level and places its field. Use settles on a point and hands
 * it to PlaceField, which clones fieldPrefab there and returns the clone's LiftField. The Level
 * methods pick one of three authored values by the current level, read at each call, so a value
 * asked for after a level change follows the new level.
 */
#include "Game/Combat/Skills/Placed/LiftFieldUpgrade.h"

#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Upgrades/LiftField.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using Engine = NuvraEngine::Object;
using NuvraEngine::Vector3;
} // namespace

void LiftFieldUpgrade::ManagedConstructor()
{
    // The base runs first, so the values set below win over whatever it gives the same fields. The
    // flags knockback, heavy and bigShake are not declared in this class but inherited.
    LeveledUpgrade::ManagedConstructor();
    easeKind = 4;
    spareValue = 2;
    knockback = true;
    heavy = true;
    bigShake = true;
}

float LiftFieldUpgrade::LevelRadius() { return LevelValue(level, radiusLevel1, radiusLevel2, radiusLevel3); }
float LiftFieldUpgrade::LevelGrowTime() { return LevelValue(level, growTimeLevel1, growTimeLevel2, growTimeLevel3); }
float LiftFieldUpgrade::LevelDamage() { return LevelValue(level, damageLevel1, damageLevel2, damageLevel3); }
int32_t LiftFieldUpgrade::LevelMaxTargets()
{
    return LevelValue(level, maxTargetsLevel1, maxTargetsLevel2, maxTargetsLevel3);
}

void LiftFieldUpgrade::Use()
{
    LeveledUpgrade::Use();
    Vector3 point = targetPoint;
    // targetPoint stands unless targetingKind is 0 and there is a player, whose body position then
    // replaces it. With targetingKind 0 and no player, the cast still goes ahead at targetPoint.
    if (targetingKind == 0 && Engine::op_Implicit(player))
        point = player->get_BodyTransform()->get_position();
    // The result is ignored, so a cast that places no field ends quietly after the base Use has
    // run.
    PlaceField(point);
}

LiftField* LiftFieldUpgrade::PlaceField(Vector3 point)
{
    // Unlike Place in PlacedPlacement, which raises on an unset prefab, this returns nullptr, so a
    // caller has to test the result before using it.
    if (!Engine::op_Implicit(fieldPrefab))
        return nullptr;
    auto* placed = NuvraEngine::CheckedCast<NuvraEngine::GameObject>(
        Engine::Instantiate(fieldPrefab, point, NuvraEngine::Quaternion::get_identity()));
    return placed != nullptr ? placed->GetComponent<LiftField>() : nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LiftFieldUpgrade, "Game", "LiftFieldUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(radiusLevel1, kFieldPublic)
    VORPEX_FIELD(radiusLevel2, kFieldPublic)
    VORPEX_FIELD(radiusLevel3, kFieldPublic)
    VORPEX_FIELD(growTimeLevel1, kFieldPublic)
    VORPEX_FIELD(growTimeLevel2, kFieldPublic)
    VORPEX_FIELD(growTimeLevel3, kFieldPublic)
    VORPEX_FIELD(damageLevel1, kFieldPublic)
    VORPEX_FIELD(damageLevel2, kFieldPublic)
    VORPEX_FIELD(damageLevel3, kFieldPublic)
    VORPEX_FIELD(maxTargetsLevel1, kFieldPublic)
    VORPEX_FIELD(maxTargetsLevel2, kFieldPublic)
    VORPEX_FIELD(maxTargetsLevel3, kFieldPublic)
    VORPEX_FIELD(fieldRemoval, kFieldPublic)
    VORPEX_FIELD(fieldPrefab, kFieldPublic)
    VORPEX_FIELD(visualPrefab, kFieldPublic)
    VORPEX_FIELD(visualRemoval, kFieldPublic)
    VORPEX_FIELD(ringPrefab, kFieldPublic)
    VORPEX_FIELD(ringRemoval, kFieldPublic)
    VORPEX_FIELD(enemyLiftPrefab, kFieldPublic)
    VORPEX_FIELD(bossLiftPrefab, kFieldPublic)
    VORPEX_FIELD(liftTime, kFieldPublic)
    VORPEX_FIELD(liftHeight, kFieldPublic)
    VORPEX_FIELD(easeKind, kFieldPublic)
    VORPEX_FIELD(bossCurve, kFieldPublic)
    VORPEX_FIELD(bossHitEffect, kFieldPublic)
    VORPEX_FIELD(bossEffectDelay, kFieldPublic)
    VORPEX_FIELD(bossVisualLife, kFieldPublic)
    VORPEX_FIELD(bossStrikeDelay, kFieldPublic)
    VORPEX_FIELD(startScale, kFieldPublic)
    VORPEX_FIELD(spareValue, kFieldPublic)
    VORPEX_METHOD(Use)
VORPEX_END_CLASS()
