#pragma once
// AutoStrikeUpgrade: a strike falls on the enemy nearest the player after
// a random wait. Part of the wait fills on its own; the rest only while
// the player is in action. An enemy that cannot be struck sets the timer
// back by a third of a second, so the strike is tried again soon after.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyCharacter;

class AutoStrikeUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(AutoStrikeUpgrade, PassiveUpgradeEffect)
public:
    static constexpr const char* kStrikeSound = "autoStrike";
    // What a refused strike costs the timer.
    static constexpr float kRetryCost = 0.33f;

    void OnAcquired(PlayerCharacter*) override { Reroll(); }
    void Refresh(PlayerCharacter*) override { Reroll(); }
    void OnUpdate(PlayerCharacter* player) override;
    void Reroll();
    // Whether the enemy could be struck (and was).
    bool Strike(EnemyCharacter* enemy);
    // What lets the rest of the wait fill and the strike fall.
    static bool PlayerInAction(PlayerCharacter* player);

    float get_Wait() { return Wait; }
    void set_Wait(float value) { Wait = value; }
    float get_Timer() { return Timer; }
    void set_Timer(float value) { Timer = value; }

    bool HitFlagA;
    bool HitFlagB;
    bool HitFlagC;
    System::Object* HitPayload;
    NuvraEngine::GameObject* StrikePrefab;
    int32_t Damage;
    float MaxWait;
    float PreChargeFactor;
    float SearchRadius;
    float StrikePrefabLifetime;
    float Wait;
    float Timer;
};
} // namespace Game
