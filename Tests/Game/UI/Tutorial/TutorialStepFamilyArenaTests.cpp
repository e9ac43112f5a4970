// The tutorial's step family on the main scene's controller: the HUD
// layouts and input blocks of all eight classes (one table), the
// reminder's every-third-action rule, the two-page and goal-flag steps,
// the hint counters' goal, replay and close, the touch steps' finger
// bookkeeping, helps and goal, the controller's counters and slots as the
// run's code reaches them, and a broken goal list failing safely.

#include "Tests/Game/Core/CoreArena.h"

#include "Classes/Headless/ReplayFile.h"
#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Orchestration/Flow/StartGameMode.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Debug.h"
#include "Tests/Support/Game/GoldenList.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/TutorialPanels.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Tutorial/Steps/HintCounterSteps.h"
#include "Game/UI/Tutorial/Steps/StepFamily.h"
#include "Game/UI/Tutorial/Steps/StepParts.h"
#include "Game/UI/Tutorial/Steps/TouchTargetSteps.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Kits/Kite/Controls/KiteToggle.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/ClassTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Game::Testing
{
// The click callback's target: the hold times it was given.
class ClickRecorder : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ClickRecorder, NuvraEngine::ScriptBehaviour)
public:
    // Static, since RunMembers builds its delegate with a null target and finds this method by
    // name. A later click overwrites the value of an earlier one, so a test has to read s_Last
    // right after the click it raised.
    static void Clicked(float holdTime) { s_Last = holdTime; }
    // Starts at -1, which differs from the 0.75 that RunMembers sends, so a callback that was not
    // reached fails the comparison.
    static inline float s_Last = -1.0f;
};

// Writes the tutorial's lines (steps, counters' results, the exit) into the trace.
class StepLogRecorder : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StepLogRecorder, NuvraEngine::ScriptBehaviour)
public:
    // The three parameters have to stay in step with ListenToLog, which looks this method up as
    // "Heard" with 3 arguments. The second argument is ignored.
    static void Heard(System::String* message, System::String*, NuvraEngine::LogType type)
    {
        const std::string text = Utf8(message);
        const bool ours = text.starts_with("Tutorial") || text.starts_with("HUD effect") || text.starts_with("Portal");
        // An Error line with one of the three prefixes is passed over here and left to the next
        // test, so it enters the trace once, with "error: " in front.
        if (ours && type != NuvraEngine::LogType::Error)
            GetGameTrace().Record(text);
        if (type == NuvraEngine::LogType::Error || type == NuvraEngine::LogType::Exception)
            GetGameTrace().Record("error: " + text);
    }
};

namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;

class TutorialStepFamilyTest : public GameContentArenaTest<TutorialStepFamilyTest>
{
public:
    static constexpr const char* kBundleName = "tutorial-steps";

protected:
    static ArenaRun RunWithRecorder(GameArena::Scenario scenario)
    {
        // Both recorders' classes are requested in the setup callback, ahead of the scenario's own
        // lookups: ListenToLog and RunMembers find Heard and Clicked through these classes by
        // method name.
        return GameArena::Run(s_Bundle->GetPath(), scenario, [] {
            ClickRecorder::VorpexClass();
            StepLogRecorder::VorpexClass();
        });
    }
};

// The engine's own conversion decides, not the pointer. After DestroyImmediate a pointer held by a
// test or a list is still non-null, so a plain null check would take a destroyed object for a
// living one.
bool Live(Object* object) { return Object::op_Implicit(object); }
// A missing or destroyed object counts as not shown. A check of the form !Shown(x) therefore also
// passes when x is gone; where the object has to exist, test Live as well.
bool Shown(GameObject* object) { return Live(object) && object->get_activeSelf(); }

