#pragma once
// ChargeDrop: an orb of charge for the charge character (character 3's
// class); any other character leaves it lying. It does not last: after
// its lifetime (stretched by the lifetime upgrade) it expires with an
// effect, blinking faster and faster before it goes. Flying to the player
// stops the expiry.

#include "Game/Progression/Pickups/Drop.h"

namespace NuvraEngine
{
class Animator;
class Coroutine;
class Renderer;
}

namespace Game
{
class ChargeDrop : public Drop
{
    VORPEX_CLASS(ChargeDrop, Drop)
public:
    static constexpr int32_t kIndicatorKind = 11;
    static constexpr const char* kSound = "PickupCharge";
    static constexpr const char* kExpiredSound = "PickupChargeExpired";
    static constexpr const char* kExpiredStat = "chargeExpired";
    // The run of charge orbs taken without one expiring.
    static constexpr const char* kStreakStat = "chargeStreak";
    static constexpr const char* kVisualState = "Idle";
    // The renderer stays off for this many frames after the spawn.
    static constexpr int32_t kSpawnFlashFrames = 5;

    void OnTakenFromPoolLate() override;
    void OnReturnedToPool() override;
    void OnStartFlying() override;
    void OnCollect() override;
    void CheckPickup() override;
    void SpawnPickupEffect() override;
    bool CanBeCollected() override;

    // Expires with the expiry effect and sound, counted; the room calls it
    // for the orbs still lying when it is left.
    void Expire();
    // Whether the player is of the charge character's class.
    static bool IsChargeCharacter(PlayerCharacter* player);
    // The lifetime with the lifetime upgrade applied.
    float EffectiveLifetime();
    Nuvra::Vorpex::ManagedEnumerator ExpiryRoutine();
    Nuvra::Vorpex::ManagedEnumerator SpawnFlash();

    // Serialized.
    float Lifetime;
    NuvraEngine::Animator* VisualAnimator;
    NuvraEngine::GameObject* Visual;
    float BlinkStart;
    float BlinkInterval;
    float BlinkFactor;
    NuvraEngine::GameObject* ExpireEffect;
    NuvraEngine::Renderer* VisualRenderer;
    // Run time.
    NuvraEngine::Coroutine* Expiry;
};
} // namespace Game
