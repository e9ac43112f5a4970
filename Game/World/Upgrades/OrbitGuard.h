#pragma once
// OrbitGuard: a companion that circles the player and hurts the enemies it
// touches. The companion upgrade keeps one per level, spreads their angles
// and dismisses the surplus; every tuning value is read from the upgrade
// each frame, so a change to it shows at once. The orbit follows the
// player's time factor; the guard's own spin does not.
//
//   guard->Init(upgrade);        // by the upgrade, right after the clone
//   guard->Dismiss();            // by the upgrade, or itself when the player is gone

#include "Game/Combat/HitData.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class CompanionUpgrade;
class PlayerCharacter;

class OrbitGuard : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OrbitGuard, NuvraEngine::ScriptBehaviour)
public:
    // The name of the periodic hit a touch starts (and a second touch ends),
    // and the sound of the game's sound table a touch plays.
    static constexpr const char* kEffectName = "OrbitGuardHit";
    static constexpr const char* kHitSound = "orbitGuardHit";
    // The periodic hit lasts this long; the orbit angle grows by speed × 6
    // degrees per second and the guard spins 10 degrees per second.
    static constexpr float kEffectDuration = 0.1f;
    static constexpr float kOrbitDegreesPerSpeed = 6.0f;
    static constexpr float kSpinDegrees = 10.0f;

    void Init(CompanionUpgrade* owner);
    void Start();
    void Update();
    void CheckOwner();
    void Dismiss();
    void Move();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    // A guard destroyed by anything else still leaves the upgrade's list.
    void OnDestroy();

    float angle;
    PlayerCharacter* player;
    CompanionUpgrade* upgrade;
    float timeFactor;
    HitData hit;
    bool leaving;

private:
    void BuildHit();
};
} // namespace Game
