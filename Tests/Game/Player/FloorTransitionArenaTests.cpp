// The player's floor transitions in the running arena: the drop onto a new
// floor (its ground from the floor layer or height 0, its fall ended by
// the ground or after 2 s of unscaled time, the hooks after it), the
// run-end exit with its game over and its early ends at level 0, the level
// exit's pause and the two teleport-outs.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/PoolFixtures.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/PlayerEvents.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Room.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>
#include <vector>

namespace Game::Testing
{
// "<label> floor start" when told, whatever its state (the hook's own test
// of activity is the upgrade's); "floor arrived event" from the player's event.
class FloorStartRecorder : public UpgradeEffect
{
    VORPEX_CLASS(FloorStartRecorder, UpgradeEffect)
public:
    void OnFloorStart(PlayerCharacter*) override { Trace("%s floor start", Utf8(label).c_str()); }
    static void RecordArrived() { Trace("floor arrived event"); }

    System::String* label;
};

// Stands in for the flow controller's game over, reached by name.
class GameOverRecorder : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GameOverRecorder, NuvraEngine::ScriptBehaviour)
public:
    void BeginGameOver();
};

// A character whose own floor-start step is traced.
class FloorCharacter : public PlayerCharacter
{
    VORPEX_CLASS(FloorCharacter, PlayerCharacter)
public:
    void OnFloorStart() override { Trace("character floor start"); }
};

namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

void RegisterFloorScripts()
{
    RegisterArenaScripts();
    FloorStartRecorder::VorpexClass();
    GameOverRecorder::VorpexClass();
    FloorCharacter::VorpexClass();
}

// The floors lie far from the arena's own ground.
constexpr float kFloorX = 300.0f;

struct FloorWorld
{
    PlayerCharacter* m_Player = nullptr;
    LeapUpgrade* m_Leap = nullptr;
    RoomData* m_Room = nullptr;
};

FloorStartRecorder* Recorder(const char* label, int32_t state)
{
    auto* upgrade = Nuvra::Vorpex::New<FloorStartRecorder>();
    upgrade->label = NewString(label);
    upgrade->set_State(state);
    return upgrade;
}

// A player of the traced class, a floor-layer box whose top is at height 1
// around kFloorX, the leap's fall values (not owned), the four floor-start
// upgrades, a current room and the game-over stand-in on the flow
// controller's object.
FloorWorld MakeFloorWorld(FakeServices& fakes)
{
    fakes.m_Progression.m_CharactersToSpawn = 1;
    fakes.m_Progression.m_AddCharacter = [](GameObject* body, int32_t) -> PlayerCharacter* {
        return body->AddComponent<FloorCharacter>();
    };
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    GameFlowController::get_Instance()->get_gameObject()->AddComponent<GameOverRecorder>();

    GameObject* floor = GameObject::New(NewString("Floor"));
    floor->get_transform()->set_position(Vector3(kFloorX, 0.5f, 0.0f));
    floor->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(10.0f, 1.0f, 10.0f));
    floor->set_layer(GameUtil::get_Layer7());
    // Another layer's collider above the floor is no ground.
    GameObject* roof = GameObject::New(NewString("Roof"));
    roof->get_transform()->set_position(Vector3(kFloorX, 3.0f, 0.0f));
    roof->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(10.0f, 0.2f, 10.0f));
    roof->set_layer(GameUtil::get_Layer9());

    GameObject* upgrades = GameObject::New(NewString("Upgrades"));
    UpgradeManager* manager = upgrades->AddComponent<UpgradeManager>();
    manager->kind2Upgrades = Nuvra::Vorpex::New<Kind2UpgradeCollection>();
    manager->kind3Upgrades = Nuvra::Vorpex::New<Kind3UpgradeCollection>();
    manager->kind4Upgrades = Nuvra::Vorpex::New<Kind4UpgradeCollection>();
    LeapUpgrade* leap = manager->kind2Upgrades->leap = Nuvra::Vorpex::New<LeapUpgrade>();
    leap->leapHeight = 6.0f;
    manager->kind3Upgrades->floorStartA = Recorder("kind 3 first", 3);
    manager->kind3Upgrades->floorStartB = Recorder("kind 3 second", 1);
    manager->kind4Upgrades->floorStartA = Recorder("kind 4 first", 1);
    manager->kind4Upgrades->floorStartB = Recorder("kind 4 second", 3);

    Room* room = GameObject::New(NewString("Room"))->AddComponent<Room>();
    room->data = Nuvra::Vorpex::New<RoomData>();
    EntityRegistry::get_Instance()->set_CurrentRoom(room);

    FloorWorld world;
    world.m_Player = EntityRegistry::get_Instance()->GetPlayer();
    world.m_Leap = leap;
    world.m_Room = room->data;
    auto* arrived = static_cast<PlayerEvent*>(Nuvra::Vorpex::NewDelegate(
        PlayerEvent::VorpexClass(), nullptr,
        FloorStartRecorder::VorpexClass()->FindMethod("RecordArrived", 0, Nuvra::Vorpex::kFindMethodStaticOnly)));
    world.m_Player->add_onFloorArrived(arrived);
    return world;
}

