/*
 * Offers upgrades after a combat room and ties the panel's life to that room. OfferForRoom asks
 * the UI manager for the panel; its activation remembers the live room, marks the menu as open and
 * deals the offered upgrades onto the cards, closing at once if there are none. From then on
 * Update watches for the room being left, while Finish advances the run after a choice. Both end
 * in Close, whose finished flag keeps the panel from ending twice, and the deactivation clears the
 * menu mark.
 */
#include "Game/UI/Menus/UpgradePanel.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Upgrades/UpgradeChoiceCard.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

void Log(const std::string& text) { NuvraEngine::Debug::Log(NewString(text.c_str())); }

// Turns a missing registry or a destroyed room into plain null, so callers need a single test.
Room* LiveRoom()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* room = Obj<EntityRegistry>(registry) ? registry->get_CurrentRoom() : nullptr;
    return Obj<Room>(room) ? room : nullptr;
}

UiManager* LiveUi()
{
    UiManager* ui = UiManager::get_Instance();
    return Obj<UiManager>(ui) ? ui : nullptr;
}
} // namespace

void UpgradePanel::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    cards = Nuvra::Vorpex::New<System::Collections::Generic::List<UpgradeChoiceCard*>>();
    nameLabels = Nuvra::Vorpex::New<System::Collections::Generic::List<UILabel*>>();
}

void UpgradePanel::OfferForRoom(Room* room)
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Obj<Room>(room) || room->get_Data() == nullptr || !room->get_Data()->get_IsCombat())
        return;
    // Only a live flow in a mode other than 0 stops the offer; with no flow at all the panel still
    // opens.
    if (Obj<GameFlowController>(flow) && flow->get_GameMode() != 0)
        return;
    UiManager* ui = LiveUi();
    // A panel still present under this name is left as it is, so a repeated call does not open a
    // second one.
    if (ui == nullptr || Obj<Kite::ToolkitPanel>(ui->FindPanel(NewString(kPanelName))))
        return;
    ui->GetOrCreatePanel(NewString(kPanelName));
}

void UpgradePanel::OnEnable()
{
    // Kept for Update to compare against. When no room is live it is null, and the leaving test
    // then never closes the panel.
    openedFor = LiveRoom();
    finished = false;
    UpgradeChoiceCard::ResetChoiceGuard();
    // The taps go to the cards while the panel is up.
    if (UiManager* ui = LiveUi())
        ui->set_MenuOpen(true);
    if (FillCards() == 0)
    {
        Log("Upgrade card: nothing on offer");
        Close();
    }
}

int32_t UpgradePanel::FillCards()
{
    const int32_t cardCount = cards != nullptr ? cards->GetCount() : 0;
    int32_t filled = 0;
    std::string offered;
    UpgradeManager* manager = UpgradeManager::get_Instance();
    UpgradeManager::CollectionList* collections = Obj<UpgradeManager>(manager) ? manager->GetCollections() : nullptr;
    // filled is both the count and the index of the next free card, and it runs on across the
    // collections. With 3 cards, two offers in the first collection and two in the second, the
    // fourth offer is not shown.
    for (int32_t c = 0; collections != nullptr && c < collections->GetCount() && filled < cardCount; ++c)
    {
        UpgradeCollection* collection = (*collections)[c];
        UpgradeCollection::UpgradeList* all = collection != nullptr ? collection->GetAllUpgrades() : nullptr;
        for (int32_t i = 0; all != nullptr && i < all->GetCount() && filled < cardCount; ++i)
        {
            UpgradeEffect* upgrade = (*all)[i];
            UpgradeChoiceCard* card = (*cards)[filled];
            if (upgrade == nullptr || upgrade->get_State() != kOfferedState || !Obj<UpgradeChoiceCard>(card))
                continue;
            card->set_Upgrade(upgrade);
            card->set_CardType(collection->GetKind());
            card->set_Collection(collection);
            card->get_gameObject()->SetActive(true);
            // Labels pair with cards by index; a shorter label list leaves the later names unset.
            if (nameLabels != nullptr && filled < nameLabels->GetCount())
                if (UILabel* label = (*nameLabels)[filled]; Obj<UILabel>(label))
                    label->SetText(upgrade->GetName(-1));
            offered += std::string(offered.empty() ? "" : ", ") + Nuvra::Vorpex::StringToUtf8(upgrade->id).c_str();
            ++filled;
        }
    }
    for (int32_t i = filled; i < cardCount; ++i)
        if (UpgradeChoiceCard* card = (*cards)[i]; Obj<UpgradeChoiceCard>(card))
        {
            // The upgrade is cleared before the card is hidden, so a card filled earlier does not
            // hold on to its old one.
            card->set_Upgrade(nullptr);
            card->get_gameObject()->SetActive(false);
        }
    if (filled > 0)
        Log("Upgrade card: offered " + offered);
    return filled;
}

void UpgradePanel::OnDisable()
{
    if (UiManager* ui = LiveUi())
        ui->set_MenuOpen(false);
}

void UpgradePanel::Update()
{
    // Chosen anew each frame, so a change between controller and other input takes effect while
    // the panel is up.
    GetUiServices().SetCursorMode(MenuSupport::ControllerActive() ? 3 : 5);
    // Back on the map the room stays the floor's current one but its object
    // is put away: that is leaving it too.
    const bool roomLeft = openedFor != nullptr &&
                          (LiveRoom() != openedFor || !Obj<Room>(openedFor) ||
                           !openedFor->get_gameObject()->get_activeInHierarchy());
    if (!finished && roomLeft)
    {
        Log("Upgrade card: the room was left, no card taken");
        Close();
    }
}

void UpgradePanel::Finish()
{
    // A second call would move the stage on twice.
    if (finished)
        return;
    // With level 3, stage 1 becomes 2; at stage 3 the stage stays and the room is completed
    // instead, if roomFlag is set and a room is live.
    if (GameFlowController::get_StageIndex() < GameFlowController::get_CurrentLevel())
        GameFlowController::set_StageIndex(GameFlowController::get_StageIndex() + 1);
    else if (Room* room = roomFlag ? LiveRoom() : nullptr)
        room->Complete();
    Close();
}

SoundEvent* UpgradePanel::GetCardSound(int32_t cardType)
{
    switch (cardType)
    {
    case 2:
        return typeTwoSound;
    case 3:
        return typeThreeSound;
    case 4:
        return typeFourSound;
    default:
        return nullptr;
    }
}

void UpgradePanel::Close()
{
    // Set first, so a Finish or Update that still arrives during the teardown finds the panel
    // already done.
    finished = true;
    // Through the manager's own routine, so the panel leaves its registry.
    if (UiManager* ui = LiveUi())
        ui->DestroyPanel(NewString(kPanelName), 1);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UpgradePanel, "Game", "UpgradePanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(cards, kFieldPublic)
    VORPEX_FIELD(nameLabels, kFieldPublic)
    VORPEX_FIELD(typeTwoSound, kFieldPublic)
    VORPEX_FIELD(typeThreeSound, kFieldPublic)
    VORPEX_FIELD(typeFourSound, kFieldPublic)
    VORPEX_FIELD(roomFlag, kFieldPublic)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Finish)
VORPEX_END_CLASS()
