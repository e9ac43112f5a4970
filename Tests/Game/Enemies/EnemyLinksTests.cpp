// What an enemy's enabling and disabling ties it to beyond the registry
// (the player's run-end event, the room that spawned it, the navigation
// graph around its body), an enemy whose set-up was skipped, and the
// enemy's self-undoing coroutines across real frames of the arena.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/PlayerEvents.h"
#include "Game/Run/Room.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/WaypathCore.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "Tests/Support/Game/RecordedAnimator.h"

#include <functional>
#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;


int32_t Handlers(PlayerCharacter* player)
{
    return player->onRunEnd == nullptr ? 0 : player->onRunEnd->GetInvocationList()->GetLength();
}

std::string Joined(const std::vector<std::string>& calls)
{
    std::string text;
    for (const std::string& call : calls)
        text += (text.empty() ? "" : ", ") + call;
    return text.empty() ? "nothing" : text;
}

void EnableAndDisable(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 1;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    GameObject* roomObject = GameObject::New(NewString("Room"));
    Room* room = roomObject->AddComponent<Room>();
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    Trace("player alone: handlers %d", Handlers(player));

    struct Case
    {
        const char* name;
        std::function<void(EnemyCharacter*)> tune;
    };
    const Case cases[] = {
        {"Grunt", {}},
        {"Boss", [](EnemyCharacter* enemy) { enemy->settings->kind = 3; }},
        {"Marked",
         [](EnemyCharacter* enemy) {
             enemy->settings->kind = 3;
             enemy->specialIndicator = true;
         }},
        {"Quiet", [](EnemyCharacter* enemy) { enemy->settings->noIndicator = true; }},
        {"Roomed", [](EnemyCharacter* enemy) { enemy->spawnedByRoom = true; }},
        // Dead before it woke: its set-up is skipped and it has no body.
        {"Unset",
         [](EnemyCharacter* enemy) {
             enemy->isDead = true;
             enemy->settings->kind = 3;
             enemy->settings->updatesGraph = true;
         }},
    };
    std::vector<EnemyCharacter*> enemies;
    for (const Case& entry : cases)
    {
        const int32_t before = EnemyCount();
        fakes.m_Ui.m_Calls.clear();
        EnemyCharacter* enemy = Spawn(entry.name, entry.tune);
        // The spawners hand every enemy they bring in to the room.
        room->TrackEnemy(enemy, true);
        enemies.push_back(enemy);
        Trace("%s on: joins %d, handlers %d, %s", entry.name, EnemyCount() - before, Handlers(player),
              Joined(fakes.m_Ui.m_Calls).c_str());
    }
    room->TrackEnemy(enemies[0], true);
    Trace("room holds %d", room->enemies->GetCount());

    // One enemy comes and goes before the run ends: its handler left with it.
    EnemyCharacter* gone = Spawn("Gone");
    gone->get_gameObject()->SetActive(false);
    Raise(player->onRunEnd);
    std::string paused;
    for (EnemyCharacter* enemy : enemies)
        paused += " " + std::to_string(enemy->behavioursPaused);
    Trace("run end: paused%s, the one gone %d", paused.c_str(), gone->behavioursPaused);

    for (EnemyCharacter* enemy : enemies)
    {
        const int32_t before = EnemyCount();
        fakes.m_Ui.m_Calls.clear();
        enemy->get_gameObject()->SetActive(false);
        Trace("%s off: leaves %d, handlers %d, %s, room holds %d", Utf8(enemy->get_gameObject()->get_name()).c_str(),
              before - EnemyCount(), Handlers(player), Joined(fakes.m_Ui.m_Calls).c_str(),
              room->enemies->GetCount());
    }

    // The player died: an enemy coming in now removes itself.
    player->isDead = true;
    fakes.m_Ui.m_Calls.clear();
    static NuvraEngine::Obj<GameObject> late;
    late = Spawn("Late")->get_gameObject();
    arena.StepFrames(1);
    Trace("late: exists %d, registered %d, handlers %d, %s", static_cast<bool>(late), EnemyCount(), Handlers(player),
          Joined(fakes.m_Ui.m_Calls).c_str());
}

