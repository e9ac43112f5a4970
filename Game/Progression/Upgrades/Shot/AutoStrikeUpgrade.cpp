/*
 * Runs a timer in OnUpdate and, once it reaches a random wait, strikes the nearest enemy around
 * the player. Reroll draws a new wait and clears the timer, both when the upgrade is gained or
 * refreshed and inside each Strike that goes through. Strike then spawns the effect, deals the hit
 * and plays the sound.
 */
#include "Game/Progression/Upgrades/Shot/AutoStrikeUpgrade.h"

#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Game/Run/LevelDatabase.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void AutoStrikeUpgrade::Reroll()
{
    Wait = NuvraEngine::Random::Range(0.0f, MaxWait);
    Timer = 0.0f;
}

bool AutoStrikeUpgrade::PlayerInAction(PlayerCharacter* player)
{
    return NuvraEngine::Obj<PlayerCharacter>(player) && player->get_IsAiming();
}

void AutoStrikeUpgrade::OnUpdate(PlayerCharacter* player)
{
    const bool inAction = PlayerInAction(player);
    // With Wait 10 and PreChargeFactor 0.5 the timer reaches 5 on its own, and climbs from there
    // to 10 only while the player is in action.
    if (Timer < Wait * PreChargeFactor || inAction)
        Timer += PlayerFrameTime(player);
    if (!inAction || Timer < Wait)
        return;
    // When no live enemy is found the full timer is left alone, so the search repeats at each
    // update in action.
    EnemyCharacter* target = LevelDatabase::FindNearestEnemy(false, nullptr, BodyPosition(player), SearchRadius);
    if (IsLiveEnemy(target) && !Strike(target))
        Timer -= kRetryCost;
}

bool AutoStrikeUpgrade::Strike(EnemyCharacter* enemy)
{
    if (!NuvraEngine::Obj<EnemyCharacter>(enemy) || enemy->untargetable)
        return false;
    // Rerolling only once the enemy is accepted lets a refused strike keep its Wait, so OnUpdate
    // just takes kRetryCost off the timer.
    Reroll();
    const NuvraEngine::Vector3 root = EnemyRootPosition(enemy);
    // This transform only supplies the up direction for the hit; an enemy without a root in its
    // settings uses its own.
    NuvraEngine::Transform* rootTransform =
        enemy->settings != nullptr && NuvraEngine::Object::op_Implicit(enemy->settings->root) ? enemy->GetRootTransform()
                                                                                              : enemy->get_transform();
    NuvraEngine::GameObject* strike = SpawnAt(StrikePrefab, root, NuvraEngine::Quaternion::get_identity());
    if (strike != nullptr)
        NuvraEngine::Object::Destroy(strike, StrikePrefabLifetime);
    enemy->TakeHit(MakeEffectHit(HitFlagA, HitFlagB, HitFlagC, HitPayload, ShotTags::kAutoStrikeHit,
                                 static_cast<float>(Damage), root + rootTransform->get_up()));
    PlayEffectSound(kStrikeSound);
    return true;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AutoStrikeUpgrade, "Game", "AutoStrikeUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(HitFlagA, kFieldPublic)
    VORPEX_FIELD(HitFlagB, kFieldPublic)
    VORPEX_FIELD(HitFlagC, kFieldPublic)
    VORPEX_FIELD(HitPayload, kFieldPublic)
    VORPEX_FIELD(StrikePrefab, kFieldPublic)
    VORPEX_FIELD(Damage, kFieldPublic)
    VORPEX_FIELD(MaxWait, kFieldPublic)
    VORPEX_FIELD(PreChargeFactor, kFieldPublic)
    VORPEX_FIELD(SearchRadius, kFieldPublic)
    VORPEX_FIELD(StrikePrefabLifetime, kFieldPublic)
    VORPEX_FIELD(Wait, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Timer, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