void EnterState(int32_t kind)
{
    GameState* state = Nuvra::Vorpex::New<StartupState>();
    state->kind = kind;
    GameFlowController::get_Instance()->SetState(state);
}

std::string Calls(const std::vector<std::string>& calls, size_t from)
{
    std::string text;
    for (size_t index = from; index < calls.size(); ++index)
        text += (text.empty() ? "" : ", ") + calls[index];
    return text.empty() ? "none" : text;
}

void Arrivals(GameArena& arena)
{
    FakeServices fakes;
    FloorWorld world = MakeFloorWorld(fakes);
    PlayerCharacter* player = world.m_Player;
    NuvraEngine::Transform* body = player->get_BodyTransform();
    arena.StepFrames(2);

    // Outside a floor state of kind 2 the arrival does nothing.
    EnterState(1);
    body->set_position(Vector3(kFloorX, 1.1f, 0.0f));
    player->StartFloorArrival();
    arena.StepFrames(3);
    Trace("kind 1: controls %d, height %.2f", PlayerCharacter::get_ControlEnabled(), body->get_position().y);

    struct Row
    {
        const char* m_What;
        float m_X;
        float m_FallSpeed;
        int32_t m_GameMode;
        int32_t m_RoomKind;
    };
    const Row rows[] = {
        {"over the floor", kFloorX, -30.0f, 0, 9},
        {"over no floor", kFloorX + 50.0f, -30.0f, 2, 9},
        {"speed 0", kFloorX, 0.0f, 2, 1},
        {"speed +5", kFloorX, 5.0f, 0, 0},
    };
    EnterState(2);
    for (const Row& row : rows)
    {
        world.m_Leap->fallSpeed = row.m_FallSpeed;
        GameFlowController::get_Instance()->set_GameMode(row.m_GameMode);
        world.m_Room->Category = row.m_RoomKind;
        body->set_position(Vector3(row.m_X, 1.1f, 0.0f));
        const size_t ui = fakes.m_Ui.m_Calls.size();
        fakes.m_Ui.m_Busy = true;
        Trace("%s", row.m_What);
        player->StartFloorArrival();
        // The first frame plays the whoosh; the next one lifts the body.
        arena.StepFrames(2);
        Trace("after two frames at %.2f, controls %d, dash blocked %d", body->get_position().y,
              PlayerCharacter::get_ControlEnabled(), player->dashInputBlocked);
        const float started = NuvraEngine::Time::get_unscaledTime();
        int frames = 0;
        while (!PlayerCharacter::get_ControlEnabled() && frames < 400)
        {
            arena.StepFrames(1);
            ++frames;
        }
        Trace("landed after %.2f s at %.2f, dash blocked %d; ui: %s",
              NuvraEngine::Time::get_unscaledTime() - started, body->get_position().y, player->dashInputBlocked,
              Calls(fakes.m_Ui.m_Calls, ui).c_str());
    }
}

