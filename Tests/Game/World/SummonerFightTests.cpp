// The summoner fight on the arena prefab, with minion deaths and the core's
// destruction scripted: the whole fight as a golden trace of state changes,
// waves, emitter and core changes; the variant phases with their leave
// broadcasts; and the edge cases: the duration and the phase signal in one
// frame, a clear-out that times out with minions alive, a missing arena
// display.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/World/ArenaMinions.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Boss/ArenaParts.h"
#include "Game/UI/World/EnemySummonPod.h"
#include "Game/World/Boss/ArenaSpawner.h"
#include "Game/World/Boss/BossStates.h"
#include "Game/World/StateMachine/AiStateMachine.h"

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
// Sits on the arena's root: hears the variant phases' leave broadcast and
// the fight's log lines.
class SummonerRecorder : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SummonerRecorder, NuvraEngine::ScriptBehaviour)
public:
    void OnSummonerPhaseLeft() { Trace("leave broadcast"); }
    static void Heard(System::String* message, System::String*, NuvraEngine::LogType type)
    {
        const std::string text = Utf8(message);
        if (type == NuvraEngine::LogType::Error)
            Trace("error: %s", text.c_str());
        else if (type == NuvraEngine::LogType::Log && text.rfind("The summoner", 0) == 0)
            Trace("log: %s", text.c_str());
    }
};

namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using Nuvra::Vorpex::NewString;

struct Fight
{
    ArenaSpawner* m_Spawner;
    GameObject* m_Root;
};

// Static storage, where the collector sees them across frames.
Fight s_Fight;
std::vector<int32_t> s_Markers;
std::string s_Enemies;
std::string s_Emitters;
std::string s_Core;

void RegisterRecorder()
{
    RegisterArenaScripts();
    SummonerRecorder::VorpexClass();
}

Fight StartFight(bool variants)
{
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    NuvraEngine::Application::add_logMessageReceived(static_cast<NuvraEngine::Application::LogCallback*>(
        Nuvra::Vorpex::NewDelegate(NuvraEngine::Application::LogCallback::VorpexClass(), nullptr,
                                   SummonerRecorder::VorpexClass()->FindMethod("Heard", 3, 0))));
    NuvraEngine::Random::set_seed(11);
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("Boss/SummonerArena"));
    GameObject* root = NuvraEngine::Object::Instantiate(prefab);
    root->AddComponent<SummonerRecorder>();
    ArenaSpawner* spawner = root->GetComponentInChildren<ArenaSpawner>();
    spawner->useVariantPhases = variants;
    s_Fight = {spawner, root};
    s_Enemies = s_Emitters = s_Core = "";
    s_Markers.clear();
    return s_Fight;
}

AiStateId Current()
{
    AiStateMachine* machine = s_Fight.m_Spawner->get_Machine();
    return machine != nullptr ? machine->get_CurrentStateId() : AiStateId::None;
}

BossState* CurrentState() { return static_cast<BossState*>(s_Fight.m_Spawner->get_Machine()->get_CurrentState()); }

std::string EmitterText(const char* name, GameObject* object)
{
    HazardEmitter* emitter = object->GetComponent<HazardEmitter>();
    char text[128];
    const bool hazard = NuvraEngine::Object::op_Implicit(emitter->currentHazard);
    std::snprintf(text, sizeof(text), "%s speed %g hazard %s", name, emitter->speed,
                  hazard ? std::to_string(emitter->currentHazard->GetComponent<RoamingHazard>()->segmentDuration).c_str()
                         : "none");
    return text;
}

// Each spawn marker once, where it shows.
void ObserveMarkers()
{
    NuvraEngine::Transform* root = s_Fight.m_Root->get_transform();
    for (int32_t i = 0; i < root->get_childCount(); ++i)
    {
        NuvraEngine::Transform* child = root->GetChild(i);
        const int32_t id = child->GetInstanceID();
        if (Utf8(child->get_gameObject()->get_name()) != "Spawn Marker(Clone)" ||
            std::find(s_Markers.begin(), s_Markers.end(), id) != s_Markers.end())
            continue;
        s_Markers.push_back(id);
        const NuvraEngine::Vector3 at = child->get_position();
        Trace("marker at (%.2f, %.2f)", at.x, at.z);
    }
}

