#pragma once
// RoamingHazard: a hazard drifting over an arena floor on a smooth path
// of cubic Bézier segments whose points are drawn inside a rectangle,
// kept between `minStep` and `maxStep` apart, now and then aimed at the
// player and nudged sideways where a step would fold the path back or
// run straight on. Touching the player broadcasts "OnRoamingHazardTouch"
// over its parent's hierarchy; a receiver may make it stick to the player.
//
// HazardEmitter: keeps one such hazard alive for the arena fight's
// phases: it hands the hazard its speed (a segment lasts 9 / speed
// seconds), turns its aiming part towards it and makes a new one a fixed
// time after the phases recycle the old one.
//
//   emitter->set_Speed(3.0f);   // segments of 3 s, the live hazard's too
//   emitter->Restart();         // gone now, a new one after respawnDelay

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class GameObject;
}

namespace Game
{
class ArenaSpawner;

class RoamingHazard : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RoamingHazard, NuvraEngine::ScriptBehaviour)
public:
    using PointList = System::Collections::Generic::List<NuvraEngine::Vector2>;

    static constexpr const char* kTouchMessage = "OnRoamingHazardTouch";
    static constexpr float kDefaultSegmentDuration = 3.0f;
    static constexpr float kDefaultSideNudge = 0.2f;
    static constexpr int32_t kDefaultChasePercent = 5;
    // A start point must lie farther than this from the player.
    static constexpr float kStartClearance = 6.0f;
    static constexpr int32_t kStartTries = 10;
    // Steps turning less than this, or more than 180 minus this, are nudged.
    static constexpr float kStraightAngle = 10.0f;

    void ManagedConstructor() override;
    void Start();
    void Update();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void StartFollowing() { followPlayer = true; }
    void StopFollowing() { followPlayer = false; }

    static NuvraEngine::Vector2 CubicBezier(float t, NuvraEngine::Vector2 p0, NuvraEngine::Vector2 p1,
                                            NuvraEngine::Vector2 p2, NuvraEngine::Vector2 p3);

    void InitPath();
    NuvraEngine::Vector2 NextPoint();
    void ExtendPath();
    NuvraEngine::Vector3 Evaluate();

    PointList* pathPoints;
    NuvraEngine::Vector2 rangeX;
    NuvraEngine::Vector2 rangeZ;
    float segmentDuration;
    float elapsed;
    float minStep;
    float maxStep;
    float sideNudge;
    bool followPlayer;
    int32_t chasePercent;
    bool mayChase;
    float minStepSquared;
    float maxStepSquared;

private:
    NuvraEngine::Vector2 RandomPoint();
};

class HazardEmitter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HazardEmitter, NuvraEngine::ScriptBehaviour)
public:
    // A segment at speed 1 takes this many seconds.
    static constexpr float kCrossingAtSpeedOne = 9.0f;
    static constexpr float kDefaultSpeed = 3.0f;
    static constexpr const char* kRecycleFlag = "Active";

    void ManagedConstructor() override;
    void Start();
    void Update();
    void AimAtHazard();
    // The speed is always kept; the live hazard's segments follow only a
    // speed above 0 (any other would give them no end or a negative one).
    void set_Speed(float value);
    // The animator's recycle flag set, the hazard gone, a new one after
    // the respawn delay.
    void Restart();
    // The hazard gone; none follows.
    void RemoveHazard();
    ArenaSpawner* get_Spawner() { return spawner; }
    void set_Spawner(ArenaSpawner* value) { spawner = value; }

    NuvraEngine::GameObject* hazardPrefab;
    NuvraEngine::GameObject* aimPart;
    NuvraEngine::GameObject* currentHazard;
    float respawnDelay;
    // Seconds until the next hazard; 0 or less: none pending.
    float countdown;
    float speed;
    ArenaSpawner* spawner;

private:
    void Respawn();
    bool HandSpeedTo(NuvraEngine::GameObject* hazard);
};
} // namespace Game
