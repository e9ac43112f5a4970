// The tutorial controller of the main scene's game manager: its steps and
// counters, the UI pause, the step base's panels and locks, the overlay's
// HUD groups and indicators, the tutorial triggers, and the board flow on
// the first floor's real card board in game mode 1, whose arrival, return
// and saved-progress arrival keep a golden trace.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Floor/RunSeed.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/UI/Tutorial/TutorialStep.h"
#include "Game/UI/Tutorial/TutorialTriggers.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Rooms/SpawnGroup.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "Tests/Support/Game/GoldenList.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;

// Two string literals are joined by the compiler, so NUVRA_GAME_TEST_SOURCE must itself be a
// string literal, not a variable. Only the board test reads this file.
constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/UI/Tutorial/TutorialBoardGolden.txt";

// Five of the tests run their body through Run. The board test passes the path of s_Bundle to
// RunRendered instead, because it needs real rendering.
class TutorialTest : public GameContentArenaTest<TutorialTest>
{
public:
    static constexpr const char* kBundleName = "tutorial";
};

// Asks the engine whether the object still exists. The tests keep raw pointers across a
// destruction, such as `first` or `later`, and those stay non-null, so a plain null check would
// call a destroyed object alive.
bool Live(Object* object) { return Object::op_Implicit(object); }
// Reads the object's own active flag, not that of its parents, so an object under an inactive
// parent still counts as shown.
bool Shown(GameObject* object) { return Live(object) && object->get_activeSelf(); }

// The analytics numbers the tutorial sends, in order.
class RecordedAnalytics final : public AnalyticsServices
{
public:
    // Each entry brings its own leading space, so the text can follow the word "reports" in a
    // trace line directly: step number 3 and then an id x give " 3 once:x".
    void ReportStepEvent(int32_t number) override { m_Numbers += " " + std::to_string(number); }
    void ReportOnce(System::String* id) override { m_Numbers += " once:" + Utf8(id); }
    // Reading also empties the record, so each trace line holds just the reports sent since the
    // previous call. Calling it twice for one line would make the second result " none".
    std::string Take()
    {
        std::string taken = m_Numbers.empty() ? " none" : m_Numbers;
        m_Numbers.clear();
        return taken;
    }
    std::string m_Numbers;
};
// It has static storage because the arena bodies are plain functions without captures, and because
// the analytics hook keeps using its address for as long as it is installed.
RecordedAnalytics s_Analytics;

// The main scene's controller with six plain steps, in the game mode asked.
TutorialController* Controller(GameArena& arena, int32_t mode)
{
    // The frames come first so that the main scene's objects exist before the two singletons are
    // asked for. The mode is set before any step is added.
    arena.StepFrames(2);
    GameFlowController::get_Instance()->set_GameMode(mode);
    TutorialController* tutorial = TutorialController::get_Instance();
    arena.Expect(Live(tutorial), "the main scene's game manager holds the tutorial controller");
    // Steps are added only to an empty list, so existing ones are never doubled. Step number n
    // sits at index n - 1: "Step 2" is Steps[1], which the tests below rely on.
    if (Live(tutorial) && tutorial->Steps->GetCount() == 0)
        for (int32_t number = 1; number <= 6; ++number)
            tutorial->Steps->Add(GameObject::New(NewString(("Step " + std::to_string(number)).c_str()))
                                     ->AddComponent<TutorialStep>());
    return tutorial;
}

// Turns a destroyed panel into nullptr, so callers can compare the result with nullptr and need no
// Live check of their own.
Kite::ToolkitPanel* Panel(const char* name)
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->FindPanel(NewString(name));
    return Live(panel) ? panel : nullptr;
}

// --- Controller ---------------------------------------------------------------

