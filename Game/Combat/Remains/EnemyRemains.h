#pragma once
// EnemyRemains: the corpse a dead enemy leaves. Its bodies fall under
// physics until the root part comes to rest low enough, then freeze; the
// registry's remains list is kept under the balance cap by retiring the
// oldest unpinned remains, which sink into the floor and go; on level 2
// finished remains leave the level data's remains object where they lay.
//
//   remains->Pin();                 // a behaviour consuming it: exempt from the cap
//   remains->Finish(true);          // consumed: gone, no level object
//
// Pinned remains are counted class-wide (get_PinnedCount) so the cap
// leaves room for them.

#include "Game/Combat/Remains/RemainsSettings.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class Rigidbody;
} // namespace NuvraEngine

namespace Game
{
class EnemyRemains : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyRemains, NuvraEngine::ScriptBehaviour)
public:
    // Below this height (and moving less than kRestStep a frame) the body
    // root rests; the ground query runs only within the graph's band.
    static constexpr float kRestHeight = 0.5f;
    static constexpr float kRestStep = 0.01f;
    static constexpr float kGroundBandLow = -0.4f;
    static constexpr float kGroundBandHigh = 0.8f;
    // Units per second a sinking object goes down.
    static constexpr float kSinkSpeed = 0.5f;
    static constexpr int32_t kFrameSlots = 10;
    static constexpr float kVelocityLimit = 1.0f;

    // The tutorial step whose remains the tutorial controller tracks.
    static constexpr int32_t kTrackedTutorialStep = 4;

    void ManagedConstructor() override;
    void Awake();
    // In game mode 1 at the tutorial's fourth step the remains join the
    // controller's tracked objects (from Start).
    void TrackForTutorial();
    void Start();
    void Update();
    // The velocity cap and the pose restore, once per physics step.
    void FixedUpdate();
    void OnEnable();
    void OnDisable();
    void OnDestroy();

    // Off also counts as settled: colliders off, bodies kinematic without
    // gravity; on is the reverse.
    void SetPhysics(bool on);
    void Explode(NuvraEngine::Vector3 centre, float force);
    void Pin();
    void Unpin();
    bool get_Pinned() { return pinned; }
    void SpawnSecond();
    void Unsettle();
    // Retired by the cap: sinking starts once the sink delay has passed.
    void RequestSink();
    void Finish(bool suppressLevelObject);
    NuvraEngine::Transform* get_BodyRoot();
    bool get_Level2Tracked();
    bool get_Settled() { return settled; }
    bool get_SinkRequested() { return sinkRequested; }
    bool get_LevelObjectSpawned() { return levelObjectSpawned; }

    static int32_t get_PinnedCount() { return pinnedCount; }

    RemainsBodySettings* body;
    RemainsSinkSettings* sink;
    RemainsSpawnSettings* spawn;
    NuvraEngine::Transform* visualRoot;
    OrderedMap<int32_t, NuvraEngine::Vector3>* initialLocalPositions;
    float settleTimer;
    float sinkTimer;
    bool sinkRequested;
    bool pinned;
    bool settled;
    float lastHeight;
    int32_t frameSlot;
    NuvraEngine::Vector3 groundPoint;
    System::ArrayOf<NuvraEngine::Rigidbody*>* explosionBodies;
    System::ArrayOf<NuvraEngine::Rigidbody*>* bodies;
    System::ArrayOf<NuvraEngine::Collider*>* colliders;
    bool levelObjectSpawned;

    static inline int32_t pinnedCount = 0;

private:
    float RootHeight();
    void QueryGround(bool forced);
    void RegisterWithCap();
    void SinkStep(float deltaTime);
    void SpawnLevelObject();
    Nuvra::Vorpex::ManagedEnumerator FreezeLater(float seconds);
};
} // namespace Game
