#pragma once
// FullHealthAuraUpgrade: while the player is at full health an aura around
// the player pulses, hitting every enemy in its radius and marking it with
// a timed effect; an enemy the hit would kill gets the finishing hit. The
// aura goes out on the first frame below full health and comes back, with
// a pulse at once, on the first full-health frame. Hidden (while the
// player's followers are hidden) it stays out of sight while it goes on
// pulsing.

#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyCharacter;

class FullHealthAuraUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(FullHealthAuraUpgrade, PassiveUpgradeEffect)
public:
    using EnemyList = System::Collections::Generic::List<EnemyCharacter*>;
    static constexpr const char* kSwitchOnSound = "auraOn";
    static constexpr const char* kSwitchOffSound = "auraOff";
    static constexpr const char* kPulseSound = "auraPulse";

    void ManagedConstructor() override;
    void OnAcquired(PlayerCharacter* player) override;
    void OnUpdate(PlayerCharacter* player) override;
    void Refresh(PlayerCharacter* player) override;
    void OnRemoved(PlayerCharacter* player) override;
    void Pulse(PlayerCharacter* player);
    void Hide();

    bool HitFlagA;
    bool HitFlagB;
    bool HitFlagC;
    System::Object* HitPayload;
    int32_t Damage;
    float Radius;
    float PulseInterval;
    float Countdown;
    NuvraEngine::GameObject* AuraPrefab;
    NuvraEngine::GameObject* Aura;
    NuvraEngine::GameObject* TimedEffectPrefab;
    bool SwitchOnSoundPending;
    bool AuraOn;
    EnemyList* Affected;
    bool Hidden;
};
} // namespace Game
