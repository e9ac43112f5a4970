#pragma once
// HealthDrop: a heart. It is not collected while the player's health is
// full; touched then, it says so on screen (at most once every few
// seconds) and stays where it is. One of three models shows its size.

#include "Game/Progression/Pickups/Drop.h"

namespace NuvraEngine
{
class Coroutine;
}

namespace Game
{
class HealthDrop : public Drop
{
    VORPEX_CLASS(HealthDrop, Drop)
public:
    static constexpr int32_t kIndicatorKind = 4;
    static constexpr const char* kHeartSound = "PickupHeart";
    static constexpr const char* kLargeHeartSound = "PickupLargeHeart";
    static constexpr const char* kBigHeartStat = "bigHeartsCollected";
    static constexpr const char* kHugeHeartStat = "hugeHeartsCollected";
    static constexpr const char* kFullHealthKey = "pickup_health_full";
    // How long the full-health text stays quiet after it showed.
    static constexpr float kFullMessageQuiet = 3.0f;

    void OnTakenFromPoolLate() override;
    void OnReturnedToPool() override;
    void OnCollect() override;
    void CheckPickup() override;
    bool CanBeCollected() override;

    static bool IsPlayerHealthFull();
    static void ShowFullMessage();
    static Nuvra::Vorpex::ManagedEnumerator ClearFullMessageLater();

    // Serialized.
    NuvraEngine::GameObject* SmallModel;
    NuvraEngine::GameObject* MediumModel;
    NuvraEngine::GameObject* LargeModel;

    // Whether the full-health text showed within the last few seconds.
    static bool FullMessageShown;
};

} // namespace Game
