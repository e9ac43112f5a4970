// The tutorial level's scripted sequences, each a coroutine on the
// controller (or on a host that outlives its caller): building a step's
// spawn groups from a layout text, the level's start, the walk to the exit,
// entering play, the cut-scene around the start, the first-room holds, the
// death and retry, the guided restart and the completion. Every wait is in
// virtual seconds (scaled unless said otherwise); a plain yield is one frame.

#include "Game/UI/Tutorial/TutorialController.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Game/World/Cutscenes/CutsceneLauncher.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Tutorial/TutorialStep.h"
#include "Game/UI/Tutorial/TutorialTriggers.h"
#include "Game/World/Display/WaveCounter.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Pools/ItemPool.h"
#include "Game/World/Rooms/LayoutText.h"
#include "Game/World/Rooms/PlacementEntry.h"
#include "Game/World/Rooms/RoomEncounter.h"
#include "Game/World/Rooms/SpawnGroup.h"
#include "Game/World/Text/TextReader.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Game/World/TouchControls/TouchControlsConfig.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

namespace
{
// Runs the tutorial level from scene load to completion as coroutines that share fields on the
// controller. Binding the scene must come first, because the start sequence opens a step from the
// list it fills. The walk to the exit ends by starting EnterPlay, which undoes the input blocks
// and rebuilds the HUD. FlagB, CutsceneFinished and Building are the points where one part waits
// for another. Engine objects can vanish during a yield, so many lookups are repeated after one.
// EndTutorial destroys the controller, so nothing may follow it.
constexpr float kPlacedTilt = 270.0f;
constexpr float kHideWait = 1.0f;
constexpr float kFade = 1.0f;
constexpr float kArrivalWait = 2.5f;
constexpr float kHintDelay = 2.5f;
constexpr float kPopupMusicDelay = 5.0f;
constexpr int32_t kTutorialMode = 1;
constexpr int32_t kGuidedMode = 2;
constexpr int32_t kIntroCutscene = 1;
constexpr int32_t kIntroCutsceneMode = 9;
// The card slot that ends the room-entry hold.
constexpr int32_t kRoomEntrySlot = 4;
// The HUD single object the walk's end switches off.
constexpr int32_t kWalkHiddenHudObject = 5;
// The first collection's condition that skips the second grant: it already
// owns an upgrade.
constexpr int32_t kGrantKindA = 3;
constexpr int32_t kGrantKindB = 0;
constexpr int32_t kGrantKindC = 2;

// Maps destroyed engine objects to null, which lets the sequences repeat the same short check
// after a yield.
template <class T>
T* Alive(T* object)
{
    return Obj<T>(object) ? object : nullptr;
}

// A null string becomes an empty one, so names can be joined and compared without a check.
std::string Text(System::String* text) { return text == nullptr ? std::string() : Nuvra::Vorpex::StringToUtf8(text).c_str(); }

void Log(const std::string& line) { NuvraEngine::Debug::Log(NewString(line.c_str())); }
void LogError(const std::string& line) { NuvraEngine::Debug::LogError(NewString(line.c_str())); }

UiManager* Ui() { return Alive(UiManager::get_Instance()); }
InputController* Input() { return Alive(InputController::get_Instance()); }

// Does nothing without a flow controller.
void SetGameMode(int32_t mode)
{
    if (GameFlowController* flow = Alive(GameFlowController::get_Instance()))
        flow->set_GameMode(mode);
}

// Null as soon as one link is missing: the registry, the named object or its control component.
OnScreenControl* NamedControl(const char* name)
{
    EntityRegistry* registry = Alive(EntityRegistry::get_Instance());
    GameObject* object = registry != nullptr ? Alive(registry->FindNamedObject(NewString(name))) : nullptr;
    return object != nullptr ? Alive(object->GetComponent<OnScreenControl>()) : nullptr;
}

void SetActive(GameObject* object, bool active)
{
    if (Alive(object) != nullptr)
        object->SetActive(active);
}

void SetAllActive(HudElements::ObjectList* list, bool active)
{
    if (list == nullptr)
        return;
    for (int32_t at = 0; at < list->GetCount(); ++at)
        SetActive((*list)[at], active);
}

// The four input blocks the sequences set and clear together.
void SetInputBlocks(bool on)
{
    // IntroWalk sets these and EnterPlay clears them, so a new way out of the walk must also end
    // in a call with false.
    if (InputController* input = Input())
    {
        input->SetSecondaryControlsHidden(on, false);
        input->SetSecondaryControlsLocked(on, false);
        input->SetUiBlock(on, false);
        input->SetSecondaryActionBlocked(on, false);
    }
}

AnchoredHintPanel* Overlay()
{
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    return Alive(overlay);
}

void HideOverlayStepContent()
{
    if (AnchoredHintPanel* overlay = Overlay())
        SetActive(overlay->stepContentObject, false);
}

HudElements* HudRecord()
{
    UiManager* ui = Ui();
    HudPanel* hud = ui != nullptr ? Alive(ui->get_HudPanel()) : nullptr;
    return hud != nullptr ? hud->elements : nullptr;
}

PlayerCharacter* RegistryPlayer()
{
    EntityRegistry* registry = Alive(EntityRegistry::get_Instance());
    return registry != nullptr ? Alive(registry->GetPlayer()) : nullptr;
}

// The registry's current room, once its object is active and its room
// component is there (null until then).
Room* CurrentRoomReady()
{
    EntityRegistry* registry = Alive(EntityRegistry::get_Instance());
    if (registry == nullptr)
        return nullptr;
    // Both conditions matter: a room object can exist while still inactive, and polling callers
    // must not take it as entered.
    GameObject* object = Alive(registry->GetCurrentRoomObject());
    if (object == nullptr || !object->get_activeInHierarchy())
        return nullptr;
    return Alive(registry->GetCurrentRoomComponent());
}

// A null room counts as not armed, so the result of CurrentRoomReady can be passed straight in.
bool RoomArmed(Room* room)
{
    RoomEncounter* encounter = room != nullptr ? Alive(room->GetComponent<RoomEncounter>()) : nullptr;
    return encounter != nullptr && encounter->get_Armed();
}

FlowEvent* CutsceneHandler(TutorialController* controller)
{
    // The method is found by its name as text, so renaming OnCutsceneFinished needs the same
    // change here.
    Nuvra::ScriptingMethodPtr method =
        Nuvra::ScriptingClassFindMethod(TutorialController::VorpexClass(), "OnCutsceneFinished", 0);
    return static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(FlowEvent::VorpexClass(), controller, method));
}
} // namespace

