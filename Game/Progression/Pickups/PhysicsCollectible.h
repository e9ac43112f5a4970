#pragma once
// PhysicsCollectible: an item the player throws that flies with physics and
// can strike an enemy's shield. The shield decides what happens: the item
// bounces back (Deflect) or is caught and answered with a projectile, the
// item then showing the shield's impact (PlayEffect).
//
//   item->Deflect();                      // flies back the way it came
//   item->PlayEffect(sparkPrefab);        // the effect at the item for a second

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
class Collision;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class PhysicsCollectible : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PhysicsCollectible, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kEffectLifetime = 1.0f;

    // Its horizontal velocity reversed: the item bounces off.
    virtual void Deflect();
    // The prefab as a short effect at the item.
    virtual void PlayEffect(NuvraEngine::GameObject* prefab);
    // A touched shield receives the item.
    void OnCollisionEnter(NuvraEngine::Collision* collision);
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void ManagedConstructor() override;
    // The item's speed relative to its own flight (1 = normal): its body's
    // velocity is rescaled from the old factor to the new one.
    void SetSpeedFactor(float factor);
    float get_SpeedFactor() { return speedFactor; }

    float speedFactor;

private:
    void Touch(NuvraEngine::Collider* other);
};

// A heavy item: a shield it strikes always shows its owner staggered.
class HeavyThrownItem : public PhysicsCollectible
{
    VORPEX_CLASS(HeavyThrownItem, PhysicsCollectible)
};

// An item that comes back to the player by itself: a shield answering it
// with a projectile leaves its flight alone.
class ReturningThrownItem : public PhysicsCollectible
{
    VORPEX_CLASS(ReturningThrownItem, PhysicsCollectible)
};
} // namespace Game
