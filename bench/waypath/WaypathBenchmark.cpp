// The path-finding kit against references measured in the same run. Pairs:
//   Search1000/Waypath vs Search1000/Boost   1,000 random pairs of walkable
//                                            cells on a 128 x 128 grid with
//                                            20 % blocked cells: our A* and the
//                                            graph library's astar_search over
//                                            the same 8-connected graph, the
//                                            same weights and heuristic
//   Scan128/Waypath   vs Scan128/Raycasts    the scan of that grid from a
//                                            physics scene (one ray and one
//                                            obstacle check per cell, through
//                                            the managed API) and 16,384 plain
//                                            engine ray casts down

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/GridScan.h"
#include "Kits/Waypath/RegisterWaypathClasses.h"
#include "Kits/Waypath/Search/GridSearch.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Bindings/PhysicsBindings.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsRaycast.h"
#include "Runtime/Physics/PhysicsStep.h"
#include "Runtime/Physics/RegisterPhysicsClasses.h"
#include "Runtime/Player/ObjectModelInstanceIDLookup.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <cmath>
#include <random>
#include <vector>

namespace
{
using namespace Nuvra;
using namespace Nuvra::Waypath;

// Cells are numbered row by row, as z * kSide + x, giving 16,384 cells. Cell 300 is x 44, z 2. The
// graph, the heuristic and the scene all rely on this numbering.
constexpr int32_t kSide = 128;
constexpr int kPairs = 1000;
constexpr uint32_t kFloorLayer = 8;
constexpr uint32_t kObstacleLayer = 9;
// The square root of two, the length of a step along both axes. Because step costs equal their
// lengths, the straight-line heuristic cannot exceed the cost of a real path.
constexpr float kDiagonal = 1.41421356f;

// ---- the grid and its pairs -------------------------------------------------------------

struct Grid
{
    // The settings go in through the constructor, so a lambda prepares them within the member's
    // initialiser.
    GridGraphData graph{[] {
        GridGraphSettings settings;
        settings.width = kSide;
        settings.depth = kSide;
        settings.nodeSize = 1.0f;
        return settings;
    }()};
    std::vector<std::pair<int32_t, int32_t>> pairs;
};

// Builds the grid and its pairs once, on first use. The searches, the graph copy and the physics
// scene all read this one instance, so they agree on which cells are blocked.
const Grid& GetGrid()
{
    static const Grid grid = [] {
        Grid g;
        // The fixed seed gives the same blocked cells on each run. The remainder by five blocks
        // about one cell in five: a draw of 10 blocks its cell, a draw of 12 leaves it walkable.
        std::mt19937 random(135);
        for (int32_t z = 0; z < kSide; ++z)
            for (int32_t x = 0; x < kSide; ++x)
                g.graph.SetScannedNode(x, z, g.graph.CellCentre(x, z), random() % 5 != 0);
        // Runs after every cell is set, and before GetBoostGraph reads the links. The range
        // includes both corners, hence kSide - 1.
        g.graph.FinishRegion(CellRange{0, 0, kSide - 1, kSide - 1});
        std::uniform_int_distribution<int32_t> cell(0, kSide * kSide - 1);
        // Draws again until both ends are walkable, which takes about 1,560 draws for 1,000 pairs,
        // as 0.8 x 0.8 = 0.64 of them pass. Nothing here demands that the ends differ or that a
        // path joins them, so the searches must cope with both cases.
        while (static_cast<int>(g.pairs.size()) < kPairs)
        {
            const int32_t from = cell(random), to = cell(random);
            if (g.graph.Node(from).walkable && g.graph.Node(to).walkable)
                g.pairs.emplace_back(from, to);
        }
        return g;
    }();
    return grid;
}

// ---- the graph library's A* over the same links -----------------------------------------

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, float>>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

const BoostGraph& GetBoostGraph()
{
    static const BoostGraph graph = [] {
        const GridGraphData& grid = GetGrid().graph;
        // With vecS storage a vertex descriptor is a plain index, so a vertex and its grid cell
        // share one number.
        BoostGraph g(static_cast<size_t>(grid.NodeCount()));
        // Copies each link as a directed edge from its own cell; the opposite direction is added
        // when the loop reaches the other cell. For cell 130 (x 2, z 1), an offset of one in z and
        // none in x leads to 130 + 128 = 258. The first four directions cost 1 and the rest
        // kDiagonal.
        for (int32_t node = 0; node < grid.NodeCount(); ++node)
            for (int direction = 0; direction < kNeighbourCount; ++direction)
                if (grid.IsLinked(node, direction))
                    boost::add_edge(static_cast<Vertex>(node),
                                    static_cast<Vertex>(node + kNeighbourDZ[direction] * kSide + kNeighbourDX[direction]),
                                    direction < 4 ? 1.0f : kDiagonal, g);
        return g;
    }();
    return graph;
}

// Estimates the remaining cost as the straight distance to the goal, in cells. From cell 0 to cell
// 515 (x 3, z 4) it answers 5, while the cheapest path on an open grid costs three diagonals and
// one straight step, about 5.24. Never overestimating is what keeps the A* result a shortest path.
class StraightLine : public boost::astar_heuristic<BoostGraph, float>
{
public:
    explicit StraightLine(Vertex goal) : m_GoalX(static_cast<int32_t>(goal) % kSide), m_GoalZ(static_cast<int32_t>(goal) / kSide) {}
    float operator()(Vertex v) const
    {
        const float dx = static_cast<float>(static_cast<int32_t>(v) % kSide - m_GoalX);
        const float dz = static_cast<float>(static_cast<int32_t>(v) / kSide - m_GoalZ);
        return std::sqrt(dx * dx + dz * dz);
    }

private:
    int32_t m_GoalX;
    int32_t m_GoalZ;
};

// Thrown to leave astar_search early, as the algorithm has no other way to stop at a goal. It
// carries no data because the path is already in the predecessor map.
struct FoundGoal
{
};

class StopAtGoal : public boost::default_astar_visitor
{
public:
    explicit StopAtGoal(Vertex goal) : m_Goal(goal) {}
    // Called when a vertex is taken from the queue, not when it is first seen. With this heuristic
    // its distance is final by then, so stopping here still gives a shortest path.
    void examine_vertex(Vertex v, const BoostGraph&) const
    {
        if (v == m_Goal)
            throw FoundGoal{};
    }

private:
    Vertex m_Goal;
};

void Search1000_Waypath(benchmark::State& state)
{
    const Grid& grid = GetGrid();
    // The search object and the cell list are shared by all pairs and passes, so any memory they
    // keep is reused.
    GridSearch search;
    WaypathVector<int32_t> cells;
    for (auto _ : state)
    {
        size_t steps = 0;
        for (const auto& [from, to] : grid.pairs)
        {
            search.FindCells(grid.graph, from, to, cells);
            // The sum only gives the results a use, so the compiler cannot discard the searches.
            steps += cells.size();
        }
        benchmark::DoNotOptimize(steps);
    }
}
BENCHMARK(Search1000_Waypath)->Name("Search1000/Waypath")->Unit(benchmark::kMillisecond);

void Search1000_Boost(benchmark::State& state)
{
    const Grid& grid = GetGrid();
    // Fetched before the loop, so building the graph on first use is not timed.
    const BoostGraph& graph = GetBoostGraph();
    const size_t count = boost::num_vertices(graph);
    // Raw pointers into these vectors serve as property maps, since vertices are indices. They
    // need no clearing between pairs, because astar_search initialises every vertex at the start
    // of each call.
    std::vector<Vertex> predecessors(count);
    std::vector<float> distances(count);
    for (auto _ : state)
    {
        size_t steps = 0;
        for (const auto& [from, to] : grid.pairs)
        {
            const Vertex goal = static_cast<Vertex>(to);
            // One try per pair, so reaching a goal ends that search alone. If the goal cannot be
            // reached, astar_search returns normally and the pair adds no steps.
            try
            {
                boost::astar_search(graph, static_cast<Vertex>(from), StraightLine(goal),
                                    boost::predecessor_map(predecessors.data())
                                        .distance_map(distances.data())
                                        .visitor(StopAtGoal(goal)));
            }
            catch (const FoundGoal&)
            {
                // Walks back from the goal to the start, counting edges. Arriving here means the
                // goal was reached, so the chain is complete: for 0 to 2 by way of 1 it counts 2,
                // and for equal ends it counts 0.
                for (Vertex v = goal; v != static_cast<Vertex>(from); v = predecessors[v])
                    ++steps;
            }
        }
        benchmark::DoNotOptimize(steps);
    }
}
BENCHMARK(Search1000_Boost)->Name("Search1000/Boost")->Unit(benchmark::kMillisecond);

// ---- the scan against plain ray casts ---------------------------------------------------

// The engine with physics and the managed API, and a scene of the grid:
// a floor and a unit box on every blocked cell.
class ScanScene
{
public:
    // The order matters: classes are registered before the registry initialises them, the
    // scripting runtime starts before its assemblies are opened, and the physics manager is in
    // place before the first box is made.
    ScanScene()
    {
        RegisterEngineClasses();
        RegisterScriptingClasses();
        RegisterPlayerClasses();
        RegisterPhysicsClasses();
        // Made only if absent, as is the scene manager below.
        if (!HaveMessageHandler())
            CreateMessageHandler();
        GetClassRegistry().InitializeClasses();
        GetClassRegistry().CallClassInitializeCallbacks();
        BuildMessageTable();
        InitializeManagerTableClassIDs();
        if (GetRuntimeSceneManagerPtr() == nullptr)
            CreateRuntimeSceneManager();
        InstallObjectModelInstanceIDLookup();
        NuvraEngine::RegisterScriptingApiClasses();
        RegisterWaypathClasses();
        InstallPhysicsBindings();
        StartScriptingRuntimeForDataFolder("/nonexistent/Data");
        const char* names[] = {NuvraEngine::kEngineImageName, NuvraEngine::kGameScriptImageName};
        OpenScriptAssemblies(names, 2);
        ReleaseCommonScriptingClasses();
        GetCommonScriptingClasses();
        BuildScriptingClassTables();

        PhysicMaterial::InitializeClass();
        PhysicsManager::InitializeClass();
        m_Manager = static_cast<PhysicsManager*>(ProduceObject(ClassIDs::PhysicsManager, 0, kMemBaseObject, kCreateObjectDefault));
        // The manager goes into the table before it is awakened.
        SetManagerInTable(kPhysicsManagerIndex, m_Manager);
        m_Manager->AwakeAfterLoad(kAwakeDefault);

        const GridGraphData& grid = GetGrid().graph;
        // Centred half a unit down and one unit thick, so the floor's top lies at y = 0. It
        // reaches from -64 to 64 along x and z.
        AddBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(kSide, 1.0f, kSide), kFloorLayer);
        // Each blocked cell gets a unit box centred at y = 0.5, standing on the floor from 0 to 1.
        // The remainder and quotient by kSide turn the cell number back into x and z.
        for (int32_t node = 0; node < grid.NodeCount(); ++node)
            if (!grid.Node(node).walkable)
            {
                const WaypathPoint centre = grid.CellCentre(node % kSide, node / kSide);
                AddBox(Vector3f(centre.x, 0.5f, centre.z), Vector3f(1.0f, 1.0f, 1.0f), kObstacleLayer);
            }
        FixedStepPhysics(0.02f);
    }

