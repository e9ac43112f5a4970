/*
 * Deals the scripted floor's cards in two phases. Open lays out one card per room record with
 * CardStateC set, then hands the map to the action bar and the tutorial. RevealRange later clears
 * that flag card by card and starts the flights. Both phases share the Cards list, whose order
 * follows the floor's room list, so Open has to run before a range can reveal anything.
 */
#include "Game/Run/CardMap/ScriptedCardMap.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Run/ActionBar/ActionBar.h"
#include "Game/Run/CardMap/CardMapNames.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/Manager/UiServices.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <limits>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

bool Alive(NuvraEngine::Object* object) { return object != nullptr && NuvraEngine::Object::op_Implicit(object); }

bool ConsoleHides()
{
    DevConsole* console = DevConsole::get_Instance();
    return Alive(console) && console->AnyHideFlagSet();
}
} // namespace

int32_t ScriptedCardMap::MapRevealOrder(int32_t position)
{
    // The three changed positions form a closed cycle (3 to 6, 6 to 5, 5 to 3), so a full pass
    // over 0 to 6 still reaches each position once. Changing one case alone would reveal one card
    // twice and leave another out.
    switch (position)
    {
    case 3:
        return 6;
    case 5:
        return 3;
    case 6:
        return 5;
    default:
        return position;
    }
}

void ScriptedCardMap::Open(int32_t rowCount)
{
    if (ConsoleHides())
        Checked(IntroAnimator)->SetActive(false);
    else
        Checked(IntroAnimator)->BroadcastMessage(NewString(CardMapNames::kIntroMessage));
    // The cards are laid out before the map is handed on, so Cards is already filled when the
    // action bar and the tutorial receive it.
    LayOutAllCards(rowCount);
    Checked(ActionBar::get_Instance())->Init(this);
    if (TutorialController* tutorial = TutorialController::get_Instance(); Alive(tutorial))
        tutorial->AttachBoard(this);
}

void ScriptedCardMap::LayOutAllCards(int32_t rowCount)
{
    SetBoardScale(rowCount);
    Cards = Nuvra::Vorpex::New<List<RoomCard*>>();
    RevealQueue = Nuvra::Vorpex::New<List<RoomCard*>>();
    // Counting infinity down by finite steps never ends it; the lock holds until the timer is
    // assigned another value.
    InputLockTimer = std::numeric_limits<float>::infinity();
    LevelDatabase* data = Checked(LevelDatabase::get_Instance());
    // The cast gives null when the current floor is not a RunGenerator, hence the Checked before
    // Rooms is read.
    auto* floor = dynamic_cast<RunGenerator*>(data->get_CurrentFloor());
    List<RoomData*>* rooms = Checked(Checked(floor)->Rooms);
    NuvraEngine::Transform* root = Checked(BoardRoot)->get_transform();
    for (int32_t at = 0; at < rooms->GetCount(); ++at)
    {
        RoomData* record = (*rooms)[at];
        auto* object = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(
            Checked(CardPrefab), root->get_position(), NuvraEngine::Quaternion::get_identity()));
        object->get_transform()->set_parent(root);
        RoomCard* card = Checked(object->GetComponent<RoomCard>());
        // Set before Setup, so that the card is set up from a record already carrying the flag.
        record->CardStateC = true;
        card->Setup(record);
        Cards->Add(card);
    }
}

System::Collections::IEnumerator* ScriptedCardMap::RevealRange(int32_t first, int32_t end)
{
    return RevealRangeRoutine(first, end);
}

Nuvra::Vorpex::ManagedEnumerator ScriptedCardMap::RevealRangeRoutine(int32_t first, int32_t end)
{
    if (!IntroWaited)
    {
        // Set before the wait rather than after it, so a second range started meanwhile does not
        // wait for the delay again.
        IntroWaited = true;
        co_yield NuvraEngine::WaitForSeconds::New(DealStartDelay);
    }
    // The end is exclusive. RevealRange(3, 6) visits list positions 6, 4 and 3; with five cards,
    // position 6 is logged and skipped, and 4 and 3 still come out.
    for (int32_t p = first; p < end; ++p)
    {
        const int32_t position = MapRevealOrder(p);
        // A small floor has fewer cards than the sequence's fixed positions.
        if (Cards == nullptr || position < 0 || position >= Cards->GetCount())
        {
            NuvraEngine::Debug::LogWarning(NewString(
                ("Scripted card map: no card at list position " + std::to_string(position) + "; skipped").c_str()));
            continue;
        }
        RoomCard* card = (*Cards)[position];
        if (!Alive(card))
            continue;
        // The flag is cleared first because ApplyConcealment has to run with the new state.
        card->Data->CardStateC = false;
        card->ApplyConcealment();
        // Started on the card as its own coroutine, so this loop does not wait for the flight and
        // several cards can be in the air together.
        card->StartCoroutine(card->FlyIn(card, Checked(DealTarget)->get_transform()->get_position(), DealFlySpeed));
        // List position 0 is followed by no pause, so the next card leaves with it. Skipped
        // positions do not pause either.
        if (position != 0)
            co_yield NuvraEngine::WaitForSeconds::New(DealInterval);
    }
    // Reached at the end of each range, even if its positions were all skipped, and not just after
    // the floor's last card.
    GetUiServices().SetCameraSequenceFlag(false);
    IsDealt = true;
    IsOpening = false;
}

void RegisterScriptedCardMapClass() { ScriptedCardMap::VorpexClass(); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ScriptedCardMap, "Game", "ScriptedCardMap", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(IntroWaited, kFieldPublic)
    VORPEX_METHOD(Open)
    VORPEX_METHOD(LayOutAllCards)
    VORPEX_METHOD(RevealRange)
    VORPEX_METHOD(MapRevealOrder)
VORPEX_END_CLASS()
