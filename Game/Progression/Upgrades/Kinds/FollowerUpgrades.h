#pragma once
// The follower upgrades: a follower spawned beside the player whenever
// there is none while the upgrade is owned, so a follower that was
// destroyed (or taken away by the player's reset) comes back at the next
// update. The guarded one also waits while the game flow's follower hold
// is set.
//
//   follower->OnUpdate(player);   // spawns at the body + (sideOffset, 0, 0)

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class FollowerUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(FollowerUpgrade, UpgradeEffect)
public:
    void OnAcquired(PlayerCharacter*) override {}
    void OnUpdate(PlayerCharacter* owner) override;
    void OnRemoved(PlayerCharacter* owner) override;
    // The player's reset also calls this; the follower respawns later.
    void DestroyFollower();
    virtual bool IsHeld() { return false; }

    NuvraEngine::GameObject* followerPrefab;
    float sideOffset;
    NuvraEngine::GameObject* followerInstance;
};

class SideFollowerUpgrade : public FollowerUpgrade
{
    VORPEX_CLASS(SideFollowerUpgrade, FollowerUpgrade)
};

class GuardedFollowerUpgrade : public FollowerUpgrade
{
    VORPEX_CLASS(GuardedFollowerUpgrade, FollowerUpgrade)
public:
    bool IsHeld() override;
};
} // namespace Game