void StepsCountersAndPause(GameArena& arena)
{
    TutorialController* tutorial = Controller(arena, 0);
    if (!Live(tutorial))
        return;
    // Puts one non-zero value in all eight counters, so that each one AdvanceStep resets stands
    // out from each one it keeps.
    auto setCounters = [tutorial](int32_t value) {
        tutorial->StepCount1 = tutorial->StepCount2 = tutorial->StepCount3 = tutorial->StepCount4 = value;
        tutorial->StepCount5 = tutorial->StepCount6 = tutorial->StepCount7 = tutorial->StepCount8 = value;
    };
    // Writes one digit per counter in the order 1 to 8, which stays readable only while the values
    // are below 10. In "00000500" the sixth digit is StepCount6.
    auto counters = [tutorial]() {
        return std::to_string(tutorial->StepCount1) + std::to_string(tutorial->StepCount2) +
               std::to_string(tutorial->StepCount3) + std::to_string(tutorial->StepCount4) +
               std::to_string(tutorial->StepCount5) + std::to_string(tutorial->StepCount6) +
               std::to_string(tutorial->StepCount7) + std::to_string(tutorial->StepCount8);
    };
    TutorialStep* second = (*tutorial->Steps)[1];
    tutorial->CurrentStep = 1;
    setCounters(5);
    // Busy serves as the probe for the intro: opening a step clears it. If it is still true after
    // AdvanceStep, step 2 was not opened.
    second->set_Busy(true);
    tutorial->AdvanceStep();
    arena.Expect(tutorial->CurrentStep == 1 && counters() == "55555555" && second->get_Busy(),
                 "in game mode 0 AdvanceStep does nothing");

    // Step 1, the counters at 5 and the Busy flag all carry over from the mode 0 check, so the
    // game mode is the only thing that differs between the two calls.
    GameFlowController::get_Instance()->set_GameMode(1);
    tutorial->AdvanceStep();
    arena.Expect(tutorial->CurrentStep == 2 && !second->get_Busy(), "in game mode 1 the next step opens its intro");
    arena.Expect(counters() == "00000500", "every reset counter zeroed, StepCount6 kept");

    // Action flags: only steps 3 and 6 record, type 1 as A and type 2 as B.
    struct ActionRow
    {
        int32_t step, type;
        const char* flags; // 3A 3B 6A 6B
    };
    for (const ActionRow row : {ActionRow{2, 1, "0000"}, ActionRow{3, 1, "1000"}, ActionRow{3, 2, "0100"},
                                ActionRow{6, 1, "0010"}, ActionRow{6, 2, "0001"}, ActionRow{6, 3, "0000"},
                                ActionRow{4, 2, "0000"}})
    {
        // All four flags are cleared for each row, otherwise a flag from an earlier row would show
        // up in the next. Row {3, 2}: cleared, step 3, type 2 sets Step3ActionB, which reads
        // "0100".
        tutorial->Step3ActionA = tutorial->Step3ActionB = tutorial->Step6ActionA = tutorial->Step6ActionB = false;
        tutorial->CurrentStep = row.step;
        tutorial->RecordStepAction(row.type);
        const std::string flags = std::string(tutorial->Step3ActionA ? "1" : "0") + (tutorial->Step3ActionB ? "1" : "0") +
                                  (tutorial->Step6ActionA ? "1" : "0") + (tutorial->Step6ActionB ? "1" : "0");
        arena.Expect(flags == row.flags, ("RecordStepAction at step " + std::to_string(row.step) + " type " +
                                          std::to_string(row.type) + " gives " + flags).c_str());
    }

    // The UI pause against the HUD's two extra elements.
    UiManager* ui = UiManager::get_Instance();
    // The HUD panel has to be created and given frames before its elements are read; the two extra
    // slots are checked for life before the rows use them.
    ui->GetOrCreatePanel(NewString(Names::kHudPanelName));
    arena.StepFrames(2);
    HudElements* hud = ui->get_HudPanel()->elements;
    DevConsole* console = DevConsole::get_Instance();
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    arena.Expect(Live(hud->extraSlotA) && Live(hud->extraSlotB) && Live(player), "the HUD's extra elements, the player");
    if (!Live(hud->extraSlotA) || !Live(hud->extraSlotB) || !Live(player))
        return;
    console->HideOverlay = true;
    // A value other than 1 is needed here: resuming at 0.5 proves that the time scale comes from
    // the console and is not simply set back to normal.
    console->TimeScale = 0.5f;
    struct PauseRow
    {
        // The rows pin two conditions. Element A is hidden at steps 4 and 5, but only with the
        // overlay on; element B is hidden at step 5 whether the overlay is on or off. Step 3 hides
        // neither, even with the overlay.
        int32_t step;
        bool overlay;
        bool aHidden, bHidden;
    };
    for (const PauseRow row : {PauseRow{3, true, false, false}, PauseRow{4, false, false, false},
                               PauseRow{4, true, true, false}, PauseRow{5, false, false, true},
                               PauseRow{5, true, true, true}})
    {
        // Both elements are switched on again for every row, so the result never depends on what
        // the previous pause and resume left behind.
        hud->extraSlotA->SetActive(true);
        hud->extraSlotB->SetActive(true);
        console->ShowOverlay = row.overlay;
        tutorial->CurrentStep = row.step;
        TutorialController::SetUiPause(true);
        const std::string what = "pause at step " + std::to_string(row.step) + (row.overlay ? ", overlay" : "");
        // Shown and hidden must be opposites, so "!=" passes when the element is visible and not
        // meant to be hidden, or the other way round.
        arena.Expect(Shown(hud->extraSlotA) != row.aHidden && Shown(hud->extraSlotB) != row.bHidden,
                     (what + ": the extra elements").c_str());
        arena.Expect(NuvraEngine::Time::get_timeScale() == 0.0f && player->get_ControlsLocked(),
                     (what + ": time frozen, controls locked").c_str());
        TutorialController::SetUiPause(false);
        arena.Expect(NuvraEngine::Time::get_timeScale() == 0.5f && !player->get_ControlsLocked(),
                     (what + ": resumed at the console's time scale").c_str());
    }
    console->ShowOverlay = false;
    // The console's scale goes back to 1 before the last resume, because resuming copies it to the
    // clock. In the other order the time scale would stay at 0.5.
    console->TimeScale = 1.0f;
    TutorialController::SetUiPause(false);

    // The events: a handler of the event's class is called, one of another
    // delegate class raises the invalid-cast exception and leaves the list.
    Nuvra::ScriptingMethodPtr finished =
        Nuvra::ScriptingClassFindMethod(TutorialController::VorpexClass(), "OnCutsceneFinished", 0);
    // Both delegates have the same target and method and differ only in their class, so an
    // exception for the second one can only come from the delegate class.
    System::Delegate* handler = Nuvra::Vorpex::NewDelegate(TutorialEventHandler::VorpexClass(), tutorial, finished);
    System::Delegate* foreign = Nuvra::Vorpex::NewDelegate(EnemySpawnedEvent::VorpexClass(), tutorial, finished);
    // The flag is static and may already be set, so it is cleared first. Finding it true after
    // RaiseValueEvent then shows that OnCutsceneFinished really ran.
    TutorialController::CutsceneFinished = false;
    tutorial->add_ValueEvent(handler);
    std::string raised = "none";
    try
    {
        // The exception is caught here so that the run goes on. If nothing is raised, `raised`
        // keeps "none" and the message below says so.
        tutorial->add_ValueEvent(foreign);
    }
    catch (const Nuvra::Vorpex::ManagedException& exception)
    {
        raised = RaisedClassName(exception);
    }
    tutorial->RaiseValueEvent(7);
    arena.Expect(raised == "System.InvalidCastException", ("a foreign handler raises " + raised).c_str());
    arena.Expect(TutorialController::CutsceneFinished && tutorial->LastEventValue == 7,
                 "the value event called its handler and kept the value");
    tutorial->remove_ValueEvent(handler);

    // A second controller leaves at once and the first one stays.
    GameObject* later = GameObject::New(NewString("Later Scene Controller"));
    // A frame passes before the check so that the newcomer can remove its object. The step
    // compared afterwards, 5, is the one the last pause row left in the first controller.
    later->AddComponent<TutorialController>();
    arena.StepFrames(1);
    arena.Expect(!Live(later) && TutorialController::get_Instance() == tutorial && tutorial->CurrentStep == 5,
                 "a second controller destroys itself and leaves the first untouched");
}

