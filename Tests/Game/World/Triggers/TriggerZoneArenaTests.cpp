// The level's player zones and the tutorial's hint triggers on the game's
// own content: control modes restored per zone, the side a level player
// counts as, the clearing trigger's two branches, the step gate of the
// first hint, the progress dismissal of the last and the panel a destroyed
// trigger takes with it.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/GameNames.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Popups/ScriptedPopups.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/Flow/LevelPortal.h"
#include "Game/World/Triggers/HintZones.h"
#include "Game/World/Triggers/PlayerZones.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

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

// Each scenario steps the main scene three frames, adds its own zones to it and traces what they
// do, and its test checks the trace. Most zones are driven by calling OnTriggerEnter and
// OnTriggerExit directly with two shared colliders, so MakeColliders has to run before those
// calls; the side toggle is driven by moving the player and stepping a frame. Most expected lines
// include the frame number, so an added or removed step shifts them.
class TriggerZoneTest : public GameContentArenaTest<TriggerZoneTest>
{
public:
    static constexpr const char* kBundleName = "trigger-zones";
};

// Both colliders are null until MakeColliders runs, and each further call replaces them.
NuvraEngine::Collider* s_PlayerCollider = nullptr;
NuvraEngine::Collider* s_OtherCollider = nullptr;

// A collider tagged as the player's and one that is not.
void MakeColliders()
{
    // The visitor has a tag and a collider but no PlayerCharacter, so the tag is what sets it
    // apart from the crate.
    GameObject* player = GameObject::New(NewString("Zone Visitor"));
    player->set_tag(NewString(Names::kPlayerTag));
    s_PlayerCollider = player->AddComponent<NuvraEngine::BoxCollider>();
    s_OtherCollider = GameObject::New(NewString("Stray Crate"))->AddComponent<NuvraEngine::BoxCollider>();
}

// Gives each zone a game object of its own and returns before another frame runs, so the caller
// can fill in the fields first.
template <class Zone>
Zone* MakeZone(const char* name)
{
    return GameObject::New(NewString(name))->AddComponent<Zone>();
}

// The two zones start under different modes, 1 2 and 3 4, so the trace can tell whose modes come
// back.
void ControlModes(GameArena& arena)
{
    arena.StepFrames(3);
    MakeColliders();
    InputController* input = InputController::get_Instance();
    input->SetControlModes(1, 2);
    ControlModeZone* first = MakeZone<ControlModeZone>("Zone First");
    first->zoneMode = 5;
    // A frame passes while the modes are still 1 and 2, so the first zone has started before they
    // change to 3 and 4.
    arena.StepFrames(1);
    input->SetControlModes(3, 4);
    ControlModeZone* second = MakeZone<ControlModeZone>("Zone Second");
    second->zoneMode = 7;
    arena.StepFrames(1);
    const auto trace = [&](const char* what) {
        Trace("%s: %d %d", what, input->get_ControlMode1(), input->get_ControlMode2());
    };
    // The stray crate leaves the modes at 3 4, while the player's entry below sets both of them to
    // zoneMode, giving 5 5.
    first->OnTriggerEnter(s_OtherCollider);
    trace("stray enters first");
    first->OnTriggerEnter(s_PlayerCollider);
    trace("enter first");
    second->OnTriggerEnter(s_PlayerCollider);
    trace("enter second");
    // Leaving the second zone gives 3 4 and not the 5 5 that stood when it was entered: a zone
    // does not bring back the modes of the zone entered before it.
    second->OnTriggerExit(s_PlayerCollider);
    trace("leave second");
    // The first zone then gives 1 2, its own remembered pair, although 3 4 was current just
    // before.
    first->OnTriggerExit(s_PlayerCollider);
    trace("leave first");
}

TEST_F(TriggerZoneTest, EachControlModeZoneRestoresTheModesItSawAtItsOwnStart)
{
    const ArenaRun run = Run(&ControlModes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{"5 stray enters first: 3 4", "5 enter first: 5 5",
                                                     "5 enter second: 7 7", "5 leave second: 3 4",
                                                     "5 leave first: 1 2"}));
}

void Sides(GameArena& arena)
{
    arena.StepFrames(3);
    PlayerCharacter* player = CurrentPlayerOrNone();
    arena.Expect(static_cast<bool>(Obj<PlayerCharacter>(player)), "the main scene has a player");
    PlayerSideToggle* toggle = MakeZone<PlayerSideToggle>("Side Line");
    // This x is the dividing line: 1.0 and 1.5 count as left of it, 2.0 and 3.0 as right.
    toggle->get_transform()->set_position(Vector3(2.0f, 0.0f, 0.0f));
    GameObject* left = GameObject::New(NewString("Left Thing"));
    GameObject* right = GameObject::New(NewString("Right Thing"));
    toggle->objectsWhenLeft = Nuvra::Vorpex::NewArray<GameObject*>(1);
    (*toggle->objectsWhenLeft)[0] = left;
    toggle->objectsWhenRight = Nuvra::Vorpex::NewArray<GameObject*>(1);
    (*toggle->objectsWhenRight)[0] = right;
    // Each value after the first lies on the other side from the one before, so both objects have
    // to flip at each step. The 1.5 after 2.0 shows that the right side is not kept once reached.
    for (const float x : {1.0f, 2.0f, 1.5f, 3.0f})
    {
        player->get_BodyTransform()->set_position(Vector3(x, 0.0f, 0.0f));
        // The toggle reacts during a frame, so the position is set before the step and the objects
        // are read after it.
        arena.StepFrames(1);
        Trace("x %.1f: right %d, left shown %d, right shown %d", x, toggle->rightSide, left->get_activeSelf(),
              right->get_activeSelf());
    }
}

