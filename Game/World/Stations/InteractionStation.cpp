/*
 * Runs a room station's visit from trigger contact to room completion. Trigger enter and stay both
 * lead to Engage, which hides secondary controls, cancels a pending completion and makes or shows
 * the panel; trigger exit leads to Disengage, which hides the panel and starts the completion
 * timer. Update counts the cooldown and that timer down and calls OnComplete when the timer runs
 * out. Start has to bind the room and take the station's slot first, because the panel's instance
 * name is built from that slot. The engaged and available flags, the two timers and the panel
 * pointer are the state these steps share.
 */
#include "Game/World/Stations/InteractionStation.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Hud/WidgetAutoHide.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiNames.h"
#include "Game/UI/Menus/UpgradePanel.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Stations/OptionButton.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
bool IsPlayer(NuvraEngine::Collider* other)
{
    return Obj<NuvraEngine::Collider>(other) && other->CompareTag(NewString(Names::kPlayerTag));
}

// Returns a copy, so the text outlives the temporary that the conversion gives back.
std::string Text(System::String* text) { return Nuvra::Vorpex::StringToUtf8(text).c_str(); }

// GetPlayer is asked only once the registry is there and holds its player list; in any other case
// the result is null, and callers test for that.
PlayerCharacter* Player()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return Obj<EntityRegistry>(registry) && registry->get_Players() != nullptr ? registry->GetPlayer() : nullptr;
}
} // namespace

void InteractionStation::ManagedConstructor()
{
    Attractor::ManagedConstructor();
    titleKey = NewString(kDefaultTitleKey);
    extraObjects = Nuvra::Vorpex::New<System::Collections::Generic::List<GameObject*>>();
    completionDelay = kCompletionDelay;
}

// Binds the station to the current room. Without room data it logs an error and returns early, so
// stationId is not drawn and the station is not moved under the room.
void InteractionStation::Start()
{
    Attractor::Start();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    room = Obj<EntityRegistry>(registry) ? registry->GetCurrentRoomComponent() : nullptr;
    roomData = Obj<Room>(room) ? room->get_Data() : nullptr;
    if (roomData == nullptr)
    {
        // A station outside a room has no record to keep its state in; it
        // stays as it is and the first use that needs the record says so.
        NuvraEngine::Debug::LogError(NewString("InteractionStation: no current room to bind to"), this);
        return;
    }
    // The slot becomes part of the panel's instance name, so it has to be drawn before the first
    // panel is made and stay the same while that panel exists.
    stationId = roomData->NextSlot();
    get_transform()->set_parent(room->get_transform());
}

void InteractionStation::Update()
{
    Attractor::Update();
    const float step = NuvraEngine::Time::get_deltaTime();
    // The last step may take the value slightly below zero; CanEngage only asks whether it is
    // above zero, so that does no harm.
    if (cooldownLeft > 0.0f)
        cooldownLeft -= step;
    // Zero or less means idle, so OnComplete runs once per start. With a delay of 0.4 and frames
    // of 0.25 the timer goes 0.4, 0.15, -0.1: the second frame completes, and the third finds
    // nothing to do.
    if (completionTimer > 0.0f)
    {
        completionTimer -= step;
        if (completionTimer <= 0.0f)
            OnComplete();
    }
    // Only the panel is hidden here; engaged stays true. That lets OnTriggerStay see an existing
    // but inactive panel and force it back once the cards have gone.
    if (HasPanel() && panel->get_activeSelf() && UpgradeChoiceOpen())
        panel->SetActive(false);
}

// Tests the active state in the hierarchy, so a choice panel under an inactive parent counts as
// closed. No UI manager or no such panel also counts as closed.
bool InteractionStation::UpgradeChoiceOpen()
{
    UiManager* ui = UiManager::get_Instance();
    Kite::ToolkitPanel* choice = Obj<UiManager>(ui) ? ui->FindPanel(NewString(UpgradePanel::kPanelName)) : nullptr;
    return Obj<Kite::ToolkitPanel>(choice) && choice->get_gameObject()->get_activeInHierarchy();
}

bool InteractionStation::HasPanel() { return NuvraEngine::Object::op_Implicit(panel); }

// AfterStay runs even when Engage was skipped or refused, so the hint disappears during a cooldown
// or under the upgrade cards too.
void InteractionStation::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (!IsPlayer(other))
        return;
    if (!UpgradeChoiceOpen())
        Engage(false);
    AfterStay();
}

