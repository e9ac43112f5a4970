// The opening scene on the game's own content: the start decision over
// the seen flag, the game mode, the level and the flow's two switches; the
// whole timeline as a golden trace on the virtual clock, ending with all it
// took handed back; a scene without a HUD that gives up waiting for it and
// still hands everything back; and movers with nowhere to go.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/World/Intro/IntroSequence.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

#include <cmath>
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

// The literal is joined to the macro by the preprocessor, so NUVRA_GAME_TEST_SOURCE must expand to
// a quoted string.
constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/World/Intro/IntroTimelineGolden.txt";

// The fixture hands itself to its base as a template argument, so the base can name kBundleName at
// compile time without a virtual call.
class IntroSequenceTest : public GameContentArenaTest<IntroSequenceTest>
{
public:
    static constexpr const char* kBundleName = "intro-sequence";
};

// Built from the sequence's own constant, so the tests write and read the same key that the scene
// uses.
System::String* SeenKey() { return NewString(IntroSequence::kSeenKey); }

// One start decision: the five inputs first, then what must come out of them. An m_FlagAfter of -1
// means the key is still absent, because Decide passes -1 as the default when it reads the flag
// back.
struct Decision
{
    const char* m_Name;
    int32_t m_Flag; // -1: never written
    int32_t m_GameMode;
    int32_t m_Level;
    bool m_Force;
    bool m_Suppress;
    bool m_Plays;
    int32_t m_FlagAfter;
};

// The rows also fix which input wins. Force overrides both a set flag and mode 0, but not the
// level: on level 2 the scene stays off and no flag is written. Suppression stops the scene yet
// still leaves the flag at 1. A stored 2 counts as seen and is brought back to 1.
const Decision kDecisions[] = {
    {"second launch", 2, 1, 0, false, false, false, 1},
    {"mode 0 on level 0, flag clear", -1, 0, 0, false, false, false, -1},
    {"guided start on level 0", -1, 1, 0, false, false, true, 1},
    {"guided start on level 1", -1, 1, 1, false, false, false, -1},
    {"forced on level 0", 1, 0, 0, true, false, true, 1},
    {"forced on level 2", -1, 1, 2, true, false, false, -1},
    {"suppressed", -1, 1, 0, false, true, false, 1},
};
// Run takes a plain function, so the row reaches Decide through this pointer. It has to be set
// before each run, and it points into the constant table, which outlives them all.
const Decision* s_Decision = nullptr;

// Runs one row: puts the five inputs in place, adds the component, gives it two frames to decide
// and traces the outcome as a single line.
void Decide(GameArena& arena)
{
    arena.StepFrames(3);
    GameFlowController* flow = GameFlowController::get_Instance();
    // The suite's runs share one save folder: each starts from a fresh profile.
    SaveStore::ResetData(nullptr);
    // A negative flag writes nothing, so after the reset the key is truly absent instead of
    // holding -1.
    if (s_Decision->m_Flag >= 0)
        SaveStore::SetInt(SeenKey(), s_Decision->m_Flag, false);
    flow->set_GameMode(s_Decision->m_GameMode);
    GameFlowController::set_CurrentLevel(s_Decision->m_Level);
    flow->forceIntro = s_Decision->m_Force;
    flow->introDisabled = s_Decision->m_Suppress;
    // The component is added last, because it decides by the mode, level, flag and switches it
    // finds. An input set after this point could come too late.
    GameObject* object = GameObject::New(NewString("Intro"));
    IntroSequence* intro = object->AddComponent<IntroSequence>();
    arena.StepFrames(2);
    // A scene that does not play may have removed its own object by now. The check comes first in
    // the && below, so get_Step is not called on a destroyed component.
    const bool alive = static_cast<bool>(Obj<GameObject>(object));
    Trace("plays %d, flag %d", alive && intro->get_Step() >= 0, SaveStore::GetInt(SeenKey(), -1, false));
}

TEST_F(IntroSequenceTest, TheSceneDecidesAtStartByItsFlagTheModeTheLevelAndTheFlowsSwitches)
{
    for (const Decision& row : kDecisions)
    {
        SCOPED_TRACE(row.m_Name);
        s_Decision = &row;
        const ArenaRun run = Run(&Decide);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        // The leading 5 is the frame of the trace: three frames before the setup and two after it.
        // A bool goes through to_string as 0 or 1, which matches the %d in Decide.
        const std::string expected =
            "5 plays " + std::to_string(row.m_Plays) + ", flag " + std::to_string(row.m_FlagAfter);
        // Comparing the whole list also fails a run that traces a second line.
        EXPECT_EQ(run.m_Trace, std::vector<std::string>{expected});
    }
}

