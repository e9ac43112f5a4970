#pragma once
// GroundHazard: the damaging patch an enemy behaviour places on the floor.
// While its collider is enabled (armed) the player takes damage on every
// entry, by difficulty, unless it is passing through (dashing), and an
// entering enemy takes a hit at most once per cooldown.
//
//   hazard->SetArmed(false);   // placed, harmless until armed
//   hazard->SetArmed(true);    // plays its arm sound

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class PlayerCharacter;
class SoundEvent;

class GroundHazard : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GroundHazard, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kDamageSource = "GroundHazard";

    void ManagedConstructor() override;
    void Start();
    void Update();
    void SetArmed(bool on);
    void SetAlpha(bool faded);
    void PlayEndSound();
    void DestroySelf();
    bool IsReady() { return timer >= cooldown; }
    void OnTriggerEnter(NuvraEngine::Collider* other);

    float alpha;
    int32_t playerDamage;
    int32_t playerDamageHard;
    int32_t enemyDamage;
    float cooldown;
    SoundEvent* armSound;
    SoundEvent* endSound;
    float timer;
    NuvraEngine::Collider* hazardCollider;
    PlayerCharacter* player;

private:
    NuvraEngine::Collider* GetCollider();
};
} // namespace Game