bool TutorialController::IsTutorialSceneActive()
{
    System::String* active = NuvraEngine::SceneManagement::SceneManager::GetActiveScene().get_name();
    return Text(active) == Names::kTutorialScene;
}

void TutorialController::Start()
{
    // Start covers a controller that comes to life in the tutorial scene, OnLevelWasLoaded one
    // that already exists when the scene loads. Finished keeps both from starting the level again.
    if (!Finished && IsTutorialSceneActive())
        StartMainSequence();
}

void TutorialController::OnLevelWasLoaded(int32_t sceneIndex)
{
    (void)sceneIndex;
    if (!Finished && IsTutorialSceneActive())
        StartMainSequence();
}

void TutorialController::BindTutorialScene()
{
    auto find = [](const char* name) { return Alive(GameObject::Find(NewString(name))); };
    StartMarker = find(kStartObject);
    // WalkTarget is written only when the exit object is found; the other lookups store null when
    // theirs is missing.
    if (GameObject* exit = find(kExitObject))
        WalkTarget = exit->get_transform();
    RevealObject = find(kRevealObject);
    MarkerParent = find((std::string(Names::kTutorialAnchorPattern) + "0").c_str());
    // Cleared first, because binding can happen more than once. The list then follows the child
    // order of the steps object, so reordering the children reorders the steps.
    Steps->Clear();
    if (GameObject* steps = find(kStepsObject))
    {
        NuvraEngine::Transform* root = steps->get_transform();
        for (int32_t at = 0; at < root->get_childCount(); ++at)
            if (TutorialStep* step = Alive(root->GetChild(at)->GetComponent<TutorialStep>()))
                Steps->Add(step);
    }
    // The controller outlives the level, so the level's step-following
    // objects are taken in at each binding (inactive ones too).
    if (VisibilityTargets != nullptr)
        VisibilityTargets->Clear();
    if (GameObject* objects = find(kStepObjectsRoot); objects != nullptr && VisibilityTargets != nullptr)
    {
        NuvraEngine::Transform* root = objects->get_transform();
        for (int32_t at = 0; at < root->get_childCount(); ++at)
            if (StepVisibility* target = Alive(root->GetChild(at)->GetComponent<StepVisibility>()))
                VisibilityTargets->Add(target);
    }
    Player = RegistryPlayer();
    // The level begins at step 1; EnterPlay sets 0 when the level is left.
    CurrentStep = 1;
    Log("Tutorial: level bound, " + std::to_string(Steps->GetCount()) + " steps");
}

void TutorialController::StartMainSequence()
{
    if (Finished)
        return;
    // Binding comes first: StartSequence needs the start marker, the step list and the current
    // step.
    BindTutorialScene();
    StartCoroutine(StartSequence());
}

// --- The layout builder -------------------------------------------------------------------

