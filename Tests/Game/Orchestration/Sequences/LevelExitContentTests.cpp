// The game's own exit prefab and conversation lines, loaded from the game's
// content into its main scene: the exit opens, charges under the player,
// flies its approach curve, picks the character's first-visit line of the
// level from the database and, skipped, finishes without an error entry.
// A cleared exit room below the boss level opens it in place of its map exit.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Orchestration/Sequences/LevelExitArena.h"

#include "Game/Orchestration/Sequences/ConversationDatabase.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Sequences/LevelExitSequence.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Rooms/RoomEncounter.h"
#include "Game/World/Rooms/RoomExit.h"
#include "Game/Player/Camera/CurveMover.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/FloorRewardPanel.h"
#include "Game/UI/Panels/Results/LightFlicker.h"
#include "Game/UI/Toolkit/Localization.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Lighting/Light.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

class LevelExitContentTests : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_Bundle = new ArenaBundle(NUVRA_GAME_CONTENT, "exit-main"); }
    static void TearDownTestSuite()
    {
        delete s_Bundle;
        s_Bundle = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_Bundle->IsBuilt()) << "the data writer could not build the game's content"; }

    inline static ArenaBundle* s_Bundle = nullptr;
};

GameObject* Place(const char* resource, Vector3 position)
{
    auto* prefab = NuvraEngine::Resources::Load<GameObject>(NewString(resource));
    auto* made = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(prefab));
    made->get_transform()->set_position(position);
    return made;
}

void ContentExit(GameArena& arena)
{
    arena.StepFrames(2);
    // The exit carries the conversation lines it speaks.
    LevelExitSequence* exit = Place("World/LevelExit", Vector3(4.0f, 0.0f, 4.0f))->GetComponent<LevelExitSequence>();
    GameFlowController::set_CurrentLevel(2);
    arena.StepFrames(1);
    Trace("exit: curves %d %d %d, beams %d, stand point hidden %d, database %d",
          exit->ApproachCamera != nullptr, exit->ConversationCamera != nullptr, exit->EndingCamera != nullptr,
          exit->BeamLights->GetCount(), !exit->StandPoint->get_activeSelf(),
          ConversationDatabase::get_Instance() != nullptr);
    exit->Begin();
    while (exit->get_Phase() != LevelExitSequence::kArmed)
        arena.StepFrames(1);
    // Once the portal shows, its glow flickers between 0.7 and 1 of its intensity.
    LightFlicker* glow = exit->get_gameObject()->GetComponentInChildren<LightFlicker>();
    float lowest = 10.0f;
    float highest = 0.0f;
    for (int frame = 0; glow != nullptr && frame < 60; ++frame)
    {
        arena.StepFrames(1);
        lowest = std::min(lowest, glow->light->get_intensity());
        highest = std::max(highest, glow->light->get_intensity());
    }
    Trace("portal glow: flicker %d, within its curve %d, varied %d", glow != nullptr && glow->get_enabled(),
          lowest >= 0.84f - 1e-4f && highest <= 1.2f + 1e-4f, highest - lowest > 0.05f);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    PlacePlayer(player, 4.0f, 4.5f);
    while (exit->get_Phase() < LevelExitSequence::kApproach)
        arena.StepFrames(1);
    Trace("approach: flying %d, line %s", exit->ApproachCamera->get_IsRunning(), Utf8(exit->CurrentLine->Text).c_str());
    // The game's localisation table holds the line's text and the default line's.
    Trace("says: %s / %s", Utf8(Localization::Get(exit->CurrentLine->Text)).c_str(),
          Utf8(Localization::Get(ConversationDatabase::MakeDefaultLine()->Text)).c_str());
    FeedKey(arena, 27, true);
    arena.StepFrames(60);
    FeedKey(arena, 27, false);
    arena.StepFrames(60);
    Trace("after the skip: phase %d, flying %d", exit->get_Phase(), exit->ApproachCamera->get_IsRunning());
    // The floor's end offers its reward.
    Trace("floor reward panel open %d", UiManager::get_Instance()->FindPanel(NewString(FloorRewardPanel::kPanelName)) != nullptr);
}

