// The scripted scenes in the running game: the finale scene of level 6 with
// a real run's player and camera (its walk, panel, hand-back or loop, its
// camera pan, the walk's edge cases), the timed camera sequence's timeline,
// and the two display components.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/PngFileReading.h"

#include "Classes/Headless/ReplayFile.h"
#include "Game/Core/Endings/EndingTable.h"
#include "Game/Core/Registry/StartCharacter.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/World/Display/InputKindOffset.h"
#include "Game/World/Display/VideoScreenMaterial.h"
#include "Game/World/Scenes/FinaleDirector.h"
#include "Game/World/Scenes/FinaleTrigger.h"
#include "Game/World/Scenes/TimedCameraSequence.h"
#include "Kits/Video/VideoPlayer.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/Graphics.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Plays the scripted scenes inside the arena and checks what they report. A scenario function runs
// in the arena, sets up a run, drives the finale director or the timed sequence frame by frame and
// writes its findings with Trace; the scenes' own log lines join the same trace through
// TraceSceneLine. The TEST_F body then gets the ArenaRun back and searches that trace for the
// expected lines. RunFresh sits between the two and gives a run its own application root.
// Scenarios take nothing but the arena, so the picture folder reaches them through s_Frames, which
// must be set before the run.
class ScriptedSceneTest : public GameContentArenaTest<ScriptedSceneTest>
{
public:
    static constexpr const char* kBundleName = "scripted-scenes";

    // A save of its own: each run starts a fresh run whatever the others
    // stored (a finished run leaves its end and its statistics behind).
    static ArenaRun RunFresh(GameArena::Scenario scenario, bool rendered = false)
    {
        // mkdtemp replaces the six X in place, so the path has to be a writable string; after the
        // call `root` holds the name of the folder that was made.
        std::string root = (std::filesystem::temp_directory_path() / "nuvra-scripted-scenes-XXXXXX").string();
        if (mkdtemp(root.data()) == nullptr)
            return ArenaRun{};
        // The value is copied because setenv may invalidate the pointer getenv gave. Afterwards
        // the pointer serves just for the null test, which tells a variable that was unset from
        // one that was set to nothing, so the right one of the two is restored.
        const char* previousRoot = std::getenv("NUVRA_APPLICATION_ROOT");
        const std::string savedRoot = previousRoot != nullptr ? previousRoot : "";
        setenv("NUVRA_APPLICATION_ROOT", root.c_str(), 1);
        // The root must be in the environment before this call and is put back after it, so that
        // later tests in this process see the old one. The scenarios that capture frames ask for
        // the rendered variant, here 320 by 180.
        const ArenaRun run = rendered ? GameArena::RunRendered(s_Bundle->GetPath(), scenario, 320, 180) : Run(scenario);
        if (previousRoot != nullptr)
            setenv("NUVRA_APPLICATION_ROOT", savedRoot.c_str(), 1);
        else
            unsetenv("NUVRA_APPLICATION_ROOT");
        // The overload with an error code does not throw: a folder that can't be removed must not
        // cost the test its result.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        return run;
    }
};

// Folder for the captured pictures, without a slash at its end. The tests that capture set it
// before RunFresh, and read the files back from it after the run.
std::string s_Frames;

// The game's own lines of the scenes, traced as they come.
void TraceSceneLine(const char* line, const char*, Nuvra::LogType, bool)
{
    // A null line becomes an empty one, as a std::string can't be built from null; it then matches
    // neither prefix.
    const std::string message = line != nullptr ? line : "";
    // rfind with position 0 can match just at the start, so this is a starts-with test. The
    // message goes through "%s" so that a percent sign in it is not taken for a format.
    for (const char* prefix : {"Finale: ", "Timed sequence: "})
        if (message.rfind(prefix, 0) == 0)
            Trace("%s", message.c_str());
}

// Sends input as replay text, through the parser recorded runs use. The events are handed to the
// arena at the call, so callers step frames afterwards to let the game act on them.
void FeedLine(GameArena& arena, const char* line)
{
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        arena.Feed(event);
}

