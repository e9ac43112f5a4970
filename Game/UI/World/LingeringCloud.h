#pragma once
// LingeringCloud: the trigger volume a bomb leaves. It lives `lifetime`
// seconds on the player's clock; every enemy that enters gets a periodic
// hit for `effectDuration` (an enemy that carries it already has it ended
// instead, so walking through twice cancels it).
//
//   cloud->Setup(8.0f, false, true, 2.0f, 4.0f);   // damage, two flags, effect, lifetime

#include "Game/Combat/HitData.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class LingeringCloud : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LingeringCloud, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kEffectName = "LingeringCloud";
    static constexpr const char* kHitSound = "cloudHit";

    void Setup(float cloudDamage, bool firstFlag, bool secondFlag, float duration, float life);
    void Update();
    void Expire();
    void OnTriggerEnter(NuvraEngine::Collider* other);

    float get_CloudValue() { return cloudValue; }
    void set_CloudValue(float value) { cloudValue = value; }

    float lifetime;
    HitData hit;
    float effectDuration;
    float timer;
    float cloudValue;
    bool expired;
};
} // namespace Game
