#pragma once
// CompanionUpgrade: companions that follow the player while owned, kept
// every frame at the wanted count and spread evenly around the player;
// surplus companions are told to leave and take themselves out of the
// list on their way.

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
class OrbitGuard;
class FollowerAction;

class CompanionUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(CompanionUpgrade, PassiveUpgradeEffect)
public:
    using FollowerList = System::Collections::Generic::List<OrbitGuard*>;

    void ManagedConstructor() override;
    void OnUpdate(PlayerCharacter* player) override { RefreshFormation(player); }
    void OnRemoved(PlayerCharacter* player) override;

    // `Count` companions while owned where the location has followers,
    // else none; then spaced 360/n degrees apart from the first.
    void RefreshFormation(PlayerCharacter* player);
    void HideAll();
    void Remove(OrbitGuard* companion);

    static void ShowFollower(NuvraEngine::ScriptBehaviour* follower);
    static void HideFollower(NuvraEngine::ScriptBehaviour* follower);
    static FollowerAction* GetShowAction();
    static FollowerAction* GetHideAction();

    bool HitFlagB;
    bool HitFlagC;
    NuvraEngine::GameObject* CompanionPrefab;
    FollowerList* CompanionList;
    int32_t Count;
    int32_t Damage;
    // What each guard reads every frame: its orbit (speed, radius, height
    // above the player), the interval of the hit a touch starts, and the
    // effect shown on a touched enemy at that height above its body.
    float OrbitSpeed;
    float OrbitRadius;
    float OrbitHeight;
    float HitInterval;
    float EffectHeight;
    NuvraEngine::GameObject* HitEffectPrefab;

    // A prefab that makes no follower is reported once, not every frame.
    bool PrefabReported;

    static inline FollowerAction* ShowAction = nullptr;
    static inline FollowerAction* HideAction = nullptr;
};
} // namespace Game
