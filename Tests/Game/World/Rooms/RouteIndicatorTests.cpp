// The route indicator of the guided floors on a floor of rooms in the
// registry: which rooms each route kind compares, the game mode and route
// kinds that leave the indicator as the scene has it, and the game states
// that hide it.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Rooms/RouteIndicator.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

struct RouteCase
{
    const char* m_Name;
    int32_t m_Mode;
    int32_t m_RouteKind;
    std::set<int32_t> m_Done;
    int32_t m_Keys;
    // The indicator's state in the scene before the evaluation.
    bool m_SceneState;
};

const RouteCase kCases[] = {
    {"mode 0 keeps the scene state", 0, 0, {7}, 0, false},
    {"kind 0: 7 done, 11 not", 1, 0, {7}, 0, false},
    {"kind 0: 7 and 11 done", 1, 0, {7, 11}, 0, true},
    {"kind 1: 2 done, 3 not", 2, 1, {2}, 0, false},
    {"kind 1: 2 not done", 1, 1, {3}, 0, true},
    {"kind 2: keys held", 1, 2, {2}, 1, true},
    {"kind 2: no keys", 1, 2, {2}, 0, false},
    {"kind 3 keeps the scene state", 1, 3, {2, 5, 7}, 0, true},
    {"kind 4: 5 done, 9 not", 1, 4, {5}, 0, false},
    {"kind 9 keeps the scene state", 1, 9, {5}, 0, false},
};

// The guided floor: rooms 1 to 12, those in `done` entered.
void MakeFloor(const std::set<int32_t>& done)
{
    for (int32_t number = 1; number <= 12; ++number)
    {
        Room* room = GameObject::New(NewString(("Room " + std::to_string(number)).c_str()))->AddComponent<Room>();
        room->roomIndex = number;
        room->data = Nuvra::Vorpex::New<RoomData>();
        room->data->IsEntered = done.count(number) > 0;
        EntityRegistry::get_Instance()->AddRoom(room);
    }
}

void EvaluatesRoutes(GameArena& arena)
{
    FakeServices fakes;
    GameFlowController* flow = MakeCore({.m_FlowController = true})->GetComponent<GameFlowController>();
    for (const RouteCase& route : kCases)
    {
        GameObject* floor = GameObject::New(NewString("Floor"));
        MakeFloor(route.m_Done);
        flow->set_GameMode(route.m_Mode);
        fakes.m_Run.m_Resources[LevelDatabase::kKeys] = route.m_Keys;
        GameObject* arrow = GameObject::New(NewString("Arrow"));
        arrow->SetActive(route.m_SceneState);
        RouteIndicator* indicator = floor->AddComponent<RouteIndicator>();
        indicator->routeKind = route.m_RouteKind;
        indicator->indicator = arrow;
        indicator->delay = 0.5f;
        arena.StepFrames(40);
        Trace("%s: shown %d", route.m_Name, arrow->get_activeSelf());
        // Tidy the floor away for the next case.
        for (int32_t number = 1; number <= 12; ++number)
            NuvraEngine::Object::Destroy(EntityRegistry::get_Instance()->FindRoom(number)->get_gameObject());
        NuvraEngine::Object::Destroy(floor);
        NuvraEngine::Object::Destroy(arrow);
        arena.StepFrames(1);
    }

    // A refresh evaluates again; game states of kind 2 and 7 hide the
    // indicator, other kinds leave it.
    MakeFloor({7});
    flow->set_GameMode(1);
    GameObject* arrow = GameObject::New(NewString("Arrow"));
    arrow->SetActive(false);
    RouteIndicator* indicator = GameObject::New(NewString("Floor"))->AddComponent<RouteIndicator>();
    indicator->indicator = arrow;
    indicator->debugLog = true;
    arena.StepFrames(2);
    Trace("started: shown %d", arrow->get_activeSelf());
    for (const int32_t kind : {1, 2, 7})
    {
        arrow->SetActive(true);
        GameState* state = Nuvra::Vorpex::New<GameState>();
        state->kind = kind;
        flow->currentState = state;
        arena.StepFrames(1);
        Trace("state kind %d: shown %d", kind, arrow->get_activeSelf());
    }
    flow->currentState = nullptr;
    EntityRegistry::get_Instance()->FindRoom(11)->get_Data()->IsEntered = true;
    arrow->SetActive(true);
    indicator->Refresh();
    arena.StepFrames(2);
    Trace("refreshed with room 11 done: shown %d", arrow->get_activeSelf());
    // A floor without a room the rule names: logged, and nothing shown.
    NuvraEngine::Object::Destroy(EntityRegistry::get_Instance()->FindRoom(11)->get_gameObject());
    arena.StepFrames(1);
    arrow->SetActive(true);
    indicator->Refresh();
    arena.StepFrames(2);
    Trace("room 11 missing: shown %d", arrow->get_activeSelf());
}

