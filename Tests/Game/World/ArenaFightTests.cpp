// The arena spawner's spawn procedure and the arena core, on the summoner
// arena prefab. The spawner's machine holds one scripted state that calls
// the spawner's operations when the scenario asks, so the spawn limit,
// the floor spots, the marker's wait, the minion list and the core's
// reactions, death and reward are seen without the phase logic; the last
// scenario runs the nine real states until a hit through the game's hit
// message breaks the core and the end panel is asked for.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/World/ArenaMinions.h"
#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Core/GameNames.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Boss/ArenaParts.h"
#include "Game/World/Boss/ArenaSpawner.h"
#include "Game/World/StateMachine/AiState.h"
#include "Game/World/StateMachine/AiStateMachine.h"

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
// The scripted stand-in of the phase states: each frame it runs the
// action the scenario left for it, on the spawner.
class ScriptedArenaState : public AiState
{
    VORPEX_CLASS(ScriptedArenaState, AiState)
public:
    using Action = void (*)(ArenaSpawner* spawner);
    void CheckTransitions(NuvraEngine::GameObject*, NuvraEngine::GameObject*) override {}
    void Tick(NuvraEngine::GameObject*, NuvraEngine::GameObject*) override
    {
        if (s_Next == nullptr)
            return;
        const Action action = s_Next;
        s_Next = nullptr;
        action(owner);
    }

    ArenaSpawner* owner;
    inline static Action s_Next = nullptr;
};

// Hears the fight's log lines and the tracker's progress events.
class ArenaFightRecorder : public System::Object
{
    VORPEX_CLASS(ArenaFightRecorder, System::Object)
public:
    static void Heard(System::String* message, System::String*, NuvraEngine::LogType type)
    {
        const std::string text = Utf8(message);
        if (type == NuvraEngine::LogType::Error || type == NuvraEngine::LogType::Exception)
            Trace("error: %s", text.c_str());
        else if (text.rfind("The summoner", 0) == 0 || text.rfind("The arena", 0) == 0)
            Trace("%s: %s", type == NuvraEngine::LogType::Warning ? "warning" : "log", text.c_str());
    }
    static void EventRaised(int32_t eventId) { Trace("progress event %d", eventId); }
};

namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

struct Arena
{
    ArenaSpawner* m_Spawner;
    ArenaCore* m_Core;
    GameObject* m_Root;
    GameObject* m_Minion;
    GameObject* m_Player;
};
Arena s_Arena;

void RegisterRecorder()
{
    RegisterArenaScripts();
    ScriptedArenaState::VorpexClass();
    ArenaFightRecorder::VorpexClass();
}

void Listen()
{
    NuvraEngine::Application::add_logMessageReceived(static_cast<NuvraEngine::Application::LogCallback*>(
        Nuvra::Vorpex::NewDelegate(NuvraEngine::Application::LogCallback::VorpexClass(), nullptr,
                                   ArenaFightRecorder::VorpexClass()->FindMethod("Heard", 3, 0))));
}

// The tracker with the core statistic kept for the lifetime, its events heard.
void MakeTracker()
{
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    tracker->definitions->Add(Definition(Names::kStatCoresDestroyed, kLifetime));
    tracker->Load();
    tracker->add_EventRaised(static_cast<ProgressEvent*>(Nuvra::Vorpex::NewDelegate(
        ProgressEvent::VorpexClass(), nullptr, ArenaFightRecorder::VorpexClass()->FindMethod("EventRaised", 1, 0))));
}

// The arena placed: with scripted set, without its intro's first wave or
// its start delay.
Arena Place(bool scripted)
{
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    Listen();
    MakeTracker();
    NuvraEngine::Random::set_seed(5);
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("Boss/SummonerArena"));
    GameObject* root = NuvraEngine::Object::Instantiate(prefab);
    ArenaSpawner* spawner = root->GetComponentInChildren<ArenaSpawner>();
    GameObject* minion = spawner->introSettings->firstWave->prefab;
    if (scripted)
    {
        spawner->introSettings->firstWave = nullptr;
        spawner->startDelay = 0.0f;
    }
    s_Arena = {spawner, spawner->core->GetComponent<ArenaCore>(), root, minion, nullptr};
    return s_Arena;
}

