#pragma once
// SlowZone: a trigger zone that slows every enemy entering it for a while
// (bosses by their own factor). An enemy that enters again while still
// slowed keeps its one slow effect, whose timer starts over.
//
//   zone->Configure(0.5f, 0.8f, 3.0f);    // factor, boss factor, seconds

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class SlowZone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SlowZone, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kEffectName = "SlowZone";
    static constexpr const char* kSlowSound = "impactSlowZone";
    // The enemy settings kind of a boss.
    static constexpr int32_t kBossKind = 3;

    void Configure(float slow, float bossSlow, float duration);
    void OnTriggerEnter(NuvraEngine::Collider* other);

    float slowFactor;
    float bossSlowFactor;
    float slowDuration;
};
} // namespace Game