TEST_F(TriggerZoneTest, APlayerLevelWithTheSideToggleCountsAsTheRightSide)
{
    const ArenaRun run = Run(&Sides);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The size is asserted first because the loop below indexes the trace by the expected lines.
    ASSERT_EQ(run.m_Trace.size(), 4u) << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> expected = {" x 1.0: right 0, left shown 1, right shown 0",
                                               " x 2.0: right 1, left shown 0, right shown 1",
                                               " x 1.5: right 0, left shown 1, right shown 0",
                                               " x 3.0: right 1, left shown 0, right shown 1"};
    // The frame number before the first space is cut off and not compared, which is why the
    // expected lines begin with a space.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(run.m_Trace[i].substr(run.m_Trace[i].find(' ')), expected[i]);
}

// Each case has a trigger of its own, because used stays set once a clearing trigger has fired and
// would carry over into the next case.
void Clearing(GameArena& arena)
{
    arena.StepFrames(3);
    MakeColliders();
    ClearOnEnterTrigger* empty = MakeZone<ClearOnEnterTrigger>("Clear Empty");
    empty->OnTriggerEnter(s_OtherCollider);
    Trace("empty, a stray: used %d", empty->used);
    // The player's entry uses the trigger up even though its list holds nothing to clear.
    empty->OnTriggerEnter(s_PlayerCollider);
    Trace("empty, the player: used %d", empty->used);
    ClearOnEnterTrigger* clearing = MakeZone<ClearOnEnterTrigger>("Clear Crates");
    GameObject* crate = GameObject::New(NewString("Crate To Clear"));
    clearing->objectsToClear->Add(crate);
    clearing->OnTriggerEnter(s_PlayerCollider);
    // The crate is looked at one frame after the entry, which gives a deferred destruction time to
    // take effect.
    arena.StepFrames(1);
    // The raw pointer is not reset when the crate is destroyed, so Obj is what tells a live object
    // from a destroyed one.
    Trace("list: used %d, crate kept %d", clearing->used, static_cast<bool>(Obj<GameObject>(crate)));
    ClearOnEnterTrigger* stopper = MakeZone<ClearOnEnterTrigger>("Clear Motion");
    // With this set, an entry leaves the listed objects alone and does not mark the trigger as
    // used.
    stopper->resetPlayerMotion = true;
    GameObject* kept = GameObject::New(NewString("Kept Crate"));
    stopper->objectsToClear->Add(kept);
    for (int entry = 1; entry <= 2; ++entry)
    {
        stopper->OnTriggerEnter(s_PlayerCollider);
        arena.StepFrames(1);
        Trace("motion %d: used %d, crate kept %d", entry, stopper->used, static_cast<bool>(Obj<GameObject>(kept)));
    }
}

TEST_F(TriggerZoneTest, TheClearingTriggerIsUsedOnceEvenEmptyAndItsMotionBranchRepeats)
{
    const ArenaRun run = Run(&Clearing);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 5u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "3 empty, a stray: used 0");
    EXPECT_EQ(run.m_Trace[1], "3 empty, the player: used 1");
    EXPECT_EQ(run.m_Trace[2], "4 list: used 1, crate kept 0");
    EXPECT_EQ(run.m_Trace[3], "5 motion 1: used 0, crate kept 1");
    EXPECT_EQ(run.m_Trace[4], "6 motion 2: used 0, crate kept 1");
}

// Gives false for a panel that does not exist as well as for a hidden one; the check on the left
// keeps a missing panel from being dereferenced.
bool PanelShown(const char* name)
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->FindPanel(NewString(name));
    return Obj<Kite::ToolkitPanel>(panel) && panel->get_gameObject()->get_activeSelf();
}

// Tells a missing panel from a hidden one, which PanelShown cannot. The last check in Hints needs
// this, because the dismissed panel is hidden already before its trigger is destroyed.
bool PanelExists(const char* name)
{
    return static_cast<bool>(Obj<Kite::ToolkitPanel>(UiManager::get_Instance()->FindPanel(NewString(name))));
}

// Creates the panel when it is not there yet, so a state can be forced before any zone has shown
// it.
void SetPanelShown(const char* name, bool shown)
{
    UiManager::get_Instance()->GetOrCreatePanel(NewString(name))->get_gameObject()->SetActive(shown);
}

