/*
 * Hits the enemies around the player through HitEnemiesAround, then records the kills that call
 * returns and spawns an effect. The centre is taken once, before the hits, and serves the hit, the
 * search and the effect alike.
 */
#include "Game/Progression/Upgrades/Shot/ChargeShockwaveUpgrade.h"

#include "Game/Combat/Area/AreaHits.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
int32_t ChargeShockwaveUpgrade::Release(PlayerCharacter* player)
{
    // There is no fallback to the current player here: an inactive upgrade or a missing player
    // returns 0 and leaves the stat as it was.
    if (!IsActive() || !NuvraEngine::Obj<PlayerCharacter>(player))
        return 0;
    const NuvraEngine::Vector3 centre = BodyPosition(player);
    const float damage = PerLevelValue(LevelValues, HardLevelValues);
    const HitData hit =
        MakeEffectHit(HitFlagA, HitFlagB, HitFlagC, HitPayload, ShotTags::kChargeShockwaveHit, damage, centre);
    // The callback ignores the transform it is given and returns the damage already stored in the
    // hit, so distance from the centre does not change it.
    const int32_t kills = HitEnemiesAround(
        centre, Radius, hit, [damage](NuvraEngine::Transform*) { return damage; }, ShotTags::kShockwaveKillsStat);
    ProgressTracker::SetStat(Nuvra::Vorpex::NewString(ShotTags::kShockwaveLastKillsStat), kills, 0);
    // The body supplies just the effect's facing; without one the effect still spawns, unrotated.
    NuvraEngine::Transform* body = player->get_BodyTransform();
    SpawnEffect(EffectPrefab, centre,
                NuvraEngine::Object::op_Implicit(body) ? body->get_rotation() : NuvraEngine::Quaternion::get_identity(),
                kEffectLifetime);
    return kills;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ChargeShockwaveUpgrade, "Game", "ChargeShockwaveUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(HitFlagA, kFieldPublic)
    VORPEX_FIELD(HitFlagB, kFieldPublic)
    VORPEX_FIELD(HitFlagC, kFieldPublic)
    VORPEX_FIELD(HitPayload, kFieldPublic)
    VORPEX_FIELD(LevelValues, kFieldPublic)
    VORPEX_FIELD(HardLevelValues, kFieldPublic)
    VORPEX_FIELD(Radius, kFieldPublic)
    VORPEX_FIELD(EffectPrefab, kFieldPublic)
VORPEX_END_CLASS()
