#pragma once
// PulseFieldUpgrade: the player's special ability leaves a damaging field
// around the player that pulses at a fixed interval of player time for the
// ability's duration, hitting every enemy in its radius.
//
//   upgrade->Activate(player, timeWarp->GetDuration());

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include "Platform/Vorpex/ManagedEnumerator.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class PulseFieldUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(PulseFieldUpgrade, UpgradeEffect)
public:
    static constexpr const char* kPulseSound = "pulseFieldPulse";

    // A new field object replaces the previous one; an earlier pulse
    // routine keeps running to its own end.
    void Activate(PlayerCharacter* player, float duration);
    // One pulse: the damage that the enemies in range took.
    int32_t Pulse(PlayerCharacter* player);
    // The field object goes.
    void Refresh(PlayerCharacter* owner) override;
    Nuvra::Vorpex::ManagedEnumerator PulseRoutine(PlayerCharacter* player, float duration);

    bool hitFlagA;
    bool hitFlagB;
    bool hitFlagC;
    System::Object* hitSource;
    NuvraEngine::GameObject* fieldPrefab;
    NuvraEngine::GameObject* fieldInstance;
    float radius;
    float pulseInterval;
    int32_t damage;
};
} // namespace Game