// The scene's objects, in the order the trace shows their states.
IntroSequence* s_Intro = nullptr;
// Filled by MakeIntro and read by ObjectStates. The slot order is the digit order in the golden
// file, so moving an entry changes every step line.
GameObject* s_Objects[8] = {};
const char* const kObjectNames[] = {"actor", "prop", "flash", "revealA", "revealB", "revealC", "startHidden", "endShown"};

// Position and active state are both set before the object is returned, so a component added by
// the caller finds them final.
GameObject* Part(const char* name, Vector3 at, bool active)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(at);
    object->SetActive(active);
    return object;
}

// Builds the scene with its references filled in. No frame is stepped between AddComponent and the
// last assignment, so the first frame of the sequence sees every part. The three reveals begin
// inactive while startHidden and endShown begin active, so a changed digit in the trace is the
// scene's own doing.
IntroSequence* MakeIntro()
{
    GameObject* root = Part("Intro Sequence", Vector3(0.0f, 0.0f, 6.0f), true);
    IntroSequence* intro = root->AddComponent<IntroSequence>();
    // The chained assignment stores one object twice: in the component's field and in the slot
    // that ObjectStates reads.
    intro->actor = s_Objects[0] = Part("Intro Actor", Vector3(3.0f, 0.0f, 9.0f), true);
    intro->prop = s_Objects[1] = Part("Intro Prop", Vector3(0.0f, 1.0f, 7.0f), true);
    intro->flash = s_Objects[2] = Part("Intro Flash", Vector3(), true);
    intro->revealA = s_Objects[3] = Part("Intro Reveal A", Vector3(), false);
    intro->revealB = s_Objects[4] = Part("Intro Reveal B", Vector3(), false);
    intro->revealC = s_Objects[5] = Part("Intro Reveal C", Vector3(), false);
    intro->startHidden = s_Objects[6] = Part("Intro Start Hidden", Vector3(), true);
    intro->endShown = s_Objects[7] = Part("Intro End Shown", Vector3(), true);
    intro->cameraAnchor = Part("Intro Camera Anchor", Vector3(), true)->get_transform();
    intro->scaleTargetA = Part("Intro Scale Target A", Vector3(0.0f, 2.0f, 6.0f), true)->get_transform();
    intro->scaleTargetB = Part("Intro Scale Target B", Vector3(0.0f, 1.5f, 5.0f), true)->get_transform();
    intro->curveTarget = Part("Intro Curve Target", Vector3(-2.0f, 0.0f, 4.0f), true)->get_transform();
    return intro;
}

// One character per slot: 1 active, 0 inactive, x destroyed or never made. The parts as MakeIntro
// leaves them read 11100011.
std::string ObjectStates()
{
    std::string states;
    for (GameObject* object : s_Objects)
        states += Obj<GameObject>(object) ? (object->get_activeSelf() ? '1' : '0') : 'x';
    return states;
}

// Length of the camera offset before the scene touches it. Zero means that nothing has been
// measured yet.
float s_SavedOffset = 0.0f;

// Current offset length as a share of the saved one: with 10 saved and 5 now, the trace shows
// x0.50. Without a saved length the current one is compared with itself, and a zero length answers
// 0 instead of dividing by it.
float OffsetFactor()
{
    GameCamera* camera = EntityRegistry::get_Instance()->get_GameCamera();
    const float saved = s_SavedOffset > 0.0f ? s_SavedOffset : camera->get_Offset().get_magnitude();
    return saved > 0.0f ? camera->get_Offset().get_magnitude() / saved : 0.0f;
}

// A panel that was not found or is already destroyed counts as not shown. The Obj test must stay
// in front of the && because the right side dereferences the panel.
bool DialogueShown()
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->FindPanel(NewString(IntroSequence::kDialoguePanel));
    return Obj<Kite::ToolkitPanel>(panel) && panel->get_gameObject()->get_activeSelf();
}

// The sequence calls this through its static observer. A sound is traced with its number alone,
// while any other kind is traced as a step together with a snapshot of the state around it.
void Observe(const char* what, int32_t value)
{
    // The std::string makes this a comparison of characters. Two const char pointers would be
    // compared by address.
    if (std::string(what) == "sound")
    {
        Trace("sound %d", value);
        return;
    }
    Trace("step %d: objects %s, offset x%.2f, dialogue %d, busy %d, pause allowed %d", value, ObjectStates().c_str(),
          OffsetFactor(), DialogueShown(), UiManager::get_Instance()->get_IsBusy(), PauseController::get_AllowPause());
}

