// The rig's pans in the running arena: one leg of the single-pan duration
// or two of the pan duration, then the return with its time scale capped at
// 1; a pause during the return ends at time scale 0; the console's time
// scale 0 holds the pan; a missing curve stops it where it was. A spawn
// group's encounter presents its first two (boss) entry points, one, or
// none when it has no boss entry.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Support/MaterialFade.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/World/Rooms/PlacementEntry.h"
#include "Game/World/Rooms/SpawnGroup.h"

#include "Platform/Vorpex/ObjectAllocation.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::AnimationCurve;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

GameCamera* MakePanRig(FakeServices& fakes)
{
    fakes.m_Progression.m_CharactersToSpawn = 1;
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    // The player's own easing settles at 1 at once and then leaves the
    // engine's time scale to the pan.
    EntityRegistry::get_Instance()->GetPlayer()->timeScaleEaseRate = 10.0f;
    GameCamera* rig = GameObject::Find(NewString(Names::kCameraObject))->AddComponent<GameCamera>();
    rig->followPlayer = true;
    rig->panTimeScale = 0.25f;
    rig->singlePanDuration = 0.5f;
    rig->panDuration = 0.25f;
    rig->returnDuration = 0.5f;
    rig->panCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    rig->returnCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // Above 1 over its second half: the return must not speed the game up.
    rig->returnTimeScaleCurve = AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 1.5f);
    rig->panMarker = GameObject::New(NewString("Marker"))->AddComponent<MaterialFade>();
    rig->cursorController = rig->get_gameObject()->AddComponent<CursorController>();
    return rig;
}

// Frames until the pan has given the camera back (at most `limit`), with
// the frames on which the follow target reached each point.
void RunPan(GameArena& arena, GameCamera* rig, Vector3 first, Vector3 second, int limit)
{
    std::string reached;
    float highest = 0.0f;
    int frame = 0;
    while (frame < limit)
    {
        arena.StepFrames(1);
        ++frame;
        for (const Vector3& point : {first, second})
        {
            if (!(point.x == 0.0f && point.z == 0.0f) && (rig->get_FollowTarget() - point).get_magnitude() < 1e-3f &&
                reached.find(" " + std::to_string(frame - 1) + ",") == std::string::npos)
                reached += " " + std::to_string(frame) + ",";
        }
        if (rig->get_FollowPlayer())
            break;
        highest = std::max(highest, NuvraEngine::Time::get_timeScale());
    }
    Trace("reached at%s back after %d frames, highest time scale during it %.2f, now %.2f", reached.c_str(), frame, highest,
          NuvraEngine::Time::get_timeScale());
}

void Pans(GameArena& arena)
{
    FakeServices fakes;
    GameCamera* rig = MakePanRig(fakes);
    arena.StepFrames(2);
    const Vector3 p(8.0f, 0.0f, 0.0f);
    const Vector3 q(0.0f, 0.0f, 8.0f);
    rig->StartPan(p, Vector3());
    RunPan(arena, rig, p, Vector3(), 200);
    std::string calls;
    for (const std::string& call : fakes.m_Ui.m_Calls)
        calls += " [" + call + "]";
    Trace("calls:%s, cursor mode %d, marker fading out %d", calls.c_str(), rig->cursorController->get_CursorMode(),
          rig->panMarker->fadingOut);
    rig->StartPan(p, q);
    RunPan(arena, rig, p, q, 200);
    // Paused on the return's last frame: the time scale ends at 0.
    rig->StartPan(p, Vector3());
    arena.StepFrames(55);
    PauseController::set_Paused(true);
    RunPan(arena, rig, p, Vector3(), 200);
    PauseController::set_Paused(false);
    // The console's time scale 0 holds the pan where it is.
    NuvraEngine::Time::set_timeScale(1.0f);
    rig->StartPan(q, Vector3());
    arena.StepFrames(10);
    DevConsole::get_Instance()->TimeScale = 0.0f;
    const Vector3 held = rig->get_FollowTarget();
    arena.StepFrames(60);
    Trace("held %d, follows %d", (rig->get_FollowTarget() - held).get_magnitude() < 1e-6f, rig->get_FollowPlayer());
    DevConsole::get_Instance()->TimeScale = 1.0f;
    RunPan(arena, rig, q, Vector3(), 200);
}