// Counts lines, not occurrences: a line holding the text twice adds one. The match is on any part
// of the line, so an empty text would count the whole log.
int32_t Count(const std::vector<std::string>& log, const std::string& part)
{
    return static_cast<int32_t>(
        std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

struct Scene
{
    // Plain pointers without ownership, filled by Prepare and good for one scenario run. The null
    // defaults matter only before Prepare has assigned them.
    TutorialController* tutorial = nullptr;
    UiManager* ui = nullptr;
    PlayerCharacter* player = nullptr;
    InputController* input = nullptr;
    HudElements* hud = nullptr;
};

GameObject* NamedControl(EntityRegistry* registry, const char* name)
{
    // The lookup comes first so that a control the scene already has is used and not doubled. A
    // new one is added to namedObjects by hand, which is what lets a later FindNamedObject find
    // it.
    GameObject* object = registry->FindNamedObject(NewString(name));
    if (!Live(object))
    {
        object = GameObject::New(NewString(name));
        object->AddComponent<OnScreenControl>();
        registry->namedObjects->Add(object);
    }
    return object;
}

void ListenToLog()
{
    // The delegate has a null target because Heard is static. The lookup goes by name and argument
    // count, so renaming Heard or changing its parameters has to be matched here; the compiler
    // does not check the string.
    NuvraEngine::Application::add_logMessageReceived(static_cast<NuvraEngine::Application::LogCallback*>(
        Nuvra::Vorpex::NewDelegate(NuvraEngine::Application::LogCallback::VorpexClass(), nullptr,
                                   StepLogRecorder::VorpexClass()->FindMethod("Heard", 3, 0))));
}

// The main scene in game mode 1 with its HUD, a player, the input
// controller, the two named sticks and the controller's steps emptied;
// the tutorial's log lines go into the trace.
Scene Prepare(GameArena& arena)
{
    // Subscribes before the first frames are stepped, so lines logged while the scene starts are
    // heard too.
    ListenToLog();
    // The singletons are read only after two frames, which gives the scene's objects time to
    // start; the Expect below checks that both are there before the rest relies on them.
    arena.StepFrames(2);
    Scene scene;
    scene.tutorial = TutorialController::get_Instance();
    scene.ui = UiManager::get_Instance();
    arena.Expect(Live(scene.tutorial) && Live(scene.ui), "the main scene's tutorial controller and UI manager");
    GameFlowController::get_Instance()->set_GameMode(1);
    // Asks for the HUD panel now because the end of this function reads its elements, after two
    // more frames have passed.
    scene.ui->GetOrCreatePanel(NewString(Names::kHudPanelName));
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry->players == nullptr)
        registry->players = Nuvra::Vorpex::New<PlayerMap>();
    PlayerCharacter* player = nullptr;
    // The registry may have no entry for the selected character, or one whose player is destroyed.
    // Both cases lead to a new player, and the Remove clears a stale entry so that Add meets a
    // free key.
    if (!registry->players->TryGetValue(registry->get_SelectedCharacter(), player) || !Live(player))
    {
        player = GameObject::New(NewString("Player"))->AddComponent<PlayerCharacter>();
        registry->players->Remove(registry->get_SelectedCharacter());
        registry->players->Add(registry->get_SelectedCharacter(), player);
    }
    scene.player = player;
    scene.input = InputController::get_Instance();
    if (!Live(scene.input))
    {
        scene.input = GameObject::New(NewString("Input"))->AddComponent<InputController>();
        InputController::set_Instance(scene.input);
    }
    // Touch input, as a phone has it (the desk's player may read the mouse).
    scene.input->mouseAlways = false;
    if (DevConsole* console = DevConsole::get_Instance(); Live(console))
        console->forceMouseInput = false;
    NamedControl(registry, Names::kMovementControlsObject);
    NamedControl(registry, Names::kAimControlsObject);
    // The scene's own steps would otherwise run beside the one under test. CurrentStep is a
    // one-based position in this list, so 0 goes with an empty list.
    scene.tutorial->Steps->Clear();
    scene.tutorial->CurrentStep = 0;
    scene.tutorial->ResetStepCounters();
    // Zeroed on a line of its own, as in RunMembers, so that a scenario starts from 0 whatever
    // ResetStepCounters covers.
    scene.tutorial->StepCount6 = 0;
    scene.tutorial->ComboThreshold = 4;
    arena.StepFrames(2);
    scene.hud = scene.ui->get_HudPanel()->elements;
    return scene;
}

// A step on an object of its own, made the controller's only and current
// step; its Start (Init) runs on the next frame.
template <class T>
T* AddStep(Scene& scene, const char* name)
{
    T* step = GameObject::New(NewString(name))->AddComponent<T>();
    scene.tutorial->Steps->Add(step);
    // The position is one-based and equals the new length. After Steps->Clear() the new step is
    // number 1; without a Clear it is appended, so in LaterStepsNeeds the plain step is 1 and the
    // step made after it is 2. Tests that need a lone step have to clear the list first.
    scene.tutorial->CurrentStep = scene.tutorial->Steps->GetCount();
    return step;
}

GameObject* Page(const char* name, bool active)
{
    GameObject* object = GameObject::New(NewString(name));
    object->SetActive(active);
    return object;
}

Kite::KiteToggle* Toggle(const char* name) { return GameObject::New(NewString(name))->AddComponent<Kite::KiteToggle>(); }

// --- The family table: HUD layouts and input blocks ---------------------------------

struct FamilyRow
{
    const char* step;
    // A plain function pointer, so a row can name either a Plain<T> instance or one of the two
    // builders that wire up scene objects.
    TutorialStep* (*make)(Scene& scene);
    // An element in neither list has to keep the state it had. For the two-page row, starting from
    // all off turns on 1, 2, 3 and 5, and starting from all on turns off 4, 7 and 8; 6 and 9 to 12
    // stay as they were both times.
    std::vector<int32_t> on;  // elements on after SetupHud (from all off)
    std::vector<int32_t> off; // elements off after SetupHud (from all on)
    // Compared in this order with secondaryControlsLocked, primaryActionBlocked and
    // secondaryActionBlocked. True means the block is on after the call: the plain row ends with
    // three blocks on, in spite of the method's name.
    bool kit, ui, aux;        // the blocks after ReleaseInputBlocks
};

// Gives the step classes that get no scene objects here one common signature for the table. The
// base pointer it returns is enough, since the table calls SetupHud and ReleaseInputBlocks through
// TutorialStep.
template <class T>
TutorialStep* Plain(Scene& scene)
{
    return AddStep<T>(scene, "Family Step");
}

TutorialStep* TwoPage(Scene& scene)
{
    auto* step = AddStep<TutorialStepTwoPage>(scene, "Two Page");
    // Page 1 starts on and page 2 off, the reverse of what SimpleSteps expects after Init. A step
    // whose Init did nothing would fail that check instead of passing by luck.
    step->pageObject1 = Page("Page 1", true);
    step->pageObject2 = Page("Page 2", false);
    step->pageObject3 = Page("Page 3", true);
    step->pageToggle = Toggle("Page Toggle");
    step->marker = GameObject::New(NewString("Marker"))->AddComponent<StepMarker>();
    return step;
}

TutorialStep* HintCounter(Scene& scene)
{
    auto* step = AddStep<TutorialStepHintCounter>(scene, "Hint Counter");
    // goalList is not filled here, so a step from this builder has an empty goal list until a test
    // adds entries. The done object starts on although HintCounters expects it off later, so the
    // step itself has to hide it.
    step->goalObject1 = Page("Goal 1", true);
    step->goalObject2 = Page("Goal 2", true);
    step->goalToggle1 = Toggle("Goal Toggle 1");
    step->goalToggle2 = Toggle("Goal Toggle 2");
    step->pendingObject = Page("Pending", false);
    step->openObject = Page("Open", true);
    step->doneObject = Page("Done", true);
    return step;
}

void SetElements(HudElements* hud, bool active)
{
    // Numbers without a living element are skipped, and the checks in FamilyTable skip the same
    // ones, so a gap in the HUD's numbering is no failure.
    for (int32_t number = 1; number <= 12; ++number)
        if (GameObject* element = hud->GetElement(number); Live(element))
            element->SetActive(active);
}

void FamilyTable(GameArena& arena)
{
    Scene scene = Prepare(arena);
    const FamilyRow rows[] = {
        {"reminder", &Plain<TutorialStepReminder>, {1}, {2, 3, 4, 5, 7, 8, 11, 12}, false, false, false},
        {"two-page", &TwoPage, {1, 2, 3, 5}, {4, 7, 8}, false, false, false},
        {"goal flag", &Plain<TutorialStepGoalFlag>, {}, {}, false, false, false},
        {"plain", &Plain<TutorialStepPlain>, {1}, {2, 3, 4, 5, 7, 8, 11, 12}, true, true, true},
        {"hint counter", &HintCounter, {1, 2, 3, 5}, {4, 7, 8}, false, false, false},
        {"hint counter alt", &Plain<TutorialStepHintCounterAlt>, {1, 2, 3, 5, 7}, {4}, false, false, true},
        {"tap target", &Plain<TutorialStepTapTarget>, {1}, {}, false, true, true},
        {"multi-touch", &Plain<TutorialStepMultiTouch>, {1, 2, 3, 5}, {4, 7}, false, true, true},
    };
    for (const FamilyRow& row : rows)
    {
        TutorialStep* step = row.make(scene);
        // One frame lets the step's Start run, so SetupHud below works on an initialised step.
        arena.StepFrames(1);
        const std::string what = row.step;
        // Both starting states are needed. From all off, an element the layout switches off looks
        // the same as one it leaves alone; from all on, the same holds for elements it switches
        // on.
        for (bool from : {false, true})
        {
            SetElements(scene.hud, from);
            step->SetupHud();
            const std::vector<int32_t>& changed = from ? row.off : row.on;
            for (int32_t number = 1; number <= 12; ++number)
            {
                GameObject* element = scene.hud->GetElement(number);
                if (!Live(element))
                    continue;
                const bool listed = std::find(changed.begin(), changed.end(), number) != changed.end();
                // A listed element has to flip and an unlisted one has to stay. In the two-page
                // row starting from on, element 4 is listed and expected off, while element 6 is
                // unlisted and expected on.
                const bool expected = listed ? !from : from;
                arena.Expect(element->get_activeSelf() == expected,
                             (what + ": element " + std::to_string(number) + (from ? " from on" : " from off")).c_str());
            }
        }
        // The blocks are set to all off and then to all on before the call, and the result has to
        // equal the row both times. This shows that ReleaseInputBlocks writes fixed values and
        // does not depend on what an earlier step left.
        for (bool from : {false, true})
        {
            scene.input->SetSecondaryControlsLocked(from, true);
            scene.input->SetUiBlock(from, true);
            scene.input->SetSecondaryActionBlocked(from, true);
            step->ReleaseInputBlocks();
            arena.Expect(scene.input->secondaryControlsLocked == row.kit && scene.input->primaryActionBlocked == row.ui &&
                             scene.input->secondaryActionBlocked == row.aux,
                         (what + ": the three input blocks").c_str());
        }
        // Empties the list only, so the next row's step becomes number 1 again. The step objects
        // themselves are not destroyed here and stay in the scene.
        scene.tutorial->Steps->Clear();
    }
    // Groups of layout M: every object of group 20 off.
    HudElements::ObjectList* group = scene.hud->GetGroup(20);
    GameObject* member = GameObject::New(NewString("Group Member"));
    group->Add(member);
    TutorialStepPlain* plain = AddStep<TutorialStepPlain>(scene, "Plain Again");
    // No frame is stepped between AddStep and this call, so the check covers SetupHud by itself,
    // before the step's Start has run.
    plain->SetupHud();
    arena.Expect(!Shown(member), "layout M switches off every object of group 20");
}

TEST_F(TutorialStepFamilyTest, EachClassSetsItsHudLayoutAndInputBlocksFromTheOneTable)
{
    const ArenaRun run = RunWithRecorder(&FamilyTable);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
}

// --- What the level's later steps need of the earlier ones -----------------------------

// The reminder and the goal-flag step show no step panel, the one place the
// family lifts the input blocks: a plain step before them leaves its blocks
// on, which refused the dash and the ability the goal waits for. The
// reminder's follow-up belongs to its step and goes with it. And the
// ability under the tutorial's free charges still records its step action,
// though no counter grows.
void LaterStepsNeeds(GameArena& arena)
{
    Scene scene = Prepare(arena);
    TutorialController* tutorial = scene.tutorial;
    struct Row
    {
        // The lambdas in the table capture nothing, which is what lets them convert to this plain
        // function pointer; the scene reaches them as an argument.
        const char* name;
        TutorialStep* (*make)(Scene&);
    };
    const Row rows[] = {
        {"the reminder", [](Scene& s) -> TutorialStep* { return AddStep<TutorialStepReminder>(s, "Reminder"); }},
        {"the goal-flag step", [](Scene& s) -> TutorialStep* { return AddStep<TutorialStepGoalFlag>(s, "Goal"); }},
    };
    for (const Row& row : rows)
    {
        TutorialStep* before = AddStep<TutorialStepPlain>(scene, "Plain Before");
        arena.StepFrames(1);
        // Called directly to put the three blocks on, as the plain row of the family table says.
        // The Expect that follows guards the precondition: with the blocks off from the start, the
        // later check that they are lifted would prove nothing.
        before->ReleaseInputBlocks();
        arena.Expect(scene.input->secondaryControlsLocked && scene.input->primaryActionBlocked &&
                         scene.input->secondaryActionBlocked,
                     "the plain step leaves its three blocks on");
        TutorialStep* step = row.make(scene);
        arena.StepFrames(1);
        step->Open();
        // The blocks are read three frames after Open, so a step that lifts them a frame or two
        // later still passes.
        arena.StepFrames(3);
        arena.Expect(!scene.input->secondaryControlsLocked && !scene.input->primaryActionBlocked &&
                         !scene.input->secondaryActionBlocked,
                     (std::string(row.name) + " lifts the blocks as it opens").c_str());
        // Opening may leave play locked or paused. Both are undone here so that the second row,
        // and the follow-up part after the loop, start from the same state as the first row.
        scene.player->SetControlsLocked(false, false);
        tutorial->SetUiPause(false);
        tutorial->Steps->Clear();
    }

    auto* reminder = AddStep<TutorialStepReminder>(scene, "Reminder Follow-up");
    arena.StepFrames(1);
    reminder->UnlockPlay();
    Kite::ToolkitPanel* followUp = scene.ui->FindPanel(NewString(TutorialStepReminder::kFollowUpPanel));
    arena.Expect(Live(followUp) && followUp->get_gameObject()->get_activeSelf(), "the follow-up shows after the confirm");
    reminder->Close();
    arena.StepFrames(2);
    // The panel is looked up again by name instead of testing the followUp pointer, so the check
    // covers what the UI manager still knows, two frames after the close.
    arena.Expect(!Live(scene.ui->FindPanel(NewString(TutorialStepReminder::kFollowUpPanel))),
                 "the reminder's close takes its follow-up away");
    tutorial->Steps->Clear();

    // The list is empty and no frame is stepped from here on, so no step's update takes part: the
    // flags and counts read below come from the two Consume calls.
    tutorial->CurrentStep = 6;
    tutorial->ResetStepCounters();
    // Both flags belong to the controller and are checked for true below, so they have to be false
    // first.
    tutorial->Step6ActionA = tutorial->Step6ActionB = false;
    scene.player->SetModifierFlag(true);
    scene.player->ConsumeDashCharge();
    scene.player->ConsumeAbilityCharge();
    arena.Expect(tutorial->Step6ActionA && tutorial->Step6ActionB,
                 "under free charges the dash and the ability record step 6's actions");
    arena.Expect(tutorial->StepCount2 == 1 && tutorial->StepCount1 == 0,
                 "only the dash's counter grows: a free ability counts nothing");
    scene.player->SetModifierFlag(false);
}

TEST_F(TutorialStepFamilyTest, TheStepsWithoutAPanelLiftTheBlocksAndTheReminderTakesItsFollowUpAway)
{
    const ArenaRun run = RunWithRecorder(&LaterStepsNeeds);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
}

// --- The simple steps ------------------------------------------------------------------

void SimpleSteps(GameArena& arena)
{
    Scene scene = Prepare(arena);
    TutorialController* tutorial = scene.tutorial;

    // The reminder: the counter rising one by one, then a jump, then disabled.
    auto* reminder = AddStep<TutorialStepReminder>(scene, "Reminder");
    arena.StepFrames(1);
    reminder->OnStepUpdate();
    arena.Expect(reminder->opened, "the first update opens the reminder");
    arena.StepFrames(30);
    // Indexed by count - 1. The snapshot starts at 0 and moves when the counter is 3 above it: 1
    // and 2 leave it at 0, 3 moves it to 3, 4 and 5 leave it there, and 6 moves it to 6.
    const int32_t expectedSnapshot[] = {0, 0, 3, 3, 3, 6};
    for (int32_t count = 1; count <= 6; ++count)
    {
        tutorial->StepCount2 = count;
        reminder->OnStepUpdate();
        arena.Expect(reminder->countSnapshot == expectedSnapshot[count - 1],
                     ("the snapshot after the counter reached " + std::to_string(count)).c_str());
        arena.StepFrames(3);
        // Lifted after each count, so a pause set by one reminder does not carry over into the
        // next count.
        tutorial->SetUiPause(false);
    }
    tutorial->StepCount2 = 12;
    reminder->OnStepUpdate();
    arena.Expect(reminder->countSnapshot == 12, "a jump to 6 above the snapshot starts one");
    arena.StepFrames(3);
    // 15 is 3 above the snapshot of 12, so the snapshot moves, but the reminder is disabled before
    // a frame is stepped. The test expects log lines for 3, 6 and 12 only, so this one has to end
    // without a line. Disabling before the update would leave the snapshot at 12.
    tutorial->StepCount2 = 15;
    reminder->OnStepUpdate();
    reminder->set_ReminderDisabled(true);
    arena.StepFrames(5);
    tutorial->StepCount2 = 18;
    reminder->OnStepUpdate();
    arena.Expect(reminder->countSnapshot == 15, "no new reminder while disabled");
    tutorial->SetUiPause(false);
    tutorial->Steps->Clear();

    // The two-page step: one flag stays on page one; both while busy wait.
    TutorialStepTwoPage* pages = static_cast<TutorialStepTwoPage*>(TwoPage(scene));
    arena.StepFrames(1);
    arena.Expect(!Shown(pages->pageObject1) && Shown(pages->pageObject2) && !pages->pageToggle->get_value(),
                 "Init shows page one");
    // No frames are stepped from here to the second-page check, so the three OnStepUpdate calls
    // are the only updates. The action flags are kept state, not events: set while the step is
    // busy, they still count at the first update after Busy clears.
    pages->set_Busy(true);
    tutorial->Step3ActionA = true;
    pages->OnStepUpdate();
    arena.Expect(!pages->secondPageDone, "one flag: page one");
    tutorial->Step3ActionB = true;
    pages->OnStepUpdate();
    arena.Expect(!pages->secondPageDone, "both flags while busy: page one");
    pages->set_Busy(false);
    pages->OnStepUpdate();
    arena.Expect(pages->secondPageDone && Shown(pages->pageObject1) && Shown(pages->pageObject3) &&
                     !Shown(pages->pageObject2) && pages->pageToggle->get_value() && pages->marker->done,
                 "the first update after Busy clears shows page two and completes the marker");
    // The flags live on the controller, so they would still be set for the steps made later in
    // this scenario.
    tutorial->Step3ActionA = tutorial->Step3ActionB = false;
    tutorial->Steps->Clear();

    // The goal flag: GoalReached already set when the routine tests it.
    auto* goal = AddStep<TutorialStepGoalFlag>(scene, "Goal Flag");
    arena.StepFrames(1);
    goal->set_GoalReached(true);
    goal->StartCoroutine(goal->GoalRoutine());
    // Just over one second at the rate the multi-touch check assumes, where 30 frames make half a
    // second.
    arena.StepFrames(61);
    arena.Expect(goal->goalDone, "GoalReached already set: done on the frame it is tested");
    Kite::ToolkitPanel* panel = scene.ui->FindPanel(NewString(TutorialStepGoalFlag::kGoalPanel));
    arena.Expect(Live(panel), "the first start created the goal panel");
    // The first panel is removed at once, so a panel found after the second start could come only
    // from that start.
    if (Live(panel))
        Object::DestroyImmediate(panel->get_gameObject());
    goal->StartCoroutine(goal->GoalRoutine());
    arena.StepFrames(70);
    arena.Expect(!Live(scene.ui->FindPanel(NewString(TutorialStepGoalFlag::kGoalPanel))),
                 "a second start after the goal creates no panel");
    scene.player->SetControlsLocked(false, false);
    tutorial->SetUiPause(false);

    // Both step-6 actions start the goal routine; its panel locks play until
    // the panel's own confirm reaches the goal and hands play back.
    auto* waiting = AddStep<TutorialStepGoalFlag>(scene, "Goal Flag Waiting");
    arena.StepFrames(1);
    waiting->set_Busy(false);
    tutorial->Step6ActionA = tutorial->Step6ActionB = true;
    waiting->OnStepUpdate();
    arena.StepFrames(61);
    panel = scene.ui->FindPanel(NewString(TutorialStepGoalFlag::kGoalPanel));
    // A missing panel gives a null here, so the Expect reports it and the guarded ConfirmGoal call
    // is skipped instead of running through a null pointer.
    TutorialPanel* confirm = Live(panel) ? panel->GetComponent<TutorialPanel>() : nullptr;
    arena.Expect(Live(confirm) && scene.player->get_ControlsLocked() && !waiting->goalDone,
                 "the goal panel is up, play is locked and the goal is not reached");
    if (Live(confirm))
        confirm->ConfirmGoal();
    arena.StepFrames(2);
    arena.Expect(waiting->get_GoalReached() && waiting->goalDone && !scene.player->get_ControlsLocked() &&
                     !Live(scene.ui->FindPanel(NewString(TutorialStepGoalFlag::kGoalPanel))),
                 "the goal panel's confirm reached the goal, unlocked play and removed the panel");
    tutorial->Step6ActionA = tutorial->Step6ActionB = false;
    tutorial->Steps->Clear();

    // The plain step: shown, Busy cleared, HUD group mode 1.
    auto* plain = AddStep<TutorialStepPlain>(scene, "Plain");
    arena.StepFrames(1);
    // Set to true first so that the step has something to clear; a Busy that was false all along
    // would prove nothing.
    plain->set_Busy(true);
    plain->Open();
    arena.StepFrames(5);
    AnchoredHintPanel* hint = AnchoredHintPanel::Find();
    // A missing or empty listA counts as passing. Otherwise the first entry stands for the whole
    // list, so the remaining entries are not looked at.
    const bool groupOne = hint->listA == nullptr || hint->listA->GetCount() == 0 || Shown((*hint->listA)[0]);
    arena.Expect(!plain->get_Busy() && groupOne, "the plain step clears Busy and sets HUD group mode 1");
}

TEST_F(TutorialStepFamilyTest, TheReminderTwoPageGoalFlagAndPlainStepsFollowTheirEdgeCases)
{
    const ArenaRun run = RunWithRecorder(&SimpleSteps);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(Count(run.m_Trace, TutorialStepReminder::kReminderLog), 3) << "reminders at 3, 6 and 12, none disabled";
}

// --- The hint counters -----------------------------------------------------------------

void HintCounters(GameArena& arena)
{
    Scene scene = Prepare(arena);
    TutorialController* tutorial = scene.tutorial;

    // An empty goal list: the goal is 0 and the goal action never runs.
    TutorialStepHintCounter* step = static_cast<TutorialStepHintCounter*>(HintCounter(scene));
    arena.StepFrames(1);
    step->Open();
    arena.StepFrames(90);
    arena.Expect(tutorial->StepCount7 == 0 && !step->get_Busy(), "an empty goal list gives goal 0");
    // A count of 3 is well past a goal of 0, so a bare "count has reached goal" test would fire
    // here. The check shows that 0 means there is no goal, not one already met.
    tutorial->StepCount3 = 3;
    arena.StepFrames(3);
    arena.Expect(!step->goalShown && !Shown(step->doneObject), "a goal of 0 never runs the goal action");

    // The replay condition held over many frames restarts the step once.
    tutorial->StepCount3 = 0;
    // The replay's inputs: StepCount6 is 4 above StepCount4 while StepCount3 is 0. The step has to
    // end with one restart and StepCount6 back at 0, although the condition held for many frames.
    tutorial->StepCount6 = 4;
    tutorial->StepCount4 = 0;
    arena.StepFrames(12);
    tutorial->StepCount6 = 4; // held: the frames before the first restart all start one
    arena.StepFrames(120);
    arena.Expect(step->repeatShown && step->repeatRestarts == 1 && tutorial->StepCount6 == 0,
                 "many routines, one restart, which cleared StepCount6");

    // With StepCount3 above 0 the same difference replays nothing.
    TutorialStepHintCounter* second = static_cast<TutorialStepHintCounter*>(HintCounter(scene));
    arena.StepFrames(2);
    tutorial->StepCount3 = 1;
    // A larger difference than the 4 that caused the replay above, so what holds the replay back
    // here is StepCount3 being 1.
    tutorial->StepCount6 = 9;
    arena.StepFrames(90);
    arena.Expect(!second->repeatShown, "no replay while StepCount3 is above 0");

    // Closing below closeThreshold leaves the hint panel as it is.
    AnchoredHintPanel* hint = AnchoredHintPanel::Find();
    hint->SetShown(true);
    // The state is read and kept instead of being assumed true after SetShown, so the check
    // compares before and after the close and nothing more.
    const bool shownBefore = hint->get_FirstHintShown();
    // The bound is inclusive: with a threshold of 3, a StepCount1 of 2 leaves the hint alone and 3
    // hides it. The same step is closed twice, so hintHiddenAtClose still has to be false after
    // the first close.
    second->closeThreshold = 3;
    tutorial->StepCount1 = 2;
    second->Close();
    arena.Expect(hint->get_FirstHintShown() == shownBefore && !second->hintHiddenAtClose,
                 "closing below closeThreshold leaves the hint panel");
    tutorial->StepCount1 = 3;
    second->Close();
    arena.Expect(second->hintHiddenAtClose, "closing at closeThreshold hides it");

    // The Alt step with a game controller on the pointer: the short path.
    tutorial->Steps->Clear();
    auto* alt = AddStep<TutorialStepHintCounterAlt>(scene, "Hint Counter Alt");
    alt->closeObject = Page("Alt Closing", true);
    Kite::ToolkitPanel* stepPanel =
        scene.ui->GetOrCreatePanel(TutorialController::NumberedName(TutorialController::kStepPanelPrefix, 1));
    stepPanel->get_gameObject()->AddComponent<TutorialPanel>();
    if (!Live(hint->stepFourObject))
        hint->stepFourObject = Page("Step Four", false);
    hint->stepFourObject->SetActive(false);
    arena.StepFrames(1);
    scene.input->gamepadActive = true;
    // Controls are unlocked, element 7 is off and Busy is on before Open, each the opposite of the
    // result a failed short path could leave or hide behind.
    scene.player->SetControlsLocked(false, false);
    scene.hud->GetElement(7)->SetActive(false);
    alt->set_Busy(true);
    alt->Open();
    arena.StepFrames(90);
    arena.Expect(!alt->get_Busy() && !scene.player->get_ControlsLocked(), "the short path ends without LockPlay");
    GameObject* controllerHint = scene.hud->GetElement(7);
    arena.Expect(Shown(controllerHint), "the short path switches HUD element 7 on");
    scene.input->gamepadActive = false;

    // The Alt step advances the tutorial at its goal.
    tutorial->StepCount3 = 0;
    GameObject* goalObject = GameObject::New(NewString("Goal Component"));
    alt->goalList->Add(goalObject->AddComponent<StepMarker>());
    // Started by hand once the entry is in, because this routine turns the list's length into the
    // goal in StepCount7: one marker gives 1.
    alt->StartCoroutine(alt->GoalListRoutine());
    arena.StepFrames(3);
    arena.Expect(tutorial->StepCount7 == 1, "the goal is the list's length");
    // Added straight to the list, not through AddStep, which would also make it current. The Alt
    // step has to remain number 1 so that a CurrentStep of 2 proves the advance.
    tutorial->Steps->Add(GameObject::New(NewString("After Alt"))->AddComponent<TutorialStepPlain>());
    tutorial->StepCount3 = 1;
    arena.StepFrames(2);
    arena.Expect(tutorial->CurrentStep == 2, "the Alt step's goal advances the tutorial");
}

TEST_F(TutorialStepFamilyTest, TheHintCountersFinishAtTheirGoalReplayOnceAndLeaveTheHintBelowTheThreshold)
{
    const ArenaRun run = RunWithRecorder(&HintCounters);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(Count(run.m_Trace, TutorialStepHintCounter::kRepeatLog), 1);
}

// --- A broken goal list ----------------------------------------------------------------

void BrokenGoalList(GameArena& arena)
{
    Scene scene = Prepare(arena);
    TutorialStepHintCounter* step = static_cast<TutorialStepHintCounter*>(HintCounter(scene));
    // Both goal entries sit on one object, so a single DestroyImmediate kills both while the list
    // still holds two pointers. The test expects one error, not two, which shows the routine stops
    // at the first dead entry.
    GameObject* holder = GameObject::New(NewString("Doomed Goal"));
    step->goalList->Add(holder->AddComponent<StepMarker>());
    step->goalList->Add(holder->AddComponent<StepMarker>());
    arena.StepFrames(1);
    Object::DestroyImmediate(holder);
    step->StartCoroutine(step->GoalListRoutine());
    arena.StepFrames(5);
    arena.Expect(scene.tutorial->StepCount7 == 0, "the routine ended at the destroyed entry, no goal set");
    // A step list shorter than the current step: the controller finds no
    // step to update and raises nothing.
    scene.tutorial->CurrentStep = 7;
    arena.StepFrames(3);
}

TEST_F(TutorialStepFamilyTest, ABrokenGoalListRaisesTheManagedErrorAndTouchesNoFreedObject)
{
    const ArenaRun run = RunWithRecorder(&BrokenGoalList);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // One managed error, the destroyed goal's; nothing from the short list.
    EXPECT_EQ(Count(ErrorsAfterStartUp(run), "NullReferenceException"), 1) << ::testing::PrintToString(run.m_Log);
}

// --- The touch steps -------------------------------------------------------------------

void Feed(GameArena& arena, const std::string& lines)
{
    // The event's frame number is not used here: whatever is parsed is fed at once. The loop
    // ranges over a member of the parsed result directly, which keeps a temporary result alive
    // until the loop ends; going through a function that returns a reference to the member would
    // not.
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(lines).m_Events)
        arena.Feed(event);
}

