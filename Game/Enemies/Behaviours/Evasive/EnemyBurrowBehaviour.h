#pragma once
// EnemyBurrowBehaviour: the enemy dives, travels under ground in a straight
// line to a walkable graph point beyond its target, and surfaces there.
// While under ground it cannot be hit, its colliders are off and its first
// two renderers wear the burrow material. The tunnel runs on fixed steps:
// a head start in place, the travel, and a surfacing bool raised a lead
// before arrival; a second bool rises once the player is near.
//
//   burrow->Begin();            // plans the tunnel and dives, or is done at once
//   burrow->UpdateBehaviour();  // busy until it surfaces

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

namespace NuvraEngine
{
class Material;
}

namespace Game
{
class EnemyBurrowBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyBurrowBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "Burrow";
    // The animator bools the burrow clips listen to.
    static constexpr const char* kNearPlayerBool = "BurrowNearPlayer";
    static constexpr const char* kSurfacingBool = "BurrowSurfacing";
    // The shared sound played as the tunnel starts.
    static constexpr const char* kBurrowSound = "EnemyBurrow";
    // Owner sounds of the dive and of surfacing.
    static constexpr int32_t kDiveSound = 10;
    static constexpr int32_t kSurfaceSound = 11;
    // Destinations this close (horizontally) are surfaced on at once.
    static constexpr float kArrivedDistance = 0.01f;

    void ManagedConstructor() override;
    System::String* get_Name() override;
    void Awake() override;
    void Begin() override;
    void End(bool fromSelection) override;
    // Busy until the tunnel surfaces, then done.
    int32_t UpdateBehaviour() override;

    void Dive();
    void Surface();
    // Picks the walkable point between the far point and the player and
    // starts the tunnel toward it; false when there is none, or the step or
    // the speed cannot give a tunnel.
    bool PlanTunnel();
    NuvraEngine::Vector3 PointBeyondTarget(float distance);
    // The material on those of the first two renderers that exist.
    void SetBurrowMaterial(NuvraEngine::Material* material);
    Nuvra::Vorpex::ManagedEnumerator TunnelRoutine(NuvraEngine::Vector3 from, NuvraEngine::Vector3 to);
    // The tunnel's time for a horizontal distance: the head start plus the
    // travel at the current speed, never below 0.01 s.
    float TunnelDuration(float distance);

    bool randomTravelSpeed;
    float travelSpeed;
    float travelSpeedMin;
    float travelSpeedMax;
    float currentTravelSpeed;
    bool randomOvershoot;
    float overshoot;
    float overshootMin;
    float overshootMax;
    float currentOvershoot;
    bool waitBeforeTravel;
    float waitSeconds;
    float sampleStep;
    float nearPlayerDistance;
    bool useMarker;
    NuvraEngine::GameObject* digEffectPrefab;
    NuvraEngine::GameObject* undergroundMarker;
    NuvraEngine::GameObject* burrowObject;
    bool debugDraw;
    NuvraEngine::Material* burrowMaterial;
    NuvraEngine::Material* savedMaterial;
    float headStart;
    float surfaceLead;
    // Run-time.
    float nearPlayerSqrDistance;
    bool underground;
    NuvraEngine::Vector3 tunnelEnd;
};
} // namespace Game