Nuvra::Vorpex::ManagedEnumerator TutorialController::BuildFromText(NuvraEngine::TextAsset* text)
{
    // Whatever way the build ends, the waiting step is let go.
    struct ClearBuilding
    {
        TutorialController* controller;
        // Runs on a normal end, on the early return below and when the coroutine frame is
        // destroyed.
        ~ClearBuilding() { controller->Building = false; }
    } clear{this};
    // Reset together with the old groups, so the count starts again with this build.
    SpawnGroup::ActiveCount = 0;
    Building = true;
    if (!Obj<NuvraEngine::TextAsset>(text))
    {
        LogError(kNoLayoutLog);
        co_return;
    }
    const std::string label = Text(text->get_name());
    TextReader* reader = TextReader::New(text);
    // The container is found by name and reused, so repeated builds do not pile up containers.
    GameObject* container = Alive(GameObject::Find(NewString(Names::kGroupContainerName)));
    if (container == nullptr)
        container = GameObject::New(NewString(Names::kGroupContainerName));
    container->get_transform()->set_position(Vector3());
    // Only the group components go; their objects stay under the container.
    for (int32_t at = 0; at < CreatedMarkers->GetCount(); ++at)
        if (SpawnGroup* old = Alive((*CreatedMarkers)[at]))
            Object::Destroy(old);
    CreatedMarkers->Clear();
    // Positions in the layout are offsets from the marker parent. With the parent at (10, 0, 5), a
    // line at (2, 0, 1) is placed at (12, 0, 6). Without a parent they are taken as world
    // positions.
    const Vector3 origin = Alive(MarkerParent) != nullptr ? MarkerParent->get_transform()->get_position() : Vector3();
    int32_t number = 1;
    int32_t lineNumber = 0;
    while (System::String* raw = reader->ReadLine(false))
    {
        // Counted for ignored lines too, so the number in a log message matches the line in the
        // layout text.
        ++lineNumber;
        const LayoutLine line = ParseLayoutLine(Text(raw));
        if (line.m_Kind == LayoutLineKind::kEnd)
        {
            // An end line gives the new groups one frame before the container is attached; running
            // out of text goes on at once.
            co_yield nullptr;
            break;
        }
        if (line.m_Kind == LayoutLineKind::kIgnored)
            continue;
        const std::string where = "Tutorial: layout " + label + " line " + std::to_string(lineNumber);
        // A bad line stops the build but keeps the groups made so far, which are still attached
        // below.
        if (line.m_Kind != LayoutLineKind::kGroup)
        {
            LogError(where + " stops the build: " +
                     (line.m_Kind == LayoutLineKind::kMalformed ? line.m_Error : std::string("not a group line")));
            break;
        }
        // The fallback prefab is stored in the field, so the database is asked once and later
        // lines reuse it.
        if (Alive(MarkerPrefab) == nullptr)
            if (LevelDatabase* database = Alive(LevelDatabase::get_Instance()))
                MarkerPrefab = database->SpawnPrefabA;
        if (Alive(MarkerPrefab) == nullptr)
        {
            LogError(where + " stops the build: no spawn-group prefab");
            break;
        }
        Object* clone = Object::Instantiate(MarkerPrefab, origin + line.m_Position,
                                            NuvraEngine::Quaternion::Euler(kPlacedTilt, 0.0f, 0.0f));
        // The clone comes back as a plain Object, so its class is checked before the static cast.
        GameObject* placed = Obj<Object>(clone) && clone->GetScriptingClass()->IsSubclassOf(GameObject::VorpexClass())
                                 ? static_cast<GameObject*>(clone)
                                 : nullptr;
        SpawnGroup* group = placed != nullptr ? Alive(placed->GetComponent<SpawnGroup>()) : nullptr;
        if (group == nullptr)
        {
            LogError(where + " stops the build: the prefab's instance has no spawn group");
            // Removes the unusable clone, which is not yet in CreatedMarkers and would otherwise
            // stay in the level.
            if (Obj<Object>(clone))
                Object::Destroy(clone);
            break;
        }
        // Recorded here so that the next build can remove the group, and so that the wave counter
        // shows the number of groups made.
        CreatedMarkers->Add(group);
        group->pendingEntries = Nuvra::Vorpex::New<SpawnGroup::EntryList>();
        for (const LayoutEntryLine& entry : line.m_Entries)
        {
            PlacementEntry* placedEntry = Nuvra::Vorpex::New<PlacementEntry>();
            placedEntry->id = NewString(entry.m_Name.c_str());
            placedEntry->position = entry.m_Position;
            group->pendingEntries->Add(placedEntry);
            // Counts entries over all groups: lines with 2, 3 and 1 entries add 6. This method
            // does not reset it.
            ++StepCount7;
        }
        // Must match the list just filled, so a change that adds entries later has to update both.
        group->pendingCount = group->pendingEntries->GetCount();
        placed->get_transform()->set_parent(container->get_transform());
        if (WaveCounter* counter = WaveCounter::Open())
            counter->Show(CreatedMarkers->GetCount());
        // The owner is set after the entries and their count are in place. Numbers start at 1 and
        // advance per finished group, so ignored lines leave no gaps.
        group->SetOwner(number, this);
        // The first group becomes the current object.
        if (number == 1)
            CurrentObject = placed;
        OnGroupAdded(number, group);
        ++number;
    }
    // Done once at the end and on every path out of the loop, so a stopped build is attached as
    // well.
    if (Alive(MarkerParent) != nullptr)
        container->get_transform()->set_parent(MarkerParent->get_transform());
}

