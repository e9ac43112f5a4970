/*
 * Offers random upgrades at the end of a floor and leads on to the next one once a choice is made.
 * Enabling the panel locks the player's controls, hides the HUD and fills the slots from the
 * upgrade collections; the slots then hold the offer, and their icons and labels are written from
 * it. A choice is accepted once and hands the rest to a coroutine on the UI manager, which fades,
 * frees the player, destroys the panel and moves on. The control lock and action request taken on
 * enabling are given back by that coroutine, not on disabling.
 */
#include "Game/UI/Menus/FloorRewardPanel.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Menus/RewardSlot.h"
#include "Game/UI/Panels/Flow/InRunState.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// The icon sprite of an upgrade: its kind's prefix and its id.
const char* IconPrefix(int32_t kind)
{
    switch (kind)
    {
    case 3:
        return "Offer3_";
    case 4:
        return "Offer4_";
    case 2:
        return "Offer2_";
    default:
        return "";
    }
}

// The R key's code.
constexpr int32_t kRedrawKey = 114;

// Returns null unless both the registry and its player pass the Obj test, so callers need only a
// null check. LiveRoom and LiveUi follow the same rule.
PlayerCharacter* LivePlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Obj<EntityRegistry>(registry))
        return nullptr;
    PlayerCharacter* player = registry->GetPlayer();
    return Obj<PlayerCharacter>(player) ? player : nullptr;
}

Room* LiveRoom()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Obj<EntityRegistry>(registry))
        return nullptr;
    Room* room = registry->get_CurrentRoom();
    return Obj<Room>(room) ? room : nullptr;
}

UiManager* LiveUi()
{
    UiManager* ui = UiManager::get_Instance();
    return Obj<UiManager>(ui) ? ui : nullptr;
}

// Without a flow controller the mode reads as 0, which makes Populate skip the loadout restart.
int32_t GameMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Obj<GameFlowController>(flow) ? flow->get_GameMode() : 0;
}

// Compares the ids' text. A null id matches nothing, not even another null, so an upgrade without
// an id is never found by PickReward and never offered.
bool SameId(UpgradeEffect* a, UpgradeEffect* b)
{
    return a->id != nullptr && b->id != nullptr && MenuSupport::Utf8(a->id) == MenuSupport::Utf8(b->id);
}
} // namespace

void FloorRewardPanel::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    continueDelay = 3.0f;
    // Both lists start empty and not null, so the loops over them simply do nothing until they are
    // filled.
    slots = Nuvra::Vorpex::New<System::Collections::Generic::List<RewardSlot*>>();
    characterObjects = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::GameObject*>>();
}

void FloorRewardPanel::OnEnable()
{
    if (TargetIndicatorManager* indicators = TargetIndicatorManager::get_Instance();
        Obj<TargetIndicatorManager>(indicators))
        indicators->HideAll();
    // Has to be known before Populate, which looks for the room's seeded random only when this is
    // set; OnRewardChosen uses it again later.
    inRoom = LiveRoom() != nullptr;
    // A panel that is enabled again must accept a new choice.
    chosen = false;
    GameAudioManager::PlaySound(NewString(kOpenSound));
    if (PlayerCharacter* player = LivePlayer())
    {
        player->Reinitialize();
        // Held for as long as the reward is open and through the wait after the choice;
        // ContinueRoutine releases both the lock and the request below.
        player->SetControlsLocked(true, true);
        player->PushActionRequest(kActionRequest);
    }
    EntityRegistry* registry = EntityRegistry::get_Instance();
    const int32_t character = Obj<EntityRegistry>(registry) ? registry->get_SelectedCharacter() : 0;
    // Shows only the object whose index is the selected character's number; without a registry
    // that is index 0.
    for (int32_t index = 0; characterObjects != nullptr && index < characterObjects->GetCount(); ++index)
        MenuSupport::SetActiveIfAny((*characterObjects)[index], index == character);
    UiManager* ui = LiveUi();
    if (ui != nullptr)
        ui->HideHud(false);
    // This level skips the draw altogether: the no-reward object is shown and the slots are
    // hidden.
    if (GameFlowController::get_CurrentLevel() == kNoRewardLevel)
    {
        MenuSupport::SetActiveIfAny(noRewardObject, true);
        for (int32_t index = 0; slots != nullptr && index < slots->GetCount(); ++index)
            if (RewardSlot* slot = (*slots)[index]; Obj<RewardSlot>(slot))
                slot->get_gameObject()->SetActive(false);
        NuvraEngine::Debug::Log(NewString("Floor reward: the last level offers nothing"));
    }
    else
        Populate();
    if (GameMode() == Room::kAltGameMode && ui != nullptr)
        ui->DestroyPanel(NewString(Room::kAltModePanel), 1);
    if (ui != nullptr)
        ui->set_MenuOpen(true);
}

