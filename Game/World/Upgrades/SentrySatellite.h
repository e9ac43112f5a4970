#pragma once
// SentrySatellite: a small gun that circles its sentry on a widening
// spiral, rising as the spiral opens, and fires at the nearest enemy on
// its own rhythm. It lives as long as its sentry, which adds up its kills.

#include "Game/World/Attractor.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;
class TurretTotemSkill;

class SentrySatellite : public Attractor
{
    VORPEX_CLASS(SentrySatellite, Attractor)
public:
    static constexpr const char* kSourceName = "Sentry";
    static constexpr const char* kShotSound = "sentrySatelliteShot";
    // The spiral starts this wide; its height runs from low to kTopHeight
    // as the radius reaches its widest.
    static constexpr float kStartRadius = 0.2f;
    static constexpr float kBaseHeight = 0.4f;
    static constexpr float kRiseHeight = 0.8f;
    static constexpr float kTopHeight = kBaseHeight + kRiseHeight;
    static constexpr float kRetry = 0.2f;

    void Initialise(TurretTotemSkill* data);
    void ResetTimer() { fireTimer = fireInterval; }
    void Update() override;
    void UpdateFiring();
    void Fire();
    void UpdateOrbit();
    // The spiral's height at a radius.
    float HeightAt(float atRadius) const;

    float get_Angle() { return angle; }
    void set_Angle(float value) { angle = value; }
    int32_t get_KillCount() { return killCount; }
    void set_KillCount(int32_t value) { killCount = value; }

    NuvraEngine::GameObject* muzzle;
    NuvraEngine::Transform* centre;
    float angularSpeed;
    float radiusGrowth;
    float maxRadius;
    float radius;
    NuvraEngine::GameObject* projectilePrefab;
    float fireInterval;
    float fireTimer;
    float searchRange;
    EnemyCharacter* target;
    float angle;
    int32_t killCount;
};
} // namespace Game