TEST_F(CoreArenaTest, RouteIndicatorShowsTheWayOnlyOnGuidedFloorsAndItsRoute)
{
    const ArenaRun run = Run(&EvaluatesRoutes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> expected;
    const bool shown[] = {false, true, false, true, false, false, true, true, true, false};
    for (size_t i = 0; i < std::size(kCases); ++i)
        expected.push_back(std::string(kCases[i].m_Name) + ": shown " + (shown[i] ? "1" : "0"));
    for (const char* line : {"started: shown 1", "state kind 1: shown 1", "state kind 2: shown 0",
                             "state kind 7: shown 0", "refreshed with room 11 done: shown 0",
                             "room 11 missing: shown 0"})
        expected.push_back(line);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(lines, expected);
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("Route indicator: the floor has no room 11"), std::string::npos) << log[0];
}
// The test content's two guided-floor rooms: the first carries the route
// indicator of route kind 1 with its arrow, the second is the room after it.
Room* LoadGuidedRoom(const char* name, bool entered)
{
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString((std::string("Rooms/") + name).c_str()));
    GameObject* object = NuvraEngine::CheckedCast<GameObject>(NuvraEngine::Object::Instantiate(prefab));
    Room* room = object->GetComponent<Room>();
    room->data = Nuvra::Vorpex::New<RoomData>();
    room->data->IsEntered = entered;
    EntityRegistry::get_Instance()->AddRoom(room);
    return room;
}

void GuidesThroughContentRooms(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true})->GetComponent<GameFlowController>()->set_GameMode(1);
    Room* first = LoadGuidedRoom("GuidedRoomA", true);
    Room* second = LoadGuidedRoom("GuidedRoomB", false);
    RouteIndicator* indicator = first->GetComponent<RouteIndicator>();
    GameObject* arrow = indicator->indicator;
    Trace("route %d, arrow under the room %d, shown %d", indicator->routeKind,
          arrow->get_transform()->get_parent() == first->get_transform(), arrow->get_activeSelf());
    // The quarter-second delay from the start, then the arrow points on.
    arena.StepFrames(10);
    Trace("after 10 frames: shown %d", arrow->get_activeSelf());
    arena.StepFrames(10);
    Trace("after 20 frames: shown %d", arrow->get_activeSelf());
    // The player entered the second room: the next refresh hides the arrow.
    second->data->IsEntered = true;
    indicator->Refresh();
    arena.StepFrames(20);
    Trace("second room entered: shown %d", arrow->get_activeSelf());
}

TEST_F(CoreArenaTest, RouteIndicatorOfTheGuidedContentRoomsPointsOnUntilTheNextRoomIsEntered)
{
    const ArenaRun run = Run(&GuidesThroughContentRooms);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 route 1, arrow under the room 1, shown 0",
        "10 after 10 frames: shown 0",
        "20 after 20 frames: shown 1",
        "40 second room entered: shown 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