// Undoes only the indicators and the menu flag. The player stays locked after this, because the
// continuation still has to run.
void FloorRewardPanel::OnDisable()
{
    if (TargetIndicatorManager* indicators = TargetIndicatorManager::get_Instance();
        Obj<TargetIndicatorManager>(indicators))
        indicators->ShowAll();
    if (UiManager* ui = LiveUi())
        ui->set_MenuOpen(false);
}

void FloorRewardPanel::Update()
{
    // Set every frame, so a change between controller and mouse takes effect while the panel is
    // open.
    GetUiServices().SetCursorMode(MenuSupport::ControllerActive() ? 3 : 5);
    // With the console's cheats on, R draws the offer again.
    DevConsole* console = DevConsole::get_Instance();
    if (Obj<DevConsole>(console) && console->CheatsEnabled && NuvraEngine::Input::GetKeyDownInt(kRedrawKey))
        Populate();
}

// Appends the pool's upgrades that are in the offered state and leaves earlier entries in place,
// so FillSlots can gather several collections into one list.
void FloorRewardPanel::CollectCandidates(UpgradeList* pool, UpgradeList* candidates)
{
    if (pool == nullptr || candidates == nullptr)
        return;
    for (int32_t index = 0; index < pool->GetCount(); ++index)
        if (UpgradeEffect* upgrade = (*pool)[index]; upgrade != nullptr && upgrade->get_State() == kOfferedState)
            candidates->Add(upgrade);
}

// Kinds 3 and 4 belong to the upgrade manager, while kind 2 is the live player's own tuning. The
// result is null when the owner is missing or the kind is any other, including the 0 of an empty
// slot.
UpgradeCollection* FloorRewardPanel::CollectionOfKind(int32_t kind)
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    switch (kind)
    {
    case 3:
        return Obj<UpgradeManager>(manager) ? manager->kind3Upgrades : nullptr;
    case 4:
        return Obj<UpgradeManager>(manager) ? manager->kind4Upgrades : nullptr;
    case 2:
        if (PlayerCharacter* player = LivePlayer())
            return player->GetCharacterTuning();
        return nullptr;
    default:
        return nullptr;
    }
}

// Draws one candidate at random and looks its id up in the three collections to learn its kind. It
// returns the collection's own object, not the candidate. Null with kind 0 means either an empty
// list or a candidate that was not found; FillSlotsFrom tells them apart by the list's count.
UpgradeEffect* FloorRewardPanel::PickReward(UpgradeList* candidates, int32_t& kind)
{
    kind = 0;
    if (candidates == nullptr || candidates->GetCount() == 0)
        return nullptr;
    // The upper bound is exclusive: five candidates give an index from 0 to 4.
    const int32_t at = NuvraEngine::Random::Range(0, candidates->GetCount());
    UpgradeEffect* entry = (*candidates)[at];
    // Removed before it is looked at: a candidate no collection holds is
    // gone, so a further draw picks another and the draws run out.
    ListRemoveAt(candidates, at);
    // The order decides when an id occurs twice: one held by both kind 3 and kind 2 is offered as
    // kind 3.
    for (const int32_t candidateKind : {3, 4, 2})
    {
        UpgradeCollection* collection = CollectionOfKind(candidateKind);
        UpgradeList* all = collection != nullptr ? collection->GetAllUpgrades() : nullptr;
        for (int32_t index = 0; all != nullptr && index < all->GetCount(); ++index)
        {
            UpgradeEffect* upgrade = (*all)[index];
            if (upgrade != nullptr && SameId(upgrade, entry))
            {
                kind = candidateKind;
                return upgrade;
            }
        }
    }
    return nullptr;
}

