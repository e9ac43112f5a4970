#pragma once
// HookProjectile: an enemy's hook, thrown from its hand straight out to
// `reach` and back. The first collider it touches is hooked: the hook
// sticks to it and reels it toward the enemy (the player through its
// character controller, anything else by translating it) until it gets
// farther than `breakDistance` or the reel outlasts `maxReelTime`. A rope
// visual stretches from the hand to the hook.
//
//   hook->set_Owner(thrower); hook->set_Hand(muzzle); hook->reelSpeed = 6.0f;
//
// Every end by a finished reel or a return to the hand pauses the enemy's
// behaviours for a moment and cancels its action; a hook whose enemy died
// or went away just deactivates.

#include "Game/World/Projectiles/Projectile.h"

namespace Game
{
class EnemyCharacter;
class PlayerCharacter;

class HookProjectile : public Projectile
{
    VORPEX_CLASS(HookProjectile, Projectile)
public:
    // How long the enemy's behaviours hold still after the hook is done.
    static constexpr float kReleasePause = 0.15f;

    void Begin() override;
    void Update() override;
    // A touch on the way out turns the hook back from where it is.
    void Impact(bool finish, bool spawnEffect, float volume) override;
    void Finish() override;
    // The outward and return legs; nothing while hooked.
    void Steer() override;
    // Every collider reaches the hook, whatever its tag; one on the walls'
    // layer turns it back, anything else is hooked.
    void HandleHit(NuvraEngine::Collider* other) override;

    EnemyCharacter* get_Enemy() { return enemy; }
    void set_Enemy(EnemyCharacter* value) { enemy = value; }
    NuvraEngine::Transform* get_Hand() { return hand; }
    void set_Hand(NuvraEngine::Transform* value) { hand = value; }

    NuvraEngine::GameObject* ropeVisual;
    NuvraEngine::GameObject* hookVisualPrefab;
    NuvraEngine::GameObject* hookVisualInstance;
    float returnSpeed;
    float reach;
    float maxReelTime;
    float reelSpeed;
    float breakDistance;
    bool hooked;
    bool returning;
    NuvraEngine::Vector3 flightPoint;
    float outTime;
    float returnStartAge;
    float returnTime;
    float invOutTime;
    float invReturnTime;
    PlayerCharacter* hookedPlayer;
    NuvraEngine::Transform* hookedTransform;
    EnemyCharacter* enemy;
    NuvraEngine::Transform* hand;

private:
    bool EnemyAlive();
    void SetOwnCollidersEnabled(bool value);
    NuvraEngine::Vector3 HandPosition();
    // A leg of zero length or zero speed is done at once (a factor of 0
    // means "already over"), so no leg divides by zero.
    static float InverseLeg(float distance, float speed, float& time);
    // The return leg from where the hook is now.
    void TurnBack();
    void Reel();
    void UpdateRope();
    // The reel is over: deactivated, the enemy released.
    void EndReel();
    void ReleaseEnemy();
    // Where the hook threw from when it has no hand.
    NuvraEngine::Vector3 launchPoint;
};
} // namespace Game
