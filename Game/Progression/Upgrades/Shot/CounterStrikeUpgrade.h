#pragma once
// CounterStrikeUpgrade: when an enemy hurts the player, a strike rises
// behind that enemy and hits it, once the cooldown since the last reset
// has passed. The strike does not restart the cooldown.

#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyCharacter;

class CounterStrikeUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(CounterStrikeUpgrade, PassiveUpgradeEffect)
public:
    static constexpr const char* kStrikeSound = "counterStrike";
    // How long the risen object stays at the top.
    static constexpr float kLinger = 0.2f;

    void OnUpdate(PlayerCharacter* player) override;
    void Refresh(PlayerCharacter*) override { Timer = 0.0f; }
    // Whether the attacker was struck.
    bool OnPlayerHurt(EnemyCharacter* attacker);
    float get_Timer() { return Timer; }
    void set_Timer(float value) { Timer = value; }

    static Nuvra::Vorpex::ManagedEnumerator Rise(NuvraEngine::GameObject* rising, float height, float duration);

    bool HitFlagA;
    bool HitFlagB;
    bool HitFlagC;
    System::Object* HitPayload;
    NuvraEngine::GameObject* StrikePrefab;
    NuvraEngine::GameObject* RisingPrefab;
    float RiseTime;
    float BackOffset;
    float RiseHeight;
    int32_t Damage;
    bool Enabled;
    float Cooldown;
    float Timer;
};
} // namespace Game