TEST_F(CoreArenaTest, EnablingTiesTheEnemyToThePlayerAndTheRoomAndAnEnemyWithoutSetUpStaysOutOfTheFight)
{
    const ArenaRun run = Run(&EnableAndDisable);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 player alone: handlers 1",
        "0 Grunt on: joins 1, handlers 2, indicator 0 on Grunt",
        "0 Boss on: joins 1, handlers 3, indicator 10 on Boss",
        "0 Marked on: joins 1, handlers 4, indicator 14 on Marked",
        "0 Quiet on: joins 1, handlers 5, nothing",
        "0 Roomed on: joins 1, handlers 6, indicator 0 on Roomed",
        "0 Unset on: joins 0, handlers 7, nothing",
        "0 room holds 6",
        "0 run end: paused 1 1 1 1 1 1, the one gone 0",
        // Each leaves with the kind it came with; only the room's own
        // enemy leaves the room.
        "0 Grunt off: leaves 1, handlers 6, indicator 0 off Grunt, room holds 6",
        "0 Boss off: leaves 1, handlers 5, indicator 10 off Boss, room holds 6",
        "0 Marked off: leaves 1, handlers 4, indicator 14 off Marked, room holds 6",
        "0 Quiet off: leaves 1, handlers 3, nothing, room holds 6",
        "0 Roomed off: leaves 1, handlers 2, indicator 0 off Roomed, room holds 5",
        "0 Unset off: leaves 0, handlers 1, nothing, room holds 5",
        "1 late: exists 0, registered 0, handlers 1, nothing",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // One error for the enemy without a body, naming it; nothing else.
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("Unset"), std::string::npos) << log[0];
}

// Ground on layer 8 and crates on layer 9 under one 10 x 10 graph.
constexpr int32_t kGroundLayer = 8;
constexpr int32_t kCrateLayer = 9;

GameObject* Box(const char* name, int32_t layer, Vector3 position, Vector3 size)
{
    GameObject* object = GameObject::New(NewString(name));
    object->set_layer(layer);
    object->get_transform()->set_position(position);
    object->AddComponent<NuvraEngine::BoxCollider>()->set_size(size);
    return object;
}

Waypath::WaypathCore* MakePathfinder()
{
    GameObject* object = GameObject::New(NewString("Pathfinder"));
    object->SetActive(false);
    Waypath::WaypathCore* core = object->AddComponent<Waypath::WaypathCore>();
    Waypath::GridGraph* graph = Waypath::GridGraph::New();
    graph->width = 10;
    graph->depth = 10;
    graph->nodeSize = 1.0f;
    graph->walkableMask = 1 << kGroundLayer;
    graph->obstacleMask = 1 << kCrateLayer;
    core->graphs = Nuvra::Vorpex::NewArray<Waypath::GridGraph*>(1);
    (*core->graphs)[0] = graph;
    core->pathThreads = 0;
    return core;
}

bool Walkable(float x, float z)
{
    Waypath::NearestNodeConstraint* any = Waypath::NearestNodeConstraint::New();
    any->constrainWalkability = false;
    const Waypath::NNInfo info = Waypath::WaypathCore::active->GetNearest(Vector3(x, 0.0f, z), any);
    return info.node != nullptr && info.node->walkable;
}

void GraphUpdates(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    Box("Ground", kGroundLayer, Vector3(0.0f, -0.5f, 0.0f), Vector3(12.0f, 1.0f, 12.0f));
    static NuvraEngine::Obj<Waypath::WaypathCore> core;
    core = MakePathfinder();
    arena.StepFrames(1);
    // Scanned on the bare ground; crates come after, at (2, 2) and (-3, -3).
    core->get_gameObject()->SetActive(true);
    static NuvraEngine::Obj<GameObject> near;
    near = Box("Crate", kCrateLayer, Vector3(2.5f, 0.5f, 2.5f), Vector3(1.0f, 1.0f, 1.0f));
    Box("Far crate", kCrateLayer, Vector3(-2.5f, 0.5f, -2.5f), Vector3(1.0f, 1.0f, 1.0f));
    arena.StepFrames(1);
    const auto state = [](const char* when) {
        Trace("%s: near %d, far %d", when, Walkable(2.5f, 2.5f), Walkable(-2.5f, -2.5f));
    };
    state("crates placed");

    const auto updating = [](Vector3 position, bool updates) {
        return [position, updates](EnemyCharacter* enemy) {
            enemy->get_transform()->set_position(position);
            enemy->settings->updatesGraph = updates;
            enemy->settings->graphBoundsSize = Vector3(1.5f, 2.0f, 1.5f);
        };
    };
    // Standing at the far crate without the switch: nothing is queued.
    Spawn("Idle", updating(Vector3(-2.5f, 0.0f, -2.5f), false));
    // There too, with the switch, dead before it woke: no set-up, no body to
    // update around.
    Spawn("Unset", [&updating](EnemyCharacter* enemy) {
        updating(Vector3(-2.5f, 0.0f, -2.5f), true)(enemy);
        enemy->isDead = true;
    });
    static NuvraEngine::Obj<EnemyCharacter> mover;
    mover = Spawn("Mover", updating(Vector3(2.5f, 0.0f, 2.5f), true));
    arena.StepFrames(30);
    state("half a second after enabling");
    arena.StepFrames(35);
    state("a second after enabling");

    // Disabling queues the box again: the crate taken away in the meantime
    // is gone from the graph a second later.
    NuvraEngine::Object::Destroy(near.Get());
    mover->get_gameObject()->SetActive(false);
    arena.StepFrames(65);
    state("a second after disabling");

    // Without an active core nothing is queued: the crate put back under the
    // enemy stays off the graph once the core is back.
    Box("Crate again", kCrateLayer, Vector3(2.5f, 0.5f, 2.5f), Vector3(1.0f, 1.0f, 1.0f));
    core->set_enabled(false);
    mover->get_gameObject()->SetActive(true);
    core->set_enabled(true);
    arena.StepFrames(65);
    state("enabled while the core was off");
}

