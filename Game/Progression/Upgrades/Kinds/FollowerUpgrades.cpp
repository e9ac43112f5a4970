/*
 * Keeps a follower beside the player by polling: OnUpdate spawns one whenever followerInstance no
 * longer exists and nothing blocks it. Removal destroys the current follower. The guarded variant
 * changes only the IsHeld answer that OnUpdate asks for.
 */
#include "Game/Progression/Upgrades/Kinds/FollowerUpgrades.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kinds/SpawnedObjects.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{

// Between levels no follower comes.
constexpr int32_t kBetweenLevelsTag = 0;
} // namespace

void FollowerUpgrade::OnUpdate(PlayerCharacter* owner)
{
    // IsHeld is virtual and read afresh at each update. A hold only blocks spawning; a follower
    // that already exists stays.
    if (!IsActive() || IsHeld() || SpawnedObjects::Exists(followerInstance))
        return;
    // The owner test must come first, since the next one calls through the pointer.
    if (!NuvraEngine::Object::op_Implicit(owner) || !owner->get_gameObject()->get_activeInHierarchy() ||
        SpawnedObjects::CurrentStateTag() == kBetweenLevelsTag)
        return;
    NuvraEngine::Transform* body = owner->get_BodyTransform();
    // Leaving here keeps followerInstance as it was, so the next update tries again.
    if (!NuvraEngine::Object::op_Implicit(body))
        return;
    // The offset runs along world x and ignores the body's rotation: a body at (2, 0, 5) with
    // sideOffset 1.5 spawns at (3.5, 0, 5).
    followerInstance = SpawnedObjects::Spawn(followerPrefab, body->get_position() + NuvraEngine::Vector3(sideOffset, 0, 0),
                                             NuvraEngine::Quaternion::get_identity());
}

void FollowerUpgrade::OnRemoved(PlayerCharacter* owner)
{
    UpgradeEffect::OnRemoved(owner);
    DestroyFollower();
}

void FollowerUpgrade::DestroyFollower() { SpawnedObjects::DestroyIfPresent(followerInstance); }

bool GuardedFollowerUpgrade::IsHeld() { return GameFlowController::get_StaticFlag(); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::FollowerUpgrade, "Game", "FollowerUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(followerPrefab, kFieldPublic)
    VORPEX_FIELD(sideOffset, kFieldPublic)
    VORPEX_FIELD(followerInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(DestroyFollower)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SideFollowerUpgrade, "Game", "SideFollowerUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::GuardedFollowerUpgrade, "Game", "GuardedFollowerUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()