TEST_F(CoreArenaTest, APanRunsOneOrTwoLegsThenReturnsWithItsTimeScaleCappedAndAPauseEndsItAtZero)
{
    const ArenaRun run = Run(&Pans);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // One leg of 0.5 s (30 frames) then 0.5 s back; two legs of 0.25 s; the
    // return's curve climbs to 1.5 but the time scale stops at 1.
    const std::vector<std::string> expected = {
        "62 reached at 30, back after 60 frames, highest time scale during it 1.00, now 1.00",
        "62 calls: [pause refused] [fade to 0.66 over 1.00 ease 6] [fade to 1.00 over 0.50 ease 6] [pause allowed], "
        "cursor mode 0, marker fading out 1",
        "124 reached at 15, 31, back after 62 frames, highest time scale during it 1.00, now 1.00",
        "184 reached at back after 5 frames, highest time scale during it 1.00, now 0.00",
        "254 held 1, follows 0",
        "304 reached at 20, back after 50 frames, highest time scale during it 1.00, now 1.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

void MissingCurve(GameArena& arena)
{
    FakeServices fakes;
    GameCamera* rig = MakePanRig(fakes);
    arena.StepFrames(2);
    rig->returnCurve = nullptr;
    rig->StartPan(Vector3(4.0f, 0.0f, 0.0f), Vector3());
    arena.StepFrames(60);
    Trace("follows %d, time scale %.2f, last call %s", rig->get_FollowPlayer(), NuvraEngine::Time::get_timeScale(),
          fakes.m_Ui.m_Calls.back().c_str());
    // A leg of no length ends on its first counting frame.
    rig->returnCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    rig->singlePanDuration = 0.0f;
    rig->returnDuration = 0.0f;
    rig->StartPan(Vector3(4.0f, 0.0f, 0.0f), Vector3());
    RunPan(arena, rig, Vector3(4.0f, 0.0f, 0.0f), Vector3(), 20);
}

TEST_F(CoreArenaTest, AMissingReturnCurveStopsThePanWhereItWasAndALegOfNoLengthEndsAtOnce)
{
    const ArenaRun run = Run(&MissingCurve);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Stopped in the return: still away from the player at the legs' time
    // scale; then each leg of no length ends on its first counting frame.
    const std::vector<std::string> expected = {
        "62 follows 0, time scale 0.25, last call fade to 1.00 over 0.50 ease 6",
        "64 reached at 1, back after 2 frames, highest time scale during it 0.25, now 1.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{"32 exception NullReferenceException"});
}
void RestoreByName(GameArena& arena)
{
    FakeServices fakes;
    GameCamera* rig = MakePanRig(fakes);
    rig->stateOverlayA = GameObject::New(NewString("Overlay A"));
    rig->stateOverlayVariantSecond = GameObject::New(NewString("Overlay B"));
    arena.StepFrames(2);
    NuvraEngine::Time::set_timeScale(0.5f);
    Trace("started %d", rig->StartCoroutine(NewString("RestoreTimeAfterDelay")) != nullptr);
    // A quarter second of scaled time at half speed: half a second.
    int frames = 0;
    while (NuvraEngine::Time::get_timeScale() != 1.0f && frames < 60)
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("time scale %.2f after %d frames, overlays shown %d %d", NuvraEngine::Time::get_timeScale(), frames,
          rig->stateOverlayA->get_activeSelf(), rig->stateOverlayB->get_activeSelf());
}

TEST_F(CoreArenaTest, TheRestoreStartedByNameWaitsAQuarterSecondOfScaledTimeThenRestoresTimeAndHidesTheOverlays)
{
    const ArenaRun run = Run(&RestoreByName);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"2 started 1", "32 time scale 1.00 after 30 frames, overlays shown 0 0"};
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
// A group whose entries are the given kinds (S boss, O ordinary) at the
// given points, spawning them all at once; no marker prefab, so each entry
// is dropped after its first frame: only the presentation is watched.
void SpawnKinds(const std::string& kinds, const std::vector<Vector3>& points)
{
    SpawnGroup* group = GameObject::New(NewString("Group"))->AddComponent<SpawnGroup>();
    group->pendingEntries = Nuvra::Vorpex::New<SpawnGroup::EntryList>();
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        PlacementEntry* entry = Nuvra::Vorpex::New<PlacementEntry>();
        entry->id = NewString("Enemies/None");
        entry->claimed = kinds[i] == 'S';
        entry->position = points[i];
        group->pendingEntries->Add(entry);
    }
    group->SpawnAll();
}

void PresentsBossEntries(GameArena& arena)
{
    FakeServices fakes;
    GameCamera* rig = MakePanRig(fakes);
    arena.StepFrames(2);
    // Seen from the entry point, a unit off on both level axes (no room: the origin).
    const Vector3 offset(SpawnGroup::kPresentOffset, 0.0f, SpawnGroup::kPresentOffset);
    const Vector3 a(4.0f, 0.0f, 0.0f);
    const Vector3 b(0.0f, 0.0f, 6.0f);
    const Vector3 c(-5.0f, 0.0f, -5.0f);
    // The boss entries sort first; which of the two leads depends on the shuffle.
    SpawnKinds("OSS", {c, a, b});
    RunPan(arena, rig, a + offset, b + offset, 200);
    SpawnKinds("OS", {c, b});
    RunPan(arena, rig, b + offset, Vector3(), 200);
    SpawnKinds("OO", {a, b});
    arena.StepFrames(1);
    Trace("no boss: follows %d", rig->get_FollowPlayer());
}

TEST_F(CoreArenaTest, ASpawnGroupPresentsItsFirstTwoBossEntryPointsOrItsOneOrNone)
{
    const ArenaRun run = Run(&PresentsBossEntries);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    // Two legs of 0.25 s then the return; one leg of 0.5 s; no pan at all.
    const std::vector<std::string> expected = {
        "reached at 15, 31, back after 62 frames, highest time scale during it 1.00, now 1.00",
        "reached at 30, back after 60 frames, highest time scale during it 1.00, now 1.00",
        "no boss: follows 1",
    };
    EXPECT_EQ(lines, expected) << ::testing::PrintToString(run.m_Trace);
}
} // namespace
} // namespace Game::Testing