// Builds the event's JSON around the number: 1.0f gives `"value": 1.000000}`. A push needs a
// second call with 0 to let go of the stick, as FinaleLoop does.
void Stick(GameArena& arena, float y)
{
    const std::string line =
        R"({"frame": 0, "event": "controllerElement", "controller": 0, "element": "leftStickY", "value": )" +
        std::to_string(y) + "}";
    FeedLine(arena, line.c_str());
}

// Asks the registry at each call and keeps no pointer, so a call made after SelectStartCharacter
// gets the player the registry holds by then.
PlayerCharacter* Player() { return EntityRegistry::get_Instance()->GetPlayer(); }

// The run's board is open at its start; a scripted scene plays in a room.
void PutTheBoardAway(GameArena& arena)
{
    // Both steps are needed: the board's object is switched off by itself after the panels are
    // hidden, and only if a live one is found. The frame stepped at the end lets the change take
    // hold before the scenario goes on.
    Obj<UiManager>(UiManager::get_Instance())->HideAllPanels();
    if (RoomCardMap* board = NuvraEngine::Object::FindObjectOfType<RoomCardMap>(); Obj<RoomCardMap>(board))
        board->get_gameObject()->SetActive(false);
    arena.StepFrames(1);
}

// Reads the body's transform, the same one the scenarios move to place the player, and not the
// transform of the player object.
Vector3 BodyAt() { return Player()->get_BodyTransform()->get_position(); }

// A run started through the menus, then the finale scene loaded as the last
// fight hands over to it, on the given level with the given character, the
// player then put at `start` (null: where the scene's arrival put it).
FinaleDirector* LoadFinale(GameArena& arena, int32_t level, int32_t character, const Vector3* start)
{
    // Registered before anything is loaded, so that the lines the finale writes while its scene
    // wakes are in the trace too.
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceSceneLine);
    // The characters were spawned at start-up: the chosen one takes over now.
    SetStartCharacterText(std::to_string(character).c_str());
    EntityRegistry::get_Instance()->SelectStartCharacter();
    arena.StepFrames(2);
    arena.PlayRunStart();
    arena.StepFrames(200);
    // The level has to be set after the run's start and before the load, because the director
    // looks at it when its scene comes up: with 3 it switches itself off, with 6 it stays on.
    GameFlowController::set_CurrentLevel(level);
    PutTheBoardAway(arena);
    // The wait below ends as soon as Instance is set. A director left from before would end it at
    // once, with the new scene not yet there.
    FinaleDirector::Instance = nullptr;
    arena.Expect(FinaleDirector::LoadFinaleScene(), "the finale scene loads");
    // The load runs in the background: the director wakes with the scene,
    // and the player arrives in the frame after.
    for (int frame = 0; frame < 300 && FinaleDirector::Instance == nullptr; ++frame)
        arena.StepFrames(1);
    arena.StepFrames(2);
    // Moved after the arrival, which would otherwise overwrite the position.
    if (start != nullptr)
        Player()->get_BodyTransform()->set_position(*start);
    // Null when no director woke within the 300 frames, so callers test the result before they use
    // it.
    return FinaleDirector::Instance;
}

// --- The finale as played -----------------------------------------------------------