    // The shared grid's settings with the layer masks added, so a scan covers the same cells the
    // boxes were placed on. A mask has one bit per layer: 1 << 8 = 256 selects the floor and 1 <<
    // 9 = 512 the obstacles.
    GridGraphSettings Settings() const
    {
        GridGraphSettings settings = GetGrid().graph.Settings();
        settings.walkableMask = 1 << kFloorLayer;
        settings.obstacleMask = 1 << kObstacleLayer;
        return settings;
    }

private:
    void AddBox(const Vector3f& position, const Vector3f& size, uint32_t layer)
    {
        // The null pointer ends the list of component names. BoxCollider has to stay in that list,
        // as the size is set through the component found below.
        GameObject* box = CreateGameObject("Box", "Transform", "BoxCollider", nullptr);
        box->GetTransform().SetPosition(position);
        box->SetLayer(layer);
        static_cast<BoxCollider*>(box->QueryComponentExactClass(ClassIDs::BoxCollider))->SetSize(size);
    }

    // Made by the constructor and also entered in the manager table; this class does not destroy
    // it.
    PhysicsManager* m_Manager = nullptr;
};

ScanScene& GetScanScene()
{
    // Built once for the process; the program ends with it.
    static ScanScene* scene = new ScanScene();
    return *scene;
}