void FloorRewardPanel::FillSlots()
{
    UpgradeList* candidates = Nuvra::Vorpex::New<UpgradeList>();
    if (UpgradeManager* manager = UpgradeManager::get_Instance(); Obj<UpgradeManager>(manager))
        if (UpgradeManager::CollectionList* pool = manager->GetCollections())
            for (int32_t index = 0; index < pool->GetCount(); ++index)
                if (UpgradeCollection* collection = (*pool)[index])
                    CollectCandidates(collection->GetAllUpgrades(), candidates);
    FillSlotsFrom(candidates);
}

// Fills the slots from the front without repeating a candidate entry, as each draw removes its
// entry. Three slots and five candidates aim for three rewards; with two candidates only two are
// wanted and the third slot is emptied.
void FloorRewardPanel::FillSlotsFrom(UpgradeList* candidates)
{
    const int32_t slotCount = slots != nullptr ? slots->GetCount() : 0;
    const int32_t wanted = slotCount < candidates->GetCount() ? slotCount : candidates->GetCount();
    int32_t filled = 0;
    while (filled < wanted)
    {
        int32_t kind = 0;
        UpgradeEffect* upgrade = nullptr;
        // A draw can fail for a candidate that no collection holds, so it is repeated. Each try
        // shortens the list, so the loop ends.
        while (upgrade == nullptr && candidates->GetCount() > 0)
            upgrade = PickReward(candidates, kind);
        if (upgrade == nullptr)
            break;
        RewardSlot* slot = (*slots)[filled];
        if (Obj<RewardSlot>(slot))
        {
            slot->SetUpgrade(upgrade);
            slot->SetKind(kind);
            slot->SetCollection(CollectionOfKind(kind));
            slot->get_gameObject()->SetActive(true);
        }
        // Counted even when the slot object is gone, so the outer loop always moves on.
        ++filled;
    }
    // Empties the slots that got nothing, so a redraw leaves no upgrade from the previous offer.
    // With three slots and one filled, this clears 2 and then 1.
    for (int32_t index = slotCount - 1; index >= filled; --index)
        if (RewardSlot* slot = (*slots)[index]; Obj<RewardSlot>(slot))
        {
            slot->SetUpgrade(nullptr);
            slot->SetKind(0);
            slot->get_gameObject()->SetActive(false);
        }
}

void FloorRewardPanel::Populate()
{
    // A guided floor's reward is drawn from a fresh game-mode-2 loadout that
    // keeps what the player owned.
    if (GameMode() != 0)
        if (GameUiController* tutorial = GameUiController::get_Instance(); Obj<GameUiController>(tutorial))
            tutorial->RestartKeepingUpgrades();
    Room* room = inRoom ? LiveRoom() : nullptr;
    RoomData* data = room != nullptr ? room->get_Data() : nullptr;
    // The draws between begin and end use the room's seeded random; outside a room the ordinary
    // random is used.
    if (data != nullptr)
        data->BeginSeededRandom();
    try
    {
        FillSlots();
    }
    catch (...)
    {
        // The seeded section has to be closed on a failure too, or later random calls would go on
        // inside it; the error is then passed on.
        if (data != nullptr)
            data->EndSeededRandom();
        throw;
    }
    if (data != nullptr)
        data->EndSeededRandom();
    int32_t shown = 0;
    for (int32_t index = 0; slots != nullptr && index < slots->GetCount(); ++index)
    {
        RewardSlot* slot = (*slots)[index];
        // Checks the whole hierarchy, so a slot under a hidden parent is not counted as shown.
        if (!Obj<RewardSlot>(slot) || !slot->get_gameObject()->get_activeInHierarchy())
            continue;
        ++shown;
        UpgradeEffect* upgrade = slot->GetUpgrade();
        if (upgrade == nullptr)
            continue;
        const int32_t kind = slot->GetKind();
        if (Obj<Kite::KiteSprite>(slot->icon) && kind != 0)
        {
            // An upgrade of kind 3 with the id "abc" gets the sprite "Offer3_abc".
            slot->icon->set_SpriteName(
                NewString((std::string(IconPrefix(kind)) + MenuSupport::Utf8(upgrade->id)).c_str()));
            slot->icon->set_Color(kind == 3 ? colourKind3 : kind == 4 ? colourKind4 : colourKind2);
        }
        if (Obj<UILabel>(slot->nameLabel))
            slot->nameLabel->SetText(upgrade->GetName(-1));
        if (Obj<UILabel>(slot->descriptionLabel))
            slot->descriptionLabel->SetText(upgrade->GetDescription(-1));
    }
    // Set both ways, so a redraw that finds rewards hides the object again.
    MenuSupport::SetActiveIfAny(noRewardObject, shown == 0);
    NuvraEngine::Debug::Log(NewString(("Floor reward: " + std::to_string(shown) + " rewards offered").c_str()));
}