TEST_F(CoreArenaTest, FloorArrivalDropsOntoTheFloorLayerOrHeightZeroAndEndsAStuckFallAfterTwoSeconds)
{
    const ArenaRun run = Run(&Arrivals, &RegisterFloorScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The ground is the floor layer's top at 1 (the roof on another layer
    // is passed through) or 0 without a floor; the body starts leapHeight 6
    // above it. At -30 per second the fall takes 0.2 s; at 0 or upward it
    // ends after 2 s of unscaled time and snaps down. The character's own
    // hook, two kind-4 then two kind-3 upgrades, then the event; the game
    // UI hears of it only in game mode 2 in a room of kind 9.
    const std::vector<std::string> expected = {
        "5 kind 1: controls 1, height 1.10",
        "5 over the floor",
        "7 after two frames at 6.01, controls 0, dash blocked 1",
        "18 character floor start",
        "18 kind 4 first floor start",
        "18 kind 4 second floor start",
        "18 kind 3 first floor start",
        "18 kind 3 second floor start",
        "18 floor arrived event",
        "19 landed after 0.20 s at 1.00, dash blocked 0; ui: busy 0, show hud 0, hud counters",
        "19 over no floor",
        "21 after two frames at 5.01, controls 0, dash blocked 1",
        "32 character floor start",
        "32 kind 4 first floor start",
        "32 kind 4 second floor start",
        "32 kind 3 first floor start",
        "32 kind 3 second floor start",
        "32 floor arrived event",
        "33 landed after 0.20 s at 0.00, dash blocked 0; ui: busy 0, show hud 0, hud counters, floor arrived",
        "33 speed 0",
        "35 after two frames at 7.00, controls 0, dash blocked 1",
        "154 character floor start",
        "154 kind 4 first floor start",
        "154 kind 4 second floor start",
        "154 kind 3 first floor start",
        "154 kind 3 second floor start",
        "154 floor arrived event",
        "155 landed after 2.00 s at 1.00, dash blocked 0; ui: busy 0, show hud 0, hud counters",
        "155 speed +5",
        "157 after two frames at 7.16, controls 0, dash blocked 1",
        "276 character floor start",
        "276 kind 4 first floor start",
        "276 kind 4 second floor start",
        "276 kind 3 first floor start",
        "276 kind 3 second floor start",
        "276 floor arrived event",
        "277 landed after 2.00 s at 1.00, dash blocked 0; ui: busy 0, show hud 0, hud counters",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>());
}

// What the fakes heard since the last look, traced in the order UI,
// progression, run, sounds (the game over and a watched routine's end go
// with the UI's calls, so their order against those is kept).
class Heard
{
public:
    explicit Heard(FakeServices& fakes)
        : m_Lists{&fakes.m_Ui.m_Calls, &fakes.m_Progression.m_Calls, &fakes.m_Run.m_Calls,
                  &fakes.m_Presentation.m_Calls}
    {
        s_Timeline = &fakes.m_Ui.m_Calls;
        Skip();
    }
    ~Heard() { s_Timeline = nullptr; }

    void Skip()
    {
        for (int index = 0; index < kLists; ++index)
            m_Seen[index] = m_Lists[index]->size();
    }
    void Flush()
    {
        for (int index = 0; index < kLists; ++index)
            for (; m_Seen[index] < m_Lists[index]->size(); ++m_Seen[index])
                Trace("%s", (*m_Lists[index])[m_Seen[index]].c_str());
    }
    void Step(GameArena& arena, int frames)
    {
        Flush();
        for (int frame = 0; frame < frames; ++frame)
        {
            arena.StepFrames(1);
            Flush();
        }
    }

    static void Note(const char* what)
    {
        if (s_Timeline != nullptr)
            s_Timeline->push_back(what);
    }

private:
    static constexpr int kLists = 4;
    std::vector<std::string>* m_Lists[kLists];
    size_t m_Seen[kLists] = {};
    inline static std::vector<std::string>* s_Timeline = nullptr;
};

Nuvra::Vorpex::ManagedEnumerator NoteEnd(NuvraEngine::Coroutine* routine, const char* what)
{
    co_yield routine;
    Heard::Note(what);
}

} // namespace

void GameOverRecorder::BeginGameOver()
{
    Heard::Note("game over");
}