// The arena started, then the scripted state put in its machine (scripted)
// or the nine real states left, and a plain object standing for the
// player at the given point (none: no player).
void Start(GameArena& arena, bool scripted, const Vector3* playerAt = nullptr)
{
    Place(scripted);
    arena.StepFrames(1);
    if (playerAt != nullptr)
    {
        s_Arena.m_Player = GameObject::New(NewString("Stand-in Player"));
        s_Arena.m_Player->get_transform()->set_position(*playerAt);
        s_Arena.m_Spawner->set_Player(s_Arena.m_Player);
    }
    if (!scripted)
        return;
    AiStateMachine* machine = AiStateMachine::New();
    ScriptedArenaState* state = Nuvra::Vorpex::New<ScriptedArenaState>();
    state->owner = s_Arena.m_Spawner;
    state->stateId = static_cast<int32_t>(AiStateId::BossIntro);
    machine->AddState(state);
    s_Arena.m_Spawner->machine = machine;
}

// The action runs in the scripted state's next tick.
void Do(GameArena& arena, ScriptedArenaState::Action action)
{
    ScriptedArenaState::s_Next = action;
    arena.StepFrames(1);
}

int32_t LiveEnemies() { return EntityRegistry::get_Instance()->GetEnemies()->GetCount(); }

GameObject* RegisteredMinion()
{
    GameObject* minion = NuvraEngine::Object::Instantiate(s_Arena.m_Minion);
    minion->GetComponent<EnemyCharacter>()->SetRegistered(true);
    return minion;
}

int32_t Markers()
{
    int32_t count = 0;
    NuvraEngine::Transform* root = s_Arena.m_Root->get_transform();
    for (int32_t i = 0; i < root->get_childCount(); ++i)
        count += Utf8(root->GetChild(i)->get_gameObject()->get_name()) == "Spawn Marker(Clone)" ? 1 : 0;
    return count;
}

ArenaSpawnGroup* Group(int32_t min, int32_t max)
{
    ArenaSpawnGroup* group = Nuvra::Vorpex::New<ArenaSpawnGroup>();
    group->prefab = s_Arena.m_Minion;
    group->minCount = min;
    group->maxCount = max;
    return group;
}

// --- The spawn limit, the group's count, the empty list ------------------------------

void SpawnCounts(GameArena& arena)
{
    FakeServices fakes;
    Start(arena, true);
    for (int i = 0; i < 3; ++i)
        RegisteredMinion();
    s_Arena.m_Spawner->maxAlive = 4;
    // Three live enemies and a limit of 4: the wave of 3 is counted once,
    // before any of it exists, so all three come.
    Do(arena, [](ArenaSpawner* spawner) { spawner->SpawnWave(Group(3, 3)); });
    Trace("asked for 3 with 3 alive: %d markers, %d alive", Markers(), LiveEnemies());
    arena.StepFrames(95);
    Trace("1.5 s later: %d markers, %d alive", Markers(), LiveEnemies());
    // At the limit the next wave starts nothing.
    Do(arena, [](ArenaSpawner* spawner) { spawner->SpawnWave(Group(2, 2)); });
    Trace("asked for 2 with 6 alive: %d markers", Markers());
    Do(arena, [](ArenaSpawner* spawner) { spawner->SpawnFromList(Nuvra::Vorpex::New<WaveList>()); });
    Trace("empty list: %d markers", Markers());
    // Both ends of a group's count are drawn, nothing outside them.
    int32_t counts[4] = {};
    for (int i = 0; i < 400; ++i)
        ++counts[std::min(3, ArenaSpawner::RandomInclusive(1, 2))];
    Trace("draws of 1 to 2: 0 x%d, 1 %s, 2 %s, 3 or more x%d", counts[0], counts[1] > 0 ? "drawn" : "never",
          counts[2] > 0 ? "drawn" : "never", counts[3]);
}

