#pragma once
// EnemyTargetedStrikeBehaviour: a ranged area attack that drops a strike
// object onto the ground where the player is, or is about to be. While
// current it only turns toward its target; the clip starts the attack:
// "StrikeNow" picks the point (led and snapped to a walkable node), shows
// the warning marker there and drops the strike after the delay; "Arm"
// switches the enemy's armed object on and marks it as the player's
// target; "MarkDone" ends the move. The strike's contact relays report to
// this object with "OnStrikeContact", which hits the target.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

namespace Game
{
class EnemyTargetedStrikeBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyTargetedStrikeBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "TargetedStrike";
    // The owner's sound kind when the marker shows.
    static constexpr int32_t kTelegraphSound = 1;

    System::String* get_Name() override;
    int32_t UpdateBehaviour() override;
    // A strike only hits what touched it.
    bool CanHitTarget(NuvraEngine::Transform* targetTransform) override;

    // Clip events.
    void StrikeNow();
    void Arm();
    void MarkDone();
    // The strike's relays' message: its zone touched the target.
    void OnStrikeContact();

    NuvraEngine::Vector3 ComputeStrikePoint();
    void ShowTelegraph();
    Nuvra::Vorpex::ManagedEnumerator StrikeRoutine(float delay);

    NuvraEngine::GameObject* armedObject;
    bool telegraph;
    float strikeDelay;
    NuvraEngine::GameObject* telegraphPrefab;
    NuvraEngine::GameObject* strikePrefab;
    bool leadTarget;
    float leadGain;
    // Run-time.
    NuvraEngine::GameObject* strikeInstance;
    NuvraEngine::Vector3 strikePoint;
};
} // namespace Game