std::string Touch(int id, const char* phase, int x, int y)
{
    // Ends in a newline so that several touches can be joined into one text. Feeding them together
    // puts the fingers into the same frame, which the two-finger checks need. The frame field is
    // there for the format; Feed ignores it.
    return "{\"frame\": 0, \"event\": \"touch\", \"id\": " + std::to_string(id) + ", \"phase\": \"" + phase +
           "\", \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + "}\n";
}

void TouchSteps(GameArena& arena)
{
    Scene scene = Prepare(arena);
    TutorialController* tutorial = scene.tutorial;
    auto* tap = AddStep<TutorialStepTapTarget>(scene, "Tap Target");
    arena.StepFrames(1);
    tap->Open();
    arena.StepFrames(10);
    arena.Expect(tap->introDone && tutorial->StepCount7 == TutorialStepTapTarget::kGoalCount,
                 "the goal is 5 with an empty goal list");

    // A finger held over many frames is tested once, again after lifting.
    Feed(arena, Touch(1, "began", 100, 100));
    arena.StepFrames(10);
    arena.Expect(tap->tapCount == 1, "a held finger is tested once");
    Feed(arena, Touch(1, "ended", 100, 100));
    arena.StepFrames(2);
    Feed(arena, Touch(1, "began", 100, 100));
    arena.StepFrames(2);
    arena.Expect(tap->tapCount == 2, "lifted and touched again: tested again");
    // Two fingers in one frame are both tested.
    Feed(arena, Touch(2, "began", 50, 50) + Touch(3, "began", 60, 60));
    arena.StepFrames(2);
    arena.Expect(tap->tapCount == 4, "two new fingers in one frame: two taps");
    Feed(arena, Touch(1, "ended", 0, 0) + Touch(2, "ended", 0, 0) + Touch(3, "ended", 0, 0));
    arena.StepFrames(2);

    // While paused nothing is counted.
    PauseController::set_Paused(true);
    Feed(arena, Touch(4, "began", 10, 10));
    arena.StepFrames(3);
    arena.Expect(tap->tapCount == 4, "no taps while paused");
    // Finger 4 is lifted before the pause ends. If it were still down afterwards, it could be
    // taken for a new touch and spoil the count of 4 that the mouse check builds on.
    Feed(arena, Touch(4, "ended", 0, 0));
    arena.StepFrames(2);
    PauseController::set_Paused(false);

    // Mouse mode: only the button-down frames count.
    scene.input->mouseAlways = true;
    Feed(arena, "{\"frame\": 0, \"event\": \"mouse\", \"x\": 20, \"y\": 20, \"button\": 0, \"down\": true}\n");
    arena.StepFrames(5);
    Feed(arena, "{\"frame\": 0, \"event\": \"mouse\", \"x\": 20, \"y\": 20, \"button\": 0, \"down\": false}\n");
    arena.StepFrames(2);
    arena.Expect(tap->tapCount == 5, "a press held five frames counts once");
    scene.input->mouseAlways = false;

    // The help after 10 taps, once.
    for (int id = 10; id < 16; ++id)
    {
        Feed(arena, Touch(id, "began", 30, 30));
        // The touch and its lifting get a frame each, so the finger is seen down before it goes
        // up.
        arena.StepFrames(1);
        Feed(arena, Touch(id, "ended", 30, 30));
        arena.StepFrames(1);
    }
    arena.Expect(tap->tapCount == 11 && tap->helpShown && tap->helpStarts == 1, ("the help started once at the tenth tap " + std::to_string(tap->tapCount) + " " + std::to_string(tap->helpShown) + " " + std::to_string(tap->helpStarts)).c_str());

    // The goal reached: FinishRoutine starts once.
    tutorial->StepCount3 = 5;
    arena.StepFrames(3);
    // The count moves on past the goal of 5, so the step also meets a value above the goal with
    // the finish already started.
    tutorial->StepCount3 = 6;
    arena.StepFrames(3);
    arena.Expect(tap->finishStarted, "the goal starts the finish");
    scene.player->SetControlsLocked(false, false);
    tutorial->SetUiPause(false);

    // The multi-touch step: two fingers held grow the time; paused they do not.
    tutorial->Steps->Clear();
    auto* multi = AddStep<TutorialStepMultiTouch>(scene, "Multi Touch");
    arena.StepFrames(1);
    Feed(arena, Touch(20, "began", 40, 40) + Touch(21, "began", 80, 80));
    arena.StepFrames(30);
    const float held = multi->multiTouchSeconds;
    // The band leaves room for a few frames of delay before both fingers are seen, and still fails
    // if the time does not grow or grows twice as fast.
    arena.Expect(held > 0.4f && held < 0.6f, "two fingers for half a second");
    PauseController::set_Paused(true);
    arena.StepFrames(30);
    // Exact equality is right for this float: when nothing is added during the pause, the value is
    // bit for bit the same.
    arena.Expect(multi->multiTouchSeconds == held, "no growth while paused");
    PauseController::set_Paused(false);
    Feed(arena, Touch(20, "ended", 0, 0) + Touch(21, "ended", 0, 0));
    arena.StepFrames(2);
    // One action with a short hold starts help 1; the hits' help 2 never runs then.
    tutorial->Step3ActionA = true;
    // The condition for the other help is set before the next frame, so both are ready in the same
    // update and the step has to choose the first.
    multi->hitCount = 5;
    arena.StepFrames(3);
    arena.Expect(multi->firstHelpStarted && !multi->secondHelpStarted, "at most one of the two helps");
    tutorial->Step3ActionA = false;
}

