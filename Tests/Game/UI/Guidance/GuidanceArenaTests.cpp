// The guidance panels in the game's main scene: the overlay's hints placed
// against the HUD and blinking, its decorations, upgrade popup and checked
// prefab clones; the HUD presenter's challenge, the challenge element and
// the in-run dialog; the guide relay and panels; the hint stations and the
// drawer; the tutorial panels. One rendered guided-run scenario keeps a
// golden trace and a frame with both hints shown.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/Hud/ChallengeHud.h"
#include "Game/UI/Hud/ChallengeRecord.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudPresenter.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/ChallengePanel.h"
#include "Game/UI/Panels/Guidance/GuideAnimationRelay.h"
#include "Game/UI/Panels/Guidance/GuidePanels.h"
#include "Game/UI/Panels/Guidance/HintStations.h"
#include "Game/UI/Panels/Guidance/TutorialPanels.h"
#include "Game/UI/Panels/LaterPanels.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Classes/Headless/ReplayFile.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Time.h"
#include "Tests/Support/Game/GoldenList.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
// The arena's font texture is 256 texels a side and is shared by every
// arena run of the process: the texts earlier tests drew (the run start's
// loading screen among them) can fill it. The player's is larger and logs
// none of these entries.
std::vector<std::string> ErrorsOtherThanFontTexture(const ArenaRun& run)
{
    // Works on the list ErrorsAfterStartUp returns and drops a line on the substring alone, so the
    // remaining errors keep their order and a test can still compare the result with an empty
    // list.
    std::vector<std::string> errors;
    for (const std::string& line : ErrorsAfterStartUp(run))
        if (line.find("Failed to update dynamic font") == std::string::npos)
            errors.push_back(line);
    return errors;
}

using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

// The macro has to expand to a string literal, because the rest of the path is joined to it by
// literal concatenation at compile time.
constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/UI/Guidance/GuidedRunGolden.txt";

class GuidanceTest : public GameContentArenaTest<GuidanceTest>
{
public:
    static constexpr const char* kBundleName = "guidance";
};

// A destroyed object's pointer stays non-null, so liveness is asked of the engine's own conversion
// and not by comparing with nullptr. The checks that a copy, popup or panel is gone rest on this.
bool Live(Object* object) { return Object::op_Implicit(object); }
// Reads the object's own active flag, not the state of its parents, so an object under an inactive
// parent still counts as shown. The liveness test comes first, which makes a null or destroyed
// object simply not shown.
bool Shown(GameObject* object) { return Live(object) && object->get_activeSelf(); }

// The main scene's tutorial controller.
TutorialController* Tutorial() { return TutorialController::get_Instance(); }

// The controller's step, counters and flags as a fresh game has them.
void ResetTutorial()
{
    // The controller is used without a check, so the main scene must be up; both callers step two
    // frames first. StepCount4 and StepCount5 are the two parts the presenter adds up for its
    // count, so clearing them here starts the challenge at 0.
    TutorialController* tutorial = Tutorial();
    tutorial->CurrentStep = 0;
    tutorial->ModeFlag = false;
    tutorial->StepCount4 = tutorial->StepCount5 = tutorial->StepCount6 = 0;
    tutorial->FlagC = tutorial->HintActive = tutorial->CursorAllowed = tutorial->UpgradePopupSeen = false;
    tutorial->LastEventValue = 0;
}

// The main scene's UI manager with its HUD, in the game mode asked for.
UiManager* HudInMode(GameArena& arena, int32_t mode)
{
    // The order matters: the mode is set and the tutorial cleared before the HUD panel is asked
    // for, so that what comes up with the panel already finds both. The two frames after that let
    // the new components start before a scenario reads them.
    arena.StepFrames(2);
    if (GameFlowController* flow = GameFlowController::get_Instance(); Live(flow))
        flow->set_GameMode(mode);
    ResetTutorial();
    UiManager* ui = UiManager::get_Instance();
    // Expect cannot return from its caller, so the pointer is tested again before use. The same
    // pair of Expect and branch guards the lookups in the scenarios below.
    arena.Expect(Live(ui), "the main scene's UI manager");
    if (Live(ui))
        ui->GetOrCreatePanel(NewString(Names::kHudPanelName));
    arena.StepFrames(2);
    return ui;
}

// The hint tests use element 7 as the anchor of the first hint and element 8 as the anchor of the
// second.
GameObject* HudElement(UiManager* ui, int32_t number) { return ui->get_HudPanel()->elements->GetElement(number); }

// The local height `transform` has when its world height is `worldY`.
float LocalHeightAt(Transform* transform, float worldY)
{
    // Takes the world point at the transform's own x and the wanted height into the parent's
    // space. With an unrotated, unscaled parent at height 100, a world height of 150 gives 50;
    // without a parent, local and world height are the same.
    Transform* parent = transform->get_parent();
    const Vector3 world(transform->get_position().x, worldY, 0.0f);
    return parent != nullptr ? parent->InverseTransformPoint(world).y : worldY;
}

// Heights that went through a parent's inverse transform carry float rounding, so they are
// compared within 0.01 and not exactly.
bool Near(float a, float b) { return std::fabs(a - b) < 0.01f; }

// --- The overlay --------------------------------------------------------------

void HintPlacement(GameArena& arena)
{
    UiManager* ui = HudInMode(arena, 0);
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    InputController* input = InputController::get_Instance();
    arena.Expect(Live(overlay) && Live(input), "the overlay and the input controller");
    if (!Live(overlay) || !Live(input))
        return;
    struct Row
    {
        int32_t kind;
        bool second;
    };
    // The rows take both hints through both sides of the kind test: kind 0 on each hint, and the
    // other side once as kind 1 on the first and once as kind 2 on the second.
    for (const Row row : {Row{0, false}, Row{1, false}, Row{2, true}, Row{0, true}})
    {
        // The layout goes in before the show call. The positions are read right after that call
        // with no frame stepped between, so the placement has to happen inside SetShown or
        // SetSecondShown, using the layout set here.
        input->set_TouchLayout(row.kind);
        HintElements* hint = row.second ? overlay->secondHint : overlay->firstHint;
        const float anchorY = HudElement(ui, row.second ? 8 : 7)->get_transform()->get_position().y;
        if (row.second)
            overlay->SetSecondShown(true);
        else
            overlay->SetShown(true);
        Transform* a = hint->elementA->get_transform();
        Transform* b = hint->elementB->get_transform();
        // The two elements swap roles with the device kind: for kind 0 elementB follows the HUD
        // anchor and elementA is free, for the other kinds it is the reverse.
        Transform* anchored = row.kind == 0 ? b : a;
        Transform* other = row.kind == 0 ? a : b;
        // The sign of the free element's offset turns with the kind as well. With a hintOffset of
        // 50, kind 0 expects elementA at a local height of 50, while kinds 1 and 2 expect elementB
        // at -50.
        const float offset = static_cast<float>(row.kind == 0 ? overlay->hintOffset : -overlay->hintOffset);
        const std::string what = std::string(row.second ? "second" : "first") + " hint, kind " +
                                 std::to_string(row.kind);
        arena.Expect(Near(other->get_localPosition().y, offset), (what + ": the free element at the offset").c_str());
        // The anchor's world height is first brought into the anchored element's parent space and
        // the 20 is added afterwards, so the gap is in local units and scales with the parent.
        arena.Expect(Near(anchored->get_localPosition().y, LocalHeightAt(anchored, anchorY) + 20.0f),
                     (what + ": the anchored element 20 above the anchor").c_str());
        arena.Expect(anchored->get_localPosition().z == 0.0f && other->get_localPosition().z == 0.0f,
                     (what + ": z is 0").c_str());
    }
}

