// The behaviours' path follower in the running arena, on a path-finding
// core with no path threads, so every completion lands at the core's
// fixed point of a known frame: steering along set paths (one point,
// the end, facing away, the catch-up along a fresh path, asset values of
// 0), rate-limited requests, empty results, no target, the enemy-AI flag,
// and wander destinations on and off the graph.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Behaviours/BehaviourTuning.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/PointToPointPath.h"
#include "Kits/Waypath/Seeker.h"
#include "Kits/Waypath/WaypathCore.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace Game::Testing
{
// A bare behaviour that says when its path arrives and counts its arrivals.
class PathProbe : public EnemyBehaviour
{
    VORPEX_CLASS(PathProbe, EnemyBehaviour)
public:
    void OnTargetReached() override
    {
        ++reached;
        EnemyBehaviour::OnTargetReached();
    }
    void OnPathComplete(Waypath::PointToPointPath* completed) override
    {
        const int32_t points = completed != nullptr && completed->points != nullptr ? completed->points->GetCount() : -1;
        Trace("%s: path of %d points", Utf8(get_gameObject()->get_name()).c_str(), points);
        EnemyBehaviour::OnPathComplete(completed);
    }
    int32_t reached;
};
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::PathProbe, "Game", "PathProbe", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(reached, kFieldPublic | kFieldNotSerialized)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

void RegisterPathScripts()
{
    RegisterArenaScripts();
    PathProbe::VorpexClass();
}

class EnemyPathFollowerArenaTests : public CoreArenaTest
{
};

std::string V(Vector3 v)
{
    char text[96];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

EnemyPathTuning* Tuning()
{
    EnemyPathTuning* tuning = NuvraEngine::ScriptableObject::CreateInstance<EnemyPathTuning>();
    tuning->repathRate = 1.0f;
    tuning->slowdownDistance = 2.0f;
    tuning->pickNextWaypointDistance = 1.0f;
    tuning->forwardLook = 1.0f;
    tuning->endReachedDistance = 0.5f;
    tuning->speed = 1.0f;
    return tuning;
}

// An enemy at the position facing +z whose probe is not in its behaviour
// list, so only the scenario drives it; owner speed 2.
PathProbe* MakeProbe(const char* name, Vector3 position)
{
    static PathProbe* made;
    Spawn(name, [position](EnemyCharacter* enemy) {
        GameObject* object = enemy->get_gameObject();
        object->get_transform()->set_position(position);
        object->AddComponent<Waypath::Seeker>();
        made = object->AddComponent<PathProbe>();
        made->pathTuning = Tuning();
        enemy->movement->set_Speed(2.0f);
    });
    return made;
}

Waypath::PointToPointPath* PathThrough(std::initializer_list<Vector3> points)
{
    Waypath::PointToPointPath* path = Waypath::PointToPointPath::Construct(Vector3::get_zero(), Vector3::get_zero(), nullptr);
    path->points = New<System::Collections::Generic::List<Vector3>>();
    for (const Vector3 point : points)
        path->points->Add(point);
    return path;
}

// A core over the arena's floor (layer 10) with its walls (layer 11) as
// obstacles; searches run at its fixed point.
Waypath::WaypathCore* MakePathfinder()
{
    GameObject* object = GameObject::New(NewString("Pathfinder"));
    object->SetActive(false);
    Waypath::WaypathCore* core = object->AddComponent<Waypath::WaypathCore>();
    core->graphs = Nuvra::Vorpex::NewArray<Waypath::GridGraph*>(1);
    Waypath::GridGraph* graph = Waypath::GridGraph::New();
    graph->center = Vector3(0.0f, 0.0f, 0.0f);
    graph->width = 20;
    graph->depth = 20;
    graph->nodeSize = 1.0f;
    graph->walkableMask = 1 << 10;
    graph->obstacleMask = 1 << 11;
    (*core->graphs)[0] = graph;
    core->pathThreads = 0;
    core->maxNearestNodeDistance = 4.0f;
    object->SetActive(true);
    return core;
}

void SteersAlongSetPaths(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 0;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);

    PathProbe* probe = MakeProbe("Steer", Vector3(0.0f, 0.0f, 0.0f));
    const Vector3 here = Vector3(0.0f, 0.0f, 0.0f);

    // One point: followed from where the enemy stands; the path keeps it.
    probe->pathTuning->moveWithoutFacing = true;
    probe->path = PathThrough({Vector3(0.0f, 0.0f, 4.0f)});
    const Vector3 single = probe->CalculateVelocity(here);
    Trace("single point: velocity %s, look-ahead %s, points %d", V(single).c_str(), V(probe->targetPoint).c_str(),
          probe->path->points->GetCount());

    // Facing away from a path that runs behind: along the path without
    // facing; along its own forward at the least scale otherwise.
    probe->path = PathThrough({Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -10.0f)});
    probe->currentWaypoint = 0;
    const Vector3 along = probe->CalculateVelocity(here);
    probe->pathTuning->moveWithoutFacing = false;
    const Vector3 forward = probe->CalculateVelocity(here);
    Trace("facing away: without facing %s, facing %s", V(along).c_str(), V(forward).c_str());

    // The end within reach: one arrival per path.
    probe->path = PathThrough({Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.3f)});
    const Vector3 end = probe->CalculateVelocity(here);
    probe->CalculateVelocity(here);
    const int32_t firstPath = probe->reached;
    probe->OnPathComplete(PathThrough({Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.3f)}));
    probe->CalculateVelocity(here);
    Trace("end: velocity %s, arrivals %d after two steps, %d after a new path", V(end).c_str(), firstPath,
          probe->reached);

    // Standing on the look-ahead point before the end with both asset
    // distances at 0: no slowdown, no NaN direction.
    probe->pathTuning->forwardLook = 0.0f;
    probe->pathTuning->slowdownDistance = 0.0f;
    probe->path = PathThrough({Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 5.0f), Vector3(0.0f, 0.0f, 10.0f)});
    probe->currentWaypoint = 0;
    const Vector3 flat = probe->CalculateVelocity(here);
    Trace("on the look-ahead point: velocity %s, direction %s", V(flat).c_str(), V(probe->targetDirection).c_str());
    probe->pathTuning->forwardLook = 1.0f;
    probe->pathTuning->slowdownDistance = 2.0f;

    // A fresh path whose first point lies 10 units behind: with pick
    // distance 2 the catch-up walks 5 steps, each one passing a point;
    // with pick distance 0 it does not walk.
    probe->pathTuning->closestOnPathCheck = true;
    probe->pathTuning->pickNextWaypointDistance = 2.0f;
    std::vector<Vector3> behind;
    for (int32_t z = -10; z <= 5; ++z)
        behind.push_back(Vector3(0.0f, 0.0f, static_cast<float>(z)));
    auto freshPath = [&behind] {
        Waypath::PointToPointPath* path = PathThrough({});
        for (const Vector3 point : behind)
            path->points->Add(point);
        return path;
    };
    probe->OnPathComplete(freshPath());
    const int32_t caughtUp = probe->currentWaypoint;
    probe->pathTuning->pickNextWaypointDistance = 0.0f;
    probe->OnPathComplete(freshPath());
    Trace("catch-up: waypoint %d with pick 2, %d with pick 0", caughtUp, probe->currentWaypoint);

    // No path and none asked for: an arrival; one on its way: nothing.
    probe->path = nullptr;
    probe->reached = 0;
    probe->waitingForPath = true;
    probe->CalculateVelocity(here);
    probe->waitingForPath = false;
    probe->CalculateVelocity(here);
    Trace("no path: arrivals %d", probe->reached);
}