TEST_F(TutorialStepFamilyTest, TheTouchStepsTestEachFingerOnceCountNothingPausedAndHelpOnce)
{
    const ArenaRun run = RunWithRecorder(&TouchSteps);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(Count(run.m_Trace, TutorialStepTapTarget::kHelpLog), 1);
}

// --- The controller's members the run's code calls ------------------------------------

void RunMembers(GameArena& arena)
{
    Scene scene = Prepare(arena);
    TutorialController* tutorial = scene.tutorial;
    GameObject* slotA = scene.hud->extraSlotA;
    GameObject* slotB = scene.hud->extraSlotB;
    arena.Expect(Live(slotA) && Live(slotB), "the HUD has its two extra slots");
    struct SlotRow
    {
        int32_t mode;
        int32_t unlocked;
        bool aHidden, bHidden;
    };
    // Mode 1 hides slot A from 4 unlocked slots and slot B from 5. The last two rows repeat 5
    // slots in modes 0 and 2, where both stay visible, so the rule depends on the mode and not on
    // the count alone.
    const SlotRow rows[] = {{1, 3, false, false}, {1, 4, true, false}, {1, 5, true, true}, {0, 5, false, false},
                            {2, 5, false, false}};
    for (const SlotRow& row : rows)
    {
        // Both slots are switched on before each row, so a slot hidden by the row before cannot
        // pass for this row's result.
        slotA->SetActive(true);
        slotB->SetActive(true);
        GameFlowController::get_Instance()->set_GameMode(row.mode);
        tutorial->unlockedSlotCount = row.unlocked;
        TutorialController::UpdateSlotVisibility(true);
        const std::string what = "mode " + std::to_string(row.mode) + ", " + std::to_string(row.unlocked) + " slots";
        arena.Expect(Shown(slotA) != row.aHidden && Shown(slotB) != row.bHidden, (what + ": hidden").c_str());
        TutorialController::UpdateSlotVisibility(false);
        arena.Expect(Shown(slotA) && Shown(slotB), (what + ": shown again").c_str());
    }
    // The loop ends in mode 2; the remains check further down needs mode 1.
    GameFlowController::get_Instance()->set_GameMode(1);

    // The click callback gets the hold time the services are given, in uiState 2.
    tutorial->uiState = 2;
    arena.Expect(GetUiServices().GetGameUiState() == 2, "the services answer the controller's uiState");
    tutorial->clickCallback = static_cast<TutorialClickHandler*>(Nuvra::Vorpex::NewDelegate(
        TutorialClickHandler::VorpexClass(), nullptr, ClickRecorder::VorpexClass()->FindMethod("Clicked", 1, 0)));
    GetUiServices().RaisePointerClick(0.75f);
    // 0.75 has an exact binary form, so comparing with == is sound here.
    arena.Expect(ClickRecorder::s_Last == 0.75f, "the click callback got the hold time");

    // Remains join the tracked objects in mode 1 at step 4 only.
    const int32_t trackedBefore = tutorial->trackedObjects->GetCount();
    for (const int32_t step : {3, 4})
    {
        tutorial->CurrentStep = step;
        GameObject::New(NewString("Remains"))->AddComponent<EnemyRemains>();
        arena.StepFrames(1);
    }
    arena.Expect(tutorial->trackedObjects->GetCount() == trackedBefore + 1, "only the step-4 remains are tracked");
    tutorial->CurrentStep = 3;
    // The counters the shots and actions feed.
    tutorial->ResetStepCounters();
    tutorial->StepCount6 = 0;
    tutorial->CurrentStep = 3;
    GetUiServices().CountShot();
    GetUiServices().CountShot();
    GetUiServices().CountShotHit();
    GetUiServices().CountAction(0);
    GetUiServices().CountAction(1);
    GetUiServices().CountAction(2);
    // This check has to come before the two RecordPlayerAction calls, which are what sets the
    // flags.
    arena.Expect(!tutorial->Step3ActionA && !tutorial->Step3ActionB, "a count alone records no step action");
    GetUiServices().RecordPlayerAction(1);
    GetUiServices().RecordPlayerAction(2);
    // Two shots give StepCount6 2 and one hit gives StepCount4 1. The three CountAction calls
    // divide into two for StepCount2 and one for StepCount1.
    arena.Expect(tutorial->StepCount6 == 2 && tutorial->StepCount4 == 1 && tutorial->StepCount2 == 2 &&
                     tutorial->StepCount1 == 1 && tutorial->Step3ActionA && tutorial->Step3ActionB,
                 "shots, hits and actions reach their counters and the step's action flags");
}