// --- The level's start --------------------------------------------------------------------

Nuvra::Vorpex::ManagedEnumerator TutorialController::StartSequence()
{
    UiManager* ui = Ui();
    if (ui != nullptr)
        ui->GetOrCreatePanel(NewString(Names::kAnchoredHintPanel));
    if (EffectSpawner* spawner = Alive(EffectSpawner::get_Instance()))
        spawner->Prewarm(1);
    PlacePlayerAtStart();
    // Waits until an earlier lock on the controls is gone, so the lock taken next belongs to this
    // sequence, which releases it at its end.
    while (Input() != nullptr && Input()->get_ControlsLocked())
        co_yield nullptr;
    if (InputController* input = Input())
    {
        input->LockControls();
        input->SetSecondaryControlsLocked(true, false);
    }
    if ((ui = Ui()) != nullptr)
    {
        ui->GetOrCreatePanel(NewString(Names::kHudPanelName));
        ui->HideHud(true);
        ui->ShowHud(false);
        ui->CreatePanel(NewString(kStartPanel));
    }
    Log("Tutorial: start panel");
    // The request flag is set along with hiding, and both are undone in the matching loop after
    // the panel is confirmed.
    for (const char* name : {Names::kMovementControlsObject, Names::kAimControlsObject})
        if (OnScreenControl* control = NamedControl(name))
        {
            control->set_HiddenByRequest(true);
            control->Hide(false);
        }
    // The start panel stays for at least one second, even if FlagB is set sooner.
    co_yield NuvraEngine::WaitForSeconds::New(kHideWait);
    // Polled every frame. The sequence cannot go on until something sets the flag.
    while (!FlagB)
        co_yield nullptr;
    // Looked up again, because any number of frames may have passed.
    if ((ui = Ui()) != nullptr)
    {
        ui->DestroyPanel(NewString(kStartPanel), 1);
        ui->FadeScreenTimed(false, kFade);
    }
    if (TouchControlsConfig* touch = TouchControlsConfig::get_Instance(); Alive(touch) != nullptr)
    {
        // The saved layout is applied before the controls reappear, so they do not show in the
        // wrong place first.
        touch->LoadLayout();
        touch->ApplyCurrentLayout(false);
    }
    for (const char* name : {Names::kMovementControlsObject, Names::kAimControlsObject})
        if (OnScreenControl* control = NamedControl(name))
        {
            control->set_HiddenByRequest(false);
            control->Show(true);
        }
    SetGameMode(kTutorialMode);
    Log("Tutorial: start panel confirmed, game mode 1");
    if (TargetIndicatorManager* indicators = Alive(TargetIndicatorManager::get_Instance()))
        indicators->get_gameObject()->SetActive(true);
    if (TutorialStep* step = StepAt(CurrentStep))
    {
        // The step opens while the controls are still locked, so the player cannot act before it
        // is ready.
        step->Open();
        Log("Tutorial: step opened " + std::to_string(CurrentStep));
    }
    if (InputController* input = Input())
        input->UnlockControls();
}

// --- The walk to the exit -----------------------------------------------------------------

void TutorialController::StartIntroWalk() { StartCoroutine(IntroWalk(false)); }

void TutorialController::BeginExitWalk()
{
    // Without a controller the UI services hear the request.
    if (TutorialController* tutorial = get_Instance())
        tutorial->StartIntroWalk();
    else
        GetUiServices().BeginExitWalk(false);
}

