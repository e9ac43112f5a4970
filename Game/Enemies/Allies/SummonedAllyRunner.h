#pragma once
// SummonedAllyRunner: the runner the row-summoning skill sends out ahead
// of the player, a projectile that runs to its send point, swings round and
// runs back to the player, hurting the enemies it passes. From the skill's
// upgrade level on it drops small secondary shots around itself at random
// intervals and counts their damage as its own, so the skill's tally sees
// what the whole runner dealt.
//
//   runner->Launch(skill, sendPoint);   // takes skill->summonCounter, then raises it
//
// A touch leaves a short periodic hit on the enemy, keyed by the runner's
// outbound text and its running number; a second touch while that hit is
// still on cancels it instead of stacking another.

#include "Game/World/Projectiles/Projectile.h"

#include <cstdint>

namespace Game
{
class SummonRowSkill;

class SummonedAllyRunner : public Projectile
{
    VORPEX_CLASS(SummonedAllyRunner, Projectile)
public:
    // Source texts of the runner's hits and its kill statistic.
    static constexpr const char* kOutboundSource = "SummonedAllyOut";
    static constexpr const char* kReturnSource = "SummonedAllyBack";
    static constexpr const char* kKillStatistic = "SummonedAllyKills";
    // The game's shared summon and return sounds.
    static constexpr const char* kSummonSound = "allySummon";
    static constexpr const char* kReturnSound = "allyReturn";
    // Secondary shots sit this far from the runner along their yaw.
    static constexpr float kChildOffset = 0.3f;
    // Horizontal squared distance to the player at which the runner is home.
    static constexpr float kHomeDistanceSq = 0.25f;
    // How long one touch's periodic hit lasts.
    static constexpr float kTouchDuration = 0.1f;

    void ManagedConstructor() override;
    void Start() override;
    void Update() override;
    void HandleHit(NuvraEngine::Collider* other) override;
    void AddImpulse(NuvraEngine::Vector3 impulse) override;
    void Steer() override;
    void Finish() override;

    void Launch(SummonRowSkill* skill, NuvraEngine::Vector3 sendPoint);
    // End handler of each secondary shot: its damage counts as the runner's.
    void OnChildEnded(Projectile* child);
    // The skill's ally damage as a whole number, halves to the even neighbour.
    static int32_t RoundDamage(float damage);
    // The key of this runner's periodic hit on an enemy.
    System::String* TouchKey();

    NuvraEngine::GameObject* childPrefab;
    ProjectileBasicData childData;
    bool dropsChildren;
    NuvraEngine::Vector3 initialHeading;
    NuvraEngine::Vector3 destination;
    float turnRangeSq;
    float returnElapsed;
    float returnTurnTime;
    float returnTurnRate;
    float returnProgress;
    float hitInterval;
    NuvraEngine::Vector2 childIntervalRange;
    float childTimer;
    float childYaw;
    NuvraEngine::Vector2 childYawStepRange;
    bool outbound;
    bool spawnSoundPending;
    int32_t allyIndex;
    bool pushed;

private:
    void DropChild();
    void TouchEnemy(NuvraEngine::Collider* other);
    void TouchProp(NuvraEngine::Collider* other);
    HitData TouchHit(bool withOwner);
};
} // namespace Game