void InteractionStation::OnTriggerStay(NuvraEngine::Collider* other)
{
    if (!IsPlayer(other))
        return;
    // A panel hidden by something else is shown again, once the upgrade
    // cards are not up.
    if (!UpgradeChoiceOpen())
        Engage(HasPanel() && !panel->get_activeInHierarchy());
    AfterStay();
}

void InteractionStation::OnTriggerExit(NuvraEngine::Collider* other)
{
    if (!IsPlayer(other))
        return;
    // Disengage does nothing if the station never engaged, but the hint and the sound flag are
    // reset either way, so the next visit starts afresh.
    Disengage();
    SetHintShown(true);
    promptSoundPlayed = false;
}

// Called on every stay as well as on entry, so the flag is what limits the sound to one per visit.
// While the station is unavailable the flag stays false, and the sound plays on the first stay
// after it becomes available.
void InteractionStation::AfterStay()
{
    SetHintShown(false);
    if (promptSoundPlayed || !available)
        return;
    promptSoundPlayed = true;
    PlayPromptSound();
}

void InteractionStation::PlayPromptSound() { GameAudioManager::PlaySound(NewString(kPromptSound)); }

void InteractionStation::SetHintShown(bool shown)
{
    UiManager* ui = UiManager::get_Instance();
    HudPanel* hud = Obj<UiManager>(ui) ? ui->get_HudPanel() : nullptr;
    if (!Obj<HudPanel>(hud) || hud->elements == nullptr)
        return;
    if (GameObject* hint = hud->elements->statusObject; Obj<GameObject>(hint))
        hint->SetActive(shown);
}

// The secondary controls follow the engaged state in every game mode; the part after the mode test
// concerns the guide panel alone. Each missing object ends the work quietly.
void InteractionStation::SetEngagedLook(bool engagedLook)
{
    if (InputController* input = InputController::get_Instance(); Obj<InputController>(input))
        input->SetSecondaryControlsHidden(engagedLook, false);
    if (CurrentGameMode() != kGuideGameMode)
        return;
    UiManager* ui = UiManager::get_Instance();
    Kite::ToolkitPanel* guide = Obj<UiManager>(ui) ? ui->FindPanel(NewString(Names::kGuidePanel)) : nullptr;
    WidgetAutoHide* autoHide =
        Obj<Kite::ToolkitPanel>(guide) ? guide->get_gameObject()->GetComponentInChildren<WidgetAutoHide>(true) : nullptr;
    if (!Obj<WidgetAutoHide>(autoHide))
        return;
    if (engagedLook)
        autoHide->Hide();
    else
        autoHide->Show();
}

// Force skips only the already-engaged test; availability and cooldown are checked in every case.
// A forced call therefore runs OnEngaged again but writes no log line. The panel is tested a
// second time after CreatePanel because making it can fail.
void InteractionStation::Engage(bool force)
{
    if ((engaged && !force) || !CanEngage())
        return;
    engaged = true;
    SetEngagedLook(true);
    OnEngaged();
    if (!HasPanel())
        CreatePanel();
    if (HasPanel())
        panel->SetActive(true);
    if (!force)
        NuvraEngine::Debug::Log(NewString(("Station: " + Text(get_name()) + " engaged").c_str()));
}

bool InteractionStation::CanEngage() { return available && !(cooldownLeft > 0.0f); }

// The early return matters for the timer: a second call on a station already left must not start
// the completion wait over. The panel is hidden, not destroyed, so the next Engage can show the
// same one.
void InteractionStation::Disengage()
{
    if (!engaged)
        return;
    StartCompletionTimer();
    engaged = false;
    SetEngagedLook(false);
    if (HasPanel())
        panel->SetActive(false);
    NuvraEngine::Debug::Log(NewString(("Station: " + Text(get_name()) + " left").c_str()));
}

// Slot 3 gives "Station_3". CreatePanel and the calls to DestroyPanel share this name, so the two
// sides cannot drift apart.
System::String* InteractionStation::GetPanelInstanceName()
{
    return NewString((std::string(kPanelInstancePrefix) + std::to_string(stationId)).c_str());
}