TEST_F(TutorialStepFamilyTest, TheRunsCallsReachTheControllersSlotsClickCallbackAndCounters)
{
    const ArenaRun run = RunWithRecorder(&RunMembers);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
}

// --- The tutorial level's steps played by the replay file ------------------------------

constexpr const char* kStepsGolden = NUVRA_GAME_TEST_SOURCE "/UI/Tutorial/TutorialStepsGolden.txt";
constexpr const char* kStepsReplay = NUVRA_GAME_CONTENT "/Replays/TutorialSteps.replay";
// A frame of each step's panel: a little after each step opened.
constexpr int64_t kPanelFrames[] = {340, 540, 640, 840, 1040, 1260, 1400, 1760};
// The folder for the pictures. The test sets it before the run starts, because StepsByReplay is
// passed as a plain function that takes the arena and nothing else.
std::string s_PanelFrames;

std::string PanelFramePath(int64_t frame) { return s_PanelFrames + "/TutorialSteps_" + std::to_string(frame) + ".png"; }

// What the player's play would feed at a frame: the step actions, the
// goal counters and the steps' advance triggers.
void PlayAt(int64_t frame)
{
    // Runs once for each turn of StepsByReplay's loop and matches exact frame numbers. A frame the
    // loop jumped over would lose its action without an error, so the loop has to move one frame
    // at a time.
    TutorialController* tutorial = TutorialController::get_Instance();
    if (!Live(tutorial))
        return;
    auto log = [](const char* text) { NuvraEngine::Debug::Log(NewString(text)); };
    switch (frame)
    {
    case 300: // the landed steps' own replays walk steps 1 and 2; here the level goes on at 3
        log("Tutorial trace: on to step 3");
        // Step 1 is closed directly and step 2 is passed over, so AdvanceStep is not used.
        // CurrentStep is set before Open so that step 3 is already the current one while it opens.
        tutorial->StepAt(1)->Close();
        tutorial->CurrentStep = 3;
        tutorial->StepAt(3)->Open();
        break;
    case 420:
        GetUiServices().CountAction(0);
        GetUiServices().CountAction(1);
        GetUiServices().RecordPlayerAction(1);
        GetUiServices().RecordPlayerAction(2);
        break;
    // Starting from step 3 at frame 300, the calls at 480, 580 and 780 lead to step 6, the one
    // that frame 902 treats as the goal-flag step. Adding or removing a call here shifts the steps
    // that the later cases act on.
    case 480: case 580: case 780: case 980: case 1200: case 1700:
        tutorial->AdvanceStep();
        break;
    case 640: case 650: case 660:
        GetUiServices().CountAction(0);
        break;
    case 700: case 720: case 1290: // the panels' confirm
        TutorialController::SetUiPause(false);
        break;
    case 800:
        GetUiServices().CountAction(0);
        GetUiServices().CountAction(1);
        GetUiServices().RecordPlayerAction(1);
        GetUiServices().RecordPlayerAction(2);
        break;
    case 900: // the goal panel's own confirm
        if (Kite::ToolkitPanel* panel =
                UiManager::get_Instance()->FindPanel(NewString(TutorialStepGoalFlag::kGoalPanel));
            Live(panel) && Live(panel->GetComponent<TutorialPanel>()))
        {
            log("Tutorial trace: the goal panel confirmed");
            panel->GetComponent<TutorialPanel>()->ConfirmGoal();
        }
        break;
    case 902:
        // Two frames after the confirm, the same wait SimpleSteps uses. The line is logged only
        // when the goal is done and play is unlocked, so a failure shows as a line missing from
        // the golden list. The cast is unchecked: step 6 has to be a goal-flag step.
        if (auto* goal = static_cast<TutorialStepGoalFlag*>(tutorial->StepAt(6));
            goal->goalDone && Live(tutorial->Player) && !tutorial->Player->get_ControlsLocked())
            log("Tutorial trace: the goal reached, play unlocked");
        break;
    case 1100: case 1320:
        tutorial->StepCount3 = 1;
        break;
    case 1600:
        tutorial->StepCount3 = TutorialStepTapTarget::kGoalCount;
        break;
    case 2050:
        tutorial->Step3ActionA = tutorial->Step3ActionB = true;
        break;
    case 2300:
        log("Tutorial trace: the last step done");
        tutorial->StartCoroutine(tutorial->IntroWalk(true));
        break;
    default:
        break;
    }
}

