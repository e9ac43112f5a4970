#pragma once
// TetherProjectile: the player's rope tether. Its head flies out on a rope
// stretched from the anchor, latches onto the first enemy it touches,
// holds it (incapacitated) and hurts it every tick until the tether's time
// is up or the enemy dies; on a boss the hold lasts longer by the boss's
// crowd-control factor at a tick damage shortened by the same factor. Below
// its skill's multi-tether level one tether holds at a time. A tether is
// never pooled: released, it is destroyed.
//
//   tether->set_Anchor(player->castPoint);   // then switched on

#include "Game/World/Projectiles/Projectile.h"

namespace Game
{
class TetherProjectile : public Projectile
{
    VORPEX_CLASS(TetherProjectile, Projectile)
public:
    static constexpr const char* kHoldEffectName = "tetherHold";
    static constexpr const char* kTickEffectName = "tetherTick";
    static constexpr const char* kHitSource = "tether";
    static constexpr const char* kAttachStatistic = "tetherAttaches";

    // Releases the tether holding the single slot unless the skill allows
    // more than one.
    void ClaimSlot();
    void Begin() override;
    void Update() override;
    void Steer() override;
    void FixedUpdate() override;
    NuvraEngine::Vector3 GetHitPoint(NuvraEngine::Collider* other) override;
    void OnHitEnemy(NuvraEngine::Collider* other) override;
    void Impact(bool finish, bool spawnEffect, float volume) override;
    void Finish() override;
    // The rope holds the head: no push, no deflection, and walls and props
    // do not stop it (its length does).
    void AddImpulse(NuvraEngine::Vector3) override {}
    void OnReflected(ProjectileReflector*) override {}
    void OnHitDamageable(NuvraEngine::Collider*) override {}

    static TetherProjectile* get_Current() { return s_Current; }

    NuvraEngine::Transform* get_Anchor() { return anchor; }
    void set_Anchor(NuvraEngine::Transform* value) { anchor = value; }
    float get_TickInterval() { return tickInterval; }
    void set_TickInterval(float value) { tickInterval = value; }
    float get_TickDamage() { return tickDamage; }
    void set_TickDamage(float value) { tickDamage = value; }
    float get_MaxRopeLength() { return maxRopeLength; }
    void set_MaxRopeLength(float value) { maxRopeLength = value; }
    float get_MaxTetherTime() { return maxTetherTime; }
    void set_MaxTetherTime(float value) { maxTetherTime = value; }

    NuvraEngine::GameObject* rope;
    NuvraEngine::GameObject* head;
    NuvraEngine::Rigidbody* headBody;
    NuvraEngine::GameObject* attachMarkerPrefab;
    SoundEvent* releaseSound;
    bool attached;
    EnemyCharacter* attachedEnemy;
    NuvraEngine::Vector3 attachOffset;
    NuvraEngine::GameObject* attachMarker;
    float tetherTime;
    NuvraEngine::Transform* anchor;
    float tickInterval;
    float tickDamage;
    float maxRopeLength;
    float maxTetherTime;

private:
    void Latch(EnemyCharacter* enemy);
    void Release();

    // The tether that owns the single slot.
    static inline TetherProjectile* s_Current = nullptr;
};
} // namespace Game