void InteractionStation::CreatePanel()
{
    UiManager* ui = UiManager::get_Instance();
    Kite::ToolkitPanel* made = Obj<UiManager>(ui) ? ui->CreatePanel(NewString(kPanelName)) : nullptr;
    if (!Obj<Kite::ToolkitPanel>(made))
    {
        NuvraEngine::Debug::LogError(NewString("InteractionStation: the station panel could not be made"), this);
        return;
    }
    // The panel field is set before the options are made, since CreateOption refuses to work
    // without a panel and parents each option to it.
    panel = made->get_gameObject();
    // Named as the UI manager names its panels, so DestroyPanel finds it.
    panel->set_name(PanelObjectName(GetPanelInstanceName()));
    if (UILabel* title = panel->GetComponentInChildren<UILabel>(true); Obj<UILabel>(title))
        title->SetText(Localization::Get(titleKey));
    CreateOptions();
    CreateSingleOption();
    // From here on only the log text is built. Direct children without an OptionButton are passed
    // over, and an option with index 1 in slot 1 reads "1 at (350, 50)".
    std::string placed;
    NuvraEngine::Transform* parent = panel->get_transform();
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
    {
        OptionButton* button = parent->GetChild(i)->get_gameObject()->GetComponent<OptionButton>();
        if (!Obj<OptionButton>(button))
            continue;
        const Vector3 at = parent->GetChild(i)->get_localPosition();
        placed += (placed.empty() ? "" : ", ") + std::to_string(button->get_Index()) + " at (" +
                  std::to_string(static_cast<int>(at.x)) + ", " + std::to_string(static_cast<int>(at.y)) + ")";
    }
    NuvraEngine::Debug::Log(NewString(("Station: panel " + Text(panel->get_name()) +
                                       " with options " + (placed.empty() ? "none" : placed))
                                          .c_str()));
}

void InteractionStation::CreateOptions()
{
    // An optionCount of 0 still gives one option, and 9 gives four, the number of distinct
    // positions SlotPosition knows.
    const int32_t count = NuvraEngine::Mathf::Clamp(optionCount, 1, kMaxOptions);
    for (int32_t i = 0; i < count; ++i)
    {
        // Two options stand side by side: index 0 goes to slot 2 at x -350 and index 1 to slot 1
        // at x 350. CreateOption has already stored the slot as the index, so the index is written
        // again below; otherwise the left option would report 2.
        GameObject* option = CreateOption(count == 2 && i == 0 ? 2 : i);
        if (OptionButton* button = Obj<GameObject>(option) ? option->GetComponent<OptionButton>() : nullptr;
            Obj<OptionButton>(button))
            button->set_Index(i);
    }
}

void InteractionStation::CreateSingleOption() { CreateOption(0); }

// Returns null, after an error, when the prefab or panel is missing, and also when the instance
// cannot be made; callers have to test the result.
GameObject* InteractionStation::CreateOption(int32_t slot)
{
    if (!Obj<GameObject>(optionPrefab) || !HasPanel())
    {
        NuvraEngine::Debug::LogError(NewString("InteractionStation: no option prefab or panel to put an option on"),
                                     this);
        return nullptr;
    }
    auto* option = NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(optionPrefab));
    if (!Obj<GameObject>(option))
        return nullptr;
    NuvraEngine::Transform* placed = option->get_transform();
    // The parent comes first because the rotation, position and scale that follow are local
    // values, measured against the panel.
    placed->set_parent(panel->get_transform());
    placed->set_localRotation(NuvraEngine::Quaternion::get_identity());
    placed->set_localPosition(SlotPosition(slot));
    placed->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
    if (OptionButton* button = option->GetComponent<OptionButton>(); Obj<OptionButton>(button))
        button->set_Index(slot);
    return option;
}

Vector3 InteractionStation::SlotPosition(int32_t slot)
{
    switch (slot)
    {
    case 1: return Vector3(350.0f, 50.0f, 0.0f);
    case 2: return Vector3(-350.0f, 50.0f, 0.0f);
    case 3: return Vector3(0.0f, -250.0f, 0.0f);
    default: return Vector3(0.0f, 350.0f, 0.0f);
    }
}

void InteractionStation::ReopenPanel()
{
    if (!HasPanel())
        CreatePanel();
    if (HasPanel())
        panel->SetActive(true);
}

