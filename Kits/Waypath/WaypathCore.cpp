/*
 * Owns the scanned grid graphs and runs path requests and nearest-node queries against them.
 * OnEnable claims the active slot, scans once and starts the path service; QueuePath registers a
 * path under an id and hands the service a plain-value request. Update collects the results, finds
 * each path again by its id, delivers it, and only then applies the graph updates that are due.
 * Graphs are published as a snapshot shared by this core and the service, and a change replaces
 * the snapshot instead of editing it. The native state hangs off m_State from its first use until
 * OnDestroy.
 */
#include "Kits/Waypath/WaypathCore.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/GridScan.h"
#include "Kits/Waypath/PointToPointPath.h"
#include "Kits/Waypath/Search/PathService.h"
#include "Kits/Waypath/Seeker.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace Nuvra::Waypath
{
namespace
{
constexpr int32_t kDefaultPathThreads = 1;
constexpr float kDefaultMaxNearestNodeDistance = 100.0f;
// A graph mask has one bit per graph.
constexpr int32_t kMaxGraphs = 32;

float EngineTime()
{
    return NuvraEngine::Time::get_time();
}

// Shared by all cores. It is never null, because SetTimeSource puts EngineTime in place of null,
// so it is called without a test.
TimeSource s_TimeSource = &EngineTime;

// One box waiting to be rescanned. dueTime is an absolute time on the s_TimeSource clock, not a
// remaining delay.
struct DueUpdate
{
    WaypathPoint center;
    WaypathPoint extents;
    float dueTime;
};

// What a core keeps outside the collected heap.
struct WaypathCoreState
{
    PathService service;
    // The graphs GetNearest reads, the same object the service was given last. Null until the
    // first Scan.
    SnapshotPtr snapshot;
    WaypathVector<DueUpdate> updates;
    // Outlives OnDisable, so a core that is enabled again reuses its graphs instead of scanning
    // anew.
    bool scanned = false;
};

// Creates the state on first use. Methods that must not create one, such as OnDestroy or the
// update count, test m_State before they go on.
WaypathCoreState* StateOf(::Waypath::WaypathCore* core)
{
    if (core->m_State == nullptr)
        core->m_State = NUVRA_NEW(WaypathCoreState, kMemAI)();
    return static_cast<WaypathCoreState*>(core->m_State);
}

bool IsFinite(const NuvraEngine::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

void SetTimeSource(TimeSource source)
{
    s_TimeSource = source != nullptr ? source : &EngineTime;
}
} // namespace Nuvra::Waypath

namespace Waypath
{
using namespace Nuvra::Waypath;

WaypathCore* WaypathCore::active = nullptr;

void WaypathCore::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    graphs = Nuvra::Vorpex::NewArray<GridGraph*>(0);
    pathThreads = kDefaultPathThreads;
    maxNearestNodeDistance = kDefaultMaxNearestNodeDistance;
    m_State = nullptr;
}

void WaypathCore::OnEnable()
{
    // The slot is taken over when it is empty or when its holder is destroyed or disabled.
    if (!NuvraEngine::Obj<WaypathCore>(active) || !active->get_enabled())
        active = this;
    if (active != this)
    {
        WarningString("A second path-finding core is enabled; the first one stays active");
        return;
    }
    WaypathCoreState* state = StateOf(this);
    // The scan comes before Start, so the service already holds a snapshot when its threads begin.
    if (!state->scanned)
        Scan();
    int32_t threads = pathThreads;
    if (threads < 0 || threads > kMaxPathThreads)
    {
        // Only the local count is clamped and the pathThreads field keeps its value: -2 starts the
        // service with 0 threads.
        threads = std::clamp(threads, 0, kMaxPathThreads);
        char line[120];
        std::snprintf(line, sizeof(line), "Path-finding core: %d path threads are used (kept between 0 and %d)", threads,
                      kMaxPathThreads);
        WarningString(line);
    }
    state->service.Start(threads);
}

void WaypathCore::OnDisable()
{
    // Only the holder empties the slot; disabling a second core leaves the active one in place.
    if (active == this)
        active = nullptr;
    if (m_State == nullptr)
        return;
    WaypathCoreState* state = StateOf(this);
    state->service.Stop();
    // The requests of a core that stops are never delivered; their paths go
    // back to the pool, and the threads' leftovers are dropped.
    std::vector<uint32_t> dropped;
    CancelAllPendingPaths(dropped);
    state->service.Clear();
    // Box updates still waiting are forgotten here, while the snapshot and the scanned flag stay.
    state->updates.clear();
}

void WaypathCore::OnDestroy()
{
    if (m_State == nullptr)
        return;
    WaypathCoreState* state = static_cast<WaypathCoreState*>(m_State);
    // Cleared before the delete, so no later call can reach freed memory through m_State.
    m_State = nullptr;
    NUVRA_DELETE(state, Nuvra::kMemAI);
}

void WaypathCore::OnApplicationQuit()
{
    if (m_State != nullptr)
        StateOf(this)->service.Stop();
}

// Builds a complete new snapshot on the side and publishes it at the end. Box updates that are
// still waiting are kept and will run on the new graphs.
void WaypathCore::Scan()
{
    WaypathCoreState* state = StateOf(this);
    auto snapshot = std::make_shared<WaypathSnapshot>();
    const int32_t count = graphs != nullptr ? graphs->GetLength() : 0;
    if (count > kMaxGraphs)
        WarningString("Path-finding core: only the first 32 graphs are scanned");
    for (int32_t i = 0; i < count && i < kMaxGraphs; ++i)
    {
        GridGraph* graph = (*graphs)[i];
        GridGraphSettings settings;
        if (graph != nullptr)
        {
            settings.center = WaypathPoint{graph->center.x, graph->center.y, graph->center.z};
            settings.width = graph->width;
            settings.depth = graph->depth;
            settings.nodeSize = graph->nodeSize;
            settings.maxClimb = graph->maxClimb;
            settings.maxSlope = graph->maxSlope;
            settings.walkableMask = graph->walkableMask;
            settings.obstacleMask = graph->obstacleMask;
            settings.erosion = graph->erosion;
        }
        // A missing graph keeps its slot (graph masks count by position) as one blocked cell.
        GridGraphData data(ClampGridGraphSettings(settings, i));
        // The range includes its last cell: a grid of 10 by 5 runs from 0, 0 to 9, 4. The size is
        // read from data, since clamping may have changed what the settings asked for.
        if (graph != nullptr)
            ScanCells(data, CellRange{0, 0, data.Width() - 1, data.Depth() - 1});
        snapshot->graphs.push_back(std::move(data));
    }
    state->snapshot = snapshot;
    state->service.SetSnapshot(snapshot);
    state->scanned = true;
}

void WaypathCore::UpdateGraphsInBounds(NuvraEngine::Bounds bounds, float delay)
{
    const NuvraEngine::Vector3 center = bounds.get_center();
    const NuvraEngine::Vector3 extents = bounds.get_extents();
    if (!IsFinite(center) || !IsFinite(extents))
    {
        WarningString("Path-finding core: a graph update with a box that is not a number is ignored");
        return;
    }
    // A negative, infinite or NaN delay counts as 0. Even then nothing is rescanned in this call;
    // the box waits for the next Update of the active core. At time 12 a delay of 1 gives a
    // dueTime of 13.
    const float wait = std::isfinite(delay) && delay > 0.0f ? delay : 0.0f;
    StateOf(this)->updates.push_back(DueUpdate{WaypathPoint{center.x, center.y, center.z},
                                               WaypathPoint{extents.x, extents.y, extents.z}, s_TimeSource() + wait});
}

int32_t WaypathCore::get_PendingUpdateCount()
{
    return m_State != nullptr ? static_cast<int32_t>(StateOf(this)->updates.size()) : 0;
}

void WaypathCore::Update()
{
    if (active != this || m_State == nullptr)
        return;
    WaypathCoreState* state = StateOf(this);

    // 1. Every search queued before this point completes now (the threads'
    // head start shortens the wait); completions are delivered in the order
    // they were queued.
    state->service.CompleteOutstanding();
    // The results are moved into a local list before any callback runs, so a path queued from a
    // callback is not part of this loop and completes in the next Update.
    WaypathVector<PathResult> finished;
    state->service.TakeCompleted(finished);
    for (PathResult& result : finished)
    {
        PointToPointPath* path = TakePendingPath(result.id);
        if (path == nullptr)
            continue; // cancelled after its search started
        // The list is created even for a result without points, so a callback never finds points
        // null.
        path->points = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::Vector3>>();
        for (const WaypathPoint& point : result.points)
            path->points->Add(NuvraEngine::Vector3(point.x, point.y, point.z));
        path->error = result.error;
        // The seeker may have been destroyed while its request was searched.
        if (!NuvraEngine::Obj<Seeker>(path->seeker))
        {
            ReturnPathToPool(path);
            continue;
        }
        path->seeker->Deliver(path);
    }

    // 2. Graph updates that are due, on a copy of the graphs that replaces
    // the published one: searches still holding the old copy finish on it.
    if (state->updates.empty() || state->snapshot == nullptr)
        return;
    const float now = s_TimeSource();
    // Moves the due updates to the tail and keeps the order in both parts. With now at 10, due
    // times 9, 12, 10 become 12, then 9, 10, and due points at the 9.
    auto due = std::stable_partition(state->updates.begin(), state->updates.end(),
                                     [now](const DueUpdate& update) { return !(update.dueTime <= now); });
    if (due == state->updates.end())
        return;
    // One copy serves all updates due in this frame, and frames with nothing due have returned
    // before paying for it.
    auto next = std::make_shared<WaypathSnapshot>(*state->snapshot);
    for (auto update = due; update != state->updates.end(); ++update)
        for (GridGraphData& graph : next->graphs)
            ScanCells(graph, graph.CellsInBox(update->center, update->extents));
    // Erased only after the rescans, because the loop above reads the due boxes from this same
    // vector.
    state->updates.erase(due, state->updates.end());
    state->snapshot = next;
    state->service.SetSnapshot(next);
}

// Searches the current snapshot directly, without the service. The node in the answer is a new
// record filled from the grid: writing to it does not change the graph, and it does not follow
// later updates.
NNInfo WaypathCore::GetNearest(NuvraEngine::Vector3 position, NearestNodeConstraint* constraint)
{
    NNInfo info{};
    WaypathCoreState* state = StateOf(this);
    // Before the first scan the answer is the zeroed info, with a null node, just as when no node
    // qualifies.
    if (state->snapshot == nullptr)
        return info;
    NearestQuery query;
    if (constraint != nullptr)
    {
        query.graphMask = constraint->graphMask;
        query.walkableOnly = constraint->constrainWalkability && constraint->walkable;
        query.tags = constraint->tags;
        query.area = constraint->constrainArea ? constraint->area : kAnyArea;
        // FLT_MAX stands for no limit. Without a constraint object the limit applies, and the
        // other query fields keep their defaults.
        query.maxDistance = constraint->constrainDistance ? maxNearestNodeDistance : FLT_MAX;
    }
    else
    {
        query.maxDistance = maxNearestNodeDistance;
    }
    const NearestResult found = FindNearestNode(*state->snapshot, WaypathPoint{position.x, position.y, position.z}, query);
    if (!found.Found())
        return info;
    // found.graph and found.node are indices into the snapshot that was searched, so they must be
    // resolved on that same snapshot.
    const GridNode& node = state->snapshot->graphs[static_cast<size_t>(found.graph)].Node(found.node);
    GraphNode* record = Nuvra::Vorpex::New<GraphNode>();
    record->walkable = node.walkable != 0;
    record->position = Int3{node.position.x, node.position.y, node.position.z};
    record->tag = node.tag;
    record->area = node.area;
    record->graphIndex = found.graph;
    record->nodeIndex = found.node;
    info.node = record;
    info.position = NuvraEngine::Vector3(found.clamped.x, found.clamped.y, found.clamped.z);
    return info;
}

// The path must not be null. It is registered first, because the id is the only link from a result
// back to its path. The request carries copies of the end points, mask and distance, so later
// changes to the path or to maxNearestNodeDistance do not reach a search already queued.
void WaypathCore::QueuePath(PointToPointPath* path)
{
    WaypathCoreState* state = StateOf(this);
    const uint32_t id = RegisterPendingPath(path);
    state->service.Enqueue(PathRequest{id, WaypathPoint{path->startPoint.x, path->startPoint.y, path->startPoint.z},
                                       WaypathPoint{path->endPoint.x, path->endPoint.y, path->endPoint.z},
                                       path->graphMask, maxNearestNodeDistance});
}

void WaypathCore::CancelPath(PointToPointPath* path)
{
    // An id of 0 marks a path with no request in the service, so there is nothing to cancel there;
    // the pending entry is dropped either way.
    if (m_State != nullptr && path->requestId != 0)
        StateOf(this)->service.Cancel(path->requestId);
    CancelPendingPath(path);
}
} // namespace Waypath

// m_State is left out of the field list, since it holds a native pointer that the managed side
// must not treat as a reference.
VORPEX_BEGIN_CLASS(Waypath::WaypathCore, "Waypath", "WaypathCore", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(active, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(graphs, kFieldPublic)
    VORPEX_FIELD(pathThreads, kFieldPublic)
    VORPEX_FIELD(maxNearestNodeDistance, kFieldPublic)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(OnApplicationQuit)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(GetNearest)
    VORPEX_METHOD(Scan)
    VORPEX_METHOD(UpdateGraphsInBounds)
VORPEX_END_CLASS()