// Five icons in each of the HUD's three lists.
void FillIcons(HudPanel* hud)
{
    for (HudElements::ObjectList* icons : {hud->elements->upgradeMarkers, hud->elements->presetObjectsA,
                                           hud->elements->presetObjectsB})
    {
        // Emptied first, so each list holds exactly five icons whatever the panel came with.
        icons->Clear();
        for (int i = 0; i < 5; ++i)
            icons->Add(GameObject::New(NewString("Hud Icon")));
    }
}

// One digit per icon and a space after each list, so fifteen active icons give "11111 11111 11111
// " with the trailing space.
std::string IconStates(HudPanel* hud)
{
    std::string states;
    for (HudElements::ObjectList* icons : {hud->elements->upgradeMarkers, hud->elements->presetObjectsA,
                                           hud->elements->presetObjectsB})
    {
        for (int32_t i = 0; i < icons->GetCount(); ++i)
            states += (*icons)[i]->get_activeSelf() ? '1' : '0';
        states += ' ';
    }
    return states;
}

// Chooses the variant of Timeline. Each test sets it before its run, so neither depends on which
// ran first.
bool s_WithHud = true;

// Shared by both timeline tests. It prepares a fresh profile, records the camera, builds the scene
// and steps frame by frame until the sequence is gone, then traces what was handed back.
void Timeline(GameArena& arena)
{
    arena.StepFrames(3);
    // Clears the seen flag that an earlier run may have left in the shared save folder, which
    // would keep the scene from playing.
    SaveStore::ResetData(nullptr);
    UiManager* ui = UiManager::get_Instance();
    HudPanel* hud = nullptr;
    if (s_WithHud)
    {
        // The HUD has to exist before the scene is built, so that the sequence finds it and does
        // not run into its waiting limit.
        ui->GetOrCreatePanel(NewString("Hud"));
        hud = ui->get_HudPanel();
        arena.Expect(static_cast<bool>(Obj<HudPanel>(hud)), "the HUD panel is made");
        FillIcons(hud);
    }
    // A guided run (the tutorial's own mode holds the cursor itself).
    GameFlowController::get_Instance()->set_GameMode(2);
    // Read before MakeIntro, because the scene changes the offset and every step line is measured
    // against this value.
    s_SavedOffset = EntityRegistry::get_Instance()->get_GameCamera()->get_Offset().get_magnitude();
    // Set before the scene exists, so that its first step is traced too.
    IntroSequence::observer = &Observe;
    s_Intro = MakeIntro();
    // Stepping one frame at a time stops right when the component is gone. The limit of 3000
    // frames, 50 s at 60 frames a second, turns a scene that never ends into a "removed 0" line.
    for (int frame = 0; frame < 3000 && Obj<IntroSequence>(s_Intro); ++frame)
        arena.StepFrames(1);
    // The observer is static and would otherwise stay set after this scenario has finished.
    IntroSequence::observer = nullptr;
    InputController* input = InputController::get_Instance();
    GameCamera* camera = EntityRegistry::get_Instance()->get_GameCamera();
    // By now s_Intro normally points at a destroyed component, so it is only tested through Obj
    // and never dereferenced. A cursor of -1 stands for a camera without a cursor controller.
    Trace("ended: removed %d, controls locked %d, pause allowed %d, busy %d, sequence %d, follows %d, cursor %d",
          !static_cast<bool>(Obj<IntroSequence>(s_Intro)), input->get_ControlsLocked(), PauseController::get_AllowPause(),
          ui->get_IsBusy(), GameFlowController::get_Instance()->get_InScriptedSequence(), camera->get_FollowPlayer(),
          Obj<CursorController>(camera->cursorController) ? camera->cursorController->get_CursorMode() : -1);
    // Traced only with a HUD, which makes the no-HUD trace one line shorter. A panel object that
    // does not exist counts as shown.
    if (hud != nullptr)
        Trace("icons %s, main element shown %d", IconStates(hud).c_str(),
              !Obj<GameObject>(hud->elements->panelObject) || hud->elements->panelObject->get_activeSelf());
    // This stays the last line of the trace: the no-HUD test finds the "ended" line by counting
    // back from the end.
    Trace("seen flag %d", SaveStore::GetInt(SeenKey(), -1, false));
}

TEST_F(IntroSequenceTest, TheTimelinePlaysItsStepsOnTheClockAndHandsEverythingBack)
{
    s_WithHud = true;
    const ArenaRun run = Run(&Timeline);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // With a HUD present the scene must log nothing. The next test expects one error from the same
    // scenario.
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    ExpectGoldenList(kGoldenPath,
                     "# The opening scene on the virtual clock: frame, then a step (its objects: actor, prop, flash,\n"
                     "# reveals A B C, start hidden, end shown; the camera offset against the saved one) or a sound.\n",
                     run.m_Trace);
}