void FinaleLoop(GameArena& arena)
{
    FinaleDirector* director = LoadFinale(arena, 6, 2, nullptr);
    arena.Expect(static_cast<bool>(Obj<FinaleDirector>(director)), "the finale scene's director is live");
    if (!Obj<FinaleDirector>(director))
        return;
    // Set before the walk begins, so that its end takes the replay branch; the test relies on
    // "Finale: replay" being there and "Finale: hand-back" being absent.
    director->loop = true;
    arena.StepFrames(150);
    arena.CaptureFrame(s_Frames + "/FinaleShowcase.png");
    InputController* input = InputController::get_Instance();
    Trace("blocks after the lock: ui %d action %d, controls locked %d", input->primaryActionBlocked,
          input->secondaryActionBlocked, input->get_ControlsLocked() ? 1 : 0);
    // The player walks up into the trigger band by the left stick.
    FeedLine(arena, R"({"frame": 0, "event": "controllerConnect", "profile": "extended", "vendor": "Arena Pad"})");
    arena.StepFrames(2);
    Stick(arena, 1.0f);
    // Waits for the trigger itself and not for a fixed time, with 240 frames as the limit. If the
    // player never reaches the band, the trace says "walking 0" and the test fails on the missing
    // line.
    for (int frame = 0; frame < 240 && !director->sequenceRunning; ++frame)
        arena.StepFrames(1);
    Stick(arena, 0.0f);
    // Copied while the first walk runs, to be compared with the start the director holds during
    // the second one.
    const Vector3 start = director->playerStart;
    Trace("walking %d from z %.1f", director->sequenceRunning ? 1 : 0, start.z);
    // Entering again while the walk runs does nothing.
    Obj<FinaleTrigger>(Obj<GameObject>(GameObject::Find(NewString("Finale Trigger")))->GetComponent<FinaleTrigger>())
        ->OnTriggerEnter(Player()->GetComponent<NuvraEngine::Collider>());
    // Follows the walk to its end, for 600 frames at most. The picture is taken after the 331st
    // frame, so a walk that ended sooner would leave no FinalePanEnd.png.
    for (int frame = 0; frame < 600 && director->sequenceRunning; ++frame)
    {
        arena.StepFrames(1);
        if (frame == 330)
            arena.CaptureFrame(s_Frames + "/FinalePanEnd.png");
    }
    // The loop's new walk starts where the first one did.
    for (int frame = 0; frame < 20 && !director->sequenceRunning; ++frame)
        arena.StepFrames(1);
    arena.StepFrames(5);
    Trace("second walk %d, same start %d", director->sequenceRunning ? 1 : 0,
          Vector3::Distance(director->playerStart, start) < 1e-4f ? 1 : 0);
}

TEST_F(ScriptedSceneTest, TheFinaleWalksThePlayerPansAndLoopsFromTheSameStart)
{
    s_Frames = NUVRA_GAME_TEST_ROOT;
    const ArenaRun run = RunFresh(&FinaleLoop, true);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
    std::string trace;
    // A trace line is the frame number, a space and the text: "31 some text" becomes "some text".
    // Dropping the number keeps the test free of exact frames. A line without a space stays whole,
    // since npos + 1 is 0.
    for (const std::string& line : run.m_Trace)
        trace += line.substr(line.find(' ') + 1) + "\n";
    // Each text is searched from the start of the trace, so this checks that the lines are there
    // and not their order. "Finale: walk from" and "walking 1 from z" stop before the position,
    // which depends on where the stick brought the player into the band.
    for (const char* expected :
         {"Finale: scene loaded, the player arrives at (-2.0, 0.0, -5.0)", "Finale: the scene starts for character 2", "Finale: showcase at (1.0, 0.0, 7.5)", "Finale: trigger Companion",
          "Finale: ending panel 'ending_Character2'", "blocks after the lock: ui 1 action 1, controls locked 0",
          "Finale: begin", "Finale: walk from", "walking 1 from z", "Finale: the walk runs, the trigger is ignored",
          "Finale: camera pan", "Finale: camera at the pan's end (0.0, 6.5, -0.5)", "Finale: arrived at (0.0, 0.1, 5.0)",
          "Finale: the player's finale is over", "Finale: replay", "second walk 1, same start 1"})
        EXPECT_NE(trace.find(expected), std::string::npos) << expected << "\n" << trace;
    // The loop never hands back.
    EXPECT_EQ(trace.find("Finale: hand-back"), std::string::npos) << trace;
    // Decoding shows that the two frames were written as readable pictures; their content is not
    // compared.
    Nuvra::Testing::DecodedPNG png;
    EXPECT_TRUE(Nuvra::Testing::DecodePNGFile(s_Frames + "/FinaleShowcase.png", png));
    EXPECT_TRUE(Nuvra::Testing::DecodePNGFile(s_Frames + "/FinalePanEnd.png", png));
}

