#pragma once
// DroneUpgrade: the kind-4 upgrade whose drones circle the player and fire
// on their own. Every frame it keeps the drones at the wanted count (one
// while owned, two more with the extra drones, none where the location
// has no drones) and spaces them evenly; it sets up every drone's shot
// and staggers the others after each one fires, so they do not fire
// together.
//
//   DroneUpgrade::SetOrbiterCount(player, 0);   // none left for a cut-scene

#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class ScriptBehaviour;
} // namespace NuvraEngine

namespace Game
{
class FollowerAction;
class OrbitingDrone;
class PlayerCharacter;
class Projectile;

class DroneUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(DroneUpgrade, PassiveUpgradeEffect)
public:
    using DroneList = System::Collections::Generic::List<OrbitingDrone*>;
    static constexpr float kDefaultSearchRange = 12.0f;

    void ManagedConstructor() override;
    void OnUpdate(PlayerCharacter* player) override { RefreshFormation(player, -1); }
    void OnRemoved(PlayerCharacter* player) override;

    // The drones brought to `target` (below 0: the wanted count), then
    // spaced. Nothing once the application is quitting.
    void RefreshFormation(PlayerCharacter* player, int32_t target);
    void HideAll();
    // One drone shot's data from the upgrade.
    void ConfigureProjectile(Projectile* shot);
    // Every other drone's timer capped at (1 - 1/n) of the interval.
    void OnDroneFired(OrbitingDrone* fired);
    // The count the refresh aims for without a target given.
    int32_t WantedCount();

    // The kind-4 set's drones at that count around the player.
    static void SetOrbiterCount(PlayerCharacter* player, int32_t count);

    // Class-wide actions that switch a drone on or off.
    static void ShowFollower(NuvraEngine::ScriptBehaviour* follower);
    static void HideFollower(NuvraEngine::ScriptBehaviour* follower);
    static FollowerAction* GetShowAction();
    static FollowerAction* GetHideAction();

    bool HitFlagA;
    bool HitFlagB;
    bool HitFlagC;
    // Radians per second, read by the drones.
    float OrbitSpeed;
    float OrbitRadius;
    float FireInterval;
    NuvraEngine::GameObject* OrbiterPrefab;
    int32_t ShotDamage;
    float ShotSpeed;
    float ShotDifficultyValue;
    int32_t ShotValueA;
    int32_t ShotValueB;
    NuvraEngine::GameObject* ShotPrefab;
    // How far beyond an enemy's body its drones look for it.
    float SearchRange;
    DroneList* Orbiters;

    // A prefab that makes no follower is reported once, not every frame.
    bool PrefabReported;

    static inline FollowerAction* ShowAction = nullptr;
    static inline FollowerAction* HideAction = nullptr;
};
} // namespace Game
