#pragma once
// TriggerDamageSender: a trigger volume that deals one heavy hit of 200 to
// every enemy entering it (traps and scripted kill zones); other colliders
// pass through untouched.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class TriggerDamageSender : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TriggerDamageSender, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kDamage = 200.0f;
    // The message the hit is sent with, and the line logged per hit.
    static constexpr const char* kHitMessage = "TakeHit";
    static constexpr const char* kLogLine = "trigger damage sent";

    void OnTriggerEnter(NuvraEngine::Collider* other);
};
} // namespace Game