TEST_F(EnemyPathFollowerArenaTests, PathsAreSteeredFromTheEnemysPositionWithOneArrivalPerPath)
{
    const ArenaRun run = Run(&SteersAlongSetPaths, &RegisterPathScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        // Look-ahead 1 along the 4 units to the point, slowdown 1/2 of
        // speed 2.
        "1 single point: velocity (0.00, 0.00, 1.00), look-ahead (0.00, 0.00, 1.00), points 1",
        // The facing factor's floor is 0.05 of that speed.
        "1 facing away: without facing (0.00, 0.00, -1.00), facing (0.00, 0.00, 0.05)",
        "1 Steer: path of 2 points",
        "1 end: velocity (0.00, 0.00, 0.00), arrivals 1 after two steps, 2 after a new path",
        "1 on the look-ahead point: velocity (0.00, 0.00, 0.10), direction (0.00, 0.00, 0.00)",
        "1 Steer: path of 16 points",
        "1 Steer: path of 16 points",
        "1 catch-up: waypoint 6 with pick 2, 0 with pick 0",
        "1 no path: arrivals 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void SearchesOnTheKit(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 0;
    GameObject* coreObject = MakeCore({.m_FlowController = true});
    (void)coreObject;
    EnemyClassState::ResetForTests();
    static NuvraEngine::Obj<Waypath::WaypathCore> core;
    core = MakePathfinder();
    arena.StepFrames(1);

    static PathProbe* probe;
    probe = MakeProbe("Seek", Vector3(-6.0f, 0.0f, -6.0f));
    static GameObject* goal;
    goal = GameObject::New(NewString("Goal"));
    goal->get_transform()->set_position(Vector3(6.0f, 0.0f, 6.0f));
    probe->targetTransform = goal->get_transform();

    // The first search goes at once; five more inside the rate limit leave
    // one delayed search, which asks again a second after the first.
    probe->TrySearchPath();
    Trace("asked: waiting %d, scheduled %d", probe->waitingForPath, probe->repathScheduled);
    for (int32_t call = 0; call < 5; ++call)
        probe->TrySearchPath();
    Trace("five more: scheduled %d", probe->repathScheduled);
    arena.StepFrames(70);
    Trace("after the delay: scheduled %d, waiting %d", probe->repathScheduled, probe->waitingForPath);

    // An empty result right after a request asks again, through the rate
    // limit: one delayed search a second after the request.
    arena.StepFrames(70);
    probe->TrySearchPath();
    probe->OnPathComplete(PathThrough({}));
    Trace("empty result: scheduled %d", probe->repathScheduled);
    arena.StepFrames(70);

    // With the enemy AI off nothing is asked, now or later.
    GameState* state = New<StartupState>();
    GameFlowController::get_Instance()->SetState(state);
    state->enemyAIOff = true;
    const float before = probe->lastRepathTime;
    arena.StepFrames(70);
    probe->TrySearchPath();
    arena.StepFrames(70);
    Trace("AI off: asked again %d, scheduled %d", probe->lastRepathTime != before, probe->repathScheduled);
    state->enemyAIOff = false;

    // Without a target (and no player to aim at) the behaviour is done and
    // asks nothing.
    probe->targetTransform = nullptr;
    probe->state = 0;
    arena.StepFrames(70);
    probe->TrySearchPath();
    Trace("no target: state %d, waiting %d, request %d", probe->state, probe->waitingForPath,
          probe->seeker->currentPath != nullptr);
}

TEST_F(EnemyPathFollowerArenaTests, RequestsAreRateLimitedAndStopWithoutTargetOrEnemyAI)
{
    const ArenaRun run = Run(&SearchesOnTheKit, &RegisterPathScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 asked: waiting 1, scheduled 0",
        "1 five more: scheduled 1",
        // The completion of the first request at the next frame's fixed
        // point, the delayed one's a second (60 frames) later, and no other.
        // A straight run over open floor: start and end.
        "1 Seek: path of 2 points",
        "62 Seek: path of 2 points",
        "71 after the delay: scheduled 0, waiting 0",
        "141 Seek: path of 0 points",
        "141 empty result: scheduled 1",
        "141 Seek: path of 2 points",
        "202 Seek: path of 2 points",
        "351 AI off: asked again 0, scheduled 0",
        "421 no target: state 3, waiting 0, request 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void PicksDestinations(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 1;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    static NuvraEngine::Obj<Waypath::WaypathCore> core;
    core = MakePathfinder();
    arena.StepFrames(1);
    NuvraEngine::Random::set_seed(7);

    PathProbe* probe = MakeProbe("Roam", Vector3(-3.0f, 0.0f, -3.0f));
    GameObject* anchor = GameObject::New(NewString("Anchor"));
    anchor->get_transform()->set_position(Vector3(2.0f, 0.0f, 2.0f));
    GameObject* marker = probe->PickDestinationNear(anchor, Vector2(2.0f, 2.0f));
    const Vector3 onGraph = marker->get_transform()->get_position();
    const float dx = onGraph.x - 2.0f;
    const float dz = onGraph.z - 2.0f;
    Trace("on the graph: marker \"%s\", target is marker %d, on a cell centre %d, within 2.8 %d, waiting %d",
          Utf8(marker->get_name()).c_str(), probe->targetTransform == marker->get_transform(),
          onGraph.x - static_cast<float>(static_cast<int>(onGraph.x)) != 0.0f, dx * dx + dz * dz < 2.8f * 2.8f,
          probe->waitingForPath);

    // Far off the graph: the behaviour's own position, the same marker.
    anchor->get_transform()->set_position(Vector3(60.0f, 0.0f, 60.0f));
    GameObject* again = probe->PickDestinationNear(anchor, Vector2(2.0f, 2.0f));
    Trace("off the graph: marker at %s, same marker %d", V(again->get_transform()->get_position()).c_str(),
          again == marker);
    Trace("no anchor: marker kept %d", probe->PickDestinationNear(nullptr, Vector2(2.0f, 2.0f)) == marker);

    // An arrival picks a destination only while the owner is stunned by an
    // effect, round the player (the nearer of player and decoy).
    PathProbe* dazed = MakeProbe("Dazed", Vector3(3.0f, 0.0f, 3.0f));
    dazed->OnTargetReached();
    Trace("arrived: marker %d", NuvraEngine::Object::op_Implicit(dazed->destinationMarker));
    dazed->owner->set_StunnedByEffect(true);
    dazed->OnTargetReached();
    const bool aimed = NuvraEngine::Object::op_Implicit(dazed->destinationMarker) &&
                       dazed->targetTransform == dazed->destinationMarker->get_transform();
    const Vector3 picked = aimed ? dazed->destinationMarker->get_transform()->get_position() : Vector3::get_zero();
    const Vector3 player = EntityRegistry::get_Instance()->GetPlayerObject()->get_transform()->get_position();
    const float apart = std::sqrt((picked.x - player.x) * (picked.x - player.x) + (picked.z - player.z) * (picked.z - player.z));
    const bool atSelf = picked.x == 3.0f && picked.z == 3.0f;
    Trace("arrived stunned: aims at its marker %d, %s, waiting %d", aimed,
          atSelf ? "at itself" : (apart >= 5.0f - 0.71f && apart <= 15.0f + 0.71f ? "in the ring" : "elsewhere"),
          dazed->waitingForPath);
}

TEST_F(EnemyPathFollowerArenaTests, DestinationsLieOnWalkableNodesOrAtTheEnemyItself)
{
    const ArenaRun run = Run(&PicksDestinations, &RegisterPathScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 on the graph: marker \"Roam Destination\", target is marker 1, on a cell centre 1, within 2.8 1, waiting 1",
        "1 off the graph: marker at (-3.00, 0.00, -3.00), same marker 1",
        "1 no anchor: marker kept 1",
        "1 arrived: marker 0",
        "1 arrived stunned: aims at its marker 1, in the ring, waiting 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