TEST_F(GuidanceTest, HintsSitAtTheOffsetAndTwentyAboveTheirHudAnchorByDeviceKind)
{
    // The scenario's outcome reaches the test only through the returned run, which is why both the
    // exit code and the logged errors are checked. The log is printed on failure to show which
    // expectation did not hold.
    const ArenaRun run = Run(&HintPlacement);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

void HintBlinking(GameArena& arena)
{
    HudInMode(arena, 0);
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    GameObject* first = overlay->firstHint->root;
    GameObject* second = overlay->secondHint->root;
    // The overlay's standing step has switched both hints on; off first.
    arena.StepFrames(1);
    // Both hints are switched off and a frame is stepped before the timer is touched, so the blink
    // below starts from a known state with neither root shown.
    overlay->SetShown(false);
    overlay->SetSecondShown(false);
    arena.StepFrames(1);
    // The frame counts here and in the later scenarios fit a sixtieth of a second per frame. With
    // a 0.5 s interval a toggle falls about every 30 frames: 29 frames (0.48 s) are still before
    // the first, 31 are past it, and 62 are past the second but well before the third at about 90.
    overlay->blinkInterval = 0.5f;
    overlay->blinkElapsed = 0.0f;
    // The root is hidden by hand so that the check after 29 frames means something: switching the
    // hint on must leave the root hidden until the timer's first toggle.
    first->SetActive(false);
    overlay->SetShown(true);
    arena.StepFrames(29);
    arena.Expect(!Shown(first), "a hint switched on waits for the blink interval");
    arena.StepFrames(2);
    arena.Expect(Shown(first), "it shows at the first toggle");
    arena.StepFrames(31);
    arena.Expect(!Shown(first), "and hides at the next");

    // Both off: SetShown(false) shows the root, the next update hides it.
    overlay->SetShown(false);
    arena.Expect(Shown(first), "switched off, the root is shown at once");
    arena.StepFrames(1);
    arena.Expect(!Shown(first) && !Shown(second), "both off: the roots hide on the next frame");
    // Forty frames are more than one interval and less than two, so a blink timer that still
    // switched a root on would leave it visible at the check that follows.
    arena.StepFrames(40);
    arena.Expect(!Shown(first) && !Shown(second), "and stay hidden past the interval");

    // A steady hint stays while the blinking one still blinks.
    overlay->ShowSecondSteady();
    overlay->SetShown(true);
    // The two flags are gathered in opposite ways: one hidden frame is enough to fail the steady
    // hint, while one shown frame is enough for the blinking one. The first root is hidden when
    // the loop starts, so a single shown frame proves a toggle, and 70 frames span two intervals.
    bool secondAlways = true;
    bool firstToggled = false;
    for (int frame = 0; frame < 70; ++frame)
    {
        arena.StepFrames(1);
        secondAlways = secondAlways && Shown(second);
        firstToggled = firstToggled || Shown(first);
    }
    arena.Expect(secondAlways && firstToggled, "the steady hint stays, the other blinks");
    overlay->SetShown(false);
    overlay->SetSecondShown(false);
    arena.StepFrames(1);
    arena.Expect(!Shown(second), "switched off, the steady hint goes too");
}

TEST_F(GuidanceTest, AHintBlinksFromTheFirstIntervalAndBothOffHideTheirRootsEveryFrame)
{
    const ArenaRun run = Run(&HintBlinking);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

void DecorationsPopupAndClones(GameArena& arena)
{
    HudInMode(arena, 0);
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    overlay->PlaceDecorations();
    arena.Expect(Live(overlay->decorationA) && Live(overlay->decorationB), "both decorations placed");
    // The frame after the removal lets the destruction take effect. Whatever is live after the
    // next PlaceDecorations would then have to be a new placement, which the removal is meant to
    // hold back until ResetDecorations.
    overlay->RemoveDecorations();
    arena.StepFrames(1);
    overlay->PlaceDecorations();
    arena.StepFrames(1);
    arena.Expect(!Live(overlay->decorationA) && !Live(overlay->decorationB),
                 "removed, they are not placed again until the reset");
    overlay->ResetDecorations();
    overlay->PlaceDecorations();
    arena.Expect(Live(overlay->decorationA) && Live(overlay->decorationB), "placed again after the reset");

    // The popup: the first close marks it seen; a second only hides it.
    overlay->upgradePopupOpen = false;
    // This counts as the first close because HudInMode has just cleared UpgradePopupSeen through
    // ResetTutorial; without that the check on the flag would prove nothing.
    overlay->CloseUpgradePopup();
    arena.Expect(Tutorial()->UpgradePopupSeen, "closing marks the popup seen");
    // The popup is reopened by hand, object and flag both. The second close must then hide the
    // object but leave upgradePopupOpen true, and that untouched flag is how the test tells it
    // from the first close.
    overlay->upgradePopup->SetActive(true);
    overlay->upgradePopupOpen = true;
    overlay->CloseUpgradePopup();
    arena.Expect(!Shown(overlay->upgradePopup) && overlay->upgradePopupOpen,
                 "a second close only hides the popup");

    // Markers: four copies on the four anchors.
    overlay->RefreshMarkers();
    // The markers are placed by a routine and not within the call, so the list is read only after
    // two frames.
    arena.StepFrames(2);
    arena.Expect(overlay->markers->GetCount() == 4, "four markers");

    // A prefab field holding a component: the invalid cast, an empty slot
    // and no stray copy.
    const int32_t childrenBefore = overlay->hudMarkerAnchor->get_childCount();
    // Cloning a component gives back a component, which cannot be cast to the game object the slot
    // holds. The child count is taken before this so that a clone left under the anchor by the
    // failed cast would show.
    overlay->hudMarkerPrefab = overlay->GetComponent<Kite::ToolkitPanel>();
    // Raised runs the call and hands back the name of the exception type, so the scenario can go
    // on after the throw and look at what PlaceHudMarker left behind.
    arena.Expect(Raised([&] { overlay->PlaceHudMarker(); }) == "System.InvalidCastException",
                 "a component prefab raises the invalid cast");
    arena.StepFrames(1);
    arena.Expect(!Live(overlay->hudMarker), "the HUD marker slot stays empty");
    arena.Expect(overlay->hudMarkerAnchor->get_childCount() == childrenBefore, "no clone is left behind");
    overlay->markerPrefab = overlay->GetComponent<Kite::ToolkitPanel>();
    overlay->RefreshMarkers();
    arena.StepFrames(2);
    int liveMarkers = 0;
    // Live slots are counted and not the list's length, so the check holds whether the routine
    // leaves the list empty or with empty slots. Here the invalid cast is not raised to the caller
    // but logged, which is the one entry the test expects.
    for (int32_t i = 0; i < overlay->markers->GetCount(); ++i)
        liveMarkers += Live((*overlay->markers)[i]) ? 1 : 0;
    arena.Expect(liveMarkers == 0, "the marker routine stops before placing any");
    Trace("markers stopped");
}

TEST_F(GuidanceTest, DecorationsPlaceOncePerResetAndAClonedComponentLeavesItsSlotEmpty)
{
    const ArenaRun run = Run(&DecorationsPopupAndClones);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The marker routine's invalid cast is the one logged entry.
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    // This must be an ASSERT: the next line reads errors[0], which does not exist when the list is
    // empty.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("InvalidCastException"), std::string::npos) << errors[0];
}

// --- The challenge --------------------------------------------------------------

void ChallengeParts(GameArena& arena)
{
    UiManager* ui = HudInMode(arena, 0);
    HudPresenter* presenter = HudPresenter::get_Instance();
    // Mode 0 keeps the presenter idle, so the counters, the target and the completed flag below
    // change only as the scenario sets them or calls for it.
    arena.Expect(Live(presenter) && !presenter->get_ChallengeRunning(), "the HUD's presenter, idle outside mode 2");
    if (!Live(presenter))
        return;
    // The count is clamped to the target.
    presenter->killTarget = 10;
    struct CountRow
    {
        int32_t fromTriggers;
        int32_t fromHits;
        int32_t shown;
    };
    // The count is the sum of both counters held between 0 and the target of 10: 3 + 4 gives 7, 8
    // + 5 = 13 is cut to 10, and -5 + 1 = -4 is raised to 0.
    for (const CountRow row : {CountRow{3, 4, 7}, CountRow{8, 5, 10}, CountRow{-5, 1, 0}})
    {
        Tutorial()->StepCount4 = row.fromTriggers;
        Tutorial()->StepCount5 = row.fromHits;
        arena.Expect(presenter->get_CurrentCount() == row.shown,
                     ("count " + std::to_string(row.fromTriggers) + " + " + std::to_string(row.fromHits)).c_str());
    }
    // Complete runs once per reset.
    presenter->Complete();
    // FlagC is cleared by hand between the calls so that a second run of Complete would be seen
    // setting it again. The presenter's completed field is the guard; clearing it below is the
    // reset that lets the call work once more.
    Tutorial()->FlagC = false;
    presenter->Complete();
    arena.Expect(!Tutorial()->FlagC, "a second Complete does nothing");
    presenter->completed = false;
    presenter->Complete();
    arena.Expect(Tutorial()->FlagC, "after a reset it runs again");

    // A second presenter destroys itself; the first keeps its state.
    GameObject* copy = GameObject::New(NewString("Second Presenter"));
    // The check that follows is on the game object, so the second presenter has to remove the
    // whole object it sits on and not only itself, and it must leave the static instance pointing
    // at the first.
    copy->AddComponent<HudPresenter>();
    arena.StepFrames(1);
    arena.Expect(!Live(copy) && HudPresenter::get_Instance() == presenter && presenter->killTarget == 10,
                 "the copy is gone, the first stays");

    // The challenge element: the reward text once, one counter popup at a time.
    ChallengeHud* element = presenter->challengeHud;
    element->get_gameObject()->SetActive(true);
    ChallengeRecord* record = Nuvra::Vorpex::New<ChallengeRecord>();
    record->targetCount = 10;
    element->Begin(record);
    element->ShowOffer();
    element->ShowReward();
    const std::string first = Utf8(element->rewardLabel->get_text());
    // The target is changed between the two ShowReward calls while the label is expected to keep
    // the +100 of the first, which shows that the second call leaves the text alone.
    record->targetCount = 20;
    element->ShowReward();
    arena.Expect(first == "+100" && Utf8(element->rewardLabel->get_text()) == first,
                 "the reward text is written once per offer");
    element->ShowCounterPopup();
    // The earlier popup is kept by pointer because the element's field moves on to the new one. At
    // 31 frames (about 0.5 s) it is far from its 1.5 s end, so its absence can only come from the
    // second call.
    GameObject* earlier = element->counterPopup;
    arena.StepFrames(30);
    element->ShowCounterPopup();
    arena.StepFrames(1);
    arena.Expect(!Live(earlier) && Live(element->counterPopup), "a second popup removes the first at once");
    // With the one frame already stepped this makes 96 frames, or 1.6 s, just past the second
    // popup's life of 1.5 s.
    arena.StepFrames(95);
    arena.Expect(!Live(element->counterPopup), "a popup lives 1.5 s");
    element->Accept();
    arena.StepFrames(2);

    // The dialog's extra object: above the attempt threshold only.
    GameObject* dialogObject = GameObject::New(NewString("Panel_InRunDialog"));
    InRunDialog* dialog = dialogObject->AddComponent<InRunDialog>();
    dialog->extraObject = GameObject::New(NewString("Extra"));
    dialog->extraThreshold = 1;
    // The comparison is strict, so with a threshold of 1 the object shows at 2 but not at 0 or 1.
    // The closing 1 checks that it is hidden again, since the dialog follows the count from frame
    // to frame.
    for (const int32_t attempts : {0, 1, 2, 1})
    {
        HudPresenter::completedCount = attempts;
        arena.StepFrames(1);
        arena.Expect(Shown(dialog->extraObject) == (attempts > 1),
                     ("the extra object at attempt count " + std::to_string(attempts)).c_str());
    }
    (void)ui;
}

TEST_F(GuidanceTest, TheChallengeClampsItsCountCompletesOnceAndItsElementShowsTheRewardOnce)
{
    const ArenaRun run = Run(&ChallengeParts);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// The give-up check: never with ten or fewer live enemies seen; 0.3 s after
// it is scheduled it does nothing when the player died or can still reach
// the target, and otherwise clears the room and ends the challenge.
EnemyCharacter* AddEnemy(int index)
{
    // Builds just enough of an enemy for the registry and the room clearing: a root, a body
    // transform, a radius and 30 health. Enemies stand one unit apart along x, so with a radius of
    // 0.5 neighbours touch without overlapping.
    GameObject* object = GameObject::New(NewString(("Enemy " + std::to_string(index)).c_str()));
    object->get_transform()->set_position(Vector3(static_cast<float>(index), 0.0f, 4.0f));
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->settings->root = object;
    enemy->bodyTransform = object->get_transform();
    enemy->radius = 0.5f;
    enemy->health->current = 30.0f;
    EntityRegistry::get_Instance()->AddEnemy(enemy);
    return enemy;
}

int LiveEnemies()
{
    auto* enemies = EntityRegistry::get_Instance()->GetEnemies();
    int live = 0;
    // The conditional takes the whole conjunction, so an entry adds 1 only when the object still
    // exists and has health left. An enemy that was killed but is still listed therefore counts as
    // gone, and a null list gives 0.
    for (int32_t i = 0; enemies != nullptr && i < enemies->GetCount(); ++i)
        live += Live((*enemies)[i]) && (*enemies)[i]->health->current > 0.0f ? 1 : 0;
    return live;
}

// The scene's player when it has one, else one of our own.
PlayerCharacter* ScenePlayer(EntityRegistry* registry)
{
    if (registry->players == nullptr)
        registry->players = Nuvra::Vorpex::New<PlayerMap>();
    PlayerCharacter* player = nullptr;
    if (!registry->players->TryGetValue(registry->get_SelectedCharacter(), player) || !Live(player))
    {
        player = GameObject::New(NewString("Player"))->AddComponent<PlayerCharacter>();
        // An entry can exist and still hold a destroyed player, so the old one is taken out before
        // the new player is added under the same key.
        registry->players->Remove(registry->get_SelectedCharacter());
        registry->players->Add(registry->get_SelectedCharacter(), player);
    }
    return player;
}

void GiveUpCheck(GameArena& arena)
{
    // The cleared room's enemies drop what the generator draws; fixed, so
    // every run drops the same.
    NuvraEngine::Random::set_seed(3);
    HudInMode(arena, 0);
    HudPresenter* presenter = HudPresenter::get_Instance();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = ScenePlayer(registry);
    // Brings back the state in which the check is expected to act: both resources and the tokens
    // at 0 and the player alive. It runs again before each row, because a row's change to the
    // player would otherwise carry over into the next.
    auto stranded = [&]() {
        player->resource2 = 0;
        player->resource3 = 0;
        player->carriedTokens = 0;
        player->isDead = false;
    };
    stranded();
    presenter->killTarget = 30;
    // Mode 0 leaves the challenge idle, so the running flag is set by hand, with the active flag
    // next to it.
    presenter->challengeRunning = true;
    presenter->set_IsActive(true);
    // The completed count is static and may not be 0 at this point, so the end of the scenario
    // compares against this starting value.
    const int32_t endedBefore = HudPresenter::get_CompletedCount();
    for (int index = 0; index < 10; ++index)
        AddEnemy(index);
    // Thirty frames are 0.5 s, longer than the check's 0.3 s delay, so a check wrongly scheduled
    // at ten enemies would have had time to run and clear the room.
    arena.StepFrames(30);
    arena.Expect(!presenter->giveUpCheckRunning && presenter->get_IsActive() && LiveEnemies() == 10,
                 "ten live enemies never schedule the check");

    struct Row
    {
        const char* what;
        // The change is applied after the check is scheduled and before its delay is over, because
        // the check must judge the player as he is when it runs. The lambdas capture nothing,
        // which lets them convert to this plain function pointer.
        void (*within)(PlayerCharacter* player);
        bool acts;
    };
    const Row rows[] = {
        {"the player died", [](PlayerCharacter* each) { each->isDead = true; }, false},
        {"the player can still reach the target",
         [](PlayerCharacter* each) {
             each->resource2 = 1;
             // With 19 of 30 done there are 11 to go, and twelve enemies are alive in this row, so
             // together with the one unit of resource2 the target is still within reach.
             Tutorial()->StepCount5 = 19;
         },
         false},
        {"the player is stranded", [](PlayerCharacter*) {}, true},
    };
    int next = 10;
    for (const Row& row : rows)
    {
        stranded();
        Tutorial()->StepCount5 = 0;
        // Enemies add up over the rows, giving 11, 12 and 13, as the first two rows clear nothing.
        // The acting row has to stay last, since it empties the room and ends the challenge.
        AddEnemy(next++);
        arena.StepFrames(1);
        arena.Expect(presenter->giveUpCheckRunning, (std::string(row.what) + ": eleven schedule the check").c_str());
        row.within(player);
        // Twenty-five frames are about 0.42 s, enough for the 0.3 s delay to run out.
        arena.StepFrames(25);
        // Acting, the check keeps its flag until the next reset.
        arena.Expect(presenter->giveUpCheckRunning == row.acts,
                     (std::string(row.what) + ": the check has run").c_str());
        // One expression covers both outcomes. When the check acts, the challenge must be inactive
        // and no enemy alive; when it does not, the challenge must still be active and at least
        // one enemy left.
        arena.Expect(presenter->get_IsActive() != row.acts && (LiveEnemies() == 0) == row.acts,
                     (std::string(row.what) + (row.acts ? ": the room is cleared" : ": nothing happens")).c_str());
    }
    arena.Expect(HudPresenter::get_CompletedCount() == endedBefore + 1, "the challenge ended once");
}

TEST_F(GuidanceTest, TheGiveUpCheckNeedsElevenEnemiesAndSparesAPlayerWhoDiedOrCanStillWin)
{
    const ArenaRun run = Run(&GiveUpCheck);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// --- The relay, the guide panel, the stations, the tutorial panels ---------------

void RelayPanelsAndStations(GameArena& arena)
{
    UiManager* ui = HudInMode(arena, 0);
    // Outside the tutorial with the debug overlay hidden the events reach no
    // panel; the hand-off still stops the figure.
    DevConsole* console = DevConsole::get_Instance();
    // Both overlay switches are saved here and put back once the relay part is done, so the later
    // parts run with the console as they found it.
    const bool hideBefore = console->HideOverlay;
    const bool showBefore = console->ShowOverlay;
    console->HideOverlay = true;
    console->ShowOverlay = false;
    arena.Expect(!DebugOverlay::IsVisible(), "the debug overlay hidden");
    GameObject* figure = GameObject::New(NewString("Guide Figure"));
    NuvraEngine::Animator* animator = figure->AddComponent<NuvraEngine::Animator>();
    GuideAnimationRelay* relay = figure->AddComponent<GuideAnimationRelay>();
    // The speed is set to 1 first, so that the 0 found later can only come from the hand-off.
    animator->set_speed(1.0f);
    relay->HandOffAnimator();
    relay->RelayTargetEvent();
    relay->RelayEvent3();
    relay->RelayEvent4();
    relay->RelayEvent5();
    relay->RelayColourEvent();
    arena.StepFrames(1);
    arena.Expect(animator->get_speed() == 0.0f, "the hand-off stops the animator");
    // FindPanel only looks a panel up, while GetOrCreatePanel would make it, so the lookup can
    // show that the events created nothing.
    arena.Expect(!Live(ui->FindPanel(NewString(Names::kGuidePanel))) &&
                     !Live(ui->FindPanel(NewString(Names::kTutorialGuidePanel))),
                 "no guide panel was made");
    // With the debug overlay shown the guide panel gets them.
    console->ShowOverlay = true;
    relay->RelayEvent3();
    Kite::ToolkitPanel* guidePanel = ui->FindPanel(NewString(Names::kGuidePanel));
    GuidePanel* guideComponent = Live(guidePanel) ? guidePanel->GetComponent<GuidePanel>() : nullptr;
    arena.Expect(Live(guideComponent) && Shown(guideComponent->prompt), "shown, the guide panel shows its prompt");
    console->HideOverlay = hideBefore;
    console->ShowOverlay = showBefore;

    // The tutorial guide panel's slides move while paused and land at 0.
    GameObject* guideObject = GameObject::New(NewString("Tutorial Guide"));
    TutorialGuidePanel* guide = guideObject->AddComponent<TutorialGuidePanel>();
    GameObject* slidePanel = GameObject::New(NewString("Slide A"));
    guide->slidePanelA = slidePanel->AddComponent<Kite::ToolkitPanel>();
    guide->slideContentA = GameObject::New(NewString("Slide A Content"));
    guide->slideContentA->get_transform()->set_parent(slidePanel->get_transform());
    guide->slideSpeed = 0.7f;
    // A time scale of 0 stands for the pause. The slide has to move regardless, so it must run on
    // unscaled time, unlike the timed prompt further down.
    NuvraEngine::Time::set_timeScale(0.0f);
    guide->StartCoroutine(SlideIn(guide->slidePanelA, guide->slideContentA, guide->slideSpeed, 0.0f));
    arena.StepFrames(10);
    const float midway = guide->slideContentA->get_transform()->get_localPosition().y;
    arena.Expect(midway > 0.0f && midway < 200.0f, "the slide moves while the game is paused");
    arena.StepFrames(120);
    const Vector3 end = guide->slideContentA->get_transform()->get_localPosition();
    // The end is compared exactly and not with Near, so the routine must write the final position
    // itself and not stop merely close to it.
    arena.Expect(end.x == 0.0f && end.y == 0.0f && end.z == 0.0f, "the slide lands exactly at the origin");

    // The timed prompt waits for game time.
    GameObject* stationObject = GameObject::New(NewString("Station Part"));
    GuidedHintStation* station = stationObject->AddComponent<GuidedHintStation>();
    station->set_ExternallyControlled(true);
    guide->stationPart = station;
    guide->timedPrompt = GameObject::New(NewString("Timed Prompt"))->get_transform();
    guide->timedPrompt->get_gameObject()->SetActive(false);
    guide->timedPromptDelay = 0.5f;
    guide->ShowTimedPrompt(true);
    // Sixty paused frames are twice the prompt's 0.5 s delay in real time, so a prompt counting
    // unscaled time would show here. After the scale returns to 1, forty frames (0.67 s) are
    // enough.
    arena.StepFrames(60);
    arena.Expect(!Shown(guide->timedPrompt->get_gameObject()), "paused, the timed prompt waits");
    NuvraEngine::Time::set_timeScale(1.0f);
    arena.StepFrames(40);
    arena.Expect(Shown(guide->timedPrompt->get_gameObject()), "with game time it shows");

    // Stations: the busy window, kind 3, the pause depth.
    station->set_ExternallyControlled(false);
    station->reactsToPause = true;
    station->kind = 3;
    station->bubble = GameObject::New(NewString("Bubble"));
    station->bubble->SetActive(false);
    station->StartBusy();
    station->RequestShown(true);
    arena.Expect(!station->get_Shown(), "a show request in the busy window is ignored");
    // The busy window has to be over within these 35 frames, after which the same request is made
    // again and must succeed.
    arena.StepFrames(35);
    station->RequestShown(true);
    arena.Expect(station->get_Shown() && Shown(station->bubble), "kind 3 opens the bubble");
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    arena.Expect(!Shown(overlay->pointerObject), "kind 3 sets no animator parameter");
    GameObject* parent = GameObject::New(NewString("Station Panel"));
    Kite::ToolkitPanel* panel = parent->AddComponent<Kite::ToolkitPanel>();
    // Depth 7 differs from the paused depth of 0, so both changes can be seen: 7 to 0 when the
    // pause starts and back to 7 when it ends. The station is placed under the panel before Begin,
    // so that its panel is there to be found.
    panel->set_Depth(7);
    stationObject->get_transform()->set_parent(parent->get_transform());
    station->Begin();
    PauseController::set_Paused(true);
    arena.StepFrames(1);
    arena.Expect(panel->get_Depth() == 0, "paused, the station's panel drops to depth 0");
    PauseController::set_Paused(false);
    arena.StepFrames(1);
    arena.Expect(panel->get_Depth() == 7, "and returns when the pause ends");

    // The drawer refuses pausing while open; Escape closes it.
    DrawerToggle* drawer = GameObject::New(NewString("Drawer"))->AddComponent<DrawerToggle>();
    arena.StepFrames(40);
    drawer->Toggle();
    arena.Expect(drawer->open && !PauseController::get_AllowPause(), "an open drawer refuses pausing");
    arena.StepFrames(40);
    // Escape goes in as a parsed key event, the form the replays use, so the drawer is closed
    // through the input path and not by a second call to Toggle.
    for (const Nuvra::ReplayEvent& event :
         Nuvra::ParseReplayText("{\"frame\": 0, \"event\": \"key\", \"key\": \"escape\", \"down\": true}").m_Events)
        arena.Feed(event);
    arena.StepFrames(2);
    arena.Expect(!drawer->open && PauseController::get_AllowPause(), "Escape closes it");

    // A tutorial panel without a step unlocks and ends the UI pause; its
    // delayed object shows after one unscaled second while paused.
    GameObject* tutorialObject = GameObject::New(NewString("Panel_TutorialStep"));
    // The object goes under the overlay before the component is added, so the panel has its parent
    // from its first call on.
    tutorialObject->get_transform()->set_parent(overlay->get_transform());
    TutorialPanel* tutorial = tutorialObject->AddComponent<TutorialPanel>();
    tutorial->delayedObject = GameObject::New(NewString("Delayed"));
    tutorial->delayedObject->SetActive(false);
    NuvraEngine::Time::set_timeScale(0.0f);
    // Fifty-five frames are 0.92 s and the ten that follow make 1.08 s, one check on each side of
    // the full second. The time scale is 0 throughout, so only unscaled time can bring the object
    // up.
    arena.StepFrames(55);
    arena.Expect(!Shown(tutorial->delayedObject), "not before one second");
    arena.StepFrames(10);
    arena.Expect(Shown(tutorial->delayedObject), "after one unscaled second, paused");
    TutorialController::SetUiPause(true);
    tutorial->Confirm();
    arena.Expect(NuvraEngine::Time::get_timeScale() > 0.0f && Tutorial()->CursorAllowed,
                 "confirm without a step ends the UI pause");
}

TEST_F(GuidanceTest, RelayEventsOutsideTheTutorialDoNothingAndTheStationsPanelsAndDrawerKeepTheirRules)
{
    const ArenaRun run = Run(&RelayPanelsAndStations);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// The relay's fades write 0 (or 1) first and never reach the far end.
void RelayFades(GameArena& arena)
{
    HudInMode(arena, 0);
    GameObject* figure = GameObject::New(NewString("Faded Figure"));
    NuvraEngine::MeshRenderer* renderer = figure->AddComponent<NuvraEngine::MeshRenderer>();
    // The fades are observed through the alpha of this material's colour, so the renderer needs a
    // material of its own before the relay is pointed at it.
    renderer->set_material(NuvraEngine::Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture"))));
    GuideAnimationRelay* relay = figure->AddComponent<GuideAnimationRelay>();
    relay->targetRenderer = renderer;
    relay->fadeSpeed = 1.7f;
    for (const bool fadeIn : {true, false})
    {
        std::vector<float> written;
        relay->StartCoroutine(fadeIn ? relay->FadeInRoutine() : relay->FadeOutRoutine());
        // Starting a coroutine runs it up to its first yield, so the alpha read here, before a
        // frame is stepped, is the first value the routine writes.
        written.push_back(renderer->get_material()->get_color().a);
        for (int frame = 0; frame < 80; ++frame)
        {
            arena.StepFrames(1);
            written.push_back(renderer->get_material()->get_color().a);
        }
        const char* name = fadeIn ? "fade-in" : "fade-out";
        arena.Expect(written.front() == (fadeIn ? 0.0f : 1.0f), (std::string(name) + " writes its start first").c_str());
        bool monotonic = true;
        bool neverFar = true;
        // The loop starts at 1 because the first entry is the start value. Equal neighbours are
        // allowed, as the alpha stands still once the fade is over, but the far end must not be
        // touched: a fade-in stays below 1 and a fade-out above 0.
        for (size_t i = 1; i < written.size(); ++i)
        {
            monotonic = monotonic && (fadeIn ? written[i] >= written[i - 1] : written[i] <= written[i - 1]);
            neverFar = neverFar && (fadeIn ? written[i] < 1.0f : written[i] > 0.0f);
        }
        arena.Expect(monotonic && neverFar, (std::string(name) + " moves one way and never writes its end").c_str());
        // There are 81 samples, so the last (80) is compared with number 71: no change over nine
        // frames means the routine has ended. The second half rules out a fade that never moved at
        // all.
        arena.Expect(written.back() == written[written.size() - 10] && written.back() != written.front(),
                     (std::string(name) + " has ended").c_str());
    }
}

TEST_F(GuidanceTest, TheRelaysFadesWriteTheirStartFirstAndNeverTheirEnd)
{
    const ArenaRun run = Run(&RelayFades);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// The step, prompt, guide and dialog panels open by name with their
// components; a step panel's confirm appears after a second and removes
// the panel; the dialog closes itself.
template <class T>
T* Opened(GameArena& arena, UiManager* ui, const char* name)
{
    // Asks for the panel by name and then for the component on it. A destroyed panel or component
    // comes back as a plain nullptr, so callers can test the result without Live.
    Kite::ToolkitPanel* panel = ui->GetOrCreatePanel(NewString(name));
    T* component = Live(panel) ? panel->GetComponent<T>() : nullptr;
    arena.Expect(Live(component), (std::string("the ") + name + " panel with its component").c_str());
    return Live(component) ? component : nullptr;
}

void PanelsByName(GameArena& arena)
{
    UiManager* ui = HudInMode(arena, 0);
    // Never all at once in play: two first, closed before the other three.
    Opened<TutorialPromptPanel>(arena, ui, "TutorialPrompt");
    Opened<GuidePanel>(arena, ui, Names::kGuidePanel);
    arena.StepFrames(1);
    ui->DestroyPanel(NewString("TutorialPrompt"), 1);
    ui->DestroyPanel(NewString(Names::kGuidePanel), 1);
    // Two frames let the closed panels go before the next three are opened.
    arena.StepFrames(2);
    TutorialPanel* step = Opened<TutorialPanel>(arena, ui, "Tutorial");
    TutorialTouchPrompt* touch = Opened<TutorialTouchPrompt>(arena, ui, "TutorialTouch");
    InRunDialog* dialog = Opened<InRunDialog>(arena, ui, Names::kInRunDialogPanel);
    if (step == nullptr || touch == nullptr || dialog == nullptr)
        return;
    GameObject* confirm = step->delayedObject;
    // Thirty frames are 0.5 s and the forty after them make 1.17 s, one check on each side of the
    // confirm's one-second delay.
    arena.StepFrames(30);
    arena.Expect(!Shown(confirm), "the step's confirm waits");
    arena.StepFrames(40);
    arena.Expect(Shown(confirm), "and shows after a second");
    // The UI pause is set first so that the time scale above 0 found later shows that Confirm
    // ended it.
    TutorialController::SetUiPause(true);
    step->Confirm();
    touch->ShowVariant(2, nullptr);
    arena.Expect(Shown(touch->variantTwo) && !Shown(touch->variantOne) && touch->shown == touch->variantTwo,
                 "without a controller the touch prompt shows its variant");
    dialog->Close();
    // The panels do not vanish within Confirm and Close, so a few frames pass before they are
    // looked up by name.
    arena.StepFrames(3);
    arena.Expect(NuvraEngine::Time::get_timeScale() > 0.0f, "the confirm ended the UI pause");
    arena.Expect(!Live(ui->FindPanel(NewString("Tutorial"))), "the step panel removed itself");
    arena.Expect(!Live(ui->FindPanel(NewString(Names::kInRunDialogPanel))), "the dialog removed itself");

    // The tutorial guide panel: its station part carries a station, its
    // figure the relay with an animator whose controller is set.
    TutorialGuidePanel* tutorialGuide = Opened<TutorialGuidePanel>(arena, ui, Names::kTutorialGuidePanel);
    if (tutorialGuide == nullptr)
        return;
    GuidedHintStation* guideStation = tutorialGuide->stationPart->GetComponent<GuidedHintStation>();
    NuvraEngine::Animator* figureAnimator = tutorialGuide->guideObject->GetComponent<NuvraEngine::Animator>();
    arena.Expect(Live(guideStation) && Live(tutorialGuide->guideObject->GetComponent<GuideAnimationRelay>()),
                 "the guide panel's station and relayed figure");
    arena.StepFrames(2);
    arena.Expect(Live(figureAnimator) && figureAnimator->GetCurrentAnimatorStateInfo(0).IsName(NewString("Demo")),
                 "the figure's animator plays its controller's demonstration");
    ui->DestroyPanel(NewString(Names::kTutorialGuidePanel), 1);
    arena.StepFrames(2);

    // The world prefabs: a station opens its bubble, the drawer opens over
    // its panel and the Escape key closes it.
    auto load = [&](const char* name) -> GameObject* {
        // Instantiate returns the base object type, hence the checked cast. A prefab that cannot
        // be loaded fails its expectation and gives nullptr, which the caller tests before going
        // on.
        GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString(name));
        arena.Expect(Live(prefab), (std::string("the prefab ") + name).c_str());
        return Live(prefab) ? NuvraEngine::CheckedCast<GameObject>(Object::Instantiate(prefab)) : nullptr;
    };
    GameObject* stationRoot = load("World/HintStation");
    GameObject* drawerRoot = load("World/Drawer");
    if (stationRoot == nullptr || drawerRoot == nullptr)
        return;
    // The argument makes the search take in inactive children too, so the station is found whether
    // or not its part of the prefab starts active.
    GuidedHintStation* station = stationRoot->GetComponentInChildren<GuidedHintStation>(true);
    arena.StepFrames(1);
    station->RequestShown(true);
    arena.StepFrames(20);
    arena.Expect(station->get_Shown() && Shown(station->bubble) &&
                     Near(station->bubble->get_transform()->get_localPosition().y, 120.0f),
                 "the station's bubble opens to its tweened place");
    station->RequestShown(false);
    arena.StepFrames(20);
    arena.Expect(!station->get_Shown() && !Shown(station->bubble), "and closes again");
    DrawerToggle* drawer = drawerRoot->GetComponent<DrawerToggle>();
    arena.Expect(!drawerRoot->get_activeSelf(), "the drawer waits hidden");
    // The prefab starts inactive, so the drawer has to be revealed before Toggle can open it.
    drawer->Reveal();
    arena.StepFrames(40);
    drawer->Toggle();
    arena.StepFrames(1);
    // Three things move together with the drawer: the open flag, the panel's depth (16 open, 1
    // closed) and the collider that blocks while it is open. The check after Escape expects all
    // three back.
    arena.Expect(drawer->open && drawer->drawerPanel->get_Depth() == 16 && drawer->blockCollider->get_enabled(),
                 "open, the drawer's panel rises and its collider blocks");
    arena.StepFrames(40);
    for (const Nuvra::ReplayEvent& event :
         Nuvra::ParseReplayText("{\"frame\": 0, \"event\": \"key\", \"key\": \"escape\", \"down\": true}").m_Events)
        arena.Feed(event);
    arena.StepFrames(2);
    arena.Expect(!drawer->open && drawer->drawerPanel->get_Depth() == 1 && !drawer->blockCollider->get_enabled(),
                 "Escape closes it");
}

TEST_F(GuidanceTest, TheStepPromptGuideAndDialogPanelsOpenByNameAndCloseThemselves)
{
    const ArenaRun run = Run(&PanelsByName);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsOtherThanFontTexture(run), std::vector<std::string>{});
}

// The dialog's finish: the room completes, the dialog's panel goes, the
// presenter learns of it, and the restore routine closes the sliding panel,
// hands the room back to the in-run controller, resumes play and opens the
// sliding panel again. The step panel's flagged sticks are highlighted while
// it shows.
void DialogFinishesTheRoom(GameArena& arena)
{
    UiManager* ui = HudInMode(arena, 0);
    // A room finished on the first level, whose cleared lights the balance has.
    GameFlowController::set_CurrentLevel(1);
    Room* room = GameObject::New(NewString("Dialog Room"))->AddComponent<Room>();
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    arena.StepFrames(3);
    GameUiController* gameUi = GameUiController::get_Instance();
    HudPresenter* presenter = HudPresenter::get_Instance();
    SlidingPanel* sliding = ui->slidingPanel;
    InRunDialog* dialog = Opened<InRunDialog>(arena, ui, Names::kInRunDialogPanel);
    arena.Expect(Live(gameUi) && Live(presenter) && Live(sliding), "the HUD's in-run controller, presenter, sliding panel");
    if (!Live(gameUi) || !Live(presenter) || !Live(sliding) || dialog == nullptr)
        return;
    // Sets up the opposite of what the restore routine has to bring about: the sliding panel open,
    // the dialog flag set, pausing refused and the game paused. Each of the later checks then
    // shows a real change.
    sliding->Show(true);
    gameUi->set_DialogFlag(true);
    PauseController::set_AllowPause(false);
    PauseController::set_Paused(true);
    dialog->FinishRoom();
    arena.StepFrames(1);
    arena.Expect(room->get_IsCompleted(), "the room is finished");
    arena.Expect(!Live(ui->FindPanel(NewString(Names::kInRunDialogPanel))), "the dialog's panel is gone");
    arena.Expect(presenter->roomFinished, "the presenter knows the room is finished");
    // The dialog flag is still set while the sliding panel is already on its way to 0. That fixes
    // the order: the room is handed back only once the panel has closed.
    arena.Expect(sliding->target == 0.0f && gameUi->get_DialogFlag(), "the sliding panel closes first");
    int framesToClose = 0;
    // The limit of 300 frames keeps a panel that never closes from hanging the run; the checks
    // after the loop then fail instead.
    while (!sliding->IsClosed() && framesToClose < 300)
    {
        arena.StepFrames(1);
        ++framesToClose;
    }
    arena.StepFrames(2);
    arena.Expect(!gameUi->get_DialogFlag() && gameUi->get_RoomCleared(), "closed, the room is handed back");
    arena.Expect(gameUi->IsSlotUsed(3) && !gameUi->IsSlotUsed(2), "slot 3 alone is used");
    arena.Expect(PauseController::get_AllowPause() && !PauseController::get_IsPaused(), "pausing allowed, play resumed");
    // The target is still 0 just after the hand-back, and the forty frames that follow (0.67 s)
    // outlast the half-second wait, so the pair of checks holds the delay from both sides.
    arena.Expect(sliding->target == 0.0f, "the sliding panel waits half a second");
    arena.StepFrames(40);
    arena.Expect(sliding->target == 1.0f, "then opens again");

    // The overlay's standing step highlights both sticks; removed, it clears them.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    OnScreenControl* sticks[2] = {};
    const char* names[2] = {Names::kMovementControlsObject, Names::kAimControlsObject};
    for (int i = 0; i < 2; ++i)
    {
        // The sticks are looked up by name in the registry, and an object not found leaves nullptr
        // in its place, which the Live checks below turn into an early return.
        GameObject* object = registry->FindNamedObject(NewString(names[i]));
        sticks[i] = Live(object) ? object->GetComponent<OnScreenControl>() : nullptr;
    }
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    arena.StepFrames(2);
    TutorialPanel* step = Live(overlay) ? overlay->GetComponentInChildren<TutorialPanel>(true) : nullptr;
    arena.Expect(Live(sticks[0]) && Live(sticks[1]) && Live(step), "both sticks and the overlay's step");
    if (!Live(sticks[0]) || !Live(sticks[1]) || !Live(step))
        return;
    arena.Expect(sticks[0]->highlightShown && sticks[1]->highlightShown && Live(sticks[0]->highlightInstance),
                 "the step highlights both sticks");
    step->CloseAndRemove();
    arena.StepFrames(1);
    arena.Expect(!sticks[0]->highlightShown && !sticks[1]->highlightShown && !Live(sticks[0]->highlightInstance),
                 "closed, the highlights are gone");
}

TEST_F(GuidanceTest, TheDialogFinishesTheRoomAndRestoresTheHudAndAStepHighlightsTheSticks)
{
    const ArenaRun run = Run(&DialogFinishesTheRoom);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// The run side of a room restart as the presenter asks for it.
struct RestartRecorder : RunServices
{
    // Writes each call to the trace instead of building anything, so the test can compare the
    // presenter's requests and their order. A null record is written as -1.
    void BuildRoom(RoomData* record, float x, float y, float z) override
    {
        Trace("build room %d at %g %g %g", record != nullptr ? record->Index : -1, x, y, z);
    }
    void RestartRoomOfKind(int32_t kind) override { Trace("restart room of kind %d", kind); }
};

// A restart with no current room changes nothing; with one, the room's run
// objects and drops go, the room is rebuilt from its record at its place,
// the floor enters its challenge room again and the challenge starts over.
void PresenterRestartsTheRoom(GameArena& arena)
{
    UiManager* ui = HudInMode(arena, 2);
    (void)ui;
    HudPresenter* presenter = HudPresenter::get_Instance();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    arena.Expect(Live(presenter), "the HUD's presenter");
    if (!Live(presenter))
        return;
    RestartRecorder recorder;
    // The recorder lives on this function's stack, so the earlier services are kept and put back
    // at the end; left installed, they would point at a destroyed object. The early return above
    // comes before the switch and needs no restoring.
    RunServices* previous = SetRunServices(&recorder);
    presenter->RestartRoom();
    GameObject* roomObject = GameObject::New(NewString("Challenge Room"));
    roomObject->get_transform()->set_position(Vector3(4.0f, 0.0f, -2.0f));
    Room* room = roomObject->AddComponent<Room>();
    room->data = Nuvra::Vorpex::New<RoomData>();
    // The index 12 and the position (4, 0, -2) are what the trace must give back as "build room 12
    // at 4 0 -2", which shows that the rebuild uses the room's own record and place.
    room->data->Index = 12;
    registry->AddRoom(room);
    registry->set_CurrentRoom(room);
    GameObject* runObject = GameObject::New(NewString("Run Object"));
    GameObject* drop = GameObject::New(NewString("Drop"));
    registry->runObjects->Add(runObject);
    registry->AddDrop(drop);
    arena.StepFrames(3);
    // The challenge is made active with a count of 4 so that the closing trace of 0 and 0 shows
    // the restart cleared both.
    presenter->set_IsActive(true);
    Tutorial()->StepCount5 = 4;
    presenter->RestartRoom();
    // Destroyed objects are gone only after the frame, so it is stepped before the trace asks
    // which of them are still live.
    arena.StepFrames(1);
    Trace("run object %d, drop %d, lists %d %d, room %d", Live(runObject) ? 1 : 0, Live(drop) ? 1 : 0,
          registry->runObjects->GetCount(), registry->drops->GetCount(), Live(roomObject) ? 1 : 0);
    Trace("challenge active %d, count %d", presenter->get_IsActive() ? 1 : 0, Tutorial()->StepCount5);
    SetRunServices(previous);
}

TEST_F(GuidanceTest, ThePresenterRebuildsItsRoomInPlaceAndStartsTheChallengeOver)
{
    const ArenaRun run = Run(&PresenterRestartsTheRoom);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsOtherThanFontTexture(run), std::vector<std::string>{});
    std::vector<std::string> trace;
    // Cuts the leading word from each traced line, so the expected list holds the text alone. A
    // line without a space is kept whole, as npos + 1 wraps to 0.
    for (const std::string& line : run.m_Trace)
        trace.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "build room 12 at 4 0 -2",
        "restart room of kind 7",
        "run object 0, drop 0, lists 0 0, room 0",
        "challenge active 0, count 0",
    };
    // The first restart, without a room, built nothing: the trace starts
    // with the second.
    EXPECT_EQ(trace, expected);
}

// A failed challenge: after its delay the failure panel comes up and the
// player's controls are locked; two seconds later the record starts over
// and pausing is allowed again.
void ChallengeFailure(GameArena& arena)
{
    UiManager* ui = HudInMode(arena, 2);
    HudPresenter* presenter = HudPresenter::get_Instance();
    ChallengeHud* element = Live(presenter) ? presenter->challengeHud : nullptr;
    arena.Expect(Live(element), "the HUD's challenge element");
    if (!Live(element))
        return;
    // Makes sure a player is registered under the selected character, since the failure has to
    // find one whose controls it can lock.
    PlayerCharacter* player = ScenePlayer(EntityRegistry::get_Instance());
    element->get_gameObject()->SetActive(true);
    // A delay of 0.1 s is about 6 frames, so after 30 frames the failure panel is up while the
    // reset, two seconds later, is still ahead. The 140 further frames make 170 in all, past the
    // roughly 126 at which it is due.
    element->failureDelay = 0.1f;
    element->challengeRecord = Nuvra::Vorpex::New<ChallengeRecord>();
    element->challengeRecord->targetCount = 10;
    arena.StepFrames(2);
    element->Fail();
    arena.StepFrames(30);
    arena.Expect(Live(ui->FindPanel(NewString(Names::kChallengeFailedPanel))), "the failure panel is up");
    arena.Expect(player->get_ControlsLocked(), "the player's controls are locked");
    arena.Expect(element->challengeRecord->resets == 0 && !PauseController::get_AllowPause(), "the reset waits");
    arena.StepFrames(140);
    arena.Expect(element->challengeRecord->resets == 1 && PauseController::get_AllowPause(),
                 "two seconds on, the record starts over and pausing is allowed");
}

TEST_F(GuidanceTest, AFailedChallengeShowsItsPanelLocksThePlayerAndStartsTheRecordOver)
{
    const ArenaRun run = Run(&ChallengeFailure);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// --- The guided run, rendered ----------------------------------------------------

std::string s_FramePath;

// The scenario is passed as a plain function pointer and can carry nothing with it, so the path
// for the captured frame comes through s_FramePath, which the test sets before the run.
void GuidedRun(GameArena& arena)
{
    arena.StepFrames(2);
    GameFlowController::get_Instance()->set_GameMode(2);
    ResetTutorial();
    // The room the challenge waits for.
    GameObject* roomObject = GameObject::New(NewString("Challenge Room"));
    // The room is made current before the HUD panel is created, and the mode is set before that,
    // so the challenge finds what it needs when the HUD comes up. This is why the scenario does
    // its own set-up instead of calling HudInMode.
    EntityRegistry::get_Instance()->set_CurrentRoom(roomObject->AddComponent<Room>());
    UiManager* ui = UiManager::get_Instance();
    ui->GetOrCreatePanel(NewString(Names::kHudPanelName));
    arena.StepFrames(10);
    HudPresenter* presenter = HudPresenter::get_Instance();
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    arena.Expect(Live(presenter) && presenter->get_ChallengeRunning() && Live(overlay) && Live(presenter->notice),
                 "game mode 2 runs the challenge with its overlay and notice");
    if (!Live(presenter) || !Live(overlay) || !Live(presenter->notice))
        return;
    presenter->set_IsActive(true);
    // Writes the notice's two labels and then one digit for each hint: "hints 10" means the first
    // is shown and the second hidden. The digits depend on the blink phase, so a change in the
    // frame counts here changes the golden trace.
    auto traceCount = [&]() {
        Trace("count %s %s, hints %d%d", Utf8(presenter->notice->countLabel->get_text()).c_str(),
              Utf8(presenter->notice->targetLabel->get_text()).c_str(), Shown(overlay->firstHint->root) ? 1 : 0,
              Shown(overlay->secondHint->root) ? 1 : 0);
    };
    for (int step = 0; step < 5; ++step)
    {
        // Gives counts of 0, 2, 4, 6 and 8, with StepCount4 still 0 from the reset, and ten frames
        // each for the label to follow.
        Tutorial()->StepCount5 = step * 2;
        arena.StepFrames(10);
        traceCount();
    }
    // A frame with both hints shown, the counter at 80.
    for (int frame = 0; frame < 60 && !(Shown(overlay->firstHint->root) && Shown(overlay->secondHint->root)); ++frame)
        arena.StepFrames(1);
    // The search before this gives up after 60 frames, so the line traced here records whether
    // both hints really were shown in the frame captured next.
    traceCount();
    arena.CaptureFrame(s_FramePath);
    // The target: reached once; on a touch device the overlay goes with it.
    Tutorial()->StepCount4 = 3;
    // Both counters add to the total, so the target is passed with 3 + 9 = 12 and not by one
    // counter alone.
    Tutorial()->StepCount5 = 9;
    arena.StepFrames(10);
    Trace("completed %d, target reached %d, overlay kept %d", presenter->completed ? 1 : 0,
          Tutorial()->FlagC ? 1 : 0, Live(overlay) ? 1 : 0);
}

TEST_F(GuidanceTest, AGuidedRunShowsTheBlinkingHintsAndTheChallengeCounterAsItsGoldenTrace)
{
    s_FramePath = std::string(NUVRA_GAME_TEST_ROOT) + "/GuidedRunFrame.png";
    // A picture left by an earlier run is removed first, so that the file opened at the end must
    // have been written by this one. The result is ignored because there may be nothing to remove.
    std::remove(s_FramePath.c_str());
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &GuidedRun, 960, 540);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    ExpectGoldenList(kGoldenPath, "# Written by NUVRA_UPDATE_GOLDEN=1; see GuidanceArenaTests.cpp.\n", run.m_Trace);
    FILE* frame = std::fopen(s_FramePath.c_str(), "rb");
    // Only the existence of the picture is checked, not its content; the comparison itself rests
    // on the golden trace. The expectation does not stop the test, so the handle is tested again
    // before it is closed.
    EXPECT_NE(frame, nullptr) << s_FramePath;
    if (frame != nullptr)
        std::fclose(frame);
}
} // namespace
} // namespace Game::Testing
