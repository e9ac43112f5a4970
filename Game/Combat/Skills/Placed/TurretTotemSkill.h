#pragma once
// TurretTotemSkill: the skill that places a sentry at the aim point. This
// record holds the tuning the sentry and its satellites take when they are
// made (Sentry::Initialise, SentrySatellite::Initialise); per-level values
// read by the skill's level (levels outside 2..3 read the first). One
// sentry stands at a time: a cast first tells the previous one to end,
// then re-arms the player's launcher and places the new one.
//
//   skill->Use();                            // old sentry ends, new one placed

#include "Game/Combat/Skills/LeveledUpgrade.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class Sentry;

class TurretTotemSkill : public LeveledUpgrade
{
    VORPEX_CLASS(TurretTotemSkill, LeveledUpgrade)
public:
    // The message that makes a placed sentry end itself, the placed
    // sentry's name, and the sound of its placement.
    static constexpr const char* kEndMessage = "Despawn";
    static constexpr const char* kInstanceName = "Turret Totem";
    static constexpr const char* kPlaceSound = "skillDevicePlace";
    static constexpr float kLauncherLifetime = 5.0f;

    void Use() override;
    void End() override;
    NuvraEngine::GameObject* GetTotemPrefab();
    // The usage report of one sentry, sent when it goes.
    void ReportResult(Sentry* totem);

    float GetFireRange();
    int32_t GetVolleyShots();
    // The level's damage times the player's attack multiplier.
    float GetTotemDamage();
    float GetTotemLifetime();

    NuvraEngine::GameObject* totemPrefab;
    NuvraEngine::GameObject* totemPrefabLevels23;
    // The sentry's projectile.
    NuvraEngine::GameObject* totemAux;
    NuvraEngine::GameObject* satellitePrefab;
    NuvraEngine::GameObject* launcher;
    float searchReach;
    float fireRangeLevel1;
    float fireRangeLevel2;
    float fireRangeLevel3;
    float fireInterval;
    int32_t volleyShotsLevel1;
    int32_t volleyShotsLevel2;
    int32_t volleyShotsLevel3;
    float shotSpacing;
    // The sentry's projectile speed and the int it copies into each shot.
    float totemValueB;
    int32_t totemDamageLevel1;
    int32_t totemDamageLevel2;
    int32_t totemDamageLevel3;
    int32_t totemValueC;
    float totemLifetimeLevel1;
    float totemLifetimeLevel2;
    float totemLifetimeLevel3;
    float totemStartDelay;
    int32_t satelliteLevel;
    int32_t launcherDamage;
    float launcherSpeed;
    int32_t satelliteCount;
    NuvraEngine::GameObject* totemInstance;
    System::Object* totemRefA;
    System::Object* totemRefB;
    // What each satellite takes: its projectile, how often and how far it
    // looks for a target, and its spiral (radians per second, growth of the
    // radius per second, the widest radius).
    NuvraEngine::GameObject* satelliteProjectile;
    float satelliteFireInterval;
    float satelliteSearchRange;
    float satelliteAngularSpeed;
    float satelliteRadiusGrowth;
    float satelliteMaxRadius;
};
} // namespace Game