void FloorRewardPanel::OnRewardChosen()
{
    // A second click must not advance the stage index again or start a second continuation.
    if (chosen)
        return;
    chosen = true;
    chosenAt = NuvraEngine::Time::get_unscaledTime();
    // While the index is behind the level it only catches up by one, from 2 to 3 at level 3. Once
    // they are equal, the current room is completed instead.
    if (GameFlowController::get_StageIndex() < GameFlowController::get_CurrentLevel())
        GameFlowController::set_StageIndex(GameFlowController::get_StageIndex() + 1);
    else if (Room* room = inRoom ? LiveRoom() : nullptr)
        room->Complete();
    NuvraEngine::Debug::Log(NewString("Floor reward: chosen, the next floor follows"));
    // On the UI manager, so the continuation outlives this panel.
    if (UiManager* ui = LiveUi())
        ui->StartCoroutine(ContinueRoutine(chosenAt, continueDelay, inRoom));
}

// Takes the time and delay as parameters because it destroys the panel on its way. With a choice
// at 10 s and a delay of 3 s, the fade begins when the clock reaches 13 s less kFadeLead.
Nuvra::Vorpex::ManagedEnumerator FloorRewardPanel::ContinueRoutine(float choiceTime, float delay, bool wasInRoom)
{
    // Unscaled: the pause or a slowed run does not stretch the wait.
    while (NuvraEngine::Time::get_unscaledTime() < choiceTime + delay - kFadeLead)
        co_yield nullptr;
    LastFadeStart = NuvraEngine::Time::get_unscaledTime();
    UiManager* ui = LiveUi();
    // Waits for the fade only when there is a UI and it returned a coroutine; otherwise the next
    // steps follow at once.
    if (ui != nullptr)
        if (NuvraEngine::Coroutine* fade = ui->FadeOverlayATimed(true, 3.0f))
            co_yield fade;
    // Fetched again after the waits, since the player may have changed or gone. This gives back
    // what OnEnable took.
    if (PlayerCharacter* player = LivePlayer())
    {
        player->SetControlsLocked(false, false);
        player->RemoveRequest(kActionRequest);
    }
    (void)wasInRoom;
    // The UI manager is looked up anew for the same reason: the pointer from before the fade may
    // no longer be live.
    if ((ui = LiveUi()) != nullptr)
        ui->DestroyPanel(NewString(kPanelName), 1);
    // Comes after the fade and the panel's removal, so the change of floor is not seen behind the
    // reward.
    InRunState::GoToNextFloor();
    if (GameMode() == Room::kAltGameMode)
    {
        if (GameUiController* tutorial = GameUiController::get_Instance(); Obj<GameUiController>(tutorial))
            tutorial->EndModeFloor();
        if ((ui = LiveUi()) != nullptr)
            ui->DestroyPanel(NewString(Room::kAltModePanel), 1);
    }
}
} // namespace Game

// The slots, character objects, colours and no-reward object are public fields listed here and are
// given no content in the constructor, so their contents have to come from the panel's setup.
VORPEX_BEGIN_CLASS(Game::FloorRewardPanel, "Game", "FloorRewardPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(continueDelay, kFieldPublic)
    VORPEX_FIELD(slots, kFieldPublic)
    VORPEX_FIELD(characterObjects, kFieldPublic)
    VORPEX_FIELD(colourKind3, kFieldPublic)
    VORPEX_FIELD(colourKind4, kFieldPublic)
    VORPEX_FIELD(colourKind2, kFieldPublic)
    VORPEX_FIELD(noRewardObject, kFieldPublic)
    VORPEX_FIELD(inRoom, kFieldPublic)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Populate)
    VORPEX_METHOD(OnRewardChosen)
VORPEX_END_CLASS()