Nuvra::Vorpex::ManagedEnumerator TutorialController::IntroWalk(bool skip)
{
    // The player bound with the scene is preferred, and the registry is the fallback if that one
    // is gone.
    PlayerCharacter* player = Alive(Player) != nullptr ? Player : RegistryPlayer();
    if (player != nullptr)
        player->ResetTransientState();
    HideOverlayStepContent();
    Log(std::string("Tutorial: exit walk") + (skip ? " skipped" : ""));
    // A skipped walk goes straight to the fade and the clean-up, without locking input or moving
    // the player.
    if (!skip)
    {
        if (InputController* input = Input())
            input->LockControls();
        SetInputBlocks(true);
        NuvraEngine::Transform* body = player != nullptr ? player->get_BodyTransform() : nullptr;
        // Marks the body as moved from outside while the loop writes its position; the clean-up
        // after the fade takes the mark back.
        if (player != nullptr)
            player->SetExternallyMoved(true);
        GameAudioManager::PlaySound(NewString(Names::kTutorialWalkSound));
        const Vector3 start = Obj<NuvraEngine::Transform>(body) ? body->get_position() : Vector3();
        // Without a target the end equals the start, so the animation plays on the spot for the
        // same length of time.
        const Vector3 end = Alive(WalkTarget) != nullptr ? WalkTarget->get_position() : start;
        float t = 0.0f;
        while (t < 1.0f)
        {
            // Tested in each pass, since the player can be destroyed between frames.
            if (Alive(player) != nullptr)
                player->SetAnimState(kWalkAnimState, false);
            if (Obj<NuvraEngine::Transform>(body))
                body->set_position(Vector3::Lerp(start, end, t));
            // t is a fraction of the way, so WalkSpeed is a share per second and not a distance.
            // At 0.5 the walk takes 2 seconds however far the exit is.
            t += WalkSpeed * NuvraEngine::Time::get_deltaTime();
            co_yield nullptr;
        }
        // Held through the arrival pose and the fade, then released once the screen has faded.
        HoldPlayerFacing = true;
        if (Alive(player) != nullptr)
            player->SetAnimState(kArrivedAnimState, false);
        co_yield NuvraEngine::WaitForSeconds::New(kArrivalWait);
    }
    SuppressStepUpdate = true;
    // The fade is awaited, so the overlay, HUD and player changes below happen behind a dark
    // screen. Without a UI manager they follow at once.
    if (UiManager* ui = Ui())
        co_yield ui->FadeScreenTimed(true, kFade);
    Log("Tutorial: exit fade");
    HoldPlayerFacing = false;
    if (AnchoredHintPanel* overlay = Overlay())
    {
        // Each hint is hidden only if it is showing.
        if (overlay->get_FirstHintShown())
            overlay->SetShown(false);
        if (overlay->get_SecondHintShown())
            overlay->SetSecondShown(false);
    }
    for (const char* name : {Names::kMovementControlsObject, Names::kAimControlsObject})
        if (OnScreenControl* control = NamedControl(name))
            control->SetHighlight(false);
    if ((player = Alive(player)) != nullptr)
    {
        // Runs after a skipped walk as well, where the mark was not set by this method.
        player->SetExternallyMoved(false);
        player->SetModifierFlag(false);
    }
    if (HudElements* hud = HudRecord())
        SetActive(hud->GetElement(kWalkHiddenHudObject), false);
    if (GameObject* leftover = Alive(GameObject::Find(NewString(kLeftoverObject))))
        Object::Destroy(leftover);
    // Started as a coroutine of its own; it unlocks the controls and clears the blocks set above.
    StartCoroutine(EnterPlay());
}

// --- Entering play ------------------------------------------------------------------------

void TutorialController::StartEnterPlay() { StartCoroutine(EnterPlay()); }

Nuvra::Vorpex::ManagedEnumerator TutorialController::EnterPlay()
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    MarkTutorialSeen();
    // 0 is one of the two steps at which indicator placements are allowed, so they work again
    // during play.
    CurrentStep = 0;
    // Brings back the player that EndCutscene switched off.
    if (PlayerCharacter* player = Alive(Player))
        player->get_gameObject()->SetActive(true);
    // Unsubscribes the same delegate that EndCutscene added. The field keeps it, so a later
    // cut-scene can subscribe it again.
    if (cutsceneHandler != nullptr)
        CutsceneDirector::remove_Finished(static_cast<FlowEvent*>(cutsceneHandler));
    GetUiServices().SetAuxObjectActive(false);
    SoundFacade::RefreshMusic();
    SoundFacade::PauseAll(false);
    // The flow's UI reset: the drawer hidden and the overlay cleared at
    // once, every panel destroyed.
    GetUiServices().HideDrawer(true);
    GetUiServices().FadeScreenOverlay(false, true);
    GetUiServices().DestroyAllPanels(true, false);
    Log("Tutorial: entering play");
    // Gives the reset one frame before input is opened and the HUD is looked up.
    co_yield nullptr;
    if (InputController* input = Input())
        input->UnlockControls();
    SetInputBlocks(false);
    // The reset destroyed the HUD with every other panel: it is asked for
    // again, then waited for.
    HudElements* hud = HudRecord();
    // Asks again on each frame until the panel and its record exist, so the lines below can use
    // the record without a check.
    while (hud == nullptr)
    {
        if (UiManager* ui = Ui())
            ui->GetOrCreatePanel(NewString(Names::kHudPanelName));
        co_yield nullptr;
        hud = HudRecord();
    }
    // Includes number 5, the object that the end of the walk switched off on the earlier HUD.
    for (int32_t number : {1, 2, 3, 4, 5, 9, 10})
        SetActive(hud->GetElement(number), true);
    SetAllActive(hud->presetObjectsA, true);
    for (HudElements::ObjectList* list : {hud->standardCharacterObjects, hud->character3HiddenObjects, hud->upgradeMarkers})
    {
        SetAllActive(list, true);
        // The fourth entry of these lists stays off; shorter lists are left fully on.
        if (list != nullptr && list->GetCount() > 3)
            SetActive((*list)[3], false);
    }
    // This list ends switched off, after being on during the pass above.
    SetAllActive(hud->presetObjectsA, false);
    if (TouchControlsConfig* touch = TouchControlsConfig::get_Instance(); Alive(touch) != nullptr)
        touch->LoadLayout();
}

