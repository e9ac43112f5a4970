#pragma once
// TargetMarker: the object a marking flies to a point above its enemy. It
// flies there in unscaled time, hovers at a fixed world height facing the
// player, keeps its tether stretched to the player and goes as soon as the
// mark is over: the enemy gone or dead, its mark effect ended, its time up
// or (with a range) the player too far away. A marker that goes while its
// enemy lives ends the enemy's mark effect with it.
//
//   marker->target = enemy;
//   marker->Launch(markingUpgrade);          // same frame, before its Start

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class EnemyCharacter;
class MarkingUpgrade;
class PlayerCharacter;
class PlayerTether;

class TargetMarker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TargetMarker, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kArrivalSound = "targetMarked";

    void ManagedConstructor() override;
    void Awake();
    void Start();
    void Launch(MarkingUpgrade* upgrade);
    void LaunchWithRange(float markLifetime, float speed, float range);
    void Update();
    void OnDestroy();

    NuvraEngine::Transform* get_CachedTransform() { return cachedTransform; }
    void set_CachedTransform(NuvraEngine::Transform* value) { cachedTransform = value; }

    float hoverHeight;
    PlayerTether* tether;
    EnemyCharacter* target;
    PlayerCharacter* player;
    float lifetime;
    bool playArrivalSound;
    bool limitDistance;
    float maxDistance;
    float launchTime;
    float arrivalTime;
    float inverseFlightTime;
    NuvraEngine::Vector3 launchPosition;
    NuvraEngine::Transform* cachedTransform;

private:
    void BeginFlight(float markLifetime, float speed);
};
} // namespace Game
