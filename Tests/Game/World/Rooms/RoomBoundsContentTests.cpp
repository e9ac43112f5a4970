// A room of the game's own content holds the player on its floor: from the
// middle of a room of the first floor's extra row (built far from the
// scene's own arena) the player's controller is pushed 30 units along each
// axis, far past the floor's edge, and the room's walls stop it short of
// the edge. A room entered from the map gives the HUD its play view back
// (the portrait in its frame), and its clear counts for the cleared-rooms
// goal.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedString.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Vector3;

class RoomBoundsContentTest : public GameContentArenaTest<RoomBoundsContentTest>
{
public:
    static constexpr const char* kBundleName = "room-bounds";
};

// The floor reaches 10 units from the room's middle on each side.
constexpr float kFloorHalfWidth = 10.0f;

void PushAgainstTheWalls(GameArena& arena)
{
    arena.StepFrames(2);
    arena.PlayRunStart();
    RoomCardMap* map = nullptr;
    for (int frame = 0; frame < 900; ++frame)
    {
        arena.StepFrames(1);
        RunGenerator* floor = RunGenerator::CurrentFloor();
        map = floor != nullptr ? floor->CardMap : nullptr;
        if (map != nullptr && !map->get_IsOpening() && map->get_Cards() != nullptr && map->get_Cards()->GetCount() > 0)
            break;
        map = nullptr;
    }
    arena.Expect(map != nullptr, "the first floor's map is dealt");
    if (map == nullptr)
        return;
    // A room of the extra row: built away from the scene's middle, where
    // nothing but the room's own walls stands around its floor.
    RoomCard* picked = nullptr;
    for (int frame = 0; frame < 600 && picked == nullptr; ++frame)
    {
        arena.StepFrames(1);
        auto* extra = map->get_ExtraCards();
        for (int32_t i = 0; extra != nullptr && i < extra->GetCount() && picked == nullptr; ++i)
        {
            RoomCard* card = (*extra)[i];
            NuvraEngine::GameObject* built = EntityRegistry::get_Instance()->FindRoomObject(card->get_Data()->Index);
            if (built != nullptr && built->get_transform()->get_position().z > 50.0f)
                picked = card;
        }
    }
    arena.Expect(picked != nullptr, "the map holds a room of the extra row");
    if (picked == nullptr)
        return;
    const int32_t index = picked->get_Data()->Index;
    picked->EnterRoom();
    Room* room = nullptr;
    // The entry waits on loads the loader thread finishes on its own timing,
    // so the waits below are bounded by frames, not fixed counts.
    for (int frame = 0; frame < 1500 && room == nullptr; ++frame)
    {
        arena.StepFrames(1);
        Room* current = EntityRegistry::get_Instance()->get_CurrentRoom();
        if (NuvraEngine::Object::op_Implicit(current) && current->get_gameObject()->get_activeInHierarchy() &&
            current->get_Data() != nullptr && current->get_Data()->Index == index)
            room = current;
    }
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    arena.Expect(room != nullptr && NuvraEngine::Object::op_Implicit(player), "the extra row's room is entered");
    if (room == nullptr || !NuvraEngine::Object::op_Implicit(player))
        return;
    arena.StepFrames(30);
    NuvraEngine::CharacterController* controller = player->get_CharacterController();
    NuvraEngine::Transform* body = player->get_transform();
    const Vector3 middle = room->get_transform()->get_position();
    Trace("room %s", Utf8(room->get_Data()->PrefabName).c_str());
    const struct
    {
        const char* m_Name;
        Vector3 m_Step;
    } pushes[] = {{"east", Vector3(0.5f, 0.0f, 0.0f)},
                  {"west", Vector3(-0.5f, 0.0f, 0.0f)},
                  {"north", Vector3(0.0f, 0.0f, 0.5f)},
                  {"south", Vector3(0.0f, 0.0f, -0.5f)}};
    for (const auto& push : pushes)
    {
        body->set_position(Vector3(middle.x, body->get_position().y, middle.z));
        arena.StepFrames(1);
        // 60 steps of half a unit: three times the floor's width.
        for (int step = 0; step < 60; ++step)
        {
            controller->Move(push.m_Step);
            arena.StepFrames(1);
        }
        const Vector3 at = body->get_position();
        const float along = push.m_Step.x != 0.0f ? at.x - middle.x : at.z - middle.z;
        Trace("%s: %.1f from the middle, inside %d", push.m_Name, std::fabs(along),
              std::fabs(along) < kFloorHalfWidth ? 1 : 0);
    }
}

