#pragma once
// EmpowerSkill: a timed empowered state. A cast puts an aura on the
// player's body and starts a countdown (shown by a timed gauge above the
// player); casting again while it runs keeps the aura and restarts the
// countdown at full. The state ends when the level's duration has passed,
// from the blast level with a blast around the player, or when the cast is
// called off (End).
//
//   skill->Use();                    // active, countdown full
//   skill->get_IsActive();           // read by the player

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Platform/Vorpex/ManagedEnumerator.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class PushbackSettings;
class TimedGauge;

class EmpowerSkill : public LeveledUpgrade
{
    VORPEX_CLASS(EmpowerSkill, LeveledUpgrade)
public:
    static constexpr const char* kPanelName = "EmpowerBar";
    static constexpr const char* kLoopSound = "skillPullZone";
    static constexpr const char* kEndSound = "skillDeviceFinish";
    static constexpr const char* kEndSoundUpper = "skillEmitterPlace";
    static constexpr const char* kHitSource = "EmpowerBar";

    void ManagedConstructor() override;
    void Use() override;
    void End() override;
    void Finish();
    bool get_IsActive() { return active; }
    NuvraEngine::Vector3 GetBarAnchor();
    float GetDuration();
    // The level's aura damage times the player's attack multiplier.
    int32_t GetAuraDamage();
    // The countdown's share left: 1 at the start, 0 at the end.
    float GetFill();
    Nuvra::Vorpex::ManagedEnumerator EmpowerRoutine();

    NuvraEngine::GameObject* auraPrefab;
    NuvraEngine::GameObject* auraPrefabLevel3;
    int32_t auraDamageLevel1;
    int32_t auraDamageLevel2;
    int32_t auraDamageLevel3;
    float auraValue;
    float attackValue;
    float durationLevel1;
    float durationLevel2;
    float durationLevel3;
    float endValue;
    int32_t blastLevel;
    float blastRadius;
    int32_t blastDamage;
    PushbackSettings* blastPushback;
    float barHeight;
    TimedGauge* bar;
    NuvraEngine::GameObject* aura;
    float elapsed;
    bool active;

private:
    void Blast();
};
} // namespace Game