// --- The cut-scene around the start -------------------------------------------------------

void TutorialController::PlayIntroOrEnter(NuvraEngine::ScriptBehaviour* host)
{
    // The coroutine belongs to the host, so the host must be alive and must stay so until the
    // sequence ends.
    if (Alive(host) == nullptr)
        return;
    // Once the intro is stored as played, play starts directly. That path needs a controller and
    // does nothing without one.
    if (SaveStore::GetBool(NewString(kIntroPlayedKey), false, false))
    {
        if (TutorialController* controller = get_Instance())
            host->StartCoroutine(controller->EnterPlay());
    }
    else
        host->StartCoroutine(EndCutscene(host));
}

Nuvra::Vorpex::ManagedEnumerator TutorialController::EndCutscene(NuvraEngine::ScriptBehaviour* host)
{
    GetPresentationServices().StopAllMusic();
    GetUiServices().SetAuxObjectActive(true);
    TutorialController* controller = get_Instance();
    // The player is hidden for the length of the cut-scene; EnterPlay shows it again.
    if (controller != nullptr)
        if (PlayerCharacter* player = Alive(controller->Player))
            player->get_gameObject()->SetActive(false);
    co_yield nullptr;
    (void)host;
    // Looked up again, since the controller may have been destroyed during the yield.
    if ((controller = get_Instance()) != nullptr)
    {
        // The delegate is made once and kept, because removing it later needs the same one.
        if (controller->cutsceneHandler == nullptr)
            controller->cutsceneHandler = CutsceneHandler(controller);
        // Subscribed before the cut-scene starts, so even an immediate finish is heard.
        CutsceneDirector::add_Finished(static_cast<FlowEvent*>(controller->cutsceneHandler));
    }
    // The first argument comes out as true, because the mode constant is not 0.
    CutsceneDirector::PlayCutscene(kIntroCutsceneMode != 0, kIntroCutscene);
}

Nuvra::Vorpex::ManagedEnumerator TutorialController::AwaitCutscene()
{
    // Cleared before playing, so the end of an earlier cut-scene does not release the wait.
    CutsceneFinished = false;
    ItemPool* pool = ItemPool::FindInstance();
    CharacterIntro* entry = Alive(pool) != nullptr ? pool->FindCharacterIntro(0) : nullptr;
    TutorialController* controller = get_Instance();
    if (entry == nullptr || controller == nullptr)
    {
        // Nothing to play: the wait would never end.
        LogError("Tutorial: no intro cut-scene to wait for");
        co_return;
    }
    if (controller->cutsceneHandler == nullptr)
        controller->cutsceneHandler = CutsceneHandler(controller);
    // Hosted by the flow controller, so the cut-scene does not depend on this controller's own
    // coroutines.
    if (GameFlowController* flow = Alive(GameFlowController::get_Instance()))
        flow->StartCoroutine(CutsceneLauncher::get_Instance()->Play(entry->cutscene, static_cast<FlowEvent*>(controller->cutsceneHandler), 0.0f));
    // The key is the entry's id followed by the suffix, so each intro keeps its own mark. It is
    // written when playback is requested, not when it ends.
    SaveStore::SetIntChecked(NewString((Text(entry->id) + kCutsceneSeenSuffix).c_str()), 1, false);
    // The intro is reported once per profile, under its entry id.
    AnalyticsReporter::ReportOnce(entry->id);
    while (!CutsceneFinished)
        co_yield nullptr;
}

Nuvra::Vorpex::ManagedEnumerator TutorialController::PopupMusicAfterDelay()
{
    float elapsed = 0.0f;
    // Adds up scaled frame time to 5 seconds, with at least one frame before the music, so a time
    // scale of 0 holds it back.
    do
    {
        elapsed += NuvraEngine::Time::get_deltaTime();
        co_yield nullptr;
    } while (elapsed < kPopupMusicDelay);
    GameAudioManager::PlayPopupMusic(0);
}

// --- The first-room holds -----------------------------------------------------------------

void TutorialController::StartFirstRoomPause() { StartCoroutine(FirstRoomPause()); }
void TutorialController::StartFirstRoomHint() { StartCoroutine(FirstRoomHint()); }

Nuvra::Vorpex::ManagedEnumerator TutorialController::FirstRoomPause()
{
    // Waits for the encounter to be armed, not merely for the room to be there.
    while (!RoomArmed(CurrentRoomReady()))
        co_yield nullptr;
    // Checked after the wait, since the slot can be unlocked while the room loads.
    if (FlagE || Flag(kRoomEntrySlot))
        co_return;
    PlayerCharacter* player = RegistryPlayer();
    co_yield nullptr;
    co_yield nullptr;
    // Looked up again after the two frames. A lock that is already there is left alone.
    if ((player = Alive(player)) != nullptr && !player->get_ControlsLocked())
        player->SetControlsLocked(true, false);
    UpdateSlotVisibility(true);
    SetUiPause(true);
    Log("Tutorial: first room holds");
}