TEST_F(TutorialTest, StepsAdvanceOnlyInTheTutorialTheActionFlagsAndTheUiPauseFollowTheStep)
{
    const ArenaRun run = Run(&StepsCountersAndPause);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// --- Step base ------------------------------------------------------------------

void StepPanelsAndLocks(GameArena& arena)
{
    TutorialController* tutorial = Controller(arena, 1);
    if (!Live(tutorial))
        return;
    TutorialStep* step = (*tutorial->Steps)[1];
    step->Init();
    // The panel name is built from the controller's current step number, so it must be 2 here for
    // the step to use "TutorialStep2".
    tutorial->CurrentStep = 2;

    // No step panel, lock on show: locked in the same resumption.
    step->ShowStepPanel = false;
    step->LockOnShow = true;
    // StartCoroutine runs the routine up to its first wait before it returns. The time scale can
    // therefore be checked without stepping a frame, and a lock placed after a wait would fail the
    // check.
    step->StartCoroutine(step->ShowRoutine(true));
    arena.Expect(NuvraEngine::Time::get_timeScale() == 0.0f, "no panel: LockPlay at once, without a wait");
    step->UnlockPlay();

    // A panel: one timed wait of PanelDelay, also at 0, in both orders.
    step->ShowStepPanel = true;
    // A delay of 0 still costs one wait. That is why the lock is expected to be missing right
    // after the start and present two frames later.
    step->PanelDelay = 0.0f;
    for (const bool createFirst : {true, false})
    {
        // The panel of the earlier pass is destroyed and given a frame to go. Otherwise the "wait
        // first" pass would find the old panel before its own wait and fail.
        UiManager::get_Instance()->DestroyPanel(NewString("TutorialStep2"), 1);
        arena.StepFrames(1);
        step->StartCoroutine(step->ShowRoutine(createFirst));
        const std::string order = createFirst ? "panel first" : "wait first";
        // Comparing with createFirst covers both orders in one line: true expects the panel to
        // exist already, false expects it to be absent until the wait is over.
        arena.Expect((Panel("TutorialStep2") != nullptr) == createFirst,
                     (order + ": the panel before the wait only when made first").c_str());
        arena.Expect(NuvraEngine::Time::get_timeScale() == 1.0f, (order + ": not locked before the wait").c_str());
        arena.StepFrames(2);
        arena.Expect(Panel("TutorialStep2") != nullptr && NuvraEngine::Time::get_timeScale() == 0.0f,
                     (order + ": after the wait the panel and the lock").c_str());
        step->UnlockPlay();
    }

    // Close destroys only the panel of the current step number.
    step->LockOnShow = false;
    // Step 2's panel stays open from the last pass of the loop and acts as the control: Close on
    // step 3 must leave it alone.
    tutorial->CurrentStep = 3;
    TutorialStep* third = (*tutorial->Steps)[2];
    third->ShowStepPanel = true;
    third->StartCoroutine(third->ShowRoutine(true));
    arena.StepFrames(2);
    arena.Expect(Panel("TutorialStep2") != nullptr && Panel("TutorialStep3") != nullptr, "two step panels open");
    third->Close();
    arena.StepFrames(2);
    arena.Expect(Panel("TutorialStep2") != nullptr && Panel("TutorialStep3") == nullptr,
                 "Close removed step 3's panel and left step 2's");

    // Open always runs the intro.
    third->set_Busy(true);
    // Busy is set just before, since a flag that was already false could not show whether Open had
    // started the intro.
    third->Open();
    arena.Expect(!third->get_Busy(), "Open starts the intro, which clears Busy");
}

TEST_F(TutorialTest, TheStepBaseWaitsOncePerPanelLocksWithoutAPanelAtOnceAndClosesOnlyItsOwnPanel)
{
    const ArenaRun run = Run(&StepPanelsAndLocks);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// --- HUD groups and indicators -----------------------------------------------------

void HudGroupsAndIndicators(GameArena& arena)
{
    TutorialController* tutorial = Controller(arena, 1);
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    arena.Expect(Live(overlay), "the overlay panel");
    if (!Live(tutorial) || !Live(overlay))
        return;
    // The scene's own entries are dropped so that each list holds exactly two objects and the text
    // built by `groups` has a fixed length.
    overlay->listA->Clear();
    overlay->listB->Clear();
    for (int32_t at = 0; at < 2; ++at)
    {
        overlay->listA->Add(GameObject::New(NewString("Group A")));
        overlay->listB->Add(GameObject::New(NewString("Group B")));
    }
    overlay->indicatorRoot = GameObject::New(NewString("Indicator Root"));
    // Indicator 1 has an anchor of its own, while indicators 2 to 5 use the list filled below:
    // indicator n takes markerAnchors[n - 2], so indicator 3 reads entry 1.
    overlay->indicatorAnchor = GameObject::New(NewString("Anchor 1"))->get_transform();
    overlay->markerAnchors->Clear();
    for (int32_t at = 2; at <= 5; ++at)
        overlay->markerAnchors->Add(GameObject::New(NewString(("Anchor " + std::to_string(at)).c_str()))->get_transform());
    overlay->indicatorPrefab = GameObject::New(NewString("Indicator Prefab"));
    // Gives two digits for listA, two for listB, then " root" or " -" for the indicator root.
    // "1100 -" means group A on, group B off and the root hidden.
    auto groups = [overlay]() {
        std::string text;
        for (AnchoredHintPanel::ObjectList* list : {overlay->listA, overlay->listB})
            for (int32_t at = 0; at < list->GetCount(); ++at)
                text += Shown((*list)[at]) ? "1" : "0";
        return text + (Shown(overlay->indicatorRoot) ? " root" : " -");
    };

    tutorial->CurrentStep = 2;
    TutorialController::PointAtFirst();
    arena.Expect(!Live(overlay->indicator1), "no placement at step 2");
    // PointAtThird is left out of this group of calls because it removes indicator 1, which the
    // next check still needs.
    tutorial->CurrentStep = 4;
    TutorialController::PointAtFirst();
    TutorialController::PointAtSecond();
    TutorialController::PointAtFourthAndFifth();
    arena.Expect(Live(overlay->indicator1) && Live(overlay->indicator2) && Live(overlay->indicator4) &&
                     Live(overlay->indicator5) && overlay->indicator1->get_transform()->get_parent() == overlay->indicatorAnchor,
                 "at step 4 the indicators hang under their anchors");
    // The old objects are remembered by pointer, because the overlay's fields may point to
    // something else once a replacement is placed.
    GameObject* first = overlay->indicator1;
    TutorialController::PointAtThird();
    GameObject* oldThird = overlay->indicator3;
    TutorialController::PointAtThird();
    arena.StepFrames(1);
    arena.Expect(!Live(first) && !Live(oldThird) && Live(overlay->indicator3), "PointAtThird removes 1 and an old 3");

    TutorialController::SetHudGroupMode(1);
    arena.Expect(groups() == "1100 -", "mode 1: the first group");
    TutorialController::SetHudGroupMode(3);
    arena.Expect(groups() == "1100 -", "mode 3 changes nothing");
    tutorial->CurrentStep = 0;
    TutorialController::PointAtSecond();
    // The pointers are copied before the mode change, so the check looks at the objects themselves
    // and not at fields the call may have cleared. No frame is stepped in between, so a delayed
    // destruction would fail it.
    GameObject* placed[] = {overlay->indicator2, overlay->indicator3, overlay->indicator4, overlay->indicator5};
    TutorialController::SetHudGroupMode(0);
    bool anyLeft = false;
    for (GameObject* indicator : placed)
        anyLeft = anyLeft || Live(indicator);
    arena.Expect(groups() == "0000 -" && !anyLeft, "mode 0 hides everything and destroys the indicators at once");

    // A slot without anchor stays empty after its old indicator went.
    TutorialController::PointAtThird();
    (*overlay->markerAnchors)[1] = nullptr;
    // The third indicator's anchor, entry 1, has just been set to null. The call still removes the
    // old indicator but has nowhere to place a new one.
    TutorialController::PointAtThird();
    arena.StepFrames(1);
    arena.Expect(!Live(overlay->indicator3), "slot 3 without an anchor stays empty");
}

TEST_F(TutorialTest, HudGroupModesAndIndicatorPlacementsFollowTheirTables)
{
    const ArenaRun run = Run(&HudGroupsAndIndicators);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// --- Triggers --------------------------------------------------------------------------

NuvraEngine::Collider* Toucher(const char* tag)
{
    // The tests pass this collider straight to OnTriggerEnter, so no physics step or real overlap
    // is needed. Only its tag matters to the triggers.
    GameObject* object = GameObject::New(NewString(tag));
    object->set_tag(NewString(tag));
    return object->AddComponent<NuvraEngine::BoxCollider>();
}

void Triggers(GameArena& arena)
{
    TutorialController* tutorial = Controller(arena, 1);
    if (!Live(tutorial))
        return;
    NuvraEngine::Collider* player = Toucher("Player");
    NuvraEngine::Collider* other = Toucher("Untagged");
    tutorial->CurrentStep = 1;

    auto* zone = GameObject::New(NewString("Zone"))->AddComponent<AdvanceStepZone>();
    zone->OnTriggerEnter(other);
    arena.Expect(tutorial->CurrentStep == 1 && !zone->Fired, "another tag changes nothing");
    zone->OnTriggerEnter(player);
    // The second entry is the point of this check: without the Fired latch it would advance again
    // and CurrentStep would be 3. Game mode 1 is required too, as AdvanceStep does nothing in mode
    // 0.
    zone->OnTriggerEnter(player);
    arena.Expect(tutorial->CurrentStep == 2 && zone->Fired, "the zone advances once");

    auto* music = GameObject::New(NewString("Music"))->AddComponent<PopupMusicTrigger>();
    music->OnTriggerEnter(other);
    arena.Expect(!music->Fired, "the music trigger ignores another tag");
    music->OnTriggerEnter(player);
    arena.Expect(music->Fired, "the music trigger fires on the player");

    auto* activate = GameObject::New(NewString("Activate"))->AddComponent<ActivateOnPlayerEnter>();
    activate->Target = GameObject::New(NewString("Target"));
    for (int32_t entry = 0; entry < 2; ++entry)
    {
        // The target is switched off before each entry, so the second pass passes only if this
        // trigger has no once-only latch like the two above.
        activate->Target->SetActive(false);
        activate->OnTriggerEnter(player);
        arena.Expect(Shown(activate->Target), "the target is activated on every entry");
    }

    auto* visibility = GameObject::New(NewString("Visibility"))->AddComponent<StepVisibility>();
    visibility->Visible = nullptr;
    visibility->EnsureEntries();
    arena.Expect(visibility->Visible != nullptr && visibility->Visible->GetCount() == 6, "a missing list gets six entries");
    // The two added entries land at indices 6 and 7 and are both false. Entry 7 then shows that
    // EnsureEntries did not trim or overwrite them, and entry 6 is what step 7 reads below.
    for (int32_t at = 0; at < 2; ++at)
        visibility->Visible->Add(false);
    visibility->EnsureEntries();
    arena.Expect(visibility->Visible->GetCount() == 8 && !(*visibility->Visible)[7], "eight entries stay as they are");
    // The controller applies entry step - 1: step 7 is hidden.
    tutorial->VisibilityTargets->Add(visibility);
    tutorial->CurrentStep = 7;
    tutorial->ApplyStepVisibility();
    arena.Expect(!visibility->get_gameObject()->get_activeSelf(), "step 7 reads entry 6 (false)");
}

TEST_F(TutorialTest, TriggersReactOnlyToThePlayerAndTheFiredOnesOnlyOnce)
{
    const ArenaRun run = Run(&Triggers);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// --- The board flow on the first floor ----------------------------------------------------

std::string Flags(TutorialController* tutorial)
{
    std::string text;
    // The text is as long as the flag array, so its length in the trace also shows how many slots
    // there are.
    for (int32_t at = 0; at < tutorial->Progress->GetLength(); ++at)
        text += (*tutorial->Progress)[at] ? "1" : "0";
    return text;
}

// The title's first run in game mode 1, on its card board.
RoomCardMap* OpenFirstFloor(GameArena& arena)
{
    // The seed has to be fixed before the run starts, since the golden trace can only match if the
    // same board is dealt each time.
    SetRunSeedText("1234");
    arena.StepFrames(2);
    GameFlowController::get_Instance()->set_GameMode(1);
    // A profile that has seen the opening scene: its timeline would keep the
    // UI busy while the board's rooms are entered, and no room would count.
    GameFlowController::get_Instance()->introDisabled = true;
    // The debug overlay hidden: the stage numbers without its offset.
    DevConsole::get_Instance()->HideOverlay = true;
    DevConsole::get_Instance()->ShowOverlay = false;
    // The map replay's input: Return on the title, on the main menu's character card and on the
    // character screen's start, then a tap on the loading screen.
    arena.PlayRunStart();
    TutorialController* tutorial = TutorialController::get_Instance();
    // Waits until a board is attached and its first flow has ended, for 900 frames at most.
    // Without the limit, a board that never arrives would hang the test.
    for (int32_t frame = 0; frame < 900 && (!Live(tutorial->Board) || tutorial->BoardFlowRunning); ++frame)
        arena.StepFrames(1);
    arena.StepFrames(30);
    // A board that is missing or destroyed becomes nullptr, so BoardVisits needs only one plain
    // check.
    return Live(tutorial->Board) ? tutorial->Board : nullptr;
}

void WaitForFlow(GameArena& arena, TutorialController* tutorial)
{
    // One frame passes before the flag is polled, so a flow that has not yet raised
    // BoardFlowRunning is not taken for a finished one. After at most 600 more frames the caller
    // goes on, and the trace shows whatever state was reached.
    arena.StepFrames(1);
    for (int32_t frame = 0; frame < 600 && tutorial->BoardFlowRunning; ++frame)
        arena.StepFrames(1);
    arena.StepFrames(5);
}

void TraceVisit(const char* visit, TutorialController* tutorial)
{
    // Taking the reports here empties the recorder, so each visit's line lists only what was sent
    // since the last one. The temporary strings live until the call ends, which keeps their c_str
    // pointers valid.
    Trace("%s: flags %s, stage %d, panel %d, unlocked %d, reports%s", visit, Flags(tutorial).c_str(), tutorial->Stage,
          tutorial->PanelSeriesCount, tutorial->get_BoardUnlocked() ? 1 : 0, s_Analytics.Take().c_str());
    // Index 3 is left out of the reveals, so the seven digits stand for kinds 0, 1, 2, 4, 5, 6 and
    // 7, and the fourth digit belongs to kind 4.
    Trace("%s: animations %d%d%d, reveals %d%d%d%d%d%d%d", visit, tutorial->RevealAnimPlayed1 ? 1 : 0,
          tutorial->RevealAnimPlayed2 ? 1 : 0, tutorial->RevealAnimPlayed3 ? 1 : 0, (*tutorial->RevealedKinds)[0] ? 1 : 0,
          (*tutorial->RevealedKinds)[1] ? 1 : 0, (*tutorial->RevealedKinds)[2] ? 1 : 0,
          (*tutorial->RevealedKinds)[4] ? 1 : 0, (*tutorial->RevealedKinds)[5] ? 1 : 0,
          (*tutorial->RevealedKinds)[6] ? 1 : 0, (*tutorial->RevealedKinds)[7] ? 1 : 0);
}

std::string SavedText()
{
    // Reads back from the save store and not from the controller, so the trace can tell saved
    // flags from those in memory. Two saved slots read "slot0=1 slot1=1"; a missing entry reads
    // "none".
    JsonObjectNode* saved = SaveStore::GetJson(NewString(TutorialController::kProgressKey));
    if (saved == nullptr)
        return "none";
    std::string text;
    for (int32_t at = 0; at < saved->get_Count(); ++at)
        text += (at ? " " : "") + Utf8(saved->GetKeyAt(at)) + "=" + (saved->GetValueAt(at)->get_Flag() ? "1" : "0");
    return text;
}

void BoardVisits(GameArena& arena)
{
    // The recorder goes in before the run starts, because the arrival on the board already sends
    // reports that belong in the first trace line.
    AnalyticsServices* previous = SetAnalyticsServices(&s_Analytics);
    RoomCardMap* board = OpenFirstFloor(arena);
    TutorialController* tutorial = TutorialController::get_Instance();
    arena.Expect(board != nullptr && board->get_Cards()->GetCount() >= 8, "the first floor's board with its cards");
    if (board == nullptr || board->get_Cards()->GetCount() < 8)
        return;
    Trace("board of %d cards, saved %s", board->get_Cards()->GetCount(), SavedText().c_str());
    TraceVisit("arrival", tutorial);
    arena.Expect(Panel("TutorialStage1") != nullptr, "the arrival shows panel 1");

    // Slots 0 and 1 bought, then back on the board.
    tutorial->UnlockCardSlot(0);
    tutorial->UnlockCardSlot(1);
    tutorial->StartBoardFlowAfterScreen();
    WaitForFlow(arena, tutorial);
    TraceVisit("return", tutorial);
    Trace("return: saved %s", SavedText().c_str());
    arena.Expect(Panel("TutorialStage3") != nullptr, "the return shows panel 3");

    // Stage numbers never go down: a visit with only slot 0 set after
    // stage 2 sends nothing.
    (*tutorial->Progress)[1] = (*tutorial->Progress)[2] = false;
    // Stage keeps its value from the return visit; that remembered number is what holds back a
    // report for the lower one.
    tutorial->StartCoroutine(tutorial->BoardFlow(true));
    WaitForFlow(arena, tutorial);
    TraceVisit("lower visit", tutorial);

    // A later launch: the saved flags come back and the arrival reveals
    // [0, 8) at once without saving.
    tutorial->Progress = Nuvra::Vorpex::NewArray<bool>(8);
    // A new launch is imitated by resetting the fields by hand. If Stage kept its value, the rule
    // that it never goes down would hide the reports expected from this arrival.
    tutorial->Stage = 0;
    tutorial->RevealAnimPlayed1 = tutorial->RevealAnimPlayed2 = tutorial->RevealAnimPlayed3 = false;
    tutorial->SecondCardHighlighted = false;
    for (int32_t at = 0; at < 8; ++at)
        (*tutorial->RevealedKinds)[at] = false;
    // Just two slots are stored. If the arrival did save, the text traced afterwards could show
    // more than these two keys.
    SaveStore::SetJson(NewString(TutorialController::kProgressKey),
                       JsonObjectNode::Parse(NewString("{\"slot0\": true, \"slot1\": true}")));
    tutorial->LoadAndApply();
    WaitForFlow(arena, tutorial);
    TraceVisit("saved arrival", tutorial);
    Trace("saved arrival: saved %s", SavedText().c_str());
    // Kinds 2 and 3 read one flag; kind 13 flag 8 of a 9-slot board.
    tutorial->Progress = Nuvra::Vorpex::NewArray<bool>(9);
    (*tutorial->Progress)[2] = (*tutorial->Progress)[8] = true;
    // Flags 2 and 8 are the only ones set, so kinds 2 and 3 both read flag 2 and kind 13 reads
    // flag 8. That last read needs the ninth slot; with eight flags it raises, as the small board
    // test shows.
    Trace("kinds 2 3 4 13: %d%d%d%d", tutorial->IsCardKindUnlocked(2) ? 1 : 0, tutorial->IsCardKindUnlocked(3) ? 1 : 0,
          tutorial->IsCardKindUnlocked(4) ? 1 : 0, tutorial->IsCardKindUnlocked(13) ? 1 : 0);
    tutorial->Progress = Nuvra::Vorpex::NewArray<bool>(8);

    // The tutorial-save switch off: nothing loaded or saved.
    DevConsole::get_Instance()->SaveProgress = false;
    // The stored text and the flags in memory differ on purpose: slot3 is saved while all eight
    // flags are false. A load would turn the fourth digit to 1, and a save would replace the
    // stored text.
    SaveStore::SetJson(NewString(TutorialController::kProgressKey), JsonObjectNode::Parse(NewString("{\"slot3\": true}")));
    tutorial->LoadProgress();
    tutorial->SaveProgress();
    Trace("switch off: flags %s, saved %s", Flags(tutorial).c_str(), SavedText().c_str());
    DevConsole::get_Instance()->SaveProgress = true;

    // The room hint from the third room on, reported once; the resource
    // hint left alone with resource kind 0 above 0.
    tutorial->RoomsEntered = 0;
    (*tutorial->Progress)[3] = false;
    for (int32_t room = 1; room <= 4; ++room)
    {
        tutorial->CountRoomEntered();
        Trace("room %d: hint %d, reports%s", room, Shown(tutorial->RoomHintPanel) ? 1 : 0, s_Analytics.Take().c_str());
        // The hint is switched off after every room, so a 1 in a later line means that room's call
        // showed it and not that it was still open.
        if (Live(tutorial->RoomHintPanel))
            tutorial->RoomHintPanel->SetActive(false);
    }

    // The resource hint: shown only when resource kind 0 is used up.
    tutorial->ResourceHintArmed = true;
    tutorial->ResourceHintPending = true;
    tutorial->StartResourceHint();
    arena.StepFrames(20);
    // The amount is part of the line because the outcome depends on it, which lets a changed
    // starting amount be told apart from a changed rule.
    Trace("resource hint with %d of kind 0: shown %d, pending %d, reports%s", LevelDatabase::GetResourceAmount(0),
          Shown(tutorial->ResourceHint) ? 1 : 0, tutorial->ResourceHintPending ? 1 : 0, s_Analytics.Take().c_str());
    // Hidden by hand before the second try, so that a hint left over from the first cannot pass
    // for a new one.
    tutorial->ResourceHint->SetActive(false);
    LevelDatabase::AddResource(0, 2, false, 0.0f, 0.0f);
    tutorial->StartResourceHint();
    arena.StepFrames(20);
    Trace("resource hint with %d of kind 0: shown %d, pending %d, reports%s", LevelDatabase::GetResourceAmount(0),
          Shown(tutorial->ResourceHint) ? 1 : 0, tutorial->ResourceHintPending ? 1 : 0, s_Analytics.Take().c_str());

    // The reshow rebuilds a stage panel that is gone.
    tutorial->ShowPanelSeries(3);
    tutorial->DestroyPanelSeries();
    arena.StepFrames(2);
    // The state is stored before the reshow, since the rebuilt panel would otherwise hide whether
    // the old one had really gone.
    const bool gone = Panel("TutorialStage3") == nullptr;
    TutorialController::ReshowPanelSeries();
    arena.StepFrames(3);
    Trace("reshow: panel 3 gone %d, rebuilt %d", gone ? 1 : 0, Panel("TutorialStage3") != nullptr ? 1 : 0);
    SetAnalyticsServices(previous);
}

TEST_F(TutorialTest, TheFirstFloorsBoardRevealsUnlocksReportsAndSavesAsItsGoldenTrace)
{
    // Rendered: the face-up cards' texts need the real device's font texture.
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &BoardVisits, 320, 180);
    // A failed run stops the test here, because comparing its incomplete trace with the golden
    // list would only bury the real cause.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    ExpectGoldenList(kGoldenPath, "# Written by NUVRA_UPDATE_GOLDEN=1; see TutorialControllerArenaTests.cpp.\n",
                     run.m_Trace);
}

// --- A board too small --------------------------------------------------------------------

void SmallBoard(GameArena& arena)
{
    TutorialController* tutorial = Controller(arena, 1);
    if (!Live(tutorial))
        return;
    // Held inactive: the map's own start-up needs its scene references.
    GameObject* holder = GameObject::New(NewString("Small Board"));
    // This must come before AddComponent: on an active object the map's start-up would run as soon
    // as the component is added.
    holder->SetActive(false);
    RoomCardMap* small = holder->AddComponent<RoomCardMap>();
    tutorial->AttachBoard(small);
    // The flow expects eight cards and this board has none, so an index exception ends the
    // coroutine. It surfaces as a logged error, not as an exception in this function, and the test
    // reads it from the log.
    tutorial->StartCoroutine(tutorial->BoardFlow(true));
    arena.StepFrames(60);
    arena.Expect(!tutorial->BoardFlowRunning, "the busy flag is cleared when the flow stops on the small board");
    tutorial->Progress = Nuvra::Vorpex::NewArray<bool>(8);
    try
    {
        // Kind 13 reads flag 8, while eight flags end at index 7. Called directly, the exception
        // arrives here, and the failing Expect below is reached only if nothing is raised.
        tutorial->IsCardKindUnlocked(13);
        arena.Expect(false, "kind 13 on 8 flags raises");
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        arena.Expect(RaisedClassName(raised) == "System.IndexOutOfRangeException", "the index exception");
    }
}

TEST_F(TutorialTest, ABoardOfFewerThanEightCardsStopsTheFlowWithTheIndexExceptionAndClearsTheBusyFlag)
{
    const ArenaRun run = Run(&SmallBoard);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    // Exactly one error is allowed, the one from the stopped flow; the exception for kind 13 is
    // caught in SmallBoard. The check is an ASSERT because the next line reads errors[0], which an
    // empty list does not have.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("IndexOutOfRangeException"), std::string::npos) << errors[0];
}
} // namespace
} // namespace Game::Testing
