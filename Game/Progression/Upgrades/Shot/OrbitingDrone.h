#pragma once
// OrbitingDrone: the component of an orbiter that circles the player's
// body, bobs up and down, and while the player attacks shoots at the
// nearest enemy in sight from the best of its muzzles. Its tuning (orbit
// speed and radius, fire interval, search range, shot prefab) is the
// drone upgrade's; the upgrade staggers its drones after every shot.
//
//   drone->LimitFireTimer(1.0f / count);   // another drone just fired

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class DroneUpgrade;
class EnemyCharacter;
class PlayerCharacter;

class OrbitingDrone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OrbitingDrone, NuvraEngine::ScriptBehaviour)
public:
    // A failed search is retried this much player time later.
    static constexpr float kRetrySeconds = 0.2f;
    // Height of the orbit above the player's body.
    static constexpr float kOrbitHeight = 0.8f;
    // Degrees per second the drone turns about the world's up axis.
    static constexpr float kSpinDegrees = 10.0f;
    static constexpr const char* kShotSound = "droneShot";

    void ManagedConstructor() override;
    void Start();
    void Update();
    // Another drone of the upgrade fired: this one's timer is kept below
    // (1 - fraction) of the interval, so the drones do not fire together.
    void LimitFireTimer(float fraction);
    // One bob step of unscaled time: the height offset.
    float BobStep(float seconds);
    // The nearest enemy in sight within the upgrade's range, or none.
    EnemyCharacter* SearchTarget();
    // The muzzle nearest the target whose way up and ahead is free of
    // obstacles, or none.
    NuvraEngine::Transform* ChooseMuzzle();
    void Fire(NuvraEngine::Transform* muzzle);

    NuvraEngine::GameObject* muzzleFlashPrefab;
    System::Collections::Generic::List<NuvraEngine::Transform*>* muzzles;
    // Radians around the player's body.
    float angle;
    PlayerCharacter* player;
    DroneUpgrade* upgrade;
    // Player seconds gathered towards the next shot.
    float fireTimer;
    float timeFactor;
    EnemyCharacter* target;
    float bobHeight;
    float bobPeriod;
    float bobTime;
    bool bobRising;
    NuvraEngine::Transform* cachedTransform;
};
} // namespace Game
