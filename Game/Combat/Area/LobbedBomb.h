#pragma once
// LobbedBomb: a bomb lobbed from where it stands to the input's first aim
// point along a cubic curve whose middle control points rise by the arc
// height. The flight follows the player's time factor; at the end it
// explodes once, hitting every enemy within the outer radius with damage
// that falls off with horizontal distance, and every prop in range with
// the launch-time hit, then destroys itself.
//
//   bomb->Launch(skill);            // skill: the LobbedShotSkill record

#include "Game/Combat/HitData.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class LobbedShotSkill;

class LobbedBomb : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LobbedBomb, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kHitSource = "LobbedBomb";
    static constexpr const char* kKillStatistic = "bombKills";
    static constexpr const char* kKillTotalStatistic = "skillKills";
    static constexpr const char* kExplosionSound = "explosionBomb";
    static constexpr float kEffectLifetime = 3.0f;

    void Launch(LobbedShotSkill* settings);
    // The damage at a point: full within the inner radius, the minimum
    // beyond the outer one, falling between, on x and z only.
    float DamageAt(NuvraEngine::Vector3 point);
    void Explode();

    NuvraEngine::GameObject* explosionEffect;
    System::ArrayOf<NuvraEngine::Vector3>* controlPoints;
    HitData hit;
    int32_t killCount;
    float flightSpeed;
    float innerRadius;
    float outerRadius;
    int32_t fullDamage;
    int32_t minDamage;
    float arcHeight;

private:
    Nuvra::Vorpex::ManagedEnumerator Fly();
};
} // namespace Game