// Without the loop the walk hands back: the ending panel goes and the run
// ends through the flow's ending.
void FinaleHandBack(GameArena& arena)
{
    const Vector3 start(0.0f, 0.0f, 2.0f);
    FinaleDirector* director = LoadFinale(arena, 6, 0, &start);
    if (!Obj<FinaleDirector>(director))
        return;
    director->panelDelay = 0.0f;
    arena.StepFrames(60);
    // Starts the walk directly, without the trigger. The 400 frames that follow must cover the
    // whole walk from z 2 to the goal at z 5 and the hand-back after it.
    director->Begin();
    arena.StepFrames(400);
    Trace("ending panel open %d", Obj<GameObject>(GameObject::Find(NewString("Panel_Ending"))) ? 1 : 0);
    // The pan never ends by itself: the camera stays at its end point until
    // the director's routines are stopped.
    NuvraEngine::Transform* camera = EntityRegistry::get_Instance()->get_GameCamera()->get_transform();
    // The end point is copied while the scene is as the pan left it, and serves both distance
    // checks, before and after the stop.
    const Vector3 end = director->cameraEndPoint->get_position();
    Trace("camera held at the pan's end %d", Vector3::Distance(camera->get_position(), end) < 1e-3f ? 1 : 0);
    // First the routines stop, then the camera is moved to the origin. With an end point at (0,
    // 6.5, -0.5) that is about 6.5 away, so a pan still running would pull it back within the two
    // frames and the trace would say "held 1".
    director->StopAllCoroutines();
    camera->set_position(Vector3());
    arena.StepFrames(2);
    Trace("after the stop: held %d", Vector3::Distance(camera->get_position(), end) < 1e-3f ? 1 : 0);
    // The ended run's scene stays behind the title: the player put back
    // into its trigger starts nothing more.
    Trace("into the trigger after the run's end");
    // The trigger is called by hand with the player's own collider, the one that would start a
    // walk during a run.
    Obj<FinaleTrigger>(Obj<GameObject>(GameObject::Find(NewString("Finale Trigger")))->GetComponent<FinaleTrigger>())
        ->OnTriggerEnter(Player()->GetComponent<NuvraEngine::Collider>());
    arena.StepFrames(2);
}

TEST_F(ScriptedSceneTest, WithoutLoopTheWalkHandsBackAndTheRunEnds)
{
    const ArenaRun run = RunFresh(&FinaleHandBack);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::string trace;
    for (const std::string& line : run.m_Trace)
        trace += line.substr(line.find(' ') + 1) + "\n";
    for (const char* expected : {"Finale: arrived at (0.0, 0.1, 5.0)", "Finale: hand-back", "Finale: the run ends",
                                 "ending panel open 0", "camera held at the pan's end 1", "after the stop: held 0"})
        EXPECT_NE(trace.find(expected), std::string::npos) << expected << "\n" << trace;
    // The scenario's marker line splits the trace; from there on no finale line may follow. The
    // marker must be asserted first: a search that starts at npos finds nothing, and the check
    // would pass without having looked at anything.
    const size_t after = trace.find("into the trigger after the run's end\n");
    ASSERT_NE(after, std::string::npos) << trace;
    EXPECT_EQ(trace.find("Finale:", after), std::string::npos) << trace.substr(after);
}

// The walk's edge cases on one scene: a zero speed keeps the player at the
// start walking; a walk already at its goal with no speed arrives at once
// (never a position that is not a number).
void FinaleWalkEdges(GameArena& arena)
{
    const Vector3 start(0.0f, 0.0f, -2.0f);
    FinaleDirector* director = LoadFinale(arena, 6, 1, &start);
    if (!Obj<FinaleDirector>(director))
        return;
    // Set before Begin. From z -2 a walk without speed can't come nearer to the goal, so after 120
    // frames the position is unchanged and the sequence still runs.
    director->walkSpeed = 0.0f;
    director->loop = true;
    arena.StepFrames(30);
    director->Begin();
    arena.StepFrames(120);
    const Vector3 at = BodyAt();
    Trace("speed 0: at z %.2f, state %d, running %d", at.z, Player()->get_AnimState(), director->sequenceRunning ? 1 : 0);
    // The recorded start stays the first one: put it on the goal for a walk
    // of no distance.
    director->sequenceRunning = false;
    // The walk's start and the body are both put on the goal while the speed is still 0. Distance
    // and speed are then both zero, the case where a division would give 0 / 0, which is not a
    // number.
    director->playerStart = Vector3(0.0f, 0.0f, 5.0f);
    Player()->get_BodyTransform()->set_position(director->playerStart);
    director->Begin();
    arena.StepFrames(3);
    // Three frames are enough, as the arrival is expected at once. A position that is not a number
    // would fail the finite check here and also spoil the printed coordinates.
    const Vector3 goal = BodyAt();
    Trace("distance 0: at (%.1f, %.1f, %.1f), finite %d", goal.x, goal.y, goal.z,
          std::isfinite(goal.x) && std::isfinite(goal.z) ? 1 : 0);
}