Nuvra::Vorpex::ManagedEnumerator TutorialController::FirstRoomHint()
{
    // Needs just an active room with its component, so unlike the pause above it also works in a
    // room without an encounter.
    while (CurrentRoomReady() == nullptr)
        co_yield nullptr;
    if (FlagD || Flag(0))
        co_return;
    PlayerCharacter* player = RegistryPlayer();
    float elapsed = 0.0f;
    do
    {
        // Repeated in each frame of the 2.5 seconds, so a release by something else during the
        // delay is taken back.
        if ((player = Alive(player)) != nullptr && !player->get_ControlsLocked())
            player->SetControlsLocked(true, false);
        elapsed += NuvraEngine::Time::get_deltaTime();
        co_yield nullptr;
    } while (elapsed < kHintDelay);
    UpdateSlotVisibility(true);
    // The pause comes before the panel, so the game is already held when the hint appears.
    SetUiPause(true);
    if (UiManager* ui = Ui())
        ui->CreatePanel(NewString(kFirstRoomHintPanel));
    Log("Tutorial: first room hint");
}

// --- Death and retry ----------------------------------------------------------------------

Nuvra::Vorpex::ManagedEnumerator TutorialController::DeathSequence()
{
    // Started but not awaited: the two half waits below set the pace. With DeathFadeTime at 2, the
    // clean-up begins after 1 second, and the retry panel follows 1 second after the clean-up is
    // done.
    if (UiManager* ui = Ui())
        ui->FadeScreenTimed(true, kFade);
    HideOverlayStepContent();
    SoundFacade::StopAll();
    Log("Tutorial: death");
    co_yield NuvraEngine::WaitForSeconds::New(DeathFadeTime * 0.5f);
    EntityRegistry* registry = Alive(EntityRegistry::get_Instance());
    if (registry == nullptr)
        co_return;
    auto* enemies = registry->GetEnemies();
    if (TargetIndicatorManager* indicators = Alive(TargetIndicatorManager::get_Instance()))
        indicators->ClearAll();
    // Marks the step as busy before its enemies and drops are taken away.
    if (TutorialStep* step = StepAt(CurrentStep))
        step->set_Busy(true);
    registry->DestroyIndicatedObjects();
    registry->ClearPickupLists();
    ObjectList* drops = registry->drops;
    // One entry per frame spreads the cost, so 30 drops take 30 frames and the retry panel comes
    // that much later.
    for (int32_t at = 0; drops != nullptr && at < drops->GetCount(); ++at)
    {
        if (GameObject* drop = Alive((*drops)[at]))
            Object::Destroy(drop);
        co_yield nullptr;
    }
    // Emptied after the loop, because the loop walks by index and removing entries on the way
    // would skip some.
    if (drops != nullptr)
        drops->Clear();
    // Unlike the drops, the enemies go in a single frame, so none of them acts while others are
    // being removed.
    for (int32_t at = 0; enemies != nullptr && at < enemies->GetCount(); ++at)
        if (EnemyCharacter* enemy = Alive((*enemies)[at]))
        {
            // The enemy's own removal (its component first), then its object.
            GameObject* object = enemy->get_gameObject();
            Object::Destroy(enemy);
            Object::Destroy(object);
        }
    if (enemies != nullptr)
        enemies->Clear();
    registry->DestroyProjectiles();
    co_yield NuvraEngine::WaitForSeconds::New(DeathFadeTime * 0.5f);
    if (UiManager* ui = Ui())
        ui->CreatePanel(NewString(kRetryPanel));
    Log("Tutorial: retry panel");
}

// --- The guided restart -------------------------------------------------------------------

namespace
{
// A missing collection gives an empty list and not null, so the counts in the restart log need no
// check.
UpgradeCollection::UpgradeList* CopyOwned(UpgradeCollection* collection)
{
    return collection != nullptr ? collection->GetOwnedCopy() : Nuvra::Vorpex::New<UpgradeCollection::UpgradeList>();
}

void GiveBack(UpgradeCollection* collection, System::Object* saved)
{
    auto* list = static_cast<UpgradeCollection::UpgradeList*>(saved);
    if (collection == nullptr || list == nullptr)
        return;
    // Upgrades already owned are skipped, so giving back twice adds nothing a second time.
    for (int32_t at = 0; at < list->GetCount(); ++at)
        if (UpgradeEffect* upgrade = (*list)[at]; upgrade != nullptr && !collection->IsOwned(upgrade))
            collection->Acquire(upgrade, false, false);
}
} // namespace