TEST_F(CoreArenaTest, AGraphUpdatingEnemyQueuesTheBoxAboveItsBodyAtEnableAndDisableOnlyWithAnActiveCore)
{
    const ArenaRun run = Run(&GraphUpdates);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 crates placed: near 1, far 1",
        "32 half a second after enabling: near 1, far 1",
        "67 a second after enabling: near 0, far 1",
        "132 a second after disabling: near 1, far 1",
        "197 enabled while the core was off: near 1, far 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("Unset"), std::string::npos) << log[0];
}

void Coroutines(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    static RecordedAnimator* recorded = nullptr;
    recorded = new RecordedAnimator({"Run", "Attack", "Incapacitated"});
    const auto calls = [] {
        const std::string text = Joined(recorded->Calls());
        recorded->Clear();
        return text;
    };

    const auto animated = [](EnemyCharacter* enemy) {
        GameObject* model = GameObject::New(NewString("Model"));
        model->get_transform()->set_parent(enemy->get_transform());
        model->AddComponent<NuvraEngine::Animator>();
    };
    static NuvraEngine::Obj<EnemyCharacter> enemy;
    enemy = Spawn("Raiser", animated);
    enemy->animatorBoolNames->Clear();
    for (const char* name : {"Run", "Attack", "Incapacitated"})
        enemy->animatorBoolNames->Add(NewString(name));
    recorded->Clear();
    enemy->StartCoroutine(enemy->RaiseAnimatorBool(NewString("Attack")));
    Trace("raise, at once: %s", calls().c_str());
    arena.StepFrames(1);
    Trace("raise, at the frame's end: %s", calls().c_str());
    // Started by name, as an animation event would; the animator gone
    // before the frame ends: the raise stops there.
    enemy->StartCoroutine(NewString("RaiseAnimatorBool"), NewString("Run"));
    Trace("raise by name, at once: %s", calls().c_str());
    NuvraEngine::Object::Destroy(enemy->animator->get_gameObject());
    arena.StepFrames(1);
    Trace("raise, animator gone: %s", calls().c_str());

    // Hidden for half a second; a second hide meanwhile keeps the first end.
    enemy->HideFor(0.5f);
    arena.StepFrames(15);
    enemy->HideFor(2.0f);
    arena.StepFrames(14);
    Trace("hidden after 29 frames %d", enemy->hidden);
    arena.StepFrames(2);
    Trace("hidden after 31 frames %d", enemy->hidden);

    // A timed pause ends by itself; a pause of 0 holds until resumed.
    enemy->PauseBehaviours(0.25f);
    arena.StepFrames(14);
    Trace("paused after 14 frames %d", enemy->behavioursPaused);
    arena.StepFrames(2);
    Trace("paused after 16 frames %d", enemy->behavioursPaused);
    enemy->PauseBehaviours(0.0f);
    arena.StepFrames(120);
    Trace("paused with 0 after 2 s %d", enemy->behavioursPaused);
    enemy->ResumeBehaviours();
    Trace("resumed %d", enemy->behavioursPaused);
    delete recorded;
    recorded = nullptr;
}

TEST_F(CoreArenaTest, TheEnemysCoroutinesRaiseOneBoolAtTheFramesEndAndEndTheHiddenTimeAndThePauseOnTime)
{
    const ArenaRun run = Run(&Coroutines);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 raise, at once: set Run 0, set Attack 0, set Incapacitated 0",
        "1 raise, at the frame's end: set Attack 1",
        "1 raise by name, at once: set Run 0, set Attack 0, set Incapacitated 0",
        "2 raise, animator gone: nothing",
        "31 hidden after 29 frames 1",
        "33 hidden after 31 frames 0",
        "47 paused after 14 frames 1",
        "49 paused after 16 frames 0",
        "169 paused with 0 after 2 s 1",
        "169 resumed 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
