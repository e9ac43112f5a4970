// The pickups an enemy releases when a harvesting hit strikes it. The
// pickups themselves are the pickup system's; until it exists the combat
// services place them.

#include "Game/Enemies/EnemyCharacter.h"

#include "Game/Combat/Localization.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Presentation/GameAudioManager.h"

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
        GetCombatServices().SpawnDrop(kind, at.x, at.y, at.z);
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
    GetCombatServices().DropKindLoot(factor, at.x, at.y, at.z);
}

void EnemyCharacter::DropRandomItem()
{
    if (!RewardsAllowed())
        return;
    const NuvraEngine::Vector3 at = BodyPosition(this);
    GetCombatServices().DropRandomItem(at.x, at.y, at.z);
}
} // namespace Game