TEST_F(LevelExitContentTests, TheGamesExitPrefabRunsToItsFinishWithTheCharactersLine)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &ContentExit);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The floor reward panel's texts overflow the arena's small glyph atlas.
    std::vector<std::string> errors;
    for (const std::string& line : ScenarioLog(run))
        if (line.find("dynamic font") == std::string::npos)
            errors.push_back(line);
    EXPECT_EQ(errors, std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "3 exit: curves 1 1 1, beams 6, stand point hidden 1, database 1",
        "111 portal glow: flicker 1, within its curve 1, varied 1",
        // Volley (character 0) on level 2 with no visit counted yet.
        "202 approach: flying 1, line Exit_Volley_L2_First",
        "202 says: The flooded vaults. First time through. Keep the volleys coming. / The way on is open.",
        "322 after the skip: phase 6, flying 0",
        "322 floor reward panel open 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// A cleared room's encounter with its map exit placed, per case: the
// floor's exit room (the marked record) on level 1 and on the boss level,
// and an ordinary room on level 1.
void ExitRoomsClear(GameArena& arena)
{
    arena.StepFrames(2);
    struct Case
    {
        int32_t m_Level;
        bool m_Marked;
    };
    const Case cases[] = {{1, true}, {6, true}, {1, false}};
    float x = 0.0f;
    for (const Case& c : cases)
    {
        GameFlowController::set_CurrentLevel(c.m_Level);
        GameObject* roomObject = GameObject::New(NewString("Exit Room"));
        roomObject->get_transform()->set_position(Vector3(x += 40.0f, 0.0f, 0.0f));
        Room* room = roomObject->AddComponent<Room>();
        room->data = RoomData::New(4);
        room->data->IsMarked = c.m_Marked;
        room->data->IsCleared = true;
        EntityRegistry::get_Instance()->set_CurrentRoom(room);
        GameObject* mapExit = GameObject::New(NewString("Map Exit"));
        mapExit->get_transform()->set_parent(room->get_transform());
        mapExit->get_transform()->set_localPosition(Vector3(0.0f, 0.0f, 7.0f));
        RoomExit* exit = mapExit->AddComponent<RoomExit>();
        mapExit->SetActive(false);
        auto* encounter = roomObject->AddComponent<RoomEncounter>();
        encounter->set_OwnerRoom(room);
        encounter->exitObject = exit;
        encounter->Finish();
        arena.StepFrames(2);
        // The game reports a room's clear more than once.
        encounter->Finish();
        arena.StepFrames(2);
        LevelExitSequence* level = roomObject->GetComponentInChildren<LevelExitSequence>(true);
        auto* levels = roomObject->GetComponentsInChildren<LevelExitSequence>(true);
        const int32_t placed = levels != nullptr ? levels->GetLength() : 0;
        const Vector3 at = level != nullptr ? level->get_transform()->get_position() - room->get_transform()->get_position()
                                            : Vector3::get_zero();
        Trace("level %d, exit room %d: map exit open %d, level exit %d at (%g, %g), begun %d, lines %d", c.m_Level,
              c.m_Marked, mapExit->get_activeSelf() && exit->get_Activated(), placed, at.x, at.z,
              level != nullptr && level->get_Phase() >= LevelExitSequence::kBegun,
              ConversationDatabase::get_Instance() != nullptr);
        NuvraEngine::Object::Destroy(roomObject);
        arena.StepFrames(1);
    }
}

TEST_F(LevelExitContentTests, AClearedExitRoomBelowTheBossLevelOpensTheLevelExitInPlaceOfItsMapExit)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &ExitRoomsClear);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The run's save (written from an earlier case of the suite) has its
    // own entries; none of the encounter's or the exit's is an error.
    std::vector<std::string> errors;
    for (const std::string& line : ScenarioLog(run))
        if (line.find("Room encounter") != std::string::npos || line.find("level exit") != std::string::npos)
            errors.push_back(line);
    EXPECT_EQ(errors, std::vector<std::string>{});
    std::vector<std::string> traced;
    for (const std::string& line : run.m_Trace)
        traced.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "level 1, exit room 1: map exit open 0, level exit 1 at (0, 7), begun 1, lines 1",
        "level 6, exit room 1: map exit open 1, level exit 0 at (0, 0), begun 0, lines 0",
        "level 1, exit room 0: map exit open 1, level exit 0 at (0, 0), begun 0, lines 0",
    };
    EXPECT_EQ(traced, expected) << ::testing::PrintToString(run.m_Log);
}
} // namespace
} // namespace Game::Testing