TEST_F(IntroSequenceTest, WithoutAHudTheSceneGivesUpWaitingLogsItAndStillHandsEverythingBack)
{
    s_WithHud = false;
    const ArenaRun run = Run(&Timeline);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> errors;
    // Drops everything up to the first space and keeps the message. A line without a space stays
    // whole, because npos + 1 wraps to 0.
    for (const std::string& line : ScenarioLog(run))
        errors.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(errors, std::vector<std::string>{"error Intro: no HUD to hide; the scene plays without its HUD steps"});
    // Guards the index below: with fewer than two lines, size() - 2 would wrap round to a huge
    // unsigned number.
    ASSERT_GE(run.m_Trace.size(), 3u);
    // Without the icons line, the last two lines are "ended" and the seen flag.
    const std::string ended = run.m_Trace[run.m_Trace.size() - 2];
    // Cutting at the first space removes the frame number, so the check does not depend on how
    // long the scene takes.
    EXPECT_EQ(ended.substr(ended.find(' ')), " ended: removed 1, controls locked 0, pause allowed 1, busy 0, sequence 0, "
                                             "follows 1, cursor 0");
    // Step 4 follows the give-up: 5 s of frames after step 3.
    int stepThree = -1, stepFour = -1;
    for (const std::string& line : run.m_Trace)
    {
        // The colon keeps a step such as 30 from matching. stoi reads the leading frame number and
        // stops at the space after it.
        if (line.find(" step 3:") != std::string::npos)
            stepThree = std::stoi(line);
        if (line.find(" step 4:") != std::string::npos)
            stepFour = std::stoi(line);
    }
    // 5 s at 60 frames a second is 300 frames, with one frame of tolerance. If neither step was
    // traced, both values are still -1 and the difference of 0 fails.
    EXPECT_NEAR(stepFour - stepThree, 300, 1) << ::testing::PrintToString(run.m_Trace);
}

// Advances the movers by hand, one MoveNext each, with no frames in between, so only that single
// step decides each result.
void Movers(GameArena& arena)
{
    arena.StepFrames(3);
    GameObject* object = GameObject::New(NewString("Intro Holder"));
    // The holder is switched off before the component is added. This scenario wants the mover
    // methods only, not a playing scene.
    object->SetActive(false);
    IntroSequence* intro = object->AddComponent<IntroSequence>();
    GameObject* prop = GameObject::New(NewString("Mover Prop"));
    prop->get_transform()->set_position(Vector3(1.0f, 2.0f, 3.0f));
    intro->prop = prop;
    NuvraEngine::Transform* moved = prop->get_transform();
    GameCamera* camera = EntityRegistry::get_Instance()->get_GameCamera();
    struct Case
    {
        const char* m_Name;
        System::Collections::IEnumerator* m_Mover;
    };
    // Every target is worked out while the table is built, before any mover has stepped.
    const Vector3 here = moved->get_position();
    // The second row is the counterexample. Its target lies 4 units away along x, so it must still
    // have work left, which shows that the other rows end for want of distance or time and not
    // because every mover stops after one step.
    const Case cases[] = {
        {"move, no distance", intro->MoveTo(moved, false, here, 5.0f)},
        {"move, a distance", intro->MoveTo(moved, false, here + Vector3(4.0f, 0.0f, 0.0f), 5.0f)},
        {"curve, no distance", intro->CurveMoveTo(moved, nullptr, moved->get_position(), 2.0f)},
        {"scale, no time", intro->ScaleMoveTo(moved, 0.0f, 1.0f, 0.0f)},
        {"offset, no distance", intro->MoveCameraOffset(1.0f, camera->get_Offset())},
    };
    for (const Case& row : cases)
    {
        // MoveNext answers false once the mover has finished. Dividing by a zero distance or
        // duration could give 0/0, a NaN that would stay in the transform, hence the check on all
        // three coordinates.
        const bool more = row.m_Mover->MoveNext();
        const Vector3 at = moved->get_position();
        Trace("%s: more after one step %d, position finite %d", row.m_Name, more,
              std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    }
}

TEST_F(IntroSequenceTest, AMoverWithNowhereToGoEndsAfterItsFirstStep)
{
    const ArenaRun run = Run(&Movers);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Each line begins with 3 because no frame passes after the first three.
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{"3 move, no distance: more after one step 0, position finite 1",
                                                     "3 move, a distance: more after one step 1, position finite 1",
                                                     "3 curve, no distance: more after one step 0, position finite 1",
                                                     "3 scale, no time: more after one step 0, position finite 1",
                                                     "3 offset, no distance: more after one step 0, position finite 1"}));
}
} // namespace
} // namespace Game::Testing
