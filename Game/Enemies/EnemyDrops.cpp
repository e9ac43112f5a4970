// The pickups an enemy releases when a harvesting hit strikes it, from the
// live pickup spawner; without one (a bare arena) the combat services are
// told instead.

#include "Game/Enemies/EnemyCharacter.h"

#include "Game/Combat/Localization.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/PickupSpawner.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
constexpr int32_t kFirstDropKind = 3;
constexpr int32_t kSecondDropKind = 24;
// More pickups of the first kind than this at once are heard.
constexpr int32_t kDropSoundThreshold = 2;
constexpr const char* kDropSound = "enemyDrop";
// Gems rest on the walkable graph, lifted so they float above the floor.
constexpr float kGemLift = 0.5f;

NuvraEngine::Vector3 BodyPosition(EnemyCharacter* enemy)
{
    NuvraEngine::Transform* body = enemy->get_BodyTransform();
    return NuvraEngine::Object::op_Implicit(body) ? body->get_position()
                                                  : enemy->get_transform()->get_position();
}

// Reward and bonus drops belong to real runs only, not to launch mode 0.
bool RewardsAllowed()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return flow != nullptr && flow->launchMode != 0;
}

void Spawn(int32_t kind, int32_t count, NuvraEngine::Vector3 at)
{
    for (int32_t index = 0; index < count; ++index)
        if (!PickupSpawner::SpawnThrownDrop(kind, at))
            GetCombatServices().SpawnDrop(kind, at.x, at.y, at.z);
}

PickupSpawner* LiveSpawner()
{
    PickupSpawner* spawner = PickupSpawner::get_Instance();
    return NuvraEngine::Obj<PickupSpawner>(spawner) ? spawner : nullptr;
}

int32_t EnemyKind(EnemyCharacter* enemy)
{
    return enemy->settings != nullptr ? enemy->settings->kind : 0;
}
} // namespace

void EnemyCharacter::DropCoins(int32_t count)
{
    if (count <= 0)
        return;
    if (count > kDropSoundThreshold)
        GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kDropSound));
    Spawn(kFirstDropKind, count, BodyPosition(this));
}

void EnemyCharacter::DropGems(int32_t count)
{
    if (count <= 0)
        return;
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kDropSound));
    const NuvraEngine::Vector3 at = ScreenTimeUtil::SnapToNavGraph(BodyPosition(this)) + NuvraEngine::Vector3(0.0f, kGemLift, 0.0f);
    Spawn(kSecondDropKind, count, at);
}

void EnemyCharacter::DropKindLoot(float factor)
{
    if (!RewardsAllowed())
        return;
    const NuvraEngine::Vector3 at = BodyPosition(this);
    if (PickupSpawner* spawner = LiveSpawner())
        spawner->SpawnMoney(EnemyKind(this), true, false, at.x, at.y, at.z, factor);
    else
        GetCombatServices().DropKindLoot(factor, at.x, at.y, at.z);
}

void EnemyCharacter::DropRandomItem()
{
    if (!RewardsAllowed())
        return;
    const NuvraEngine::Vector3 at = BodyPosition(this);
    // Enemies of kind 0 draw from the first drop table, every other kind
    // from the second.
    if (PickupSpawner* spawner = LiveSpawner())
        spawner->SpawnTableItem(EnemyKind(this) == 0, at.x, at.y, at.z);
    else
        GetCombatServices().DropRandomItem(at.x, at.y, at.z);
}
} // namespace Game