// Writes what changed since the last frame into the trace.
void Observe()
{
    ArenaSpawner* spawner = s_Fight.m_Spawner;
    ObserveMarkers();
    const std::string enemies = "enemies " + std::to_string(EntityRegistry::get_Instance()->GetEnemies()->GetCount());
    if (enemies != s_Enemies)
        Trace("%s", (s_Enemies = enemies).c_str());
    const std::string emitters = EmitterText("A", (*spawner->emitters)[0]) + ", " +
                                 EmitterText("B", (*spawner->emitters)[1]);
    if (emitters != s_Emitters)
        Trace("%s", (s_Emitters = emitters).c_str());
    ArenaCore* core = spawner->core->GetComponent<ArenaCore>();
    Obj<GameObject> display = GameObject::Find(NewString("Arena Display"));
    char text[192];
    std::snprintf(text, sizeof(text), "core shown %d solid %d tag %s open %d locked %d hits %d, body %g, readout %s",
                  core->coreModel->get_activeSelf(), !core->GetComponent<NuvraEngine::Collider>()->get_isTrigger(),
                  Utf8(spawner->core->get_tag()).c_str(), core->isActive, core->isLocked, core->health,
                  spawner->body->GetComponent<BossBody>()->value,
                  display ? (display->GetComponentInChildren<ArenaDisplay>()->decodeActive ? "on" : "off") : "gone");
    if (text != s_Core)
        Trace("%s", (s_Core = text).c_str());
}

void Step(GameArena& arena, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        arena.StepFrames(1);
        Observe();
    }
}

// Steps until the state is entered (or the frame limit), watching.
bool StepUntil(GameArena& arena, AiStateId state, int limit)
{
    for (int i = 0; i < limit && Current() != state; ++i)
        Step(arena, 1);
    return Current() == state;
}

void WholeFight(GameArena& arena)
{
    FakeServices fakes;
    StartFight(false);
    Step(arena, 1);
    arena.Expect(StepUntil(arena, AiStateId::BossClear, 1200), "the phases end in the clear-out");
    // The minions die half a second into the clear-out.
    Step(arena, 30);
    KillSpawnedMinions(s_Fight.m_Spawner);
    arena.Expect(StepUntil(arena, AiStateId::BossFinalWaves, 200), "the core opens and the final waves come");
    arena.Expect(StepUntil(arena, AiStateId::BossFinalRest, 200), "a rest follows");
    arena.Expect(StepUntil(arena, AiStateId::BossFinalWaves, 200), "the final waves come back");
    // The core breaks in the second final-wave phase: rest for good.
    Step(arena, 30);
    s_Fight.m_Spawner->core->GetComponent<ArenaCore>()->health = 0;
    Step(arena, 600);
}