// Positions count from zero. With three entries, 0 to 2 are valid; 3, a negative number or a
// missing list all end in the same error and a null result.
GameObject* InteractionStation::SpawnAtPosition(GameObject* prefab, int32_t position)
{
    NuvraEngine::Transform* at = positions != nullptr && position >= 0 && position < positions->GetCount()
                                     ? (*positions)[position]
                                     : nullptr;
    if (!Obj<GameObject>(prefab) || !Obj<NuvraEngine::Transform>(at))
    {
        NuvraEngine::Debug::LogError(
            NewString(("InteractionStation: no prefab or no position " + std::to_string(position) + " to spawn at")
                          .c_str()),
            this);
        return nullptr;
    }
    auto* made = NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(prefab));
    if (!Obj<GameObject>(made))
        return nullptr;
    NuvraEngine::Transform* placed = made->get_transform();
    placed->set_parent(at);
    placed->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
    placed->set_localRotation(NuvraEngine::Quaternion::get_identity());
    return made;
}

// Switching on sets the flag and shows the content; the panel waits for the next Engage. Switching
// off also ends the engagement, destroys the panel and starts the completion timer, even if nobody
// had engaged the station. The flag is cleared first, so CanEngage refuses and a player still in
// the trigger cannot cancel that completion.
void InteractionStation::SetAvailable(bool value)
{
    available = value;
    if (Obj<GameObject>(contentRoot))
        contentRoot->SetActive(value);
    if (value)
        return;
    if (engaged)
        SetEngagedLook(false);
    engaged = false;
    if (HasPanel())
    {
        if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
            ui->DestroyPanel(GetPanelInstanceName(), 1);
        else
            NuvraEngine::Object::Destroy(panel);
    }
    StartCompletionTimer();
}

// Leaves engaged as it is. With the panel pointer cleared, OnTriggerStay passes force as false and
// an engaged station does not build a new panel by itself; that takes ReopenPanel or a new
// engagement.
void InteractionStation::ClosePanel()
{
    if (!HasPanel())
        return;
    cooldownLeft = 0.0f;
    if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
        ui->DestroyPanel(GetPanelInstanceName(), 1);
    else
        NuvraEngine::Object::Destroy(panel);
    panel = nullptr;
}

// Touches neither the panel nor the engaged flag; it only starts the completion wait again from
// its full length.
void InteractionStation::CloseIfUnavailable()
{
    if (!available)
        StartCompletionTimer();
}

// Disengage starts the completion timer as well, so the two waits run together. For a player who
// stays in the trigger with a delay of 0.4, a cooldown of 0.2 ends first and engaging again
// cancels the completion, while a cooldown of 1 lets the room complete.
void InteractionStation::StartCooldown()
{
    cooldownLeft = cooldownTime;
    Disengage();
}

// Overwrites any time still left. The delay has to be above zero, because Update ignores a timer
// that starts at 0.
void InteractionStation::StartCompletionTimer() { completionTimer = completionDelay; }

void InteractionStation::OnComplete()
{
    if (Obj<Room>(room))
        room->Complete();
}

void InteractionStation::OnEngaged()
{
    // A pending completion is cancelled: the player came back.
    completionTimer = 0.0f;
    // The room is null when Start found none, and the engagement then goes on without it.
    if (Obj<Room>(room))
        room->ReleaseEntryLock();
    if (PlayerCharacter* player = Player(); Obj<PlayerCharacter>(player))
        player->SetControlsLocked(false, false);
}
} // namespace Game

// The fields marked kFieldNotSerialized hold state the station sets while it runs, such as its
// room, timers, slot and panel.
VORPEX_BEGIN_CLASS(Game::InteractionStation, "Game", "InteractionStation", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(contentRoot, kFieldPublic)
    VORPEX_FIELD(optionPrefab, kFieldPublic)
    VORPEX_FIELD(optionCount, kFieldPublic)
    VORPEX_FIELD(available, kFieldPublic)
    VORPEX_FIELD(titleKey, kFieldPublic)
    VORPEX_FIELD(extraObjects, kFieldPublic)
    VORPEX_FIELD(room, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(roomData, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(cooldownTime, kFieldPublic)
    VORPEX_FIELD(cooldownLeft, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(completionTimer, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(completionDelay, kFieldPublic)
    VORPEX_FIELD(promptSoundPlayed, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(stationId, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(panel, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(engaged, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(positions, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerStay)
    VORPEX_METHOD(OnTriggerExit)
    VORPEX_METHOD(SetAvailable)
    VORPEX_METHOD(ClosePanel)
    VORPEX_METHOD(StartCooldown)
    VORPEX_METHOD(PlayPromptSound)
VORPEX_END_CLASS()