TEST_F(RoomBoundsContentTest, ThePlayerPushedTowardsEachSideOfARoomStopsOnItsFloor)
{
    const ArenaRun run = Run(&PushAgainstTheWalls);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 5u) << ::testing::PrintToString(run.m_Trace);
    for (size_t i = 1; i < run.m_Trace.size(); ++i)
    {
        const std::string line = run.m_Trace[i].substr(run.m_Trace[i].find(' ') + 1);
        EXPECT_NE(line.find("inside 1"), std::string::npos) << line;
        // The push reaches the wall: the player stands within a unit and a
        // half of the floor's edge, not stuck near the middle.
        const size_t colon = line.find(": ");
        const float distance = colon != std::string::npos ? std::stof(line.substr(colon + 2)) : 0.0f;
        EXPECT_GT(distance, kFloorHalfWidth - 1.5f) << line;
    }
}
bool PortraitShown()
{
    UiManager* ui = UiManager::get_Instance();
    HudPanel* hud = ui != nullptr ? ui->get_HudPanel() : nullptr;
    Kite::KiteSprite* portrait = hud != nullptr && hud->elements != nullptr ? hud->elements->portraitSprite : nullptr;
    return NuvraEngine::Object::op_Implicit(portrait) && portrait->get_gameObject()->get_activeInHierarchy();
}

int32_t RoomsClearedInTheRun()
{
    return ProgressTracker::GetStatValue(Nuvra::Vorpex::NewString(Names::kStatRoomsCleared), 1, -1);
}

void EnterAndClearARoom(GameArena& arena)
{
    arena.StepFrames(2);
    arena.PlayRunStart();
    RoomCardMap* map = nullptr;
    for (int frame = 0; frame < 900 && map == nullptr; ++frame)
    {
        arena.StepFrames(1);
        RunGenerator* floor = RunGenerator::CurrentFloor();
        map = floor != nullptr ? floor->CardMap : nullptr;
        if (map != nullptr && (map->get_IsOpening() || map->get_Cards() == nullptr || map->get_Cards()->GetCount() == 0))
            map = nullptr;
    }
    arena.Expect(map != nullptr, "the first floor's map is dealt");
    if (map == nullptr)
        return;
    // The rooms are built on the loader's timing: wait for every card's room,
    // so the card picked below does not depend on how busy the machine is.
    const auto allRoomsBuilt = [map] {
        for (int32_t i = 0; i < map->get_Cards()->GetCount(); ++i)
        {
            RoomCard* card = (*map->get_Cards())[i];
            if (card->get_Data() != nullptr && EntityRegistry::get_Instance()->FindRoomObject(card->get_Data()->Index) == nullptr)
                return false;
        }
        return true;
    };
    for (int frame = 0; frame < 600 && !allRoomsBuilt(); ++frame)
        arena.StepFrames(1);
    arena.StepFrames(30);
    Trace("on the map: rooms cleared %d", RoomsClearedInTheRun());
    RoomCard* picked = nullptr;
    for (int32_t i = 0; i < map->get_Cards()->GetCount() && picked == nullptr; ++i)
    {
        RoomCard* card = (*map->get_Cards())[i];
        // A shrine, treasure or forge card plays in its panel and the exit
        // card asks to leave: neither enters a room.
        if (card->get_Data() != nullptr && !RoomCard::IsPanelRoom(card->get_Data()) && !card->get_Data()->CardStateE &&
            EntityRegistry::get_Instance()->FindRoomObject(card->get_Data()->Index) != nullptr)
            picked = card;
    }
    arena.Expect(picked != nullptr, "the map holds a built room");
    if (picked == nullptr)
        return;
    const int32_t index = picked->get_Data()->Index;
    picked->EnterRoom();
    Room* room = nullptr;
    // The entry waits on loads the loader thread finishes on its own timing,
    // so the waits below are bounded by frames, not fixed counts.
    for (int frame = 0; frame < 1500 && room == nullptr; ++frame)
    {
        arena.StepFrames(1);
        Room* current = EntityRegistry::get_Instance()->get_CurrentRoom();
        if (NuvraEngine::Object::op_Implicit(current) && current->get_Data() != nullptr && current->get_Data()->Index == index)
            room = current;
    }
    arena.Expect(room != nullptr, "the room is entered");
    if (room == nullptr)
        return;
    // Past the entry's HUD hide and its wait.
    arena.StepFrames(150);
    for (int frame = 0; frame < 600 && !PortraitShown(); ++frame)
        arena.StepFrames(1);
    // A room whose fight ends before the wait is over (its enemies spawn on
    // loader-thread timing) has counted already; either way it counts once.
    Trace("in the room: portrait %d", PortraitShown());
    arena.Expect(RoomsClearedInTheRun() <= 1, "the room counted at most once before it is completed");
    room->CompleteNow();
    arena.StepFrames(5);
    room->CompleteNow();
    arena.StepFrames(5);
    Trace("cleared twice: rooms cleared %d", RoomsClearedInTheRun());
}

TEST_F(RoomBoundsContentTest, ARoomEnteredFromTheMapShowsThePortraitAndItsClearCountsOnce)
{
    const ArenaRun run = Run(&EnterAndClearARoom);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "on the map: rooms cleared 0",
        "in the room: portrait 1",
        "cleared twice: rooms cleared 1",
    };
    EXPECT_EQ(lines, expected);
}
} // namespace
} // namespace Game::Testing
