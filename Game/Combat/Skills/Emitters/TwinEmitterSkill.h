#pragma once
// TwinEmitterSkill: the channelled skill. Its cast spans a whole burst:
// BeginCast puts two emitters beside the player under a pivot that turns
// with the aim; each completed aim fires one shot from the emitters in
// turn (right first), and the burst's last shot is powered from the
// powered-shot level. The charge is spent once, when the burst completes
// or, after at least one shot, when the cast is called off (End). The
// skill is not ready again from its first shot until the next BeginCast.
//
//   skill->BeginCast();                      // pivot and emitters appear
//   skill->FireAimedShot(point);             // one shot per completed aim

#include "Game/Combat/Skills/LeveledUpgrade.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Material;
} // namespace NuvraEngine

namespace Game
{
class SkillEmitter;
class SkillShot;

class TwinEmitterSkill : public LeveledUpgrade
{
    VORPEX_CLASS(TwinEmitterSkill, LeveledUpgrade)
public:
    static constexpr const char* kPivotName = "Twin Emitter Pivot";
    static constexpr const char* kShotSound = "skillEmitterPlace";
    static constexpr const char* kAimLoopSound = "abilityAimLoop";
    static constexpr float kSlowedEmitterSpeed = 0.1f;

    void ManagedConstructor() override;
    bool IsReady() override { return shotsFired <= 0; }
    void BeginCast() override;
    void UpdateCast() override;
    // One shot; the charge is spent when the burst completes, not here.
    void Use() override;
    void End() override;

    // The completed aim at a point: the pivot turns to it, one shot fires,
    // and the burst goes on or completes.
    void FireAimedShot(NuvraEngine::Vector3 point);
    bool IsBursting() { return bursting; }
    int32_t GetBurstSize();
    NuvraEngine::GameObject* GetShotPrefab(bool powered);
    // shotDamage times the attack multiplier, truncated toward zero.
    int32_t GetShotDamage();
    void ReportResult(SkillShot* shot);

    NuvraEngine::GameObject* pivot;
    NuvraEngine::GameObject* leftEmitter;
    NuvraEngine::GameObject* rightEmitter;
    SkillEmitter* leftEmitterAnim;
    SkillEmitter* rightEmitterAnim;
    NuvraEngine::Material* levels23Material;
    NuvraEngine::GameObject* emitterPrefab;
    NuvraEngine::GameObject* shotPrefab;
    NuvraEngine::GameObject* poweredShotPrefab;
    float shotSpeed;
    int32_t shotDamage;
    int32_t shotsPerBurst;
    int32_t extraShotLevel;
    int32_t poweredShotLevel;
    int32_t burstRadius;
    float emitterSpread;
    float pivotLinger;
    int32_t shotsFired;
    bool nextFromLeft;
    bool bursting;

private:
    void CompleteBurst();
};
} // namespace Game