void StepsByReplay(GameArena& arena)
{
    ListenToLog();
    // Prepare is not used here, so the scene keeps its own steps. The game mode is set as text
    // before the first frame is stepped.
    SetStartGameModeText("1");
    std::ifstream file(kStepsReplay);
    std::stringstream text;
    text << file.rdbuf();
    const Nuvra::ReplayFile replay = Nuvra::ParseReplayText(text.str());
    // A replay file that could not be opened gives an empty text and so no events, which this
    // check reports instead of playing on without input.
    arena.Expect(!replay.m_Events.empty(), "the replay file has events");
    size_t next = 0;
    // The last action is at frame 2300, which leaves 100 frames for the walk it starts and the
    // lines that walk logs.
    while (arena.GetFrame() < 2400)
    {
        // The events are taken in file order, so the file has to be sorted by frame: an event
        // behind one with a later frame waits for it. The <= also feeds events whose frame has
        // already gone by.
        while (next < replay.m_Events.size() && replay.m_Events[next].m_Frame <= arena.GetFrame())
            arena.Feed(replay.m_Events[next++]);
        const int64_t frame = arena.GetFrame();
        PlayAt(frame);
        // On these frames CaptureFrame takes the place of StepFrames(1), so the loop relies on it
        // to move the frame on. Input and actions come first, so the picture is taken after them.
        if (std::find(std::begin(kPanelFrames), std::end(kPanelFrames), frame) != std::end(kPanelFrames))
            arena.CaptureFrame(PanelFramePath(frame));
        else
            arena.StepFrames(1);
    }
    TutorialController* tutorial = TutorialController::get_Instance();
    arena.Expect(Live(tutorial) && tutorial->Steps->GetCount() == 10, "the level's ten steps");
}

