#pragma once
// PulseFieldSkill: leaves a field where the player stands that hits every
// enemy in it at a fixed interval of player time and, from its slow level,
// slows them; a boss resists the slow more the later in the field's life it
// is hit. One field at a time: a new cast stops the old one.

#include "Game/Combat/Skills/LeveledUpgrade.h"

#include <cstdint>

namespace NuvraEngine
{
class Coroutine;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class PulseFieldSkill : public LeveledUpgrade
{
    VORPEX_CLASS(PulseFieldSkill, LeveledUpgrade)
public:
    void Use() override;
    // Removes the field object; its routine pulses on until its time is up.
    void End() override;

    void BlastObstacles();
    void Pulse(NuvraEngine::Vector3 centre);
    float GetPulseDamage();
    // The field prefab for the level; an unset one raises
    // NullReferenceException.
    NuvraEngine::GameObject* GetFieldPrefab();
    Nuvra::Vorpex::ManagedEnumerator FieldRoutine();

    // --- Tuning, in stored order -------------------------------------------
    NuvraEngine::GameObject* fieldPrefab;
    NuvraEngine::GameObject* fieldPrefabLevel3;
    bool blastOnCast;
    int32_t pulseDamageLevel1;
    int32_t pulseDamageLevel2;
    int32_t pulseDamageLevel3;
    float pulseInterval;
    float fieldDuration;
    float fieldRadius;
    int32_t slowLevel;
    float slowFactor;
    float slowDuration;

    // --- Run time ------------------------------------------------------------
    NuvraEngine::GameObject* fieldInstance;
    NuvraEngine::Coroutine* fieldRoutine;
    float fieldElapsed;
};
} // namespace Game
