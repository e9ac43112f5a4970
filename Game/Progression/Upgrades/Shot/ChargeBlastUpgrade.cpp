/*
 * Lands one shared hit on the enemies within Radius of the player. The two charge triggers test
 * BlastOnFullCharge in opposite senses, so a given setting lets just one of them reach Blast,
 * while OnAcquired calls Blast directly, without their IsActive test. Blast gathers targets and
 * builds the hit first, then checks the character and the camera, so a failed check returns 0
 * before any enemy, stat or effect is touched.
 */
#include "Game/Progression/Upgrades/Shot/ChargeBlastUpgrade.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Characters/Overcharge/OverchargeCharacter.h"
#include "Game/Player/GameCamera.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void ChargeBlastUpgrade::TriggerOnChargeStart(PlayerCharacter* player)
{
    if (IsActive() && !BlastOnFullCharge)
        Blast(player);
}

void ChargeBlastUpgrade::TriggerOnChargeFull(PlayerCharacter* player)
{
    if (IsActive() && BlastOnFullCharge)
        Blast(player);
}

int32_t ChargeBlastUpgrade::Blast(PlayerCharacter* player)
{
    PlayEffectSound(kBlastSound);
    // OnAcquired and the triggers pass their player straight through, so a null one is replaced
    // here; the replacement may be missing too, hence the test below.
    if (player == nullptr)
        player = CurrentPlayer();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Obj<PlayerCharacter>(player) || !NuvraEngine::Object::op_Implicit(registry))
        return 0;
    const NuvraEngine::Vector3 centre = BodyPosition(player);
    auto* enemies = registry->GetEnemiesInRadius(nullptr, centre.x, centre.y, centre.z, Radius);
    // Built once ahead of the loop, so the targets share the same damage and the same centre.
    const HitData hit = MakeEffectHit(HitFlagA, HitFlagB, HitFlagC, HitPayload, ShotTags::kChargeBlastHit,
                                      PerLevelValue(LevelValues, HardLevelValues), centre);
    // Only the overcharging character owns the blast; a checked cast, as the
    // player may be any character.
    auto* owner = dynamic_cast<OverchargeCharacter*>(player);
    GameCamera* camera = registry->get_GameCamera();
    if (owner == nullptr || !NuvraEngine::Object::op_Implicit(camera))
        return 0;
    // A missing shake costs just the shake, whereas a missing camera has already ended the blast
    // above.
    if (owner->blastShake != nullptr)
        camera->AddShake(owner->blastShake);
    // A null list counts as zero: the loop is skipped, but the stat is still set and the effect
    // still spawns.
    const int32_t count = enemies != nullptr ? enemies->GetCount() : 0;
    for (int32_t index = 0; index < count; ++index)
    {
        EnemyCharacter* enemy = (*enemies)[index];
        if (NuvraEngine::Obj<EnemyCharacter>(enemy))
            enemy->TakeHit(hit);
    }
    ProgressTracker::SetStat(Nuvra::Vorpex::NewString(ShotTags::kChargeBlastTargetsStat), count, 0);
    SpawnEffect(BlastEffectPrefab, centre, NuvraEngine::Quaternion::get_identity(), kEffectLifetime);
    return count;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ChargeBlastUpgrade, "Game", "ChargeBlastUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(HitFlagA, kFieldPublic)
    VORPEX_FIELD(HitFlagB, kFieldPublic)
    VORPEX_FIELD(HitFlagC, kFieldPublic)
    VORPEX_FIELD(HitPayload, kFieldPublic)
    VORPEX_FIELD(BlastEffectPrefab, kFieldPublic)
    VORPEX_FIELD(Radius, kFieldPublic)
    VORPEX_FIELD(LevelValues, kFieldPublic)
    VORPEX_FIELD(HardLevelValues, kFieldPublic)
    VORPEX_FIELD(BlastOnFullCharge, kFieldPublic)
VORPEX_END_CLASS()