TEST_F(ScriptedSceneTest, AZeroSpeedWalksOnTheSpotAndAZeroDistanceArrivesAtOnce)
{
    const ArenaRun run = RunFresh(&FinaleWalkEdges);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::string trace;
    for (const std::string& line : run.m_Trace)
        trace += line.substr(line.find(' ') + 1) + "\n";
    for (const char* expected : {"speed 0: at z -2.00, state 3, running 1", "Finale: arrived at (0.0, 0.0, 5.0)",
                                 "distance 0: at (0.0, 0.0, 5.0), finite 1"})
        EXPECT_NE(trace.find(expected), std::string::npos) << expected << "\n" << trace;
}

// Outside level 6 the director switches itself off; a child collider of the
// player never starts it.
void FinaleOffLevelAndChildCollider(GameArena& arena)
{
    const Vector3 start(0.0f, 0.0f, -2.0f);
    // The result is not used: on level 3 the director is off, and what counts is whether its
    // object can still be found.
    LoadFinale(arena, 3, 0, &start);
    GameObject* directorObject = GameObject::Find(NewString("Finale Director"));
    Trace("level 3: director object found active %d", Obj<GameObject>(directorObject) ? 1 : 0);
    // The level changes before the scene is loaded again, so that the director which wakes with it
    // sees 6. Instance is read after the 30 frames, when the new scene has had time to replace the
    // old one.
    GameFlowController::set_CurrentLevel(6);
    NuvraEngine::SceneManagement::SceneManager::LoadScene(NewString("Level6"),
                                                          NuvraEngine::SceneManagement::LoadSceneMode::Single);
    arena.StepFrames(30);
    FinaleDirector* director = FinaleDirector::Instance;
    GameObject* child = GameObject::New(NewString("Player Child"));
    // Hangs the collider under the player, so that a trigger which looked up through the parents
    // would take it for the player.
    child->get_transform()->set_parent(Player()->get_transform());
    NuvraEngine::Collider* childCollider = child->AddComponent<NuvraEngine::BoxCollider>();
    FinaleTrigger* trigger =
        Obj<GameObject>(GameObject::Find(NewString("Finale Trigger")))->GetComponent<FinaleTrigger>();
    // The child goes first: once a walk runs, the flag stays up and would hide a wrong start. No
    // frame is stepped between the calls and the traces, so the flag must change within
    // OnTriggerEnter itself.
    trigger->OnTriggerEnter(childCollider);
    Trace("child collider: running %d", director->sequenceRunning ? 1 : 0);
    trigger->OnTriggerEnter(Player()->GetComponent<NuvraEngine::Collider>());
    Trace("player collider: running %d", director->sequenceRunning ? 1 : 0);
}

TEST_F(ScriptedSceneTest, OutsideLevelSixTheDirectorIsOffAndOnlyThePlayersOwnColliderTriggers)
{
    const ArenaRun run = RunFresh(&FinaleOffLevelAndChildCollider);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::string trace;
    for (const std::string& line : run.m_Trace)
        trace += line.substr(line.find(' ') + 1) + "\n";
    for (const char* expected : {"Finale: not level 6, the director is off", "level 3: director object found active 0",
                                 "child collider: running 0", "player collider: running 1"})
        EXPECT_NE(trace.find(expected), std::string::npos) << expected << "\n" << trace;
}

// --- The timed camera sequence -------------------------------------------------------

