#pragma once
// PlayerContactHazard: hurts the player once per touch; with selfDestruct
// it goes by itself after hazardLifetime.

#include "Game/World/Tuning/DifficultyValues.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class SoundEvent;

class PlayerContactHazard : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlayerContactHazard, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kDamageSource = "EnemyContactHazard";

    void Update();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    int32_t GetDamage();

    bool selfDestruct;
    float hazardLifetime;
    DifficultyInt damageByDifficulty;
    SoundEvent* hitSound;
    float timer;
};
} // namespace Game