TEST_F(CoreArenaTest, AWaveCountsTheLimitOnceAndDrawsItsCountInclusively)
{
    const ArenaRun run = Run(&SpawnCounts, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 asked for 3 with 3 alive: 3 markers, 3 alive",
        "97 1.5 s later: 0 markers, 6 alive",
        "98 asked for 2 with 6 alive: 0 markers",
        "98 log: The summoner's wave list is empty; no minions come.",
        "99 empty list: 0 markers",
        "99 draws of 1 to 2: 0 x0, 1 drawn, 2 drawn, 3 or more x0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Floor spots, the player's clearance and the fallback ------------------------------

GameObject* Floor() { return ChildNamed(s_Arena.m_Root, "Arena Floor")->get_gameObject(); }

void TracePoint(const char* what)
{
    const Vector3 point = s_Arena.m_Spawner->FindSpawnPoint();
    Trace("%s: (%.1f, %.1f, %.1f)", what, point.x, point.y, point.z);
}

void SpawnPoints(GameArena& arena)
{
    FakeServices fakes;
    // The arena's centre is (400, 0, 0), its floor 16 x 16 on a 20 x 20 arena.
    const Vector3 player(401.0f, 0.0f, 0.0f);
    Start(arena, true, &player);
    int32_t onFloor = 0;
    int32_t clear = 0;
    for (int i = 0; i < 200; ++i)
    {
        const Vector3 point = s_Arena.m_Spawner->FindSpawnPoint();
        onFloor += std::fabs(point.x - 400.0f) <= 8.0f && std::fabs(point.z) <= 8.0f && point.y == 0.0f ? 1 : 0;
        clear += (point - player).get_sqrMagnitude() > 4.5f * 4.5f ? 1 : 0;
    }
    Trace("200 spots: %d on the floor, %d beyond 4.5 of the player", onFloor, clear);
    // A 6 x 6 floor lies within 4.5 of the player: every floor candidate is
    // refused, the fallback takes the floor 3 units toward the centre.
    Floor()->get_transform()->set_localScale(Vector3(6.0f, 0.2f, 6.0f));
    arena.StepFrames(1);
    TracePoint("small floor");
    // No floor at all: the fallback ends 8 units from the player's body.
    Floor()->SetActive(false);
    arena.StepFrames(1);
    TracePoint("no floor");
    // Without its arena the spawner draws around its own place.
    s_Arena.m_Spawner->arena = nullptr;
    Floor()->SetActive(true);
    Floor()->get_transform()->set_localScale(Vector3(16.0f, 0.2f, 16.0f));
    s_Arena.m_Player->get_transform()->set_position(Vector3(390.0f, 0.0f, 0.0f));
    arena.StepFrames(1);
    TracePoint("no arena");
    TracePoint("no arena again");
}

TEST_F(CoreArenaTest, SpawnSpotsLieOnTheFloorAwayFromThePlayerOrFallBackNearHim)
{
    const ArenaRun run = Run(&SpawnPoints, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 200 spots: 200 on the floor, 200 beyond 4.5 of the player",
        "2 log: The summoner's arena has no free floor spot; a minion comes near the player.",
        "2 small floor: (398.0, 0.0, 0.0)",
        "3 log: The summoner's arena has no free floor spot; a minion comes near the player.",
        "3 log: The summoner's minion comes at the fallback's farthest point.",
        "3 no floor: (393.0, 0.0, 0.0)",
        "4 warning: The summoner's arena is unset; the spawner's own place stands for it.",
        "4 no arena: (399.7, 0.0, 0.1)",
        "4 no arena again: (399.9, 0.0, 0.4)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- The marker's wait, the minion list --------------------------------------------------

void MarkerAndList(GameArena& arena)
{
    FakeServices fakes;
    Start(arena, true);
    s_Arena.m_Spawner->maxAlive = 10;
    Do(arena, [](ArenaSpawner* spawner) { spawner->SpawnOne(s_Arena.m_Minion); });
    Trace("marker shown: %d, alive %d", Markers(), LiveEnemies());
    arena.StepFrames(45);
    // The core dies while the marker shows: no minion comes there.
    s_Arena.m_Core->isDead = true;
    arena.StepFrames(60);
    Trace("after the marker: %d markers, alive %d, spawned %d", Markers(), LiveEnemies(),
          s_Arena.m_Spawner->get_Minions()->GetCount());
    s_Arena.m_Core->isDead = false;

    // A destroyed first entry and a living second: the first is pruned.
    ArenaSpawner::ObjectList* list = s_Arena.m_Spawner->get_Minions();
    GameObject* gone = RegisteredMinion();
    list->Add(gone);
    list->Add(RegisteredMinion());
    gone->GetComponent<EnemyCharacter>()->SetRegistered(false);
    NuvraEngine::Object::Destroy(gone);
    arena.StepFrames(1);
    const bool living = s_Arena.m_Spawner->HasLiveMinions();
    Trace("destroyed then living: %s, %d left", living ? "true" : "false", list->GetCount());
    // A dead one behind the living one stays: only the front is pruned.
    GameObject* dead = RegisteredMinion();
    dead->GetComponent<EnemyCharacter>()->isDead = true;
    list->Add(dead);
    list->Add(RegisteredMinion());
    Do(arena, [](ArenaSpawner* spawner) { spawner->DestroySpawned(); });
    arena.StepFrames(1);
    int32_t remaining = 0;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        remaining += Obj<GameObject>((*list)[i]) ? 1 : 0;
    const int32_t entries = list->GetCount();
    Trace("destroyed all: %d entries, %d objects left, living %s", entries, remaining,
          s_Arena.m_Spawner->HasLiveMinions() ? "true" : "false");
}

TEST_F(CoreArenaTest, AMinionComesAfterItsMarkerUnlessTheFightEndedAndTheListPrunesItsFront)
{
    const ArenaRun run = Run(&MarkerAndList, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 marker shown: 1, alive 0",
        "107 after the marker: 0 markers, alive 0, spawned 0",
        "108 destroyed then living: true, 1 left",
        "110 destroyed all: 3 entries, 0 objects left, living false",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- The core: locks, reactions, death and the reward ------------------------------------

std::string s_CoreState;

void ObserveCore()
{
    ArenaCore* core = s_Arena.m_Core;
    Obj<NuvraEngine::Animator> animator = core->GetComponentInChildren<NuvraEngine::Animator>();
    char text[160];
    std::snprintf(text, sizeof(text), "core locked %d dead %d health %d/%d hit %d reward %s", core->isLocked,
                  core->isDead, core->health, core->maxHealth, animator->GetBool(NewString(ArenaCore::kHitFlag)),
                  Obj<GameObject>(core->get_Reward()) ? "there" : "none");
    if (text != s_CoreState)
        Trace("%s", (s_CoreState = text).c_str());
}

void StepCore(GameArena& arena, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        arena.StepFrames(1);
        ObserveCore();
    }
}

void CoreLife(GameArena& arena)
{
    FakeServices fakes;
    Start(arena, true);
    s_CoreState.clear();
    ObserveCore();
    Trace("tag %s", Utf8(s_Arena.m_Core->get_gameObject()->get_tag()).c_str());
    // Locked at start: a hit starts no reaction.
    s_Arena.m_Core->TakeDamage(1);
    StepCore(arena, 3);
    s_Arena.m_Core->Open();
    // Open with health left: only the reaction, two frames long.
    s_Arena.m_Core->TakeDamage(1);
    StepCore(arena, 4);
    // A lock of 1 s is not lengthened by a second one asked while it holds.
    s_Arena.m_Core->LockFor(1.0f);
    s_Arena.m_Core->LockFor(5.0f);
    StepCore(arena, 70);
    // Two minions alive when the core breaks: they go with it.
    ArenaSpawner::ObjectList* list = s_Arena.m_Spawner->get_Minions();
    list->Add(RegisteredMinion());
    list->Add(RegisteredMinion());
    s_Arena.m_Core->health = 0;
    s_Arena.m_Core->TakeDamage(1);
    Trace("minions destroyed on death: %d alive next frame", (arena.StepFrames(1), LiveEnemies()));
    ObserveCore();
    // A second hit on the dead core changes nothing.
    s_Arena.m_Core->TakeDamage(1);
    StepCore(arena, 200);
    Trace("cores destroyed %d", ProgressTracker::ReadStatValue(NewString(Names::kStatCoresDestroyed), 0, -1));
    // The reward is taken; the end panel is asked for 3 s after the poll
    // that sees it gone.
    NuvraEngine::Object::Destroy(s_Arena.m_Core->get_Reward());
    StepCore(arena, 240);
    Trace("analytics: %s", ::testing::PrintToString(fakes.m_Analytics.m_Reports).c_str());
}

TEST_F(CoreArenaTest, TheCoreReactsOnlyWhenOpenAndItsDeathEndsTheFightWithAReward)
{
    const ArenaRun run = Run(&CoreLife, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 core locked 1 dead 0 health 3/3 hit 0 reward none",
        "1 tag Untagged",
        "5 core locked 0 dead 0 health 3/3 hit 1 reward none",
        "6 core locked 0 dead 0 health 3/3 hit 0 reward none",
        "9 core locked 1 dead 0 health 3/3 hit 0 reward none",
        "69 core locked 0 dead 0 health 3/3 hit 0 reward none",
        "79 minions destroyed on death: 0 alive next frame",
        "79 core locked 0 dead 1 health 0/3 hit 0 reward none",
        "259 log: The arena core is destroyed; its reward lies where it stood.",
        "259 progress event 1",
        "260 core locked 0 dead 1 health 0/3 hit 0 reward there",
        "279 cores destroyed 1",
        "280 core locked 0 dead 1 health 0/3 hit 0 reward none",
        "472 log: The arena fight is over; the end panel opens.",
        "472 warning: The arena's end panel has no UI manager to open it.",
        "519 analytics: { \"stage 1\" }",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- The nine real states until the core breaks ------------------------------------------

AiStateId Current() { return s_Arena.m_Spawner->get_Machine()->get_CurrentStateId(); }

bool StepUntil(GameArena& arena, AiStateId state, int limit)
{
    for (int i = 0; i < limit && Current() != state; ++i)
        arena.StepFrames(1);
    return Current() == state;
}

// The game's hit message, sent upwards from the core's collider as a shot sends it.
void Shoot()
{
    HitData hit{};
    hit.damage = 10.0f;
    s_Arena.m_Core->GetComponent<NuvraEngine::Collider>()->SendMessageUpwards(
        NewString(Names::kHitMessage), Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<HitData>(), &hit),
        NuvraEngine::SendMessageOptions::DontRequireReceiver);
}

void RealFight(GameArena& arena)
{
    FakeServices fakes;
    Start(arena, false);
    // Dormant, the core is locked: even at 0 a shot does not break it.
    s_Arena.m_Core->health = 0;
    Shoot();
    arena.StepFrames(1);
    Trace("dormant core shot at 0: dead %d", s_Arena.m_Core->isDead);
    s_Arena.m_Core->health = 3;
    arena.Expect(StepUntil(arena, AiStateId::BossClear, 1500), "the phases end in the clear-out");
    arena.StepFrames(95);
    KillSpawnedMinions(s_Arena.m_Spawner);
    arena.Expect(StepUntil(arena, AiStateId::BossFinalWaves, 200), "the core opens");
    Trace("barrier %s", ChildNamed(s_Arena.m_Root, "Barrier") != nullptr ? "there" : "gone");
    arena.StepFrames(100);
    // Its hits are counted elsewhere: at 0 the next hit breaks it.
    s_Arena.m_Core->health = 0;
    Shoot();
    arena.StepFrames(1);
    Trace("core shot at 0: dead %d, minions alive %d", s_Arena.m_Core->isDead, LiveEnemies());
    arena.StepFrames(200);
    NuvraEngine::Object::Destroy(s_Arena.m_Core->get_Reward());
    arena.StepFrames(240);
}

TEST_F(CoreArenaTest, TheNineStatesRunUntilAShotBreaksTheOpenCore)
{
    const ArenaRun run = Run(&RealFight, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 dormant core shot at 0: dead 0",
        "426 log: The summoner fight is in state BossPhaseOne.",
        "608 log: The summoner fight is in state BossPhaseTwo.",
        "662 log: The summoner's wave list is empty; no minions come.",
        "717 log: The summoner's wave list is empty; no minions come.",
        "772 log: The summoner's wave list is empty; no minions come.",
        "790 log: The summoner fight is in state BossClear.",
        "886 log: The summoner fight is in state BossExpose.",
        "947 log: The summoner fight is in state BossFinalWaves.",
        "948 barrier gone",
        "1048 log: The summoner fight is in state BossFinalRest.",
        "1049 core shot at 0: dead 1, minions alive 0",
        "1229 log: The arena core is destroyed; its reward lies where it stood.",
        "1229 progress event 1",
        "1442 log: The arena fight is over; the end panel opens.",
        "1442 warning: The arena's end panel has no UI manager to open it.",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::ScriptedArenaState, "Game", "ScriptedArenaState", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(owner, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::ArenaFightRecorder, "Game", "ArenaFightRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Heard)
    VORPEX_METHOD(EventRaised)
VORPEX_END_CLASS()