TimedCameraSequence* PlaceSequence(GameArena& arena, bool loop, float delay10)
{
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceSceneLine);
    arena.StepFrames(2);
    arena.PlayRunStart();
    arena.StepFrames(200);
    PutTheBoardAway(arena);
    auto* prefab = NuvraEngine::CheckedCast<GameObject>(
        NuvraEngine::Resources::Load(NewString("Prefabs/Scenes/TimedCameraSequence")));
    arena.Expect(prefab != nullptr, "the timed sequence's prefab loads");
    if (prefab == nullptr)
        return nullptr;
    // Both values are written to the prefab before it is instantiated, so the copy has them from
    // its first moment. They stay on the loaded prefab, which is why callers pass both each time.
    prefab->GetComponent<TimedCameraSequence>()->loop = loop;
    prefab->GetComponent<TimedCameraSequence>()->delay10 = delay10;
    auto* placed = NuvraEngine::CheckedCast<GameObject>(NuvraEngine::Object::Instantiate(prefab));
    return placed->GetComponent<TimedCameraSequence>();
}

void TimedOnce(GameArena& arena)
{
    TimedCameraSequence* sequence = PlaceSequence(arena, false, 16.0f);
    if (sequence == nullptr)
        return;
    GameCamera* camera = EntityRegistry::get_Instance()->get_GameCamera();
    // Read before the first frame is stepped, while the offset is still at rest; the sequence
    // lowers it as it starts. Rest minus current is therefore positive for a lowered camera, here
    // 8.0.
    const float restY = camera->get_Offset().y;
    arena.StepFrames(2);
    Trace("offset lowered by %.1f", restY - camera->get_Offset().y);
    // Step 9 at 13 s: its frame is rendered a second later, object A on the way.
    arena.StepFrames(60 * 14 - 2);
    arena.CaptureFrame(s_Frames + "/TimedStep9.png");
    arena.StepFrames(120);
    // At 60 frames a second, 2 + 838 + 120 frames make 16 seconds, by which time step 11 has
    // removed the object. Obj asks whether the object still lives, so the old pointer is tested
    // and not used.
    Trace("sequence gone %d, offset back %d", Obj<TimedCameraSequence>(sequence) ? 0 : 1,
          std::fabs(camera->get_Offset().y - restY) < 1e-4f ? 1 : 0);
    // Two more seconds lead past the 16 s of step 10, so that its line would be in the trace if
    // the step could still run.
    arena.StepFrames(120);
}

TEST_F(ScriptedSceneTest, TheTimedSequencePlaysItsStepsByDelayAndALaterStepNeverRuns)
{
    s_Frames = NUVRA_GAME_TEST_ROOT;
    const ArenaRun run = RunFresh(&TimedOnce, true);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> steps;
    std::string trace;
    for (const std::string& line : run.m_Trace)
    {
        const std::string text = line.substr(line.find(' ') + 1);
        trace += text + "\n";
        // The prefix is 21 characters long, so substr(21) leaves the step's number: "Timed
        // sequence: step 9" gives "9". The whole list is compared, which checks the order and the
        // missing 10 together.
        if (text.rfind("Timed sequence: step ", 0) == 0)
            steps.push_back(text.substr(21));
    }
    // Step 10 waits 16 s, past step 11's end of the object: it never runs.
    EXPECT_EQ(steps, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "11"})) << trace;
    for (const char* expected : {"offset lowered by 8.0", "Timed sequence: caption panel open",
                                 "Timed sequence: follow-up panel, the sequence is removed", "sequence gone 1, offset back 1"})
        EXPECT_NE(trace.find(expected), std::string::npos) << expected << "\n" << trace;
    Nuvra::Testing::DecodedPNG png;
    EXPECT_TRUE(Nuvra::Testing::DecodePNGFile(s_Frames + "/TimedStep9.png", png));
}

void TimedLoop(GameArena& arena)
{
    // With 14 s step 10 comes before step 11 ends the pass, so here all eleven steps run.
    TimedCameraSequence* sequence = PlaceSequence(arena, true, 14.0f);
    if (sequence == nullptr)
        return;
    // Step 5 later than step 6: only those two swap.
    sequence->delay5 = 8.0f;
    GameCamera* camera = EntityRegistry::get_Instance()->get_GameCamera();
    const float restY = camera->get_Offset().y;
    // One pass through this loop is 3 + 905 frames, a little over 15 seconds, so the second
    // reading falls in the sequence's second round. Both are measured against the same rest
    // height: if the first round did not restore the offset, the second would show 16.0 and not
    // 8.0.
    for (int pass = 1; pass <= 2; ++pass)
    {
        arena.StepFrames(3);
        Trace("pass %d: lowered by %.1f", pass, restY - camera->get_Offset().y);
        arena.StepFrames(60 * 15 + 5);
    }
}