TEST_F(TutorialStepFamilyTest, TheTutorialLevelsStepsPlayInOrderByTheReplayFile)
{
    s_PanelFrames = NUVRA_GAME_TEST_ROOT;
    // Pictures from an earlier run are deleted, or the size check at the end could pass on an old
    // file.
    for (int64_t frame : kPanelFrames)
        std::remove(PanelFramePath(frame).c_str());
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &StepsByReplay, 480, 320, [] {
        ClickRecorder::VorpexClass();
        StepLogRecorder::VorpexClass();
    });
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The whole trace is compared, including the lines Heard marks with "error: ", so an
    // unexpected error shows up here as a difference too.
    ExpectGoldenList(kStepsGolden, "# The tutorial level's steps played by TutorialSteps.replay: frame, then the line.\n",
                     run.m_Trace);
    for (int64_t frame : kPanelFrames)
    {
        // Opened at its end, so tellg gives the size in bytes. For a file that could not be opened
        // it gives -1, which fails the same check as an empty picture.
        std::ifstream png(PanelFramePath(frame), std::ios::binary | std::ios::ate);
        EXPECT_GT(static_cast<int64_t>(png.tellg()), 0) << PanelFramePath(frame);
    }
}
} // namespace
} // namespace Game::Testing

// The method entry is what makes Heard available to FindMethod in ListenToLog. The registered
// class name differs from the C++ name, but the lookups in this code go through VorpexClass() and
// do not use it.
VORPEX_BEGIN_CLASS(Game::Testing::StepLogRecorder, "Game", "ArenaStepLogRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Heard)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::ClickRecorder, "Game", "ArenaClickRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Clicked)
VORPEX_END_CLASS()