TEST_F(CoreArenaTest, TheSummonerFightRunsItsPhasesUntilTheCoreBreaks)
{
    const ArenaRun run = Run(&WholeFight, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        // The intro's first wave is announced with the fight, inside the 5 s
        // start delay; its minions come 1.5 s later where the markers showed.
        "1 marker at (402.18, -1.40)",
        "1 marker at (392.20, -5.30)",
        "1 enemies 0",
        "1 A speed 1 hazard none, B speed 1 hazard none",
        "1 core shown 0 solid 0 tag Untagged open 0 locked 1 hits 3, body 40, readout off",
        "92 enemies 2",
        "359 marker at (407.72, -7.32)",
        "414 marker at (394.49, -0.93)",
        "426 log: The summoner fight is in state BossPhaseOne.",
        "427 A speed 2 hazard none, B speed 2 hazard none",
        "450 enemies 3",
        "457 A speed 2 hazard 4.500000, B speed 2 hazard none",
        "481 marker at (400.49, 7.54)",
        "487 A speed 2 hazard 4.500000, B speed 2 hazard 4.500000",
        "505 enemies 4",
        // Three routines of one wave all see the count from before it:
        // five alive and a limit of six, two more come.
        "536 marker at (403.04, 5.20)",
        "536 marker at (407.92, 6.60)",
        "572 enemies 5",
        "591 marker at (402.66, -6.38)",
        "608 log: The summoner fight is in state BossPhaseTwo.",
        "609 A speed 3 hazard none, B speed 3 hazard none",
        "627 enemies 7",
        "639 A speed 3 hazard 3.000000, B speed 3 hazard none",
        // Phase two's list is empty: one line per due wave.
        "662 log: The summoner's wave list is empty; no minions come.",
        "669 A speed 3 hazard 3.000000, B speed 3 hazard 3.000000",
        "682 enemies 8",
        "717 log: The summoner's wave list is empty; no minions come.",
        "772 log: The summoner's wave list is empty; no minions come.",
        "790 log: The summoner fight is in state BossClear.",
        "791 A speed 3 hazard none, B speed 3 hazard none",
        // The minions die in frame 820: the clear-out ends at once.
        "821 log: The summoner fight is in state BossExpose.",
        "822 enemies 0",
        "822 core shown 1 solid 1 tag Prop open 1 locked 0 hits 3, body 100, readout on",
        "882 log: The summoner fight is in state BossFinalWaves.",
        // The readout's random digits draw from the same generator.
        "940 marker at (401.75, -1.04)",
        "998 marker at (396.20, 2.98)",
        "1004 log: The summoner fight is in state BossFinalRest.",
        "1031 enemies 1",
        // A rest of 2 s lasts 1 s.
        "1065 log: The summoner fight is in state BossFinalWaves.",
        "1089 enemies 2",
        "1096 log: The summoner fight is in state BossFinalRest.",
        // The core broke: 600 frames later the fight still rests.
        "1097 core shown 1 solid 1 tag Prop open 1 locked 0 hits 0, body 100, readout on",
        // Its 10 s of decoding are over.
        "1421 core shown 1 solid 1 tag Prop open 1 locked 0 hits 0, body 100, readout off",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
void VariantPhases(GameArena& arena)
{
    FakeServices fakes;
    StartFight(true);
    Step(arena, 1);
    arena.Expect(StepUntil(arena, AiStateId::BossClear, 1200), "the variant phases end in the clear-out");
    Step(arena, 2);
}

TEST_F(CoreArenaTest, WithVariantPhasesEachPhaseHandsOverToItsVariantOnItsFirstFrame)
{
    const ArenaRun run = Run(&VariantPhases, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 marker at (402.18, -1.40)",
        "1 marker at (392.20, -5.30)",
        "1 enemies 0",
        "1 A speed 1 hazard none, B speed 1 hazard none",
        "1 core shown 0 solid 0 tag Untagged open 0 locked 1 hits 3, body 40, readout off",
        "92 enemies 2",
        "359 marker at (407.72, -7.32)",
        "414 marker at (394.49, -0.93)",
        "426 log: The summoner fight is in state BossPhaseOne.",
        "427 A speed 2 hazard none, B speed 2 hazard none",
        // The variant follows on the phase's first frame.
        "427 log: The summoner fight is in state BossPhaseOneVariant.",
        "450 enemies 3",
        "452 marker at (393.44, -6.92)",
        "452 marker at (407.27, 1.13)",
        "457 A speed 2 hazard 4.500000, B speed 2 hazard none",
        "477 marker at (394.67, 2.04)",
        "477 marker at (393.13, 6.20)",
        "487 A speed 2 hazard 4.500000, B speed 2 hazard 4.500000",
        "502 marker at (406.25, 1.55)",
        "505 enemies 4",
        "527 marker at (395.91, 3.12)",
        "543 enemies 6",
        "549 leave broadcast",
        "549 log: The summoner fight is in state BossPhaseTwo.",
        "550 A speed 3 hazard none, B speed 3 hazard none",
        "550 log: The summoner fight is in state BossPhaseTwoVariant.",
        "568 enemies 8",
        "574 log: The summoner's wave list is empty; no minions come.",
        "580 A speed 3 hazard 3.000000, B speed 3 hazard none",
        "593 enemies 9",
        "599 log: The summoner's wave list is empty; no minions come.",
        "610 A speed 3 hazard 3.000000, B speed 3 hazard 3.000000",
        "611 leave broadcast",
        "611 log: The summoner fight is in state BossClear.",
        "612 A speed 3 hazard none, B speed 3 hazard none",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void EdgeCases(GameArena& arena)
{
    FakeServices fakes;
    StartFight(false);
    // The intro's first wave comes out of its markers inside the start delay.
    Step(arena, 95);
    s_Fight.m_Spawner->startTimer = 0.0f;
    CurrentState()->phaseTimer = 0.0f;
    arena.Expect(StepUntil(arena, AiStateId::BossPhaseOne, 5), "the intro ends at once");
    // The duration runs out in the frame the phase signal is raised.
    CurrentState()->phaseTimer = 0.0f;
    s_Fight.m_Spawner->RaisePhaseSignal();
    Step(arena, 2);
    s_Fight.m_Spawner->ClearPhaseSignal();
    CurrentState()->phaseTimer = 0.0f;
    arena.Expect(StepUntil(arena, AiStateId::BossClear, 5), "the second variant ends at once");
    // Minions stay alive: the clear-out ends by its 30 seconds of game
    // time; the display is gone by then.
    const float clearStart = NuvraEngine::Time::get_time();
    NuvraEngine::Object::Destroy(GameObject::Find(NewString("Arena Display")));
    arena.Expect(StepUntil(arena, AiStateId::BossExpose, 2000), "the clear-out times out");
    Trace("the clear-out lasted %.1f s with %d minions alive", NuvraEngine::Time::get_time() - clearStart,
          EntityRegistry::get_Instance()->GetEnemies()->GetCount());
    Step(arena, 1);
}

TEST_F(CoreArenaTest, TheFightsEdgeCasesLogAndGoOn)
{
    const ArenaRun run = Run(&EdgeCases, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The missing transition once, the missing display once.
    EXPECT_EQ(ScenarioLog(run).size(), 2u) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 marker at (402.18, -1.40)",
        "1 marker at (392.20, -5.30)",
        "1 enemies 0",
        "1 A speed 1 hazard none, B speed 1 hazard none",
        "1 core shown 0 solid 0 tag Untagged open 0 locked 1 hits 3, body 40, readout off",
        "92 enemies 2",
        "95 log: The summoner fight is in state BossPhaseOne.",
        "96 A speed 2 hazard none, B speed 2 hazard none",
        "96 log: The summoner fight is in state BossPhaseTwo.",
        // The signal is asked of phase two, which has no such transition.
        "96 error: State BossPhaseTwo has no transition ToBossPhaseOneVariant; the state stays.",
        "96 log: The summoner fight is in state BossPhaseTwo.",
        "97 A speed 3 hazard none, B speed 3 hazard none",
        "97 log: The summoner fight is in state BossPhaseTwoVariant.",
        "98 leave broadcast",
        "98 log: The summoner fight is in state BossClear.",
        "100 core shown 0 solid 0 tag Untagged open 0 locked 1 hits 3, body 40, readout gone",
        "127 A speed 3 hazard 3.000000, B speed 3 hazard none",
        "157 A speed 3 hazard 3.000000, B speed 3 hazard 3.000000",
        // 30 s with minions alive; the display is gone, the core opens anyway.
        "1917 error: The summoner's arena display is missing; its readout stays dark.",
        "1917 log: The summoner fight is in state BossExpose.",
        "1918 core shown 1 solid 1 tag Prop open 1 locked 0 hits 3, body 100, readout gone",
        "1918 the clear-out lasted 30.0 s with 2 minions alive",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The pods under the arena's root, and how many of them rest at a marker's spot.
std::string Pods()
{
    NuvraEngine::Transform* root = s_Fight.m_Root->get_transform();
    int32_t pods = 0;
    int32_t atMarker = 0;
    for (int32_t i = 0; i < root->get_childCount(); ++i)
    {
        NuvraEngine::Transform* child = root->GetChild(i);
        if (child->GetComponent<EnemySummonPod>() == nullptr)
            continue;
        ++pods;
        for (int32_t j = 0; j < root->get_childCount(); ++j)
            if (Utf8(root->GetChild(j)->get_gameObject()->get_name()) == "Spawn Marker(Clone)" &&
                NuvraEngine::Vector3::Distance(root->GetChild(j)->get_position(), child->get_position()) < 0.01f)
                ++atMarker;
    }
    return std::to_string(pods) + " pods, " + std::to_string(atMarker) + " on a marker";
}

void PodsAtTheSpawns(GameArena& arena)
{
    FakeServices fakes;
    StartFight(false);
    // A bare pod far below the arena stands in for the content's prefab.
    GameObject* pod = GameObject::New(NewString("Pod"));
    pod->get_transform()->set_position(NuvraEngine::Vector3(0.0f, -1000.0f, 0.0f));
    pod->AddComponent<EnemySummonPod>();
    s_Fight.m_Spawner->summonPodPrefab = pod;
    arena.StepFrames(1);
    Trace("intro wave announced: %s, enemies %d", Pods().c_str(), EntityRegistry::get_Instance()->GetEnemies()->GetCount());
    // The minions come 1.5 s after their markers; the pods sink 2 s later.
    arena.StepFrames(92);
    Trace("minions came: %s, enemies %d", Pods().c_str(), EntityRegistry::get_Instance()->GetEnemies()->GetCount());
    arena.StepFrames(150);
    Trace("sunk: %s", Pods().c_str());
}

TEST_F(CoreArenaTest, TheSummonerRaisesAPodAtEachSpawnSpotThatSinksAwayOnceItsMinionCame)
{
    const ArenaRun run = Run(&PodsAtTheSpawns, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 intro wave announced: 2 pods, 2 on a marker, enemies 0",
        "93 minions came: 2 pods, 0 on a marker, enemies 2",
        "243 sunk: 0 pods, 0 on a marker",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::SummonerRecorder, "Game", "SummonerRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnSummonerPhaseLeft)
    VORPEX_METHOD(Heard)
VORPEX_END_CLASS()
