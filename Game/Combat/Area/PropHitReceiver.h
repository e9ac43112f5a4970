#pragma once
// PropHitReceiver: the component of a prop that area weapons and projectiles
// can hit (a crate, a barrel). Found on a collider's object or above it; a
// prop kind overrides TakeHit to react, the base takes the hit and does
// nothing with it.

#include "Game/Combat/HitData.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class PropHitReceiver : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PropHitReceiver, NuvraEngine::ScriptBehaviour)
public:
    virtual void TakeHit(HitData hit) {}

    // The receiver on the collider's object or its parents; null without one.
    static PropHitReceiver* Above(NuvraEngine::Collider* collider);
    // Hands the hit to every prop within the radius on the wall layer.
    static void HitPropsAround(NuvraEngine::Vector3 centre, float radius, const HitData& hit);
    // One struck collider: its receiver takes the hit; without one the
    // game's hit message goes upwards from it, no receiver required (the
    // breakable props). `boxedHit` starts null and is reused.
    static void HitStruck(NuvraEngine::Collider* collider, const HitData& hit, System::Object*& boxedHit);
};
} // namespace Game