void Scan128_Waypath(benchmark::State& state)
{
    // The first call builds the whole scene, so it has to come before the timed loop.
    ScanScene& scene = GetScanScene();
    const GridGraphSettings settings = scene.Settings();
    for (auto _ : state)
    {
        // A new graph for each pass, so its construction and destruction are part of the measured
        // time.
        GridGraphData graph(settings);
        ScanCells(graph, CellRange{0, 0, kSide - 1, kSide - 1});
        benchmark::DoNotOptimize(graph.Node(0).walkable);
    }
}
BENCHMARK(Scan128_Waypath)->Name("Scan128/Waypath")->Unit(benchmark::kMillisecond);

void Scan128_Raycasts(benchmark::State& state)
{
    ScanScene& scene = GetScanScene();
    const GridGraphSettings settings = scene.Settings();
    // Supplies the cell centres only; the mask comes from the scene's settings.
    const GridGraphData& grid = GetGrid().graph;
    PhysicsRaycast* raycast = GetPhysicsRaycast();
    for (auto _ : state)
    {
        int hits = 0;
        for (int32_t z = 0; z < kSide; ++z)
            for (int32_t x = 0; x < kSide; ++x)
            {
                const WaypathPoint centre = grid.CellCentre(x, z);
                RaycastHit hit;
                // The ray starts kScanRayHeight above the cell centre and is twice that long, so
                // it reaches equally far below. The mask holds only the floor layer, so obstacle
                // boxes are not what it looks for and blocked cells are cast like the others.
                hits += raycast->Raycast(Vector3f(centre.x, centre.y + kScanRayHeight, centre.z), Vector3f(0, -1, 0),
                                         static_cast<uint32_t>(settings.walkableMask), 0, hit, 2.0f * kScanRayHeight)
                            ? 1
                            : 0;
            }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(Scan128_Raycasts)->Name("Scan128/Raycasts")->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The scan scene keeps the scripting runtime and its objects to the end
    // of the process, so the runtime is started here and not torn down.
    Nuvra::RuntimeInitialize(argc, argv);
    // These are the reference sides of the pairs, named by the part after the slash. The scene is
    // built only when a scan case first asks for it, which happens after the runtime has started.
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"Boost", "Raycasts"});
}
