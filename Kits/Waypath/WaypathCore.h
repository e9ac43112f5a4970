#pragma once
// The scene's path-finding system: a component holding the grid graphs,
// scanned from the physics scene, and the path threads. The enabled core is
// WaypathCore::active (none while no core is enabled); callers test it and
// skip their queries when it is absent. Its Update is the kit's fixed point
// in the frame: every search queued before it completes there (the path
// threads only give it a head start), completions are delivered there and
// graph updates that are due are applied there, after the deliveries, so
// every search queued before that point completes on the graph it was
// queued against, on the same frame with or without threads.
//
//   if (Obj<WaypathCore>(WaypathCore::active))
//   {
//       NNInfo info = WaypathCore::active->GetNearest(position, NearestNodeConstraint::New());
//       WaypathCore::active->UpdateGraphsInBounds(Bounds(centre, size), 1.0f);
//   }

#include "Platform/Vorpex/ManagedArray.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Geometry.h"

namespace Waypath
{
class PointToPointPath;
class Seeker;

class WaypathCore : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(WaypathCore, NuvraEngine::ScriptBehaviour)

    static WaypathCore* active;

    void ManagedConstructor() override;
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void OnApplicationQuit();
    void Update();

    // The nearest node meeting the constraint (null: the default one) and
    // the position clamped onto its cell; no node when none qualifies.
    NNInfo GetNearest(NuvraEngine::Vector3 position, NearestNodeConstraint* constraint);
    // Rebuilds every graph from the colliders present now.
    void Scan();
    // After delay seconds of game time, rescans the cells inside the box.
    void UpdateGraphsInBounds(NuvraEngine::Bounds bounds, float delay);
    // Box updates asked for and not applied yet.
    int32_t get_PendingUpdateCount();

    // Kit internals, main thread: queue a seeker's path, forget one.
    void QueuePath(PointToPointPath* path);
    void CancelPath(PointToPointPath* path);

    System::ArrayOf<GridGraph*>* graphs;
    // Path threads; 0 searches at the fixed point on the main thread.
    int32_t pathThreads;
    // How far a nearest-node query with a distance limit looks, in units.
    float maxNearestNodeDistance;

    void* m_State; // the native side (WaypathCoreState), not a managed reference
};
} // namespace Waypath

namespace Nuvra::Waypath
{
// The game time (scaled) the core schedules graph updates by; the engine's
// Time.time unless a test installs its own clock. Null restores the default.
using TimeSource = float (*)();
void SetTimeSource(TimeSource source);
} // namespace Nuvra::Waypath