namespace
{
void RunEnds(GameArena& arena)
{
    FakeServices fakes;
    // The controller's own game over runs too; its ending has an entry.
    MakeItemPool({{0, "ending0", 1}});
    FloorWorld world = MakeFloorWorld(fakes);
    PlayerCharacter* player = world.m_Player;
    arena.StepFrames(2);
    GameFlowController::set_CurrentLevel(2);
    Heard heard(fakes);

    Trace("immediate exit on level 2");
    player->EndRunExit(1);
    heard.Step(arena, 70);
    Trace("exit after the arrival delay of 0.5 s");
    player->floorArrivalDelay = 0.5f;
    player->EndRunExit(0);
    heard.Step(arena, 100);
    Trace("level 0 from the start");
    GameFlowController::set_CurrentLevel(0);
    player->EndRunExit(1);
    heard.Step(arena, 90);
    Trace("level 0 during the teleport");
    GameFlowController::set_CurrentLevel(2);
    player->EndRunExit(1);
    heard.Step(arena, 30);
    GameFlowController::set_CurrentLevel(0);
    heard.Step(arena, 60);
}

TEST_F(CoreArenaTest, EndRunExitTeleportsOutIntoTheGameOverButStopsWithPausingRefusedAtLevelZero)
{
    const ArenaRun run = Run(&RunEnds, &RegisterFloorScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Pausing is refused at once; the teleport sound, a second, the flash
    // (the player's state to the achievements), then pausing allowed and the
    // game over. At level 0, from the start or once the teleport has begun,
    // the exit stops there: no game over, and pausing stays refused.
    const std::vector<std::string> expected = {
        "2 immediate exit on level 2",
        "2 pause refused",
        "2 sound teleportOut",
        "63 pause allowed",
        // The controller's game over: the drawer closes, pausing allowed.
        "63 drawer closing",
        "63 pause allowed",
        "63 game over",
        "63 player state off",
        "72 exit after the arrival delay of 0.5 s",
        "72 pause refused",
        "103 sound teleportOut",
        "164 pause allowed",
        "164 drawer closing",
        "164 pause allowed",
        "164 game over",
        "164 player state off",
        "172 level 0 from the start",
        "172 pause refused",
        "262 level 0 during the teleport",
        "262 pause refused",
        "262 sound teleportOut",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>());
}

void Exits(GameArena& arena)
{
    FakeServices fakes;
    FloorWorld world = MakeFloorWorld(fakes);
    PlayerCharacter* player = world.m_Player;
    GameFlowController* flow = GameFlowController::get_Instance();
    arena.StepFrames(2);
    GameFlowController::set_CurrentLevel(2);
    GameFlowController::set_StageIndex(1);
    Heard heard(fakes);

    Trace("level exit after 0.5 s");
    player->levelExitDelay = 0.5f;
    player->ExitLevel();
    heard.Step(arena, 40);

    for (int pass = 0; pass < 2; ++pass)
    {
        Trace("floor exit from stage %d of level 2", GameFlowController::get_StageIndex());
        player->SetControlsLocked(true, true);
        player->PushActionRequest(4);
        heard.Skip();
        flow->StartCoroutine(NoteEnd(flow->StartCoroutine(player->PlayFloorExit()), "floor exit ended"));
        heard.Step(arena, 90);
        Trace("stage %d, controls locked %d", GameFlowController::get_StageIndex(), player->get_ControlsLocked());
    }

    Trace("teleport out");
    flow->StartCoroutine(NoteEnd(flow->StartCoroutine(player->PlayTeleportOut()), "teleport out ended"));
    heard.Step(arena, 100);
}

TEST_F(CoreArenaTest, LevelExitPausesThenStartsTheFloorAndTheFloorExitAdvancesTheStageUpToTheLevel)
{
    const ArenaRun run = Run(&Exits, &RegisterFloorScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The level exit hands the player's state over, redraws the slot table,
    // holds the UI busy and starts the floor with both options 0.5 s later.
    // The floor exit: a second after the sound the flash, 0.33 s later the
    // drawer, pausing, the floor banner, the floor with both options clear
    // and its loading screen; the stage index follows the level only while
    // below it. The teleport-out ends half a second after its flash.
    const std::vector<std::string> expected = {
        "2 level exit after 0.5 s",
        "2 busy 1",
        "2 player state off",
        "2 slot display",
        "33 floor routine 1 1",
        "42 floor exit from stage 1 of level 2",
        "42 pause refused",
        "42 sound teleportOut",
        "103 player state off",
        "123 drawer closing",
        "123 pause allowed",
        "123 floor banner",
        "123 floor exit ended",
        "123 floor routine 0 0",
        "123 loading screen 1",
        "132 stage 2, controls locked 0",
        "132 floor exit from stage 2 of level 2",
        "132 pause refused",
        "132 sound teleportOut",
        "193 player state off",
        "213 drawer closing",
        "213 pause allowed",
        "213 floor banner",
        "213 floor exit ended",
        "213 floor routine 0 0",
        "213 loading screen 1",
        "222 stage 2, controls locked 0",
        "222 teleport out",
        "222 sound teleportOut",
        "283 player state off",
        "314 teleport out ended",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>());
}
} // namespace
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::FloorStartRecorder, "Game", "FloorStartRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_METHOD_EX("RecordArrived", &Self::RecordArrived, kMethodPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::GameOverRecorder, "Game", "FloorGameOverRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(BeginGameOver)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::FloorCharacter, "Game", "FloorCharacter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