void Hints(GameArena& arena)
{
    arena.StepFrames(3);
    MakeColliders();
    TutorialController* ui = TutorialController::get_Instance();
    arena.Expect(ui != nullptr, "the main scene has its guided controller");
    HintZoneA* zone = MakeZone<HintZoneA>("Hint A");
    // No frame is stepped in this loop, so the five lines share frame 3. The step is left at 5 for
    // the last hint below.
    for (int32_t step = 1; step <= 5; ++step)
    {
        ui->set_CurrentStep(step);
        // The entry starts from a hidden hint and the exit from a shown one,
        // so both a show and a hide out of step would be seen.
        SetPanelShown(HintZoneA::kPanelName, false);
        zone->OnTriggerEnter(s_PlayerCollider);
        // The result of the entry is kept here because the next line forces the panel on for the
        // exit half.
        const bool shownInside = PanelShown(HintZoneA::kPanelName);
        SetPanelShown(HintZoneA::kPanelName, true);
        zone->OnTriggerExit(s_PlayerCollider);
        // Step 3 alone gives inside 1 and after leaving 0. In the other steps the forced states
        // survive: 0 on the way in and 1 on the way out.
        Trace("step %d: inside %d, after leaving %d", step, shownInside, PanelShown(HintZoneA::kPanelName));
    }
    HintZoneD* last = MakeZone<HintZoneD>("Hint D");
    last->autoDismiss = true;
    last->OnTriggerEnter(s_PlayerCollider);
    // The two values lie on either side of the limit: at 10 the hint stays up, at 11 it is
    // dismissed and hidden. The trigger reacts during a frame, so the progress is set before the
    // step.
    for (const int32_t progress : {10, 11})
    {
        ui->RoomsEntered = progress;
        arena.StepFrames(1);
        Trace("progress %d: dismissed %d, shown %d", progress, last->dismissed, PanelShown(HintZoneD::kPanelName));
    }
    // Once dismissed, the hint stays hidden when the player enters again, even though the trigger
    // still exists.
    last->OnTriggerEnter(s_PlayerCollider);
    Trace("entered again: shown %d", PanelShown(HintZoneD::kPanelName));
    // The object goes together with its trigger component, and two frames pass before the panel is
    // looked up.
    GameObject::Destroy(last->get_gameObject());
    arena.StepFrames(2);
    Trace("destroyed: panel kept %d", PanelExists(HintZoneD::kPanelName));
}

TEST_F(TriggerZoneTest, HintTriggersShowTheirPanelInTheirStepDismissPastTheirProgressAndDropItWhenDestroyed)
{
    const ArenaRun run = Run(&Hints);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The count comes first because the first five lines are taken as an iterator range and the
    // other four by index.
    ASSERT_EQ(run.m_Trace.size(), 9u) << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> steps = {"3 step 1: inside 0, after leaving 1", "3 step 2: inside 0, after leaving 1",
                                            "3 step 3: inside 1, after leaving 0", "3 step 4: inside 0, after leaving 1",
                                            "3 step 5: inside 0, after leaving 1"};
    EXPECT_EQ(std::vector<std::string>(run.m_Trace.begin(), run.m_Trace.begin() + 5), steps);
    EXPECT_EQ(run.m_Trace[5], "4 progress 10: dismissed 0, shown 1");
    EXPECT_EQ(run.m_Trace[6], "5 progress 11: dismissed 1, shown 0");
    EXPECT_EQ(run.m_Trace[7], "5 entered again: shown 0");
    EXPECT_EQ(run.m_Trace[8], "7 destroyed: panel kept 0");
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}

void PortalSteps(GameArena& arena)
{
    arena.StepFrames(3);
    MakeColliders();
    TutorialController* ui = TutorialController::get_Instance();
    GameObject* element = GameObject::New(NewString("Step Two Element"));
    StepPopup* popup = GameObject::New(NewString("Step Two Popup"))->AddComponent<StepPopup>();
    popup->element = element;
    // The null takes the place ahead of the popup, so in a list that starts out empty the two
    // entries stand for steps 1 and 2.
    ui->StepPopups->Add(nullptr);
    ui->StepPopups->Add(popup);
    ui->set_CurrentStep(2);
    LevelPortal* portal = MakeZone<LevelPortal>("Step Portal");
    // The portal gets a frame of its own before the trigger refers to it, which is why the trace
    // lines carry frame 4.
    arena.StepFrames(1);
    PortalStepTrigger* trigger = MakeZone<PortalStepTrigger>("Portal Step");
    trigger->portal = portal;
    trigger->closeStepPopup = true;
    trigger->OnTriggerEnter(s_PlayerCollider);
    Trace("first: used %d, popup element shown %d", trigger->used, element->get_activeSelf());
    // The element is shown again by hand, so a second closing would be seen. It stays at 1 because
    // the trigger is already used.
    element->SetActive(true);
    trigger->OnTriggerEnter(s_PlayerCollider);
    Trace("second: popup element shown %d", element->get_activeSelf());
}

TEST_F(TriggerZoneTest, ThePortalStepTriggerClosesTheCurrentStepsPopupOnce)
{
    const ArenaRun run = Run(&PortalSteps);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{"4 first: used 1, popup element shown 0",
                                                     "4 second: popup element shown 1"}));
}
} // namespace
} // namespace Game::Testing
