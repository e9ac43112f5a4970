#pragma once
// SweepShot: the player's close attack. It does not fly: a strike tests
// its sphere volumes around the character at once and treats everything
// found like a flying shot's contact (tag dispatch, hit records, on-hit
// upgrades), turns enemy projectiles back while the deflect upgrade is
// active and spawns the sweep effect. It rides with the character and is
// used again for every strike.
//
//   sweep->Strike();   // when the attack reaches its hit

#include "Game/Progression/Shots/PlayerShot.h"

#include "Platform/Vorpex/ManagedArray.h"

namespace NuvraEngine
{
class SphereCollider;
}

namespace Game
{
class ShakeProfile;

class SweepShot : public PlayerShot
{
    VORPEX_CLASS(SweepShot, PlayerShot)
public:
    static constexpr float kEffectLifetime = 0.5f;
    // The hit point's distance in front of a collider without a radius.
    static constexpr float kDefaultHitRadius = 0.25f;

    // Ends any boost, then sweeps: a strike always starts unboosted.
    void Strike();
    // One strike; the spawned effect (or null).
    NuvraEngine::GameObject* Sweep();
    // The offset the range bonus moves the spheres and the effect by.
    NuvraEngine::Vector3 RangeOffset();

    void Awake() override;
    NuvraEngine::Vector3 GetHitOrigin() override;
    void OnKill(EnemyCharacterBase* target) override;
    void ComputeHitPoint(NuvraEngine::Collider* other) override;
    // Each target is struck once per strike by the strike's own list.
    bool CanHit(EnemyCharacterBase*) override { return true; }
    // Not pooled, not flying, not listed, and deaf to its own volumes'
    // contacts: a strike finds what it strikes itself.
    void OnReturnedToPool() override {}
    void OnTakenFromPoolLate() override {}
    void OnStart() override {}
    void FixedUpdate() override {}
    void Despawn() override {}
    void OnCollisionEnter(NuvraEngine::Collision*) override {}
    void OnTriggerEnter(NuvraEngine::Collider*) override {}
    void OnRangeEnd() override {}

    NuvraEngine::GameObject* SweepEffect;
    NuvraEngine::GameObject* LastStandSweepEffect;
    NuvraEngine::GameObject* BoostedSweepEffect;
    NuvraEngine::Transform* EffectAnchor;
    System::ArrayOf<NuvraEngine::SphereCollider*>* HitSpheres;
    ShakeProfile* KillShake;
    float DeflectYaw;
};
} // namespace Game