void TutorialController::RestartKeepingUpgrades()
{
    UpgradeManager* upgrades = Alive(UpgradeManager::get_Instance());
    // The three kinds in the manager's collection order: first, second, third.
    UpgradeCollection* first = upgrades != nullptr ? upgrades->GetCollection(3) : nullptr;
    UpgradeCollection* second = upgrades != nullptr ? upgrades->GetCollection(2) : nullptr;
    UpgradeCollection* third = upgrades != nullptr ? upgrades->GetCollection(4) : nullptr;
    // The copies are taken before the new loadout starts and must be, as they are what is given
    // back afterwards. Collection 2 goes to A, 3 to B and 4 to C, and ReapplySavedUpgrades has to
    // use the same pairs.
    SavedUpgradesA = CopyOwned(second);
    SavedUpgradesB = CopyOwned(first);
    SavedUpgradesC = CopyOwned(third);
    // The mode is 0 while the loadout is started and becomes the guided mode after that call.
    SetGameMode(0);
    Log("Tutorial: guided restart keeps " + std::to_string(static_cast<UpgradeCollection::UpgradeList*>(SavedUpgradesA)->GetCount() +
                                                          static_cast<UpgradeCollection::UpgradeList*>(SavedUpgradesB)->GetCount() +
                                                          static_cast<UpgradeCollection::UpgradeList*>(SavedUpgradesC)->GetCount()) +
        " upgrades");
    if (GameFlowController* flow = Alive(GameFlowController::get_Instance()))
    {
        // Bound by its name as text, so renaming ReapplySavedUpgrades needs the same change here.
        Nuvra::ScriptingMethodPtr method =
            Nuvra::ScriptingClassFindMethod(TutorialController::VorpexClass(), "ReapplySavedUpgrades", 0);
        auto* done = static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(FlowEvent::VorpexClass(), this, method));
        flow->StartNewRunLoadout(0, done);
    }
    SetGameMode(kGuidedMode);
}

void TutorialController::EndModeFloor()
{
    if (UiManager* ui = Ui())
        ui->HideModeOverlay();
    SetGameMode(0);
    // Gives back what the guided restart saved. Upgrades gained since then stay, because nothing
    // is removed.
    ReapplySavedUpgrades();
    Log("Tutorial: the mode floor ended, game mode 0");
}

void TutorialController::ReapplySavedUpgrades()
{
    UpgradeManager* upgrades = Alive(UpgradeManager::get_Instance());
    // Without a manager the saved lists are kept, so a later call can still use them.
    if (upgrades == nullptr)
        return;
    GiveBack(upgrades->GetCollection(2), SavedUpgradesA);
    GiveBack(upgrades->GetCollection(3), SavedUpgradesB);
    GiveBack(upgrades->GetCollection(4), SavedUpgradesC);
    Log("Tutorial: saved upgrades given back");
}

// --- Completion ---------------------------------------------------------------------------

void TutorialController::CompleteTutorial()
{
    // The completion is recorded first, before the rewards and the end of the controller.
    MarkTutorialCompleted();
    if (UiManager* ui = Ui())
        ui->HideModeOverlay();
    SetGameMode(0);
    LevelDatabase::AddResource(kGrantKindA, GrantResourceA, false, 0.0f, 0.0f);
    UpgradeManager* upgrades = Alive(UpgradeManager::get_Instance());
    UpgradeCollection* first = upgrades != nullptr ? upgrades->GetCollection(3) : nullptr;
    // A missing collection counts as owning nothing, so the second grant is then made.
    const bool firstOwnsOne = first != nullptr && first->get_Owned() != nullptr && first->get_Owned()->GetCount() > 0;
    if (!firstOwnsOne)
        LevelDatabase::AddResource(kGrantKindB, GrantResourceB, false, 0.0f, 0.0f);
    LevelDatabase::AddResource(kGrantKindC, GrantResourceC, false, 0.0f, 0.0f);
    SetActive(RevealObject, true);
    Log("Tutorial: completed");
    // Must stay last, because it destroys the controller.
    EndTutorial();
}

void TutorialController::EndTutorial()
{
    if (GameFlowController* flow = Alive(GameFlowController::get_Instance()))
        flow->SetCharacterFlags(1, 0);
    if (UiManager* ui = Ui())
    {
        ui->DestroyPanel(NewString(kEndPanelA), 1);
        ui->DestroyPanel(NewString(kEndPanelB), 1);
    }
    SetGameMode(0);
    ProgressTracker::AddToStat(NewString(kCompletionStat), 1);
    Log("Tutorial: ended");
    // Set before the destruction, so a scene load that still reaches this controller does not
    // start the level again.
    Finished = true;
    // Cleared only if it points here, so another controller that has taken the place keeps it.
    if (Instance == this)
        Instance = nullptr;
    // The controller shares the game manager's object with the registry,
    // the flow and the save store: only the controller itself goes.
    Object::Destroy(this);
}

Nuvra::Vorpex::ManagedEnumerator TutorialController::EndAfterDelay()
{
    // EndDelay counts scaled time, so the end is held back while the time scale is 0.
    co_yield NuvraEngine::WaitForSeconds::New(EndDelay);
    EndTutorial();
}
} // namespace Game