TEST_F(ScriptedSceneTest, InLoopModeEachPassLowersTheRestoredOffsetAndClosesTheCaption)
{
    const ArenaRun run = RunFresh(&TimedLoop);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> order;
    std::string trace;
    for (const std::string& line : run.m_Trace)
    {
        const std::string text = line.substr(line.find(' ') + 1);
        trace += text + "\n";
        // Stops at eleven entries, which is one full round; the steps of the next round would
        // otherwise follow in the list.
        if (text.rfind("Timed sequence: step ", 0) == 0 && order.size() < 11)
            order.push_back(text.substr(21));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3", "4", "6", "5", "7", "8", "9", "10", "11"})) << trace;
    for (const char* expected : {"pass 1: lowered by 8.0", "pass 2: lowered by 8.0", "Timed sequence: loop: caption panel closed"})
        EXPECT_NE(trace.find(expected), std::string::npos) << expected << "\n" << trace;
    // The caption opens at step 1 of both passes.
    size_t opens = 0;
    // Counts by searching on from one character past the last hit. The line for the closed caption
    // is not counted, as it differs right after "caption panel ".
    for (size_t at = trace.find("caption panel open"); at != std::string::npos; at = trace.find("caption panel open", at + 1))
        ++opens;
    EXPECT_GE(opens, 2u) << trace;
}

// A zero distance ends a move on its first step, at the destination.
void ZeroDistanceMove(GameArena& arena)
{
    TimedCameraSequence* sequence = PlaceSequence(arena, false, 14.0f);
    if (sequence == nullptr)
        return;
    GameObject* moved = GameObject::New(NewString("Moved"));
    moved->get_transform()->set_position(Vector3(1.0f, 2.0f, 3.0f));
    int steps = 0;
    // The sequence merely hosts the routine; it moves the separate object, whose destination is
    // where it already stands. The lambda counts the steps in a local variable by reference, which
    // holds because the routine ends within the frames stepped below.
    sequence->StartCoroutine(TimedCameraSequence::MoveOverTime(moved->get_transform(), [&steps] { ++steps; },
                                                               Vector3(1.0f, 2.0f, 3.0f), 5.0f));
    // Four frames leave room for further steps, so a count of 1 shows that the move ended and was
    // not just cut short by the scenario.
    arena.StepFrames(4);
    const Vector3 at = moved->get_transform()->get_position();
    Trace("zero distance: %d step(s), at (%.1f, %.1f, %.1f)", steps, at.x, at.y, at.z);
}

TEST_F(ScriptedSceneTest, AMoveOfNoDistanceEndsOnItsFirstStep)
{
    const ArenaRun run = RunFresh(&ZeroDistanceMove);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::string trace;
    for (const std::string& line : run.m_Trace)
        trace += line.substr(line.find(' ') + 1) + "\n";
    EXPECT_NE(trace.find("zero distance: 1 step(s), at (1.0, 2.0, 3.0)"), std::string::npos) << trace;
}

// --- Video screen and input-kind offset ---------------------------------------------

void DisplayComponents(GameArena& arena)
{
    arena.StepFrames(2);
    arena.PlayRunStart();
    arena.StepFrames(200);
    GameObject* quad = GameObject::New(NewString("Screen"));
    NuvraEngine::Renderer* renderer = quad->AddComponent<NuvraEngine::MeshRenderer>();
    // Two materials, so that a texture applied to the first slot alone would show in the trace.
    auto* materials = Nuvra::Vorpex::NewArray<NuvraEngine::Material*>(2);
    for (int32_t i = 0; i < 2; ++i)
        (*materials)[i] = NuvraEngine::Material::New(NuvraEngine::Shader::Find(NewString("Game/Arena Unlit")));
    renderer->set_sharedMaterials(materials);
    VideoScreenMaterial* screen = quad->AddComponent<VideoScreenMaterial>();
    screen->screenRenderer = renderer;
    screen->fallbackTexture = NuvraEngine::Texture2D::New(4, 4);
    // A player with nothing loaded has no frame.
    screen->videoSource = GameObject::New(NewString("Video"))->AddComponent<Video::VideoPlayer>();
    // Reads the materials back from the renderer, one bracket for each slot. The texture is
    // compared by identity with the fallback, so another texture that looks the same would give 0.
    auto describe = [&](const char* what) {
        std::string text = what;
        System::ArrayOf<NuvraEngine::Material*>* used = renderer->get_sharedMaterials();
        for (int32_t i = 0; i < used->GetLength(); ++i)
        {
            NuvraEngine::Material* material = (*used)[i];
            const NuvraEngine::Vector2 scale = material->get_mainTextureScale();
            const NuvraEngine::Vector2 offset = material->get_mainTextureOffset();
            char line[96];
            std::snprintf(line, sizeof(line), " [fallback %d scale %g %g offset %g %g]",
                          material->get_mainTexture() == screen->fallbackTexture ? 1 : 0, scale.x, scale.y, offset.x,
                          offset.y);
            text += line;
        }
        Trace("%s", text.c_str());
    };
    // Flipped means scale -1 and offset 1 in y: v becomes 1 - v, so 0 maps to 1 and 1 to 0. Doing
    // this first makes the next check meaningful, since the component has to undo the flip itself
    // in the frame where the video has no picture.
    screen->ApplyTexture(screen->fallbackTexture, true);
    describe("flipped:");
    arena.StepFrames(1);
    describe("no frame:");

    // Kind 1 from the start: -42 once the component ran; a frame with the
    // kind unchanged applies nothing more; back to another kind: `normalY`,
    // which the start set to 22 whatever was stored.
    InputController::get_Instance()->set_InputDeviceKind(1);
    GameObject* hint = GameObject::New(NewString("Hint"));
    hint->get_transform()->set_localPosition(Vector3(5.0f, 0.0f, 7.0f));
    InputKindOffset* offset = hint->AddComponent<InputKindOffset>();
    // A stored value that must not survive: the trace for kind 0 expects 22, so 90 there would
    // mean the start had kept it.
    offset->normalY = 90.0f;
    arena.StepFrames(1);
    auto where = [&](const char* what) {
        const Vector3 at = hint->get_transform()->get_localPosition();
        Trace("%s (%g, %g, %g), last kind one %d", what, at.x, at.y, at.z, offset->lastKindWasOne ? 1 : 0);
    };
    where("kind 1:");
    // Puts y back to 0 by hand. If the offset were applied again with the kind unchanged, the next
    // trace would show -42 and not 0.
    hint->get_transform()->set_localPosition(Vector3(5.0f, 0.0f, 7.0f));
    arena.StepFrames(1);
    where("unchanged:");
    // The change of kind is what makes the component act again: y goes to 22 and the remembered
    // flag drops, while x 5 and z 7 stay as they were in all three traces.
    InputController::get_Instance()->set_InputDeviceKind(0);
    arena.StepFrames(1);
    where("kind 0:");
}

TEST_F(ScriptedSceneTest, TheScreenShowsTheFallbackUnflippedAndTheOffsetFollowsTheDeviceKind)
{
    const ArenaRun run = RunFresh(&DisplayComponents);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::string trace;
    for (const std::string& line : run.m_Trace)
        trace += line.substr(line.find(' ') + 1) + "\n";
    // The numbers are printed with %g, so whole values appear without decimals: -42 and not -42.0.
    for (const char* expected :
         {"flipped: [fallback 1 scale 1 -1 offset 0 1] [fallback 1 scale 1 -1 offset 0 1]",
          "no frame: [fallback 1 scale 1 1 offset 0 0] [fallback 1 scale 1 1 offset 0 0]",
          "kind 1: (5, -42, 7), last kind one 1", "unchanged: (5, 0, 7), last kind one 1",
          "kind 0: (5, 22, 7), last kind one 0"})
        EXPECT_NE(trace.find(expected), std::string::npos) << expected << "\n" << trace;
}
} // namespace
} // namespace Game::Testing
